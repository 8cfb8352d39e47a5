/*
 * Draws the tree lookup and passes clicks, ticks and keys on to ArbolConsulta. items_ follows
 * Nodos() position by position, so an item's index there is the number of its node. While the code
 * itself writes to the controls, pintando_ keeps their signals from being taken for the user's
 * input. Aceptar and Cancelar end the modal run of Mostrar through AlOcultar.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include <QTreeWidget>

#include "platform/forms/ControlEvents.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/StepRunner.h"

using grid::PixelsOf;

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
  setWindowTitle(QStringLiteral("Consulta..."));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(PixelsOf(5910), PixelsOf(4755));
  CmbSearch = new forms::ComboBox(this, QStringLiteral("CmbSearch"), forms::vbComboDropdown);
  CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
  TreeV = new QTreeWidget(this);
  TreeV->setObjectName(QStringLiteral("TreeV"));
  TreeV->setHeaderHidden(true);
  TreeV->setRootIsDecorated(true);
  CmdAceptar =
      new forms::CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdCancelar =
      new forms::CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  CmdNueva =
      new forms::CommandButton(QStringLiteral("&Nueva Busqueda"), this, QStringLiteral("CmdNueva"));
  CmdAceptar->SetDefault(true);
  CmdCancelar->SetCancel(true);
  // The layout is worked out once from the size set above, so the resize has to come first.
  const int w = width(), boton = PixelsOf(375);
  CmbSearch->setGeometry(PixelsOf(60), PixelsOf(60), w - PixelsOf(120), PixelsOf(315));
  TreeV->setGeometry(PixelsOf(60), PixelsOf(420), w - PixelsOf(120), height() - PixelsOf(1000));
  const int y = height() - PixelsOf(500);
  CmdAceptar->setGeometry(PixelsOf(60), y, PixelsOf(1695), boton);
  CmdCancelar->setGeometry((w - PixelsOf(1695)) / 2, y, PixelsOf(1695), boton);
  CmdNueva->setGeometry(w - PixelsOf(1755), y, PixelsOf(1695), boton);

  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { Aceptar(); });
  connect(CmdCancelar, &forms::CommandButton::Click, this,
          [this] { vb::IgnoreErrors([this] { Cancelar(); }); });
  connect(CmdNueva, &forms::CommandButton::Click, this, [this] { NuevaBusqueda(); });
  connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { Aceptar(); });
  // The item's position in items_ is the node number; with no current item it is -1.
  connect(TreeV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!pintando_) ArbolConsulta::Selecciona(int(items_.indexOf(item)));
  });
  // Qt raises this for any change to an item, its text included, so filling the tree would tick
  // and untick nodes without the flag.
  connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (pintando_ || !CheckBoxes) return;
    Tilda(int(items_.indexOf(item)), item->checkState(0) == Qt::Checked);
  });
  connect(CmbSearch, &forms::ComboBox::Change, this,
          [this] { vb::IgnoreErrors([this] { CambiaTextoBusqueda(CmbSearch->Text()); }); });
  connect(forms::Events(CmbSearch), &forms::ControlEvents::KeyDown, this, [this](int& k, int) {
    if (k == grid::vbKeyF5) {
      BusquedaServidor();
      // The box is emptied under the flag, or the empty text would count as a new search right
      // after the one on the server.
      pintando_ = true;
      CmbSearch->setEditText(QString());
      pintando_ = false;
      k = 0;
    } else if (k == grid::vbKeyDown || k == grid::vbKeyUp || k == grid::vbKeyPageDown ||
               k == grid::vbKeyPageUp) {
      SetFocusTo(TreeV);
      k = 0;
    } else if (k == grid::vbKeyReturn) {
      Aceptar();
      k = 0;
    }
  });
  connect(forms::Events(TreeV), &forms::ControlEvents::KeyDown, this, [this](int& k, int) {
    if (k == grid::vbKeyReturn) {
      Aceptar();
      k = 0;
    } else if (k == grid::vbKeyEscape) {
      Cancelar();
      k = 0;
    }
  });
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

void Lib_FrmCons3Tree::NodosCambiaron() {
  pintando_ = true;
  // Clearing the tree deletes its items, so the pointers in items_ must go with them.
  TreeV->clear();
  items_.clear();
  // A parent must come before its children in Nodos(), because its item is looked up while the
  // list is still growing: padre 0 hangs the node under the first item, and a negative one makes
  // it a root.
  for (const NodoConsulta& n : Nodos()) {
    QTreeWidgetItem* item =
        n.padre < 0 ? new QTreeWidgetItem(TreeV) : new QTreeWidgetItem(items_[n.padre]);
    item->setText(0, n.texto);
    // An item that gets no check state shows no tick box.
    if (CheckBoxes) item->setCheckState(0, n.tildado ? Qt::Checked : Qt::Unchecked);
    items_.append(item);
  }
  // Only the first node starts open; the other branches stay closed until the user opens them.
  if (!items_.isEmpty()) items_[0]->setExpanded(true);
  pintando_ = false;
}

void Lib_FrmCons3Tree::SeleccionCambio() {
  if (Seleccion() < 0 || Seleccion() >= items_.size()) return;
  pintando_ = true;
  // Making the item current raises currentItemChanged, which would call Selecciona again without
  // the flag.
  TreeV->setCurrentItem(items_[Seleccion()]);
  TreeV->scrollToItem(items_[Seleccion()]);
  pintando_ = false;
}

void Lib_FrmCons3Tree::AlOcultar() { Hide(); }

void Lib_FrmCons3Tree::Mostrar() {
  NodosCambiaron();
  ShowModal();
}
