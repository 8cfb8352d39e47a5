#pragma once
// The pending-charges form: the account's pending real charges with a check box each; a
// right-click on a ticked charge offers to lower its amount; Accept hands the ticked charges
// back in gCargosAAplicar, Esc and the close box leave it as it was.

#include "platform/forms/Form.h"
#include "voucher/extras/CargosReales.h"
#include "voucher/stored/Vinculos.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace forms {
class Label;
class CommandButton;
}  // namespace forms

namespace vextras {

class FrmCtrlCargosReales : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmCtrlCargosReales(QWidget* parent = nullptr);

  CargosRealesDatos d;
  forms::Label* Label1;
  QTreeWidget* ListView1;
  forms::Label* LblMensaje;
  forms::CommandButton* CmdAceptar;

  // Fills the list from d.Cliente; called by Form_Load.
  void Form_Load();
  void CmdAceptar_Click();
  // The right-click on the selected row: the menu "Aplicar" / "Cancelar".
  void MenuDeFila();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void MuestraFila(int fila);
};

// The form as the voucher logic's pending-charges form.
class FormCargosReales : public guardados::FormularioCargosReales {
 public:
  void Muestra(const QString& Cliente, const QString& Matricula) override;
};

}  // namespace vextras
