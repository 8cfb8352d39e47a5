#pragma once
#include <QString>
#include <QWidget>

#include "platform/dialogs/ScriptedDialogs.h"

namespace grid {
class FlexGrid;
}

namespace forms::testing {

// Drives a form offscreen by its controls' names, as a user would: focus moves pass
// through the form's rules (Validate), keys go to the focused control, message boxes
// are answered from the script in Boxes() and any box not scripted fails the test.
// A member of a control array is named "txtFields(3)". A name not found fails the test.
class FormDriver {
 public:
  // Shows the form (offscreen in tests) and makes it the active window.
  explicit FormDriver(QWidget* form);

  QWidget* form() const { return form_; }
  QWidget* Control(const QString& name) const;
  template <class T>
  T* As(const QString& name) const {
    return qobject_cast<T*>(Control(name));
  }
  // The focused control (its name with its index for a member of an array).
  QString Focused() const;

  // Moves the focus as a click would (without clicking); false when it stayed.
  bool Focus(const QString& name);
  // Clicks the control in its middle (a click a Validate refused does not arrive).
  void Click(const QString& name);
  void DblClick(const QString& name);
  // Tab or Shift+Tab.
  void Tab(bool forward = true);
  // A key down and up (the original's key code and shift state) to the focused control.
  void Press(int keyCode, int shift = 0);
  // Each character typed into the focused control; "\r" is Enter, "\b" Backspace.
  void Type(const QString& text);
  // Focus on the control, then the text typed.
  void Type(const QString& name, const QString& text);
  // Chooses the item of a combo list whose text is item, as a user would.
  void Choose(const QString& name, const QString& item);
  // Chooses the menu item of that name (as its click or its shortcut would).
  void Menu(const QString& name);
  // The window's close button.
  bool Close();
  // Clicks a cell of a flexible grid where it is in sight; a cell out of sight fails the test.
  void ClickCell(const QString& name, long row, long col);

  // Text of a control: a text box's text, a label's or button's caption, a combo's text.
  QString Text(const QString& name) const;
  grid::FlexGrid& Grid(const QString& name) const;

  // Saves a picture of the form as name.png under the tests' output folder (sub folder
  // "forms"); returns the path.
  QString Screenshot(const QString& name) const;

  dialogs::ScriptedDialogs& Boxes() { return boxes_; }

 private:
  QWidget* FocusTarget(QWidget* control) const;
  QWidget* form_;
  dialogs::ScriptedDialogs boxes_;
};

}  // namespace forms::testing
