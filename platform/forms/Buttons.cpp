/*
 * Adapts Qt's push button, check box and radio button to a common Click signal and to values set
 * from code. Each constructor goes through SetUp, which names the widget and attaches its
 * ControlEvents. Click follows Qt's own signals, so changing a check box or choosing an option
 * from code raises it too. The default and cancel buttons are not stored here but handed to the
 * form found above the button.
 */
#include "platform/forms/Buttons.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/vb/RuntimeError.h"

namespace forms {

namespace {

template <class W>
void SetUp(W* w, const QString& name) {
  // An empty name leaves the object name untouched.
  if (!name.isEmpty()) w->setObjectName(name);
  Events(w);
}

}  // namespace

CommandButton::CommandButton(const QString& caption, QWidget* parent, const QString& name)
    : QPushButton(caption, parent) {
  SetUp(this, name);
  // Otherwise a button inside a QDialog could act as the default one merely by being there.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

void CommandButton::SetDefault(bool on) {
  // Outside a form this does nothing, so the button must be placed in its form first.
  if (Form* form = Form::Of(this)) form->SetDefaultButton(on ? this : nullptr);
}

void CommandButton::SetCancel(bool on) {
  if (Form* form = Form::Of(this)) form->SetCancelButton(on ? this : nullptr);
}

// Enter presses the focused button as Space does.
void CommandButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent* event) {
  QStyleOptionButton opcion;
  initStyleOption(&opcion);
  const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, this);
  QString visible = text();
  visible.remove(QLatin1Char('&'));
  // Only a caption without an icon, with a space to break at and wider than the contents area is
  // drawn here. The "&" marks were removed because they take no width on screen.
  if (!icon().isNull() || !visible.contains(QLatin1Char(' ')) ||
      opcion.fontMetrics.horizontalAdvance(visible) <= area.width()) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter p(this);
  // The style draws the button without text; the wrapped caption is drawn over it, with its "&"
  // kept for the mnemonic.
  opcion.text.clear();
  p.drawControl(QStyle::CE_PushButton, opcion);
  p.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                 isEnabled(), text(), QPalette::ButtonText);
}

CheckBox::CheckBox(const QString& caption, QWidget* parent, const QString& name)
    : QCheckBox(caption, parent) {
  SetUp(this, name);
  connect(this, &QCheckBox::stateChanged, this, &CheckBox::Click);
}

int CheckValue(const QCheckBox& box) {
  switch (box.checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void SetCheckValue(QCheckBox& box, int value) {
  // Tristate stays on when the value later goes back to 0 or 1.
  if (value == 2) box.setTristate(true);
  box.setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int CheckBox::Value() const { return CheckValue(*this); }

void CheckBox::SetValue(int value) {
  // Stricter than SetCheckValue: 3 raises error 380 here instead of unchecking the box.
  if (value < 0 || value > 2) vb::Raise(380);
  SetCheckValue(*this, value);
}

// A click toggles checked and unchecked; a grayed box becomes checked.
void CheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

OptionButton::OptionButton(const QString& caption, QWidget* parent, const QString& name)
    : QRadioButton(caption, parent) {
  SetUp(this, name);
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    // toggled also fires on the button that loses the choice; that one raises no Click.
    if (on) emit Click();
  });
}

void OptionButton::SetValue(bool on) {
  if (on || !autoExclusive()) return setChecked(on);
  // An exclusive button cannot be turned off by itself.
  setAutoExclusive(false);
  setChecked(false);
  // Restored so that choosing another button turns this one off again. Until then the group may
  // have none chosen.
  setAutoExclusive(true);
}

}  // namespace forms
