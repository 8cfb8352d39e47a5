#pragma once
// The lots-and-series dialog: a grid with its floating editor, the fill and blank toolbar,
// Accept (F2) and Cancel. Its members and logic are those of LotesSeriesDatos (d).

#include "platform/forms/Form.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/grid/LotesSeriesDatos.h"
#include "voucher/grid/MedidaTexto.h"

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

class FrmCargaLotesySeries : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmCargaLotesySeries(QWidget* parent = nullptr);

 private:
  grid::FlexGrid modelo_;

 public:
  LotesSeriesDatos d{modelo_};
  grid::FlexGridView* MSFlexGrid1;
  forms::TextBox* TxtEdit;
  forms::Label* lblArticulo;
  QToolBar* Toolbar1;
  QAction* Boton1;  // fill the cells below with the selected one
  QAction* Boton2;  // blank the cells below the selected one
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdCancelar;

  void CargaDatos();
  // Accept: the text still in the open editor first, then the lists; hides on success.
  void CmdAceptar_Click();
  void Cancelar();

 private:
  void MsflexGridEdt(int KeyAscii);
  vgrid::EditorCelda* editor_ = nullptr;
  void EditorKeyDown(int& KeyCode);
  void EditKeyCode(int KeyCode);
  bool ConfirmaEditor();
  void EscribeEditor();
  void Desplaza();

  MedidaFormulario medida_{this};
};

}  // namespace vgrid
