#pragma once
// "Información del Despacho": dispatch number, origin and customs office, or in the
// expiry-date mode only the expiry date. Members and checks are those of DespachoDatos (d).

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "voucher/grid/Despacho.h"

namespace forms {
class TextBox;
class Label;
class CommandButton;
}  // namespace forms

namespace vgrid {

class FrmDespacho : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmDespacho(QWidget* parent = nullptr);

  DespachoDatos d;
  forms::ControlArray<forms::TextBox> TxtFields{QStringLiteral("TxtFields")};
  forms::ControlArray<forms::Label> Label5{QStringLiteral("Label5")};
  forms::Label* LblDesc;
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdConsultar;
  forms::CommandButton* CmdCancelar;

  // The load: the members into the fields and the mode from Aduana.
  void Carga();
  void Aceptar();
  void Cancelar();
  void Consultar();

 private:
  void AlCampo(int index);
  void Enter(int index);
  int ultimoCampo_ = 0;
};

}  // namespace vgrid
