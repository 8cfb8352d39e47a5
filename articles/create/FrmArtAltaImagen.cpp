// The article's picture (from a file, the clipboard or removed), its fitting into the box, the
// web search of the description and the offers of the reference-price list.
#include "articles/create/FrmArtAlta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/imaging/Fit.h"
#include "platform/imaging/Picture.h"
#include "platform/printing/DialogoArchivo.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "services/Rt_ImgThumbs.h"
#include "ui/common/UtilArchivos.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

using namespace forms;

// The last step of AbreWeb, replaceable because it is a static function object. AbreWeb calls it
// only after EsWeb has accepted the address, and passes its result on as its own.
std::function<bool(const QUrl&)> FrmArtAlta::gAbreDireccion = [](const QUrl& url) {
  return QDesktopServices::openUrl(url);
};

namespace {

// Only a web page is opened: a file, a share or a program named by an offer never is.
bool EsWeb(const QString& direccion) {
  const QUrl url(direccion.trimmed(), QUrl::StrictMode);
  const QString esquema = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

// Tests the address itself, so a caller need not have done so, and parses it exactly as EsWeb did
// so that what was tested is what opens. False means it was refused or the handler reported a
// failure.
bool AbreWeb(const QString& direccion) {
  if (!EsWeb(direccion)) return false;
  return FrmArtAlta::gAbreDireccion(QUrl(direccion.trimmed(), QUrl::StrictMode));
}

// A file stem of letters, digits, "_" and "-" only: a code never names another folder.
QString NombreSeguro(const QString& codigo) {
  QString n = NormalizaNombreImagen(codigo);
  // One "_" for each character outside the set: "A/B.1" becomes "A_B_1" if it arrives here
  // unchanged. Dots and separators are replaced too, so the caller adds the folder and the
  // extension afterwards.
  n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
  return n;
}

}  // namespace

// Loads a picture by path into both boxes: the full picture into imglogo and a fitted copy into
// PicLogo. A missing file clears both without a message; a file that cannot be read as a picture
// is reported.
void FrmArtAlta::AsignarFoto(const QString& imagen) {
  if (!ExisteArchivo(imagen)) {
    imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
    imglogo->SetPicture(QImage());
    PicLogo->SetPicture(QImage());
    return;
  }
  const QImage foto = imaging::LoadPicture(imagen);
  if (foto.isNull()) {
    dialogs::MsgBox(QStringLiteral("El archivo ") + imagen + QStringLiteral(" no es una imagen."),
                    dialogs::vbCritical, QStringLiteral("Aviso al operador!!!"));
    imglogo->SetPicture(QImage());
    return;
  }
  imglogo->SetPicture(foto);
  Escalar_Imagen(foto, PicLogo);
  imglogo->setToolTip(imagen);
}

void FrmArtAlta::Escalar_Imagen(const QImage& img1, PictureBox* destino) {
  // A null picture leaves the target as it was; to empty a box, set a null QImage on it, as
  // CmdQuitar1_Click does.
  if (img1.isNull()) return;
  destino->SetPicture(
      imaging::PaintFitted(img1, destino->size(), destino->palette().color(QPalette::Window)));
}

// Runs as numbered steps that share ruta. A step that fails raises an error, and the user's answer
// to the error box goes back to the step runner. The steps depend on each other: the path is built
// before the file is written, and the file is written before it is read back.
void FrmArtAlta::CmdPegar_Click() {
  QString ruta;
  vb::RunSteps(
      1, 6,
      [&](int paso) {
        switch (paso) {
          case 1:
            // Set before it is tested, so a clipboard without an image has already emptied imglogo
            // when the error is raised.
            imglogo->SetPicture(QApplication::clipboard()->image());
            if (imglogo->Picture().isNull())
              vb::Raise(481, QStringLiteral("El portapapeles no tiene una imagen"));
            break;
          case 2:
            // The article code names the temporary file, so pasting again for the same code uses
            // the same path. NombreSeguro cleans only the code, not the folders.
            ruta = gUtiles().AgregaSeparadorRuta(CarpetaAplicacion()) +
                   gUtiles().AgregaSeparadorRuta(CarpetaImagenes) + QStringLiteral("TMP_") +
                   NombreSeguro(txtFields(0)->Text().trimmed()) + QStringLiteral(".jpg");
            // Qt accepts "/" on every platform, while a backslash is an ordinary file name
            // character outside Windows.
            ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
            break;
          case 3:
            if (!imaging::SavePictureJpeg(imglogo->Picture(), ruta))
              vb::Raise(75, QStringLiteral("No se pudo grabar ") + ruta);
            break;
          case 4:
            Box(QStringLiteral("RutaImagen"))->SetText(ruta);
            break;
          case 5:
            // Reads the file back, so the form shows the picture as the JPEG stored it and not the
            // clipboard's original.
            imglogo->SetPicture(imaging::LoadPicture(ruta));
            break;
          case 6:
            Escalar_Imagen(imglogo->Picture(), PicLogo);
            break;
        }
      },
      [&](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("CmdPegar_Click")));
      });
}

// An error anywhere inside is swallowed, so the click then ends without a message. The return in
// the middle leaves only the lambda.
void FrmArtAlta::CmdBuscar1_Click() {
  vb::IgnoreErrors([&] {
    // The form's own dialog: it starts where the user's files are, then in the folder of the
    // last choice.
    if (!dialogoArchivo_) dialogoArchivo_ = std::make_unique<printing::DialogoArchivo>();
    printing::DialogoArchivo& d = *dialogoArchivo_;
    // with the pictures of a Linux desktop (PNG, .jpeg) among them
    d.FiltroArchivos =
        QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico;*.png;*.jpeg");
    d.TituloDialogo = QStringLiteral("Buscar Archivos");
    d.IndiceFiltro = 1;
    d.IndicadorOpcion = true;
    d.MuestraAbrir();
    const QString nombre = d.NombreArchivo;
    // No name means that nothing was chosen: the current picture and its path stay.
    if (nombre.isEmpty()) return;
    Box(QStringLiteral("RutaImagen"))->SetText(nombre.trimmed());
    AsignarFoto(nombre);
  });
}

// Spaces are exempted from the percent encoding and then turned into "+", while a real "+" has
// already become %2B, so the two cannot be confused: "Té 1+1" travels as q=T%C3%A9+1%2B1. An "&"
// becomes %26 and cannot start another parameter.
void FrmArtAlta::CmdGoogle_Click() {
  const QString consulta = txtFields(1)->Text().trimmed();
  QUrl url(QStringLiteral("https://www.google.com/search"));
  // each word travels encoded: the description never changes the address
  url.setQuery(QStringLiteral("q=") +
               QString::fromLatin1(QUrl::toPercentEncoding(consulta, " ")).replace(' ', '+'));
  AbreWeb(url.toString(QUrl::FullyEncoded));
}

// Clears the form only; no file is touched here. In the save, an empty rutaImagen together with
// tieneImagen is what deletes the article's picture files.
void FrmArtAlta::CmdQuitar1_Click() {
  imglogo->SetPicture(QImage());
  PicLogo->SetPicture(QImage());
  Box(QStringLiteral("RutaImagen"))->SetText(QString());
}

void FrmArtAlta::ListView1_DblClick() {
  QTreeWidgetItem* item = ListView1->currentItem();
  // In Qt the current item can exist without being selected, so both are tested.
  if (!item || !item->isSelected()) {
    dialogs::MsgBox(
        QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo"),
        dialogs::vbCritical, QStringLiteral("Aviso al operador"));
    return;
  }
  const QString direccion = item->text(5).trimmed();
  // Tested before the question, so an address that would be refused is never offered for opening.
  if (!EsWeb(direccion)) {
    dialogs::MsgBox(QStringLiteral("La dirección de la oferta no es una página web (http o "
                                   "https) y no se abre:\n") +
                        direccion,
                    dialogs::vbCritical, QStringLiteral("Aviso al operador"));
    return;
  }
  // The address comes from the service: the operator sees where it leads before it opens.
  if (dialogs::MsgBox(QStringLiteral("¿Abrir la oferta en el navegador?\n") + direccion,
                      dialogs::vbYesNo | dialogs::vbQuestion,
                      QStringLiteral("Aviso al operador")) == dialogs::vbYes)
    AbreWeb(direccion);
}

void FrmArtAlta::AddGetPriceListItem(const QString& comercio, const QDate& fecha, double precio,
                                     double cantidad, bool disponible, const QString& url) {
  // Constructing the item with the tree as its parent appends it as the last row and gives the
  // tree ownership.
  auto* item = new QTreeWidgetItem(ListView1);
  item->setText(0, comercio);
  // An invalid date gives an empty text.
  item->setText(1, fecha.toString(QStringLiteral("dd/MM/yy")));
  item->setText(2, QStringLiteral("$ ") + vb::Format(precio, QStringLiteral("########0.00")));
  // Rounded to a whole number, halves away from zero: 2.4 shows as 2 and 2.5 as 3.
  item->setText(3, QString::number(qRound64(cantidad)));
  item->setText(4, disponible ? QStringLiteral("SI") : QStringLiteral("NO"));
  // Kept as received; it is checked only when the row is opened.
  item->setText(5, url);
}
