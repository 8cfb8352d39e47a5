#pragma once
#include <QDialog>
#include <QPointer>

#include <QAbstractButton>
class QMenu;
class QMenuBar;
class QAction;

namespace forms {

// QueryUnload's UnloadMode.
enum QueryUnloadConstants : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

// A form of the original platform: the base of every window of the program.
// - Focus: before the focus leaves a control for one whose CausesValidation is True, the
//   control left raises Validate; Cancel keeps the focus there and the other control
//   gets nothing (no GotFocus, no click). Tab, a click and SetFocus all pass this way.
// - KeyPreview: the form's KeyDown, KeyPress and KeyUp see each key before the control.
// - EnterMovesNext: Enter in a control that is not a button goes to the next control.
// - Default and Cancel buttons: Enter and Escape press them.
// - The modal protocol: the caller sets public members, calls ShowModal(), the form
//   hides itself (Hide) and the caller reads the members back; a hidden form keeps
//   its state. Unload asks QueryUnload and Unload, either of which may cancel.
class Form : public QDialog {
  Q_OBJECT

 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  // The form a control is on; nullptr when it is on none.
  static Form* Of(const QWidget* control);

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  bool EnterMovesNext() const { return enterMovesNext_; }
  void SetEnterMovesNext(bool on) { enterMovesNext_ = on; }
  QAbstractButton* DefaultButton() const { return defaultButton_; }
  void SetDefaultButton(QAbstractButton* button) { defaultButton_ = button; }
  QAbstractButton* CancelButton() const { return cancelButton_; }
  void SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }

  // Moves the focus to control as the original does (Validate of the control left first);
  // false when the focus stayed where it was.
  bool SetFocusTo(QWidget* control, Qt::FocusReason reason = Qt::OtherFocusReason);
  // The next (or previous) control in tab order; false when the focus stayed.
  bool NextControl(bool forward = true);
  // The tab order from the controls' TabIndex properties (lowest first).
  void ApplyTabIndex();
  // Whether a click on receiver may go on (the focus has moved there, or needs not).
  bool ClickMayFocus(QWidget* receiver);

  // Modal protocol.
  int ShowModal();
  void Hide() { hide(); }
  bool Loaded() const { return loaded_; }
  // QueryUnload(vbFormCode), then Unload; true when the form was unloaded.
  bool UnloadForm();

  // Menus: captions with "&" for the access key; items found again by name.
  QMenuBar* MenuBar();
  QMenu* AddMenu(const QString& caption);
  QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                       const QKeySequence& shortcut = QKeySequence(), bool checkable = false);
  QAction* MenuItem(const QString& name) const;
  // Height of the menu bar in pixels (0 without one): controls are placed below it.
  int MenuHeight() const;

 signals:
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void QueryUnload(int& Cancel, int UnloadMode);
  void Unload(int& Cancel);
  // The form was unloaded (its holder lets it go).
  void Unloaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  bool ValidateLeaving(QWidget* target);
  bool AskUnload(int mode);
  QWidget* NextInTabOrder(QWidget* from, bool forward) const;

  bool keyPreview_ = false;
  bool enterMovesNext_ = false;
  bool validating_ = false;
  bool loaded_ = true;
  QPointer<QAbstractButton> defaultButton_;
  QPointer<QAbstractButton> cancelButton_;
  QMenuBar* menuBar_ = nullptr;
};

// The control that owns widget (a control's inner parts belong to it): the nearest
// ancestor with ControlEvents attached, else widget itself.
QWidget* ControlOf(QWidget* widget);

}  // namespace forms
