/*
 * Keeps the voucher window's layout, banner, pictures, notice and expiry switch in step with its
 * size and state. A resize is measured in twips, turned into figures by CalculaDisposicion and
 * applied in pixels; then the banner is laid out again. A picture stays as loaded in imglogo and
 * is drawn scaled into PicLogo, so a new layout can redraw it from the original. Controls come as
 * pointers, and a null one is skipped. The expiry switch lives in the menu's check, is stored per
 * user and is announced by a signal.
 */
#include "voucher/window/DisenoVentana.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/StatusBar.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/MensajesUsuario.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/grid/AnchosColumnas.h"
#include "voucher/window/DisenoEscaneo.h"
#include "voucher/window/DisenoMedidas.h"
#include "voucher/window/ImagenAjuste.h"
#include "voucher/window/VentanaComprobante.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

namespace vwin {

namespace {

long Twips(int pixeles) { return grid::TwipsOf(pixeles); }
int Pixeles(long twips) { return grid::PixelsOf(int(twips)); }

}  // namespace

// Reading and writing the setting must use the same padded key, so both build it here. For user
// ANA the text has 20 characters and is filled with 30 more.
QString ClaveVtoPerecedero() {
  return gUtiles().RellenaDerecha(gUsuarioLogeado + QStringLiteral("_MnuVtoPerecedero"), 50);
}

DisenoVentana::DisenoVentana(VentanaComprobante& v, const ControlesDiseno& c, QObject* parent)
    : QObject(parent), v_(v), c_(c) {
  if (c_.formulario) c_.formulario->installEventFilter(this);
  if (c_.MnuGrabar) connect(c_.MnuGrabar, &QAction::triggered, this, [this] { MnuGrabar_Click(); });
  if (c_.MnuGrabarColumnas)
    connect(c_.MnuGrabarColumnas, &QAction::triggered, this, [this] { MnuGrabarColumnas_Click(); });
  if (QAction* a = c_.MnuPedirVtoPerecederos) {
    a->setCheckable(true);
    // Off until LeePedirVtoPerecederos reads the stored choice; nothing is written or signalled
    // here.
    a->setChecked(false);
    // The menu has inverted the check already: what it shows now is the new state.
    connect(a, &QAction::triggered, this, [this](bool pide) { PonVtoPerecederos(pide); });
  }
  if (c_.CmdverScan)
    connect(c_.CmdverScan, &forms::CommandButton::Click, this, [this] { CmdverScan_Click(); });
}

bool DisenoVentana::eventFilter(QObject* watched, QEvent* event) {
  if (watched == c_.formulario && event->type() == QEvent::Resize) Form_Resize();
  // The event is not consumed: the form must still handle its own resize.
  return false;
}

void DisenoVentana::Form_Resize() {
  QWidget* f = c_.formulario;
  if (!f) return;
  MedidasVentana m;
  m.alto = Twips(f->height()), m.ancho = Twips(f->width());
  // Each reading is guarded on its own: one that fails stays 0 and the rest still count.
  vb::IgnoreErrors(
      [&] { m.altoBarraEstado = c_.sbStatusBar ? Twips(c_.sbStatusBar->height()) : 0; });
  vb::IgnoreErrors([&] { m.altoBarra = Twips(v_.Barra().height()); });
  vb::IgnoreErrors([&] { m.altoEncabezado = c_.FrmEnc0 ? Twips(c_.FrmEnc0->height()) : 0; });
  vb::IgnoreErrors([&] { m.altoPie = c_.FrmPie ? Twips(c_.FrmPie->height()) : 0; });
  vb::IgnoreErrors([&] { m.topGrilla = c_.MSFlexGrid2 ? Twips(c_.MSFlexGrid2->y()) : 0; });
  // With a height of 9000, bars, header and footer adding up to 3400 and the grid at 2500, the
  // grid gets 9000 - 3400 - 1000 = 4600 and the footer goes to 2500 + 4600 + 20 = 7120.
  const DisposicionVentana d = CalculaDisposicion(m);
  // Setting the size back raises this event again; its figures are already these.
  if (d.alto != m.alto || d.ancho != m.ancho)
    vb::IgnoreErrors([&] {
      // A side that meets its minimum keeps its pixel size, so converting to twips and back cannot
      // shift it.
      f->resize(d.ancho != m.ancho ? Pixeles(d.ancho) : f->width(),
                d.alto != m.alto ? Pixeles(d.alto) : f->height());
    });
  vb::IgnoreErrors([&] {
    if (c_.MSFlexGrid2) c_.MSFlexGrid2->resize(Pixeles(d.anchoGrilla), Pixeles(d.altoGrilla));
  });
  vb::IgnoreErrors([&] {
    if (c_.FrmPie) c_.FrmPie->move(c_.FrmPie->x(), Pixeles(d.topPie));
  });
  DatosEmpresaPantalla();
}

void DisenoVentana::DatosEmpresaPantalla() {
  forms::ControlArray<forms::Label>* l = c_.LblEmpresa;
  if (!l || !l->Exists(0) || !c_.formulario) return;
  forms::Label* nombre = (*l)(0);
  vb::IgnoreErrors([&] {
    for (int i : {1, 2})
      if (l->Exists(i)) (*l)(i)->move(nombre->x(), (*l)(i)->y());
  });
  vb::IgnoreErrors([&] {
    // The label may sit inside another control, so its left edge is taken in the form's
    // coordinates before measuring to the form's right edge.
    const int izquierda = nombre->mapTo(c_.formulario, QPoint(0, 0)).x();
    const int ancho = c_.formulario->width() - izquierda;
    for (int i : {0, 1, 2})
      if (l->Exists(i)) (*l)(i)->resize(ancho, (*l)(i)->height());
  });
  forms::PictureBox* img = c_.imglogo;
  forms::PictureBox* pic = c_.PicLogo;
  // isHidden is false for a box made visible in a window not shown yet, so the logo is laid out at
  // start-up too.
  if (!img || !pic || pic->isHidden()) return;
  vb::IgnoreErrors([&] {
    // pos() is relative to the parent: this lines up only while the boxes and the label share one.
    img->move(nombre->pos());
    pic->move(img->pos());
  });
  vb::IgnoreErrors([&] {
    img->resize(nombre->width() - Pixeles(200), img->height());
    pic->resize(img->width(), pic->height());
  });
  vb::IgnoreErrors([&] {
    Escalar_Imagen(img->Picture(), *pic);
    pic->raise();  // the drawn picture covers the one it was taken from
  });
}

void DisenoVentana::Escalar_Imagen(const QImage& Img1, forms::PictureBox& Destino) {
  if (Img1.isNull()) return;
  Destino.SetPicture(QImage());
  float ancho = 0, alto = 0;
  AjustaProporcionLogo(float(Twips(Img1.width())), float(Twips(Img1.height())),
                       float(Twips(Destino.width())), float(Twips(Destino.height())), ancho, alto);
  if (Destino.width() <= 0 || Destino.height() <= 0) return;
  QImage lienzo(Destino.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the picture may leave margins uncovered.
  lienzo.fill(Qt::transparent);
  // Half of the room left on each axis: a picture 2000 wide in a box of 3000 starts at 500. The
  // painter works in pixels, hence the division by t below.
  const float x = (Twips(Destino.width()) - ancho) / 2, y = (Twips(Destino.height()) - alto) / 2;
  QPainter p(&lienzo);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const float t = grid::kTwipsPerPixel;
  p.drawImage(QRectF(x / t, y / t, ancho / t, alto / t), Img1);
  p.end();
  Destino.SetPicture(lienzo);
}

void DisenoVentana::MostrarImagen(const QString& IdArticulo) {
  forms::PictureBox* img = c_.imglogo;
  forms::PictureBox* pic = c_.PicLogo;
  if (!img || !pic) return;
  img->hide();
  if (IdArticulo.trimmed().isEmpty()) {
    img->SetPicture(QImage());
    return;
  }
  const QString ruta = RutaMiniatura(v_.Estado().mRutaImagenes, IdArticulo);
  vb::IgnoreErrors([&] {
    const QImage imagen = VerificaExisteArchivo(ruta) ? QImage(ruta) : QImage();
    img->SetPicture(imagen);
    // Visibility is set before DatosEmpresaPantalla runs, because that method does the drawing and
    // returns early while PicLogo is hidden. A missing or unreadable file hides both boxes.
    pic->setVisible(!imagen.isNull());
    img->setVisible(!imagen.isNull());
  });
  DatosEmpresaPantalla();
}

void DisenoVentana::MuestraLogo() {
  forms::PictureBox* img = c_.imglogo;
  forms::PictureBox* pic = c_.PicLogo;
  if (!img || !pic) return;
  const QString ruta =
      CompletaRutaAplicacion(v_.Estado().mRutaImagenes) + QStringLiteral("logo.jpg");
  vb::IgnoreErrors([&] {
    const QImage logo = ExisteArchivo(ruta) ? QImage(ruta) : QImage();
    img->SetPicture(logo);
    pic->setVisible(!logo.isNull());
    img->setVisible(!logo.isNull());
    if (!logo.isNull()) Escalar_Imagen(logo, *pic);
  });
  DatosEmpresaPantalla();
}

void DisenoVentana::MuestraAviso(const QString& texto) {
  if (!c_.LblMensaje) return;
  // Shown when the window is next painted: an import sets it for every line.
  c_.LblMensaje->SetCaptionLater(texto);
  lblMensaje_Change();
}

void DisenoVentana::lblMensaje_Change() {
  if (c_.LblMensaje) c_.LblMensaje->setVisible(!c_.LblMensaje->Caption().isEmpty());
}

void DisenoVentana::MnuGrabar_Click() { v_.Barra().KeyAnalisis(113); }

void DisenoVentana::MnuGrabarColumnas_Click() {
  vgrid::GrabaAnchoColumnas(v_.Grilla());
  MuestraMensajeTemporal(QStringLiteral("grabado"), 0, QStringLiteral("ATENCION"), 2);
}

// Flips the check itself. The menu's signal must not be connected here: Qt has already flipped the
// check by then, and this would undo it.
void DisenoVentana::MnuPedirVtoPerecederos_Click() { PonVtoPerecederos(!PideVtoPerecederos()); }

void DisenoVentana::PonVtoPerecederos(bool pide) {
  GrabaDfg(ClaveVtoPerecedero(), pide ? QStringLiteral("SI") : QStringLiteral("NO"));
  // setChecked does not raise triggered, so this does not come back through the menu's connection.
  if (c_.MnuPedirVtoPerecederos) c_.MnuPedirVtoPerecederos->setChecked(pide);
  emit VtoPerecederosCambio(pide);
}

// Any value but SI, an empty one included, means off. The signal goes out even when nothing
// changed, so a listener connected beforehand receives the starting value.
void DisenoVentana::LeePedirVtoPerecederos() {
  const bool pide =
      Cfg(ClaveVtoPerecedero()).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
  if (c_.MnuPedirVtoPerecederos) c_.MnuPedirVtoPerecederos->setChecked(pide);
  emit VtoPerecederosCambio(pide);
}

bool DisenoVentana::PideVtoPerecederos() const {
  return c_.MnuPedirVtoPerecederos && c_.MnuPedirVtoPerecederos->isChecked();
}

void DisenoVentana::CmdverScan_Click() { VerScan(); }

}  // namespace vwin
