/*
 * Follows a form's life from loading through modal showing and hiding to unloading, using a small
 * quantity dialog. Callers set public members, show the dialog and read the results from the same
 * object, which works because hiding keeps its state. Unloading first asks QueryUnload, which may
 * refuse, and a FormHolder then supplies a new form on the next access.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include <QTimer>

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormHolder.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"

using namespace forms;
using forms::testing::FormDriver;

namespace {

// A dialog of the usual kind: public members in, public members out.
struct FrmPideCantidad : Form {
  QString pArticulo;  // set by the caller
  bool pAceptar = false;
  double pCantidad = 0;
  TextBox* txtCantidad = new TextBox(this, QStringLiteral("txtCantidad"));
  CommandButton* cmdAceptar =
      new CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("cmdAceptar"));
  CommandButton* cmdCancelar =
      new CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("cmdCancelar"));
  int unloadAsked = 0;
  bool refuseUnload = false;

  FrmPideCantidad() {
    resize(260, 100);
    txtCantidad->setGeometry(10, 10, 100, 24);
    cmdAceptar->setGeometry(10, 50, 80, 26);
    cmdCancelar->setGeometry(100, 50, 80, 26);
    // Default lets Enter in the text box press Aceptar, and Cancel lets Escape press Cancelar.
    cmdAceptar->SetDefault(true);
    cmdCancelar->SetCancel(true);
    connect(cmdAceptar, &CommandButton::Click, this, [this] {
      pAceptar = true;
      // The result is stored before Hide ends the modal call, so the caller finds it ready. Text
      // that is not a number gives 0.
      pCantidad = txtCantidad->Text().toDouble();
      Hide();
    });
    connect(cmdCancelar, &CommandButton::Click, this, [this] {
      pAceptar = false;
      Hide();
    });
    connect(this, &Form::QueryUnload, this, [this](int& Cancel, int) {
      ++unloadAsked;
      // A nonzero Cancel keeps the form loaded.
      if (refuseUnload) Cancel = 1;
    });
  }
};

TEST(FormProtocol, AModalDialogReturnsItsMembers) {
  FrmPideCantidad frm;
  frm.pArticulo = QStringLiteral("ART0001");
  // ShowModal does not return until the dialog is hidden, so the user's actions are queued
  // beforehand and run inside its event loop.
  QTimer::singleShot(0, &frm, [&] {
    FormDriver d(&frm);
    d.Type(QStringLiteral("txtCantidad"), QStringLiteral("12\r"));  // Enter: the Default button
  });
  frm.ShowModal();
  EXPECT_TRUE(frm.pAceptar);
  EXPECT_EQ(frm.pCantidad, 12.0);
  EXPECT_FALSE(frm.isVisible());
  // Hiding is not unloading: the form stays loaded and can be shown again.
  EXPECT_TRUE(frm.Loaded());
  // Escape presses the Cancel button.
  QTimer::singleShot(0, &frm, [&] {
    FormDriver d(&frm);
    d.Focus(QStringLiteral("txtCantidad"));
    d.Press(grid::vbKeyEscape);
  });
  frm.ShowModal();
  EXPECT_FALSE(frm.pAceptar);
  EXPECT_EQ(frm.txtCantidad->Text(), QStringLiteral("12"));  // hidden, its state kept
}

TEST(FormProtocol, QueryUnloadMayRefuse) {
  FrmPideCantidad frm;
  FormDriver d(&frm);
  frm.refuseUnload = true;
  // Both ways of closing ask QueryUnload once, hence the count of 2 below.
  EXPECT_FALSE(frm.UnloadForm());
  EXPECT_FALSE(d.Close());  // the window's close button asks too
  EXPECT_TRUE(frm.isVisible());
  EXPECT_EQ(frm.unloadAsked, 2);
  frm.refuseUnload = false;
  int unloaded = 0;
  QObject::connect(&frm, &Form::Unloaded, [&] { ++unloaded; });
  EXPECT_TRUE(frm.UnloadForm());
  EXPECT_FALSE(frm.isVisible());
  EXPECT_FALSE(frm.Loaded());
  EXPECT_EQ(unloaded, 1);
}

TEST(FormProtocol, AFormIsLoadedOnFirstTouchAndFreshAfterUnload) {
  FormHolder<FrmPideCantidad> holder;
  EXPECT_FALSE(holder.Loaded());
  // The first access through the arrow creates the form, whereas Loaded() above did not.
  holder->txtCantidad->SetText(QStringLiteral("5"));
  holder->Hide();
  EXPECT_EQ(holder->txtCantidad->Text(), QStringLiteral("5"));
  EXPECT_TRUE(holder->UnloadForm());
  EXPECT_FALSE(holder.Loaded());
  EXPECT_EQ(holder->txtCantidad->Text(), QString());  // a fresh one
  EXPECT_TRUE(holder.Loaded());
}

}  // namespace

namespace {

TEST(FormProtocol, AModalFormClosedByItsWindowButtonReturnsUnloaded) {
  FormHolder<FrmPideCantidad> holder;
  // Keeps a plain pointer, because going through the holder again after the close would load a
  // fresh form.
  FrmPideCantidad* shown = holder.get();
  QTimer::singleShot(0, shown, [shown] { shown->close(); });
  shown->ShowModal();
  // The closed form has to outlive ShowModal so its members can be read, although the holder
  // already reports it as not loaded.
  EXPECT_EQ(shown->unloadAsked, 1);  // still there to be read
  EXPECT_FALSE(shown->pAceptar);
  EXPECT_FALSE(holder.Loaded());
}

}  // namespace
