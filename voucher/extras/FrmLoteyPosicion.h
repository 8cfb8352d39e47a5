#pragma once
// The lot-and-position form: the balances of the article by position (and lot) with the
// quantity to take from each, the fill, blank and propose toolbar, Accept and Cancel. Its
// members and logic are those of LoteyPosicionDatos (d).

#include "platform/forms/Form.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/extras/LoteyPosicionDatos.h"
#include "voucher/grid/MedidaTexto.h"
#include "voucher/grid/PedidoLotesSeries.h"

#include <memory>

class QAction;
class QToolBar;

namespace grid {
class FlexGridView;
}
namespace forms {
class TextBox;
class Label;
class CommandButton;
}  // namespace forms
namespace vgrid {
class EditorCelda;
}

namespace vextras {

class FrmLoteyPosicion : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmLoteyPosicion(QWidget* parent = nullptr);

 private:
  grid::FlexGrid modelo_;

 public:
  LoteyPosicionDatos d{modelo_};
  grid::FlexGridView* MSFlexGrid1;
  forms::TextBox* TxtEdit;
  forms::Label* lblArticulo;
  QToolBar* Toolbar1;
  QAction* Boton1;  // fill the rows below with the selected quantity
  QAction* Boton2;  // blank the rows below the selected one
  QAction* Boton3;  // propose afresh
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdCancelar;

  void CargaDatos();
  // Accept: the quantity still in the open editor first (checked), then the lists.
  void CmdAceptar_Click();
  void Cancelar();

 private:
  void MsflexGridEdt(int KeyAscii);
  vgrid::EditorCelda* editor_ = nullptr;
  void EditorKeyDown(int& KeyCode);
  void EditKeyCode(int KeyCode);
  // Writes the open editor's quantity into its cell once it passes the check; a refused
  // one is dropped. False when it was refused.
  bool Confirma();
  void Desplaza();

  vgrid::MedidaFormulario medida_{this};
};

// The form as the voucher grid's lot-and-position dialog.
class DialogoFormLoteyPosicion : public vgrid::DialogoLoteyPosicion {
 public:
  void Muestra(Datos& datos) override;
};
// What app/ calls once at start-up.
void InstalaFrmLoteyPosicion();

}  // namespace vextras
