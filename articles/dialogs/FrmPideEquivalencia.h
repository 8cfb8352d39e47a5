#pragma once
// "Equivalencia": the quantity of a voucher line in the package unit. The caller fills
// lblArticulo, txtUD and txtEquiv, shows it and reads Equiv (empty after a cancel).

#include "platform/forms/Form.h"

namespace forms {
class CommandButton;
class Label;
class TextBox;
}  // namespace forms

class FrmPideEquivalencia : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmPideEquivalencia(QWidget* parent = nullptr);

  QString UD;
  QString Equiv;

  void Aceptar();
  void Cancelar();
  // F5: the unit lookup; a lookup left without a choice empties the unit.
  void ConsultaUnidad();

  forms::Label* lblArticulo;
  forms::Label* Label1;
  forms::TextBox* txtUD;
  forms::Label* Label2;
  forms::TextBox* txtEquiv;
  forms::CommandButton* cmdAceptar;
  forms::CommandButton* cmdCancelar;
  forms::CommandButton* cmdConsultar;
};
