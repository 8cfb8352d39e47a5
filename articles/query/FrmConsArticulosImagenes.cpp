// Pictures: fitted painting, the download of the pictures by barcode and the hidden bulk
// loader, both filing each picture with its thumbnails.

#include "articles/query/FrmConsArticulos.h"

#include "articles/query/PasoConsulta.h"
#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/imaging/Fit.h"
#include "platform/imaging/Picture.h"
#include "platform/imaging/PictureCheck.h"
#include "platform/net/HttpRequest.h"
#include "platform/vb/AppPath.h"
#include "services/Rt_ImgThumbs.h"
#include "services/ServicioWeb.h"
#include "session/ModConfiguracion.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"
#include "ui/common/UtilArchivos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

using namespace forms;

namespace {

// The picture folder of the setting, written with its default when empty.
QString carpetaImagenes() {
  if (Cfg(QStringLiteral("RutaImagenes")).trimmed().isEmpty())
    GrabaDfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
  return Cfg(QStringLiteral("RutaImagenes")).trimmed();
}

// The bulk folder: always under the program folder.
QString carpetaMasiva(const QString& imagenes) {
  QString c = imagenes;
  c.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
  QString app = vb::AppPath();
  if (!app.endsWith(QLatin1Char('/'))) app += QLatin1Char('/');
  return app + c;
}

// An article code as a file name: a code with a separator or a dot path cannot reach
// another folder.
bool codigoDeArchivo(const QString& codigo) {
  return !codigo.isEmpty() && !codigo.contains(QRegularExpression(QStringLiteral("[/\\\\]"))) &&
         codigo != QLatin1String(".") && codigo != QLatin1String("..");
}

struct Fila {
  QString id, codigo, barra;
};

std::vector<Fila> articulos(const QString& sql) {
  ado::ConnectionPtr cn = gDB().gCnn;
  ado::RecordsetPtr rs = EjecutaConValores(cn, gDB().SS_TSinonimos(sql));
  if (cn->Errors().Count() > 0) LanzaErrorDe(*cn, 3704);
  std::vector<Fila> r;
  while (rs->State() != 0 && !rs->EOF()) {
    const QString id = rs->Fields(QStringLiteral("IDARTICULO")).Value().toString();
    r.push_back(
        {id, id.trimmed(),
         gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("CODIGOBARRA")).Value()).trimmed()});
    rs->MoveNext();
  }
  return r;
}

// The row of an article whose picture was filed.
void marcaImagen(const QString& id, const QString& ruta) {
  ado::ConnectionPtr cn = gDB().gCnn;
  EjecutaConValores(cn,
                    QStringLiteral("UPDATE V_MA_ARTICULOS SET Imagen = NULL, desdetrigger = 1, "
                                   "RutaImagen = ? WHERE IDARTICULO = ?"),
                    {ruta, id});
  if (cn->Errors().Count() > 0) LanzaErrorDe(*cn, 3704);
}

}  // namespace

void FrmConsArticulos::Escalar_Imagen(const QImage& Img1, PictureBox* Destino) {
  if (Img1.isNull()) return;
  Destino->SetPicture(imaging::PaintFitted(Img1, Destino->size()));
}

// Files one picture found at fuente: checked as a real picture first, so an article never
// gets another's picture or a page of text.
bool FrmConsArticulos::fijaImagen(const QString& id, const QString& codigo, const QString& fuente) {
  if (!imaging::CheckPictureFile(fuente).ok) return false;
  const QImage imagen = imaging::LoadPicture(fuente);
  Escalar_Imagen(imagen, PctImagen);
  QFile::remove(fuente);
  const QString archivo = carpetaMasiva(CarpetaImagenes) + codigo + QStringLiteral(".jpg");
  if (!imaging::SavePictureJpeg(imagen, archivo)) return false;
  QString carpeta = CarpetaImagenes, ruta;
  if (!GeneraMiniaturas(carpeta, archivo, codigo, 0, ruta, true)) return false;
  marcaImagen(id, ruta);
  return true;
}

void FrmConsArticulos::cmdDescargar_Click() {
  CarpetaImagenes = carpetaImagenes();
  const QString base = Cfg(QStringLiteral("URL_IMAGENES_CODIGO_BARRA")).trimmed();
  std::vector<Fila> filas;
  vb::IgnoreErrors([&] {
    filas = articulos(QStringLiteral(
        "SELECT * FROM V_MA_ARTICULOS WHERE CODIGOBARRA<>'' AND SUSPENDIDO=0 AND SUSPENDIDOV=0"));
  });
  if (filas.empty() || base.isEmpty()) return;
  QString rechazo;
  if (!DireccionImagenSegura(base, rechazo)) {
    dialogs::MsgBox(rechazo, dialogs::vbExclamation, QStringLiteral("Aviso al operador..."));
    return;
  }
  gDisplay().CartelInicio(QStringLiteral("Cargando"), 0);
  const QString carpeta = carpetaMasiva(CarpetaImagenes);
  QDir().mkpath(carpeta);  // the downloads land there before they are filed
  int n = 0;
  for (const Fila& f : filas) {
    ++n;
    bool cancel = false;
    gDisplay().CartelMostrar(
        cancel, QStringLiteral("Descargando"),
        QString::number(n) + QStringLiteral(" de ") + QString::number(filas.size()), f.barra);
    if (!codigoDeArchivo(f.codigo)) continue;
    vb::IgnoreErrors([&] {
      const QString temporal = carpeta + QStringLiteral("TMP_") + f.codigo + QStringLiteral(".jpg");
      // The barcode goes into the address escaped: it is data, never a path of the server.
      const QString url = base + QStringLiteral("UPC/") +
                          QString::fromLatin1(QUrl::toPercentEncoding(f.barra)) +
                          QStringLiteral(".png");
      net::Options o;
      o.maxBytes = imaging::kMaxPictureBytes;
      if (net::DownloadToFile(url, temporal, o) / 100 != 2 || !QFile::exists(temporal)) return;
      if (!fijaImagen(f.id, f.codigo, temporal)) QFile::remove(temporal);
    });
  }
  gDisplay().CartelCerrar();
}

void FrmConsArticulos::cmdAsignarImagenes_Click() {
  const QString clave = AjusteInstalacion(QStringLiteral("CLAVE_CARGA_IMAGENES")).trimmed();
  const QString respuesta =
      dialogs::InputBoxClave(QStringLiteral("Ingrese la clave"), QStringLiteral("Clave")).trimmed();
  // No key set up: the loader stays closed.
  if (clave.isEmpty() || respuesta.compare(clave, Qt::CaseInsensitive) != 0) return;
  CarpetaImagenes = carpetaImagenes();
  std::vector<Fila> filas;
  if (!consulta::Paso("cmdAsignarImagenes_Click", [&] {
        filas =
            articulos(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE SUSPENDIDO=0 AND "
                                     "SUSPENDIDOV=0 ORDER BY IDARTICULO"));
      }))
    return;
  const QString carpeta = carpetaMasiva(CarpetaImagenes);
  if (!filas.empty()) gDisplay().CartelInicio(QStringLiteral("Cargando"), 0);
  for (const Fila& f : filas) {
    bool cancel = false;
    gDisplay().CartelMostrar(cancel, QStringLiteral("Cargando"), f.codigo);
    const QString fuente = carpeta + f.codigo + QStringLiteral(".bmp");
    if (!codigoDeArchivo(f.codigo) || !VerificaExisteArchivo(fuente)) continue;
    const bool seguir = consulta::Paso("cmdAsignarImagenes_Click", [&] {
      // The source stays until its picture and thumbnails are filed.
      const QImage imagen = imaging::LoadPicture(fuente);
      if (imagen.isNull()) return;
      Escalar_Imagen(imagen, PctImagen);
      const QString archivo = carpeta + f.codigo + QStringLiteral(".jpg");
      if (!imaging::SavePictureJpeg(imagen, archivo)) return;
      QString c = CarpetaImagenes, ruta;
      if (!GeneraMiniaturas(c, archivo, f.codigo, 0, ruta, true)) return;
      marcaImagen(f.id, ruta);
      QFile::remove(fuente);
    });
    if (!seguir) return;
  }
  if (!filas.empty()) gDisplay().CartelCerrar();
  dialogs::MsgBox(QStringLiteral("Finalizado"), dialogs::vbOKOnly);
}
