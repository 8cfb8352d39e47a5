#pragma once
#include <QObject>

class QKeyEvent;
class QWidget;

namespace forms {

// The events every control of a form raises, for any widget: attached to it as a child
// and an event filter. Keys run as on the original: the form's KeyDown (with KeyPreview),
// the control's KeyDown, the form's KeyPress, the control's KeyPress, then the control's
// own handling; a KeyCode set to 0 stops the key's own action (not its character), a
// KeyAscii set to 0 swallows the character and a changed KeyAscii types the new one.
class ControlEvents : public QObject {
  Q_OBJECT

 public:
  explicit ControlEvents(QWidget* control);
  QWidget* control() const { return control_; }

  // Runs Validate; true when the focus may leave.
  bool RaiseValidate();

 signals:
  void GotFocus();
  void LostFocus();
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void Validate(bool& Cancel);
  void DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnKeyPress(QKeyEvent* event);
  bool OnKeyRelease(QKeyEvent* event);

  QWidget* control_;
  bool retyping_ = false;
};

// Set on a control that raises GotFocus itself, once its own focus handling is done.
inline constexpr const char* kOwnGotFocus = "orvOwnGotFocus";

// The events of a control, attached on first use.
ControlEvents* Events(QWidget* control);

// Whether moving the focus onto a control runs the Validate of the one left (the
// dynamic property "CausesValidation", True unless set).
bool CausesValidation(const QWidget* control);
void SetCausesValidation(QWidget* control, bool on);

}  // namespace forms
