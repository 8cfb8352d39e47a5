#pragma once
// The window's layout with its size, the company banner and logo, the picture of the
// current article, and the menu items of its own.

#include "platform/forms/ControlArray.h"

#include <QObject>
#include <QString>

class QWidget;
namespace forms {
class Label;
class PictureBox;
class Frame;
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
};

class DisenoVentana : public QObject {
  Q_OBJECT

 public:
  DisenoVentana(VentanaComprobante& v, const ControlesDiseno& c, QObject* parent = nullptr);

  void Form_Resize();
  void DatosEmpresaPantalla();
  void MostrarImagen(const QString& IdArticulo);

 private:
  VentanaComprobante& v_;
  ControlesDiseno c_;
};

}  // namespace vwin
