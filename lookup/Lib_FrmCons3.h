#pragma once
// The list lookup dialog: a search box above each column, the rows in a flexible grid, and
// the buttons. It shows and edits what ListaConsulta decides.

#include <QPointer>

#include "lookup/ListaConsulta.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"

class QScrollBar;
namespace grid {
class FlexGridView;
}

class Lib_FrmCons3 : public forms::Form, public ListaConsulta {
  Q_OBJECT

 public:
  explicit Lib_FrmCons3(QWidget* parent = nullptr);
  ~Lib_FrmCons3() override;

  // Shows the loaded rows modally until accepted or cancelled.
  void Mostrar();
  // The rows and columns put into the window, without showing it.
  void Presenta() { FilasCambiaron(); }

  forms::CommandButton* CmdNuevo;
  forms::Label* Label1;
  forms::CommandButton* CmdTodos;
  QWidget* picFields;
  forms::ControlArray<forms::ComboBox> CmbSearch{QStringLiteral("CmbSearch")};
  grid::FlexGridView* ListView1;
  QScrollBar* HScroll1;
  QWidget* Frame1;
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdCancelar;
  forms::CommandButton* CmdNueva;

 protected:
  void FilasCambiaron() override;
  void SeleccionCambio() override;
  void TextoBusquedaCambio(int caja) override;
  void AlOcultar() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Descarga();
  void CreaCajas();
  void ConectaCaja(int i);
  void LlenaGrilla();
  void Ubica();
  void TeclaLista(int& keyAscii);
  void ClickLista();
  void Nuevo();
  int ColumnaTilde() const { return CheckBoxes ? 1 : 0; }

  bool pintando_ = false;
};
