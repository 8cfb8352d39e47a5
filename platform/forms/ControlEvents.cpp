/*
 * Turns the Qt events of any widget into focus, key, double-click and validation signals. Events()
 * keeps one ControlEvents per widget, found again through a dynamic property. Key handlers receive
 * their codes by reference, and what they leave there decides whether the filter lets the widget
 * see the event, swallows it or sends a replacement.
 */
#include "platform/forms/ControlEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/forms/Form.h"
#include "platform/grid/KeyCodes.h"

namespace forms {

namespace {

const char* kEventsProperty = "orvControlEvents";

// The key a retyped character is sent as, so that the widget's own handling sees it.
int QtKeyOfAscii(int ascii) {
  switch (ascii) {
    case grid::vbKeyReturn:
      return Qt::Key_Return;
    case grid::vbKeyBack:
      return Qt::Key_Backspace;
    case grid::vbKeyEscape:
      return Qt::Key_Escape;
    default:
      break;
  }
  const QChar c(ascii);
  // Qt's key codes for letters are the capitals, so 'a' (97) gives 65. Characters outside A-Z and
  // 0-9 get Key_unknown and are carried by the event's text alone.
  if (c.toUpper().unicode() >= 'A' && c.toUpper().unicode() <= 'Z') return c.toUpper().unicode();
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode();
  return Qt::Key_unknown;
}

}  // namespace

// The widget is the parent, so this object is deleted along with it.
ControlEvents::ControlEvents(QWidget* control) : QObject(control), control_(control) {
  control->setProperty(kEventsProperty, QVariant::fromValue<QObject*>(this));
  control->installEventFilter(this);
}

ControlEvents* Events(QWidget* control) {
  if (!control) return nullptr;
  if (auto* existing =
          qobject_cast<ControlEvents*>(control->property(kEventsProperty).value<QObject*>()))
    return existing;
  return new ControlEvents(control);
}

bool CausesValidation(const QWidget* control) {
  const QVariant v = control ? control->property("CausesValidation") : QVariant();
  // A null control or an unset property counts as True.
  return !v.isValid() || v.toBool();
}

void SetCausesValidation(QWidget* control, bool on) {
  control->setProperty("CausesValidation", on);
}

bool ControlEvents::RaiseValidate() {
  bool cancel = false;
  emit Validate(cancel);
  // With no handler connected, cancel stays false and the focus may leave.
  return !cancel;
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
  if (watched != control_) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      // Controls that set their text up on entering raise GotFocus themselves, after that.
      if (!control_->property(kOwnGotFocus).toBool()) emit GotFocus();
      return false;
    case QEvent::FocusOut:
      emit LostFocus();
      return false;
    case QEvent::KeyPress:
      return OnKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
      return OnKeyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
      emit DblClick();
      return false;
    default:
      return false;
  }
}

bool ControlEvents::OnKeyPress(QKeyEvent* event) {
  // The replacement key sent below passes through this same filter and must reach the widget
  // without raising the events again.
  if (retyping_) return false;
  Form* form = Form::Of(control_);
  const bool preview = form && form->KeyPreview();
  const int shift = grid::VbShiftOf(event->modifiers());
  int keyCode = grid::VbKeyCodeOf(event->key());
  if (keyCode && preview) emit form->KeyDown(keyCode, shift);
  // If the form's handler has set keyCode to 0, the control's own KeyDown is not raised.
  if (keyCode) emit KeyDown(keyCode, shift);
  // Tells a cancelled key from one that never had a code: F5 set to 0 gives false, while an
  // unmapped key gives true and keeps its action.
  const bool codeKept = keyCode != 0 || grid::VbKeyCodeOf(event->key()) == 0;
  int ascii = grid::KeyAsciiOf(*event);
  const int typed = ascii;
  if (ascii && preview) emit form->KeyPress(ascii);
  if (ascii) emit KeyPress(ascii);
  if (typed == 0) return !codeKept;  // a key that types nothing: its action unless cancelled
  if (ascii == 0) return true;
  // Buttons are left out so that Enter still reaches them and can press them.
  if (ascii == grid::vbKeyReturn && form && form->EnterMovesNext() &&
      !qobject_cast<QAbstractButton*>(control_)) {
    form->NextControl(true);
    return true;
  }
  if (ascii == typed) return false;
  // A changed character: the control types the new one instead.
  QKeyEvent retyped(QEvent::KeyPress, QtKeyOfAscii(ascii), Qt::NoModifier, QString(QChar(ascii)));
  // sendEvent returns after the widget has handled the key, so the flag covers exactly that
  // delivery. If 'a' was changed to 'A', the widget gets Key_A with the text "A" and the original
  // press is swallowed.
  retyping_ = true;
  QApplication::sendEvent(control_, &retyped);
  retyping_ = false;
  return true;
}

bool ControlEvents::OnKeyRelease(QKeyEvent* event) {
  if (retyping_ || event->isAutoRepeat()) return false;
  Form* form = Form::Of(control_);
  const int shift = grid::VbShiftOf(event->modifiers());
  int keyCode = grid::VbKeyCodeOf(event->key());
  if (!keyCode) return false;
  if (form && form->KeyPreview()) emit form->KeyUp(keyCode, shift);
  if (keyCode) emit KeyUp(keyCode, shift);
  // True only when a handler set the code to 0, which keeps the release from the widget.
  return keyCode == 0;
}

}  // namespace forms
