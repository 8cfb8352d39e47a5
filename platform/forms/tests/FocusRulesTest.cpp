/*
 * Checks the order in which validation, focus, key and click events reach a form and its controls.
 * EntryForm writes its events to one log; most tests put the focus somewhere, clear the log, act
 * through FormDriver and compare what was written. Leaving a box runs its Validate first, unless
 * the control being entered does not cause validation, and a refusal keeps the focus and discards
 * the click. The key tests rely on handlers taking the key by reference, so that they can change
 * it or set it to zero.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include <QMouseEvent>
#include <QStringList>
#include <QWindow>

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"

using namespace forms;
using forms::testing::FormDriver;

namespace {

// Three data boxes in an array, an Accept button and a Cancel button that does not
// validate, with every event written down.
struct EntryForm : Form {
  ControlArray<TextBox> txtFields{QStringLiteral("txtFields")};
  // The buttons are created before the boxes, which the constructor body loads. In creation order
  // Tab therefore wraps from the last box to cmdAceptar, which the Enter test relies on.
  CommandButton* cmdAceptar =
      new CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("cmdAceptar"));
  CommandButton* cmdCancelar =
      new CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("cmdCancelar"));
  QStringList log;
  bool refuse = false;  // Validate of txtFields(0) cancels

  EntryForm() {
    resize(300, 200);
    for (int i = 0; i < 3; ++i) {
      auto* box = txtFields.Load(i, new TextBox(this));
      box->setGeometry(10, 10 + 30 * i, 150, 24);
    }
    cmdAceptar->setGeometry(10, 110, 80, 26);
    cmdCancelar->setGeometry(100, 110, 80, 26);
    // This lets the user reach Cancelar even while a box refuses to validate.
    cmdCancelar->SetCausesValidation(false);
    // The first argument turns a box into the object that emits its events; the second names the
    // signal on that object.
    txtFields.OnEach(&Events, &ControlEvents::GotFocus,
                     [this](int i) { log << QStringLiteral("GotFocus%1").arg(i); });
    txtFields.OnEach(&Events, &ControlEvents::LostFocus,
                     [this](int i) { log << QStringLiteral("LostFocus%1").arg(i); });
    txtFields.OnEach(&Events, &ControlEvents::Validate, [this](int i, bool& Cancel) {
      // Logged before the refusal is decided, so a refused Validate still leaves its mark.
      log << QStringLiteral("Validate%1").arg(i);
      if (i == 0 && refuse) Cancel = true;
    });
    connect(cmdAceptar, &CommandButton::Click, this, [this] { log << QStringLiteral("Aceptar"); });
    connect(cmdCancelar, &CommandButton::Click, this,
            [this] { log << QStringLiteral("Cancelar"); });
  }
};

// Returns the log as one line and empties it, so the next comparison sees just what happened
// since.
std::string Joined(QStringList& log) {
  const std::string s = log.join(' ').toStdString();
  log.clear();
  return s;
}

TEST(FocusRules, ValidateRunsBeforeTheFocusLeaves) {
  EntryForm f;
  FormDriver d(&f);
  d.Focus(QStringLiteral("txtFields(0)"));
  // Drops the GotFocus0 caused by the setup.
  f.log.clear();
  d.Tab();
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(1)"));
  EXPECT_EQ(Joined(f.log), "Validate0 LostFocus0 GotFocus1");
  d.Click(QStringLiteral("txtFields(2)"));
  EXPECT_EQ(Joined(f.log), "Validate1 LostFocus1 GotFocus2");
}

TEST(FocusRules, CancelKeepsTheFocusAndTheNextControlGetsNothing) {
  EntryForm f;
  FormDriver d(&f);
  d.Focus(QStringLiteral("txtFields(0)"));
  f.refuse = true;
  f.log.clear();
  d.Tab();
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(0)"));
  EXPECT_EQ(Joined(f.log), "Validate0");
  d.Click(QStringLiteral("cmdAceptar"));  // the click is refused with the focus
  EXPECT_EQ(Joined(f.log), "Validate0");
  // Moving the focus from code asks Validate as well, and reports the refusal by returning false.
  EXPECT_FALSE(f.txtFields(1)->SetFocus());
  EXPECT_EQ(Joined(f.log), "Validate0");
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(0)"));
  // A control that does not cause validation is entered without asking.
  d.Click(QStringLiteral("cmdCancelar"));
  EXPECT_EQ(Joined(f.log), "LostFocus0 Cancelar");
  // And leaving it asks nobody: Validate belongs to the control left.
  f.refuse = false;
  // The focus is on Cancelar now, so no box is left and the log holds the button's click alone.
  d.Click(QStringLiteral("cmdAceptar"));
  EXPECT_EQ(Joined(f.log), "Aceptar");
}

TEST(FocusRules, KeyAsciiZeroSwallowsAndAChangedOneIsTyped) {
  EntryForm f;
  FormDriver d(&f);
  Events(f.txtFields(0))
      ->connect(Events(f.txtFields(0)), &ControlEvents::KeyPress, [](int& KeyAscii) {
        // Zero swallows the key, while another value is typed in its place: a is 97 and becomes
        // 65, which is A. So ab1c2 ends as ABC.
        if (KeyAscii >= '0' && KeyAscii <= '9') KeyAscii = 0;              // no digits
        if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii = KeyAscii - 32;  // upper case
      });
  d.Type(QStringLiteral("txtFields(0)"), QStringLiteral("ab1c2"));
  EXPECT_EQ(f.txtFields(0)->Text(), QStringLiteral("ABC"));
}

TEST(FocusRules, KeyPreviewSeesKeysFirstAndMaySwallowThem) {
  EntryForm f;
  f.SetKeyPreview(true);
  QStringList seen;
  QObject::connect(&f, &Form::KeyDown, [&](int& KeyCode, int) {
    seen << QStringLiteral("FormDown%1").arg(KeyCode);
    // Zeroing the key at the form keeps it from the box: FormDown116 has no Down116 after it.
    if (KeyCode == grid::vbKeyF5) KeyCode = 0;
  });
  QObject::connect(&f, &Form::KeyPress, [&](int& KeyAscii) {
    seen << QStringLiteral("FormPress%1").arg(KeyAscii);
    if (KeyAscii == 'x') KeyAscii = 0;
  });
  auto* events = Events(f.txtFields(0));
  QObject::connect(events, &ControlEvents::KeyDown,
                   [&](int& KeyCode, int) { seen << QStringLiteral("Down%1").arg(KeyCode); });
  QObject::connect(events, &ControlEvents::KeyPress,
                   [&](int& KeyAscii) { seen << QStringLiteral("Press%1").arg(KeyAscii); });
  FormDriver d(&f);
  d.Type(QStringLiteral("txtFields(0)"), QStringLiteral("ax"));
  d.Press(grid::vbKeyF5);
  // KeyDown carries key codes, 65 for the A key, and KeyPress carries characters, 97 for a. The x
  // is swallowed at the form's KeyPress, after the box has already seen its KeyDown, so Down88
  // appears but Press120 does not.
  EXPECT_EQ(seen.join(' ').toStdString(),
            "FormDown65 Down65 FormPress97 Press97 FormDown88 Down88 FormPress120 FormDown116");
  EXPECT_EQ(f.txtFields(0)->Text(), QStringLiteral("a"));
}

TEST(FocusRules, EnterAdvancesWhereTheFormAsksIt) {
  EntryForm f;
  FormDriver d(&f);
  d.Focus(QStringLiteral("txtFields(0)"));
  d.Press(grid::vbKeyReturn);
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(0)"));  // not asked: Enter stays
  f.SetEnterMovesNext(true);
  // Clears what the setup and the first Enter may have logged.
  f.log.clear();
  d.Press(grid::vbKeyReturn);
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(1)"));
  EXPECT_EQ(Joined(f.log), "Validate0 LostFocus0 GotFocus1");
  // A refused Validate keeps it; on a button Enter presses the button.
  d.Focus(QStringLiteral("txtFields(2)"));
  d.Press(grid::vbKeyReturn);
  EXPECT_EQ(d.Focused(), QStringLiteral("cmdAceptar"));
  f.log.clear();
  // On a button Enter clicks it and does not move on, even with EnterMovesNext set.
  d.Press(grid::vbKeyReturn);
  EXPECT_EQ(Joined(f.log), "Aceptar");
  EXPECT_EQ(d.Focused(), QStringLiteral("cmdAceptar"));
}

TEST(FocusRules, TabIndexSetsTheOrder) {
  EntryForm f;
  f.txtFields(0)->setProperty("TabIndex", 2);
  f.txtFields(1)->setProperty("TabIndex", 0);
  f.txtFields(2)->setProperty("TabIndex", 1);
  // Applies the three properties as the tab order: box 1, then 2, then 0.
  f.ApplyTabIndex();
  FormDriver d(&f);
  d.Focus(QStringLiteral("txtFields(1)"));
  QStringList order;
  // The comma keeps both steps in the loop body, so the focus is read after each Tab.
  for (int i = 0; i < 2; ++i) d.Tab(), order << d.Focused();
  EXPECT_EQ(order.join(' ').toStdString(), "txtFields(2) txtFields(0)");
}

TEST(FocusRules, AMessageBoxFromValidateIsAnsweredByTheScript) {
  EntryForm f;
  QObject::connect(Events(f.txtFields(0)), &ControlEvents::Validate, [&](bool& Cancel) {
    if (f.txtFields(0)->Text().isEmpty()) {
      dialogs::MsgBox(QStringLiteral("Debe ingresar un código"), dialogs::vbCritical,
                      QStringLiteral("Aviso al operador"));
      Cancel = true;
    }
  });
  FormDriver d(&f);
  d.Focus(QStringLiteral("txtFields(0)"));
  // The answer must be arranged before the Tab, because the box opens inside the Validate that the
  // Tab sets off.
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Debe ingresar"),
                         QStringLiteral("Aviso al operador"));
  d.Tab();
  EXPECT_EQ(d.Focused(), QStringLiteral("txtFields(0)"));
  // Zero pending shows that the expected box really appeared.
  EXPECT_EQ(d.Boxes().pending(), 0);
}

}  // namespace

namespace {

// A real click reaches the window before any widget: a refused Validate stops it there.
void ClickThroughTheWindow(QWidget* form, QWidget* target) {
  // The window receives the event, so the target's centre is expressed in the form's coordinates.
  const QPoint at = target->mapTo(form, target->rect().center());
  for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // A release reports no button held, since the event describes the state after it.
    QMouseEvent e(type, at, form->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // windowHandle() is null until the form has a native window, so the form must have been shown
    // first.
    QApplication::sendEvent(form->windowHandle(), &e);
  }
}

TEST(FocusRules, AClickOnTheWindowWaitsForValidate) {
  EntryForm f;
  FormDriver d(&f);
  d.Focus(QStringLiteral("txtFields(0)"));
  f.refuse = true;
  f.log.clear();
  ClickThroughTheWindow(&f, f.cmdAceptar);
  EXPECT_EQ(Joined(f.log), "Validate0");
  f.refuse = false;
  ClickThroughTheWindow(&f, f.cmdAceptar);
  // The accepted click brings no GotFocus because the log listens to focus on the boxes, not on
  // the buttons.
  EXPECT_EQ(Joined(f.log), "Validate0 LostFocus0 Aceptar");
}

}  // namespace
