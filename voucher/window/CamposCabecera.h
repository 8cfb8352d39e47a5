#pragma once
// The header boxes txtFields(0..12): focus colours, the active control, the type-ahead
// drop-down, validation when the cursor leaves a box, and the lookup of the active control.

#include "platform/forms/ControlArray.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class BusquedaCodigo;
namespace forms {
class TextBox;
}

namespace vwin {

class VentanaComprobante;

struct ControlesCabecera {
  forms::ControlArray<forms::TextBox>* txtFields = nullptr;
  BusquedaCodigo* BusquedaCodigo1 = nullptr;
  forms::TextBox* txtEdit2 = nullptr;  // the grid's cell editor
  forms::TextBox* TxtMarca_Nombre = nullptr;
  forms::TextBox* TxtMarca_CodArtProv = nullptr;
};

class CamposCabecera : public QObject {
  Q_OBJECT

 public:
  CamposCabecera(VentanaComprobante& v, const ControlesCabecera& c, QObject* parent = nullptr);

  // The lookup of the active control (CONSULTAR, F5, a right click on a header box).
  void cmdConsultar();
  QWidget* ControlActivo() const { return mControlActivo; }
  void PonControlActivo(QWidget* w) { mControlActivo = w; }

 private:
  VentanaComprobante& v_;
  ControlesCabecera c_;
  QPointer<QWidget> mControlActivo;
};

}  // namespace vwin
