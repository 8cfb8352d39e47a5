#pragma once
#include <QLineEdit>
#include <QVariant>

namespace forms {

// The text box: the original's properties over a line edit, its events through
// Events(this) (GotFocus, LostFocus, KeyDown, KeyPress, KeyUp, Validate) plus Change.
// MaxLength 0 is no limit; a password box shows PasswordChar; SelStart past the end
// falls on the end. A text selected by GotFocus stays selected when the box was
// entered with a click.
class TextBox : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(QString Tag READ Tag WRITE SetTag)
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(int Index READ Index WRITE SetIndex)

 public:
  explicit TextBox(QWidget* parent = nullptr, const QString& name = QString());

  QString Text() const { return text(); }
  void SetText(const QString& text);
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const { return int(selectedText().size()); }
  void SetSelLength(int length);
  QString SelText() const { return selectedText(); }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);
  bool Locked() const { return isReadOnly(); }
  void SetLocked(bool on) { setReadOnly(on); }
  QString Tag() const { return tag_; }
  void SetTag(const QString& tag) { tag_ = tag; }
  QString DataField() const { return dataField_; }
  void SetDataField(const QString& field) { dataField_ = field; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  bool CausesValidation() const;
  void SetCausesValidation(bool on);
  QString PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(const QString& mask);
  // Colours as the original's numbers (system colours included).
  qint64 BackColor() const { return backColor_; }
  void SetBackColor(qint64 color);
  qint64 ForeColor() const { return foreColor_; }
  void SetForeColor(qint64 color);
  // Gives it the focus as the form's rules do (Validate of the control left first).
  bool SetFocus();

 signals:
  void Change();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void FitLimit();
  QString tag_;
  QString dataField_;
  QString passwordChar_;
  int index_ = 0;
  int maxLength_ = 0;
  qint64 backColor_ = 0x80000005LL;
  qint64 foreColor_ = 0x80000008LL;
  bool keepSelection_ = false;
};

}  // namespace forms
