#pragma once
// The holder of the suite's shared pop-up menus: 37 menus whose items only leave a reply
// (PRespuesta) for the window that popped them. Arrays of items grow at run time.

#include "platform/forms/Form.h"

#include <QHash>
#include <QString>

class QAction;
class QMenu;

namespace vextras {

class FrmMenus : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmMenus(QWidget* parent = nullptr);

  // The reply of the last chosen item.
  QString PRespuesta;

  // A top-level menu or an item by its name (an array element by its index); nullptr
  // when there is none.
  QMenu* Menu(const QString& nombre) const;
  QAction* Item(const QString& nombre, int indice = 0) const;
  // Adds element indice to the array (after its last element), with its caption and Tag.
  QAction* AgregaElemento(const QString& arreglo, int indice, const QString& caption,
                          const QString& tag = QString());
  // Pops the menu at the mouse pointer and answers the reply of the item chosen: the empty
  // text when the menu was closed without a choice.
  QString Emergente(const QString& menu);
  void Salir();
  // The names of the top-level menus, in their order.
  QStringList Menus() const { return orden_; }

 private:
  void Elegido(QAction* accion);

  QHash<QString, QMenu*> menus_;
  QHash<QString, QAction*> items_;  // "name" or "name(index)" for array elements
  QStringList orden_;
};

// The one instance, created on first use.
FrmMenus& gFrmMenus();

}  // namespace vextras
