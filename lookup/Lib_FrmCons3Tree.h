#pragma once
// The tree lookup dialog: a search box, the tree of codes and the buttons. It shows and
// edits what ArbolConsulta decides.

#include <QList>

#include "lookup/ArbolConsulta.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"

class QTreeWidget;
class QTreeWidgetItem;

class Lib_FrmCons3Tree : public forms::Form, public ArbolConsulta {
  Q_OBJECT

 public:
  explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
  ~Lib_FrmCons3Tree() override;

  void Mostrar();

  forms::ComboBox* CmbSearch;
  QTreeWidget* TreeV;
  forms::CommandButton* CmdAceptar;
  forms::CommandButton* CmdCancelar;
  forms::CommandButton* CmdNueva;

 protected:
  void NodosCambiaron() override;
  void SeleccionCambio() override;
  void AlOcultar() override;

 private:
  QList<QTreeWidgetItem*> items_;
  bool pintando_ = false;
};
