#include "platform/forms/TextBox.h"

#include <QFocusEvent>
#include <QProxyStyle>

#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/grid/VbColor.h"

namespace forms {

namespace {

// The mask character of a password box is the form's, not the style's dot.
class PasswordStyle : public QProxyStyle {
 public:
  PasswordStyle(QChar mask, QObject* owner) : QProxyStyle(), mask_(mask) { setParent(owner); }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return mask_.unicode();
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  QChar mask_;
};

void Paint(QWidget* w, QPalette::ColorRole role, qint64 color) {
  QPalette p = w->palette();
  p.setColor(role, grid::ColorOf(color));
  w->setPalette(p);
}

}  // namespace

TextBox::TextBox(QWidget* parent, const QString& name) : QLineEdit(parent) {
  if (!name.isEmpty()) setObjectName(name);
  // QLineEdit starts at the original's limit (32767): setting it again would set the text
  // again, and each box would build its accessibility interface.
  Q_ASSERT(maxLength() == 32767);
  Events(this);
  setProperty(kOwnGotFocus, true);
  connect(this, &QLineEdit::textChanged, this, [this] {
    FitLimit();
    emit Change();
  });
}

// MaxLength limits what the user types; code may set a longer text, which is kept whole.
void TextBox::SetText(const QString& text) {
  if (maxLength_ > 0 && text.size() > maxLength()) setMaxLength(int(text.size()));
  setText(text);
  setCursorPosition(0);
}

void TextBox::FitLimit() {
  if (maxLength_ > 0) setMaxLength(std::max(maxLength_, int(text().size())));
}

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::SetSelStart(int start) {
  setCursorPosition(std::clamp(start, 0, int(text().size())));
}

void TextBox::SetSelLength(int length) {
  const int start = SelStart();
  setSelection(start, std::clamp(length, 0, int(text().size()) - start));
}

void TextBox::SetMaxLength(int length) {
  maxLength_ = std::max(0, length);
  setMaxLength(maxLength_ > 0 ? std::max(maxLength_, 1) : 32767);
}

bool TextBox::CausesValidation() const { return forms::CausesValidation(this); }
void TextBox::SetCausesValidation(bool on) { forms::SetCausesValidation(this, on); }

void TextBox::SetPasswordChar(const QString& mask) {
  passwordChar_ = mask.left(1);
  if (passwordChar_.isEmpty()) {
    setEchoMode(QLineEdit::Normal);
    return;
  }
  setStyle(new PasswordStyle(passwordChar_.at(0), this));
  setEchoMode(QLineEdit::Password);
}

void TextBox::SetBackColor(qint64 color) {
  backColor_ = color;
  Paint(this, QPalette::Base, color);
}

void TextBox::SetForeColor(qint64 color) {
  foreColor_ = color;
  Paint(this, QPalette::Text, color);
}

bool TextBox::SetFocus() {
  if (Form* form = Form::Of(this)) return form->SetFocusTo(this);
  setFocus();
  return true;
}

// A box entered from the keyboard (Tab, Enter, an access key) has its text selected, so that
// typing replaces it; a click puts the caret where it lands. What GotFocus selected survives
// the click that brought the focus.
void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
      event->reason() == Qt::ShortcutFocusReason)
    selectAll();
  keepSelection_ = event->reason() == Qt::MouseFocusReason;
  emit Events(this)->GotFocus();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
  if (keepSelection_ && hasSelectedText()) {
    keepSelection_ = false;
    event->accept();
    return;
  }
  keepSelection_ = false;
  QLineEdit::mousePressEvent(event);
}

}  // namespace forms
