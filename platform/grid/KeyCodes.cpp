/*
 * Translates between Qt's key events and the numeric key codes, shift masks and character codes
 * that the grid's key events carry. Digits, letters and function keys are converted by arithmetic
 * and the rest through one table searched in both directions. Key codes name a key, while
 * KeyAsciiOf gives what it types, so one press can yield both.
 */
#include "platform/grid/KeyCodes.h"

#include <QKeyEvent>

namespace grid {

namespace {

struct KeyPair {
  int qt;
  int vb;
};

// Order matters where two Qt keys share a code, since QtKeyOf returns the first match: 9 gives
// Key_Tab, not Key_Backtab, and 13 gives Key_Return, not Key_Enter.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Comma, 188},
    {Qt::Key_Slash, 111},
};

}  // namespace

int VbKeyCodeOf(int qtKey) {
  // Qt numbers these keys by their ASCII digit or capital letter, which is also their key code.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;
  // Both sides number the function keys in a row: F5 is 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKeyF1 + (qtKey - Qt::Key_F1);
  for (const KeyPair& k : kKeys)
    if (k.qt == qtKey) return k.vb;
  return 0;
}

int QtKeyOf(int vbKeyCode) {
  if ((vbKeyCode >= '0' && vbKeyCode <= '9') || (vbKeyCode >= 'A' && vbKeyCode <= 'Z'))
    return vbKeyCode;
  if (vbKeyCode >= vbKeyF1 && vbKeyCode <= vbKeyF1 + 23) return Qt::Key_F1 + (vbKeyCode - vbKeyF1);
  for (const KeyPair& k : kKeys)
    if (k.vb == vbKeyCode) return k.qt;
  return Qt::Key_unknown;
}

int VbShiftOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= vbAltMask;
  return shift;
}

Qt::KeyboardModifiers QtModifiersOf(int shift) {
  Qt::KeyboardModifiers m;
  if (shift & vbShiftMask) m |= Qt::ShiftModifier;
  if (shift & vbCtrlMask) m |= Qt::ControlModifier;
  if (shift & vbAltMask) m |= Qt::AltModifier;
  return m;
}

int KeyAsciiOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vbKeyReturn;
    case Qt::Key_Backspace:
      return vbKeyBack;
    case Qt::Key_Escape:
      return vbKeyEscape;
    default:
      break;
  }
  // Comes before the general rule below, which drops anything typed with Ctrl: Ctrl+C gives 3.
  if ((event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A &&
      event.key() <= Qt::Key_Z)
    return event.key() - Qt::Key_A + 1;
  const QString text = event.text();
  if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return 0;
  const QChar c = text.at(0);
  // Control characters such as the tab give 0; other characters give their UTF-16 code, which may
  // exceed 255.
  return c.isPrint() ? int(c.unicode()) : 0;
}

}  // namespace grid
