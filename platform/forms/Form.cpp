#include "platform/forms/Form.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/forms/ControlEvents.h"

namespace forms {

Form::Form(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Tab and Enter are the form's before any control's.
  qApp->installEventFilter(this);
}

// The derived form's members are gone by now: its controls must not raise events into
// them while they are destroyed (a focused box's LostFocus).
Form::~Form() {
  qApp->removeEventFilter(this);
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

Form* Form::Of(const QWidget* control) {
  return control ? qobject_cast<Form*>(control->window()) : nullptr;
}

QWidget* ControlOf(QWidget* widget) {
  for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
    if (w->property("orvControlEvents").isValid()) return w;
  return widget;
}

// ---- focus

bool Form::ValidateLeaving(QWidget* target) {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->window() != this || validating_) return true;
  QWidget* left = ControlOf(focused);
  QWidget* entered = ControlOf(target);
  if (left == entered || !CausesValidation(entered)) return true;
  validating_ = true;
  const bool ok = Events(left)->RaiseValidate();
  validating_ = false;
  return ok;
}

bool Form::SetFocusTo(QWidget* control, Qt::FocusReason reason) {
  if (!control || !control->isEnabled()) return false;
  if (!ValidateLeaving(control)) return false;
  control->setFocus(reason);
  return true;
}

QWidget* Form::NextInTabOrder(QWidget* from, bool forward) const {
  QWidget* start = from ? from : const_cast<Form*>(this);
  QWidget* w = start;
  do {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (w->window() == this && w != this && (w->focusPolicy() & Qt::TabFocus) &&
        w->isVisibleTo(this) && w->isEnabled() && !w->focusProxy() && ControlOf(w) == w)
      return w;
  } while (w != start);
  return nullptr;
}

bool Form::NextControl(bool forward) {
  QWidget* from = QApplication::focusWidget();
  if (from && from->window() != this) from = nullptr;
  QWidget* next = NextInTabOrder(from ? ControlOf(from) : nullptr, forward);
  if (!next || next == from) return false;
  setAttribute(Qt::WA_KeyboardFocusChange);  // the style marks the control the keys reached
  return SetFocusTo(next, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void Form::ApplyTabIndex() {
  // Each index read once: a property is found by name.
  std::vector<std::pair<int, QWidget*>> controls;
  for (QWidget* w : findChildren<QWidget*>()) {
    const QVariant index = w->property("TabIndex");
    if (index.isValid() && ControlOf(w) == w) controls.emplace_back(index.toInt(), w);
  }
  std::stable_sort(controls.begin(), controls.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < controls.size(); ++i)
    setTabOrder(controls[i - 1].second, controls[i].second);
}

bool Form::ClickMayFocus(QWidget* receiver) {
  for (QWidget* w = receiver; w; w = w->parentWidget()) {
    QWidget* candidate = w->focusProxy() ? w->focusProxy() : w;
    if (candidate->isEnabled() && (candidate->focusPolicy() & Qt::ClickFocus))
      return candidate->hasFocus() || ValidateLeaving(candidate);
    if (w->isWindow()) break;
  }
  return true;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    // A click that would take the focus away waits for Validate (real clicks reach the
    // window before any widget; the application's filter sees them there).
    if (watched == windowHandle()) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      QWidget* receiver = childAt(mouse->position().toPoint());
      if (receiver && !ClickMayFocus(receiver)) return true;
    }
    return false;
  }
  if (type != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != this) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    NextControl(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
  }
  return false;
}

void Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every control that takes the focus gets the form's key preview and Validate, also
  // plain widgets and the grid.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy() && ControlOf(w) == w && !w->isWindow())
      Events(w);
  loaded_ = true;
}

void Form::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible()) {
    defaultButton_->click();  // the focus stays, and so no Validate runs
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible())
      cancelButton_->click();
    return;  // Escape alone does not close a form
  }
  if (!enter) QDialog::keyPressEvent(event);
}

// ---- modal protocol and unloading

int Form::ShowModal() {
  loaded_ = true;
  return exec();
}

bool Form::AskUnload(int mode) {
  int cancel = 0;
  emit QueryUnload(cancel, mode);
  if (cancel) return false;
  emit Unload(cancel);
  return cancel == 0;
}

bool Form::UnloadForm() {
  if (!AskUnload(vbFormCode)) return false;
  loaded_ = false;
  hide();
  emit Unloaded();
  return true;
}

void Form::closeEvent(QCloseEvent* event) {
  if (!loaded_) return event->accept();
  if (!AskUnload(vbFormControlMenu)) return event->ignore();
  loaded_ = false;
  event->accept();
  emit Unloaded();
}

// Escape and the window's close button come here in a dialog: only the close asks.
void Form::reject() {
  if (AskUnload(vbFormControlMenu)) {
    loaded_ = false;
    QDialog::reject();
    emit Unloaded();
  }
}

// ---- menus

QMenuBar* Form::MenuBar() {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(this);
    menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
    menuBar_->show();
  }
  return menuBar_;
}

QMenu* Form::AddMenu(const QString& caption) { return MenuBar()->addMenu(caption); }

QAction* Form::AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                           const QKeySequence& shortcut, bool checkable) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setCheckable(checkable);
  addAction(action);  // the shortcut works while the menu is closed
  return action;
}

QAction* Form::MenuItem(const QString& name) const { return findChild<QAction*>(name); }

int Form::MenuHeight() const { return menuBar_ ? menuBar_->sizeHint().height() : 0; }

void Form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
}

}  // namespace forms
