#pragma once
// The window's layout with its size, the company banner and logo, the picture of the
// current article, and the menu items of its own.

#include "platform/forms/ControlArray.h"

#include <QImage>
#include <QObject>
#include <QString>

class QAction;
class QWidget;
namespace forms {
class CommandButton;
class Label;
class PictureBox;
class Frame;
class StatusBar;
class TextBox;
}  // namespace forms
namespace grid {
class FlexGridView;
}

namespace vwin {

class VentanaComprobante;

struct ControlesDiseno {
  QWidget* formulario = nullptr;
  grid::FlexGridView* MSFlexGrid2 = nullptr;
  forms::Frame* FrmPie = nullptr;
  forms::Frame* FrmEnc0 = nullptr;
  forms::ControlArray<forms::Label>* LblEmpresa = nullptr;
  forms::PictureBox* imglogo = nullptr;
  forms::PictureBox* PicLogo = nullptr;
  forms::Label* LblMensaje = nullptr;
  forms::StatusBar* sbStatusBar = nullptr;
  forms::CommandButton* CmdverScan = nullptr;
  QAction* MnuGrabar = nullptr;
  QAction* MnuGrabarColumnas = nullptr;
  QAction* MnuPedirVtoPerecederos = nullptr;  // made checkable here
};

// The per-user setting of the expiry switch: the user and "_MnuVtoPerecedero" in 50.
QString ClaveVtoPerecedero();

class DisenoVentana : public QObject {
  Q_OBJECT

 public:
  // Connects the window's resize, the menu items and the scan button itself.
  DisenoVentana(VentanaComprobante& v, const ControlesDiseno& c, QObject* parent = nullptr);

  void Form_Resize();
  void DatosEmpresaPantalla();
  void MostrarImagen(const QString& IdArticulo);
  // The company logo of the picture folder into the banner, or the picture boxes hidden;
  // the banner laid out (start-up and each new voucher).
  void MuestraLogo();
  // Img1 drawn centred into Destino, shrunk with its proportions kept.
  static void Escalar_Imagen(const QImage& Img1, forms::PictureBox& Destino);

  // LblMensaje shown with its caption, hidden while it is empty.
  void MuestraAviso(const QString& texto);
  void lblMensaje_Change();

  void MnuGrabar_Click();
  void MnuGrabarColumnas_Click();
  void MnuPedirVtoPerecederos_Click();
  void CmdverScan_Click();

  // The expiry switch as the user left it last time (the window calls it at start-up).
  void LeePedirVtoPerecederos();
  bool PideVtoPerecederos() const;

 signals:
  // The expiry switch changed: the line validation asks for expiry dates while it is on.
  void VtoPerecederosCambio(bool pide);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PonVtoPerecederos(bool pide);

  VentanaComprobante& v_;
  ControlesDiseno c_;
};

}  // namespace vwin
