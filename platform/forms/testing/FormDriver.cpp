/*
 * Turns control names into widgets and plays a user's input on them with synthetic Qt events.
 * Focus, Click and ClickCell consult the form's ClickMayFocus and stop when it refuses, while key
 * input goes to whichever widget has the focus at that moment. Events are sent synchronously, so
 * handlers have run when the send returns; where processEvents follows, it runs what they queued.
 * A failed lookup is reported as a gtest failure, which does not by itself end the test.
 */
#include "platform/forms/testing/FormDriver.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>

#include "platform/forms/Form.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/testing/TestSupport.h"

namespace forms::testing {

namespace {

void SendMouse(QWidget* w, QEvent::Type type, const QPoint& at) {
  // On a release the button is already up, so the set of buttons still held is empty, while the
  // button that caused the event is the left one for both.
  QMouseEvent event(type, at, w->mapTo(w->window(), at), w->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

void SendKey(QWidget* w, int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
  // With nothing focused the key is dropped without failing the test.
  if (!w) return;
  QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
  QApplication::sendEvent(w, &down);
  // The release goes to whoever has the focus now, as on a real keyboard.
  QWidget* now = QApplication::focusWidget() ? QApplication::focusWidget() : w;
  QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
  QApplication::sendEvent(now, &up);
}

// Where a mouse event for the control goes (a scroll area's viewport, a combo's box).
QWidget* MouseTarget(QWidget* control) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) return area->viewport();
  return control;
}

}  // namespace

// The form is not owned and has to outlive the driver. Events are processed here so that the show
// and the activation have taken effect before the first action asks for the focused widget.
FormDriver::FormDriver(QWidget* form) : form_(form) {
  form_->show();
  QApplication::setActiveWindow(form_);
  form_->activateWindow();
  QCoreApplication::processEvents();
}

QWidget* FormDriver::Control(const QString& name) const {
  // "txtFields(3)" splits into the object name txtFields and the number 3, and the first child of
  // that name whose Index is 3 is returned. A plain name returns the first child found, whatever
  // its Index. A widget without the property reads as Index 0.
  static const QRegularExpression member(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
  const QRegularExpressionMatch m = member.match(name);
  const QString base = m.hasMatch() ? m.captured(1) : name;
  for (QWidget* w : form_->findChildren<QWidget*>(base)) {
    if (!m.hasMatch() || w->property("Index").toInt() == m.captured(2).toInt()) return w;
  }
  ADD_FAILURE() << "no control " << name.toStdString() << " on the form";
  return nullptr;
}

QString FormDriver::Focused() const {
  QWidget* w = QApplication::focusWidget();
  if (!w) return QString();
  w = ControlOf(w);
  if (!w->property("orvArrayMember").toBool()) return w->objectName();
  // Gives the same form that Control accepts: the member of txtFields with Index 3 comes back as
  // "txtFields(3)".
  return QStringLiteral("%1(%2)").arg(w->objectName()).arg(w->property("Index").toInt());
}

// Qt hands the focus of a widget with a proxy to that proxy, so the focus policy and hasFocus()
// have to be asked of the proxy. Null passes through for the caller to test.
QWidget* FormDriver::FocusTarget(QWidget* control) const {
  return control && control->focusProxy() ? control->focusProxy() : control;
}

bool FormDriver::Focus(const QString& name) {
  QWidget* control = FocusTarget(Control(name));
  if (!control) return false;
  Form* form = Form::Of(control);
  // Asked before setFocus, so a refusal leaves the focus where it was.
  if (form && !form->ClickMayFocus(control)) return false;
  control->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  // Read after the events have run, because a focus handler may have sent the focus elsewhere.
  return control->hasFocus();
}

void FormDriver::Click(const QString& name) {
  QWidget* control = Control(name);
  if (!control) return;
  Form* form = Form::Of(control);
  QWidget* target = FocusTarget(control);
  // The click takes the focus first; a refused Validate keeps the click from arriving.
  if (target->focusPolicy() & Qt::ClickFocus) {
    if (form && !form->ClickMayFocus(target)) return;
    target->setFocus(Qt::MouseFocusReason);
  }
  QWidget* mouse = MouseTarget(control);
  const QPoint centre = mouse->rect().center();
  SendMouse(mouse, QEvent::MouseButtonPress, centre);
  SendMouse(mouse, QEvent::MouseButtonRelease, centre);
  QCoreApplication::processEvents();
}

// Qt reports a double click as press, release, double click, release. Click supplies the first
// two, so the control's click handlers run before its double-click handlers.
void FormDriver::DblClick(const QString& name) {
  Click(name);
  QWidget* mouse = MouseTarget(Control(name));
  SendMouse(mouse, QEvent::MouseButtonDblClick, mouse->rect().center());
  SendMouse(mouse, QEvent::MouseButtonRelease, mouse->rect().center());
}

void FormDriver::Tab(bool forward) {
  // Qt reports Shift+Tab as its own key, Key_Backtab, with Shift held. If no widget has the focus
  // the form itself gets the key.
  SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : form_,
          forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier,
          QStringLiteral("\t"));
}

void FormDriver::Press(int keyCode, int shift) {
  const int qtKey = grid::QtKeyOf(keyCode);
  // Keys other than the four below go with empty text, so a letter sent this way gives a line edit
  // no character to insert; Type is the way to enter text.
  QString text;
  if (keyCode == grid::vbKeyReturn) text = QStringLiteral("\r");
  if (keyCode == grid::vbKeyBack) text = QStringLiteral("\b");
  if (keyCode == grid::vbKeyEscape) text = QString(QChar(27));
  if (keyCode == grid::vbKeySpace) text = QStringLiteral(" ");
  SendKey(QApplication::focusWidget(), qtKey, grid::QtModifiersOf(shift), text);
  QCoreApplication::processEvents();
}

void FormDriver::Type(const QString& text) {
  for (const QChar c : text) {
    if (c == QLatin1Char('\r')) {
      Press(grid::vbKeyReturn);
      continue;
    }
    if (c == QLatin1Char('\b')) {
      Press(grid::vbKeyBack);
      continue;
    }
    const QChar upper = c.toUpper();
    int key = Qt::Key_unknown;
    if ((upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
      key = upper.unicode();
    else if (c == QLatin1Char(' '))
      key = Qt::Key_Space;
    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    // The focused widget is looked up again for each character, so if a handler moves the focus
    // midway the rest of the text lands in the next control. "a" goes as key A without Shift, "A"
    // as key A with Shift, and "%" as Key_unknown; each carries its own character as text.
    SendKey(QApplication::focusWidget(), key, mods, QString(c));
  }
  QCoreApplication::processEvents();
}

void FormDriver::Type(const QString& name, const QString& text) {
  if (Focus(name)) Type(text);
}

void FormDriver::Choose(const QString& name, const QString& item) {
  auto* combo = qobject_cast<QComboBox*>(Control(name));
  if (!combo) return void(ADD_FAILURE() << name.toStdString() << " is no combo list");
  if (!Focus(name)) return;
  // MatchFixedString compares the whole text without regard to case: "madrid" finds "Madrid", but
  // "mad" does not.
  const int index = combo->findText(item, Qt::MatchFixedString);
  if (index < 0)
    return void(ADD_FAILURE() << "no item " << item.toStdString() << " in " << name.toStdString());
  // As a pick in the drop-down list: the user's choice, with its signals.
  combo->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it is
  // emitted by hand, also when the item was already current.
  emit combo->activated(index);
  QCoreApplication::processEvents();
}

void FormDriver::Menu(const QString& name) {
  auto* item = form_->findChild<QAction*>(name);
  if (!item) return void(ADD_FAILURE() << "no menu item " << name.toStdString());
  // A disabled item is ignored silently, as a click on it would be; the test has to check the
  // effect itself.
  if (!item->isEnabled()) return;
  item->trigger();
  QCoreApplication::processEvents();
}

bool FormDriver::Close() {
  // False when the form's close event was ignored, which leaves the window open.
  const bool closed = form_->close();
  QCoreApplication::processEvents();
  return closed;
}

void FormDriver::ClickCell(const QString& name, long row, long col) {
  auto* view = qobject_cast<grid::FlexGridView*>(Control(name));
  if (!view) return void(ADD_FAILURE() << name.toStdString() << " is no grid");
  Form* form = Form::Of(view);
  if (form && !form->ClickMayFocus(view)) return;
  // a user clicks what is in sight of a cell; one out of sight cannot be clicked
  const QRect seen = view->CellRect(row, col) & view->viewport()->rect();
  if (seen.isEmpty())
    return void(ADD_FAILURE() << "cell " << row << "," << col << " of " << name.toStdString()
                              << " is out of sight");
  const QPoint at = seen.center();
  SendMouse(view->viewport(), QEvent::MouseButtonPress, at);
  SendMouse(view->viewport(), QEvent::MouseButtonRelease, at);
  QCoreApplication::processEvents();
}

QString FormDriver::Text(const QString& name) const {
  QWidget* w = Control(name);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  // Controls of other classes are read through their Text property; one without it gives an empty
  // string.
  return w ? w->property("Text").toString() : QString();
}

grid::FlexGrid& FormDriver::Grid(const QString& name) const {
  auto* view = qobject_cast<grid::FlexGridView*>(Control(name));
  if (!view) {
    ADD_FAILURE() << name.toStdString() << " is no grid";
    // Stands in so that a reference can still be returned after the failure. It is shared by later
    // failed calls, which see whatever was written to it.
    static grid::FlexGrid none;
    return none;
  }
  return view->model();
}

QString FormDriver::Screenshot(const QString& name) const {
  const QString path = testing_support::outputDir(QStringLiteral("forms")) + QLatin1Char('/') +
                       name + QStringLiteral(".png");
  if (!form_->grab().toImage().save(path)) ADD_FAILURE() << "could not save " << path.toStdString();
  return path;
}

}  // namespace forms::testing
