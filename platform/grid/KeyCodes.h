#pragma once
#include <Qt>

class QKeyEvent;

namespace grid {

// The original's key codes (the desktop's virtual keys) and shift states.
enum KeyCodeConstants : int {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyMenu = 18,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKeyF1 = 112,
  vbKeyF2 = 113,
  vbKeyF5 = 116,
  vbKeyF12 = 123,
};

enum ShiftConstants : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// KeyCode of a Qt key; 0 for keys the original had no code for.
int VbKeyCodeOf(int qtKey);
// The Qt key of a KeyCode (for driving controls in tests); Qt::Key_unknown when none.
int QtKeyOf(int vbKeyCode);
int VbShiftOf(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers QtModifiersOf(int shift);
// KeyAscii of a key press: the character typed, Enter 13, Backspace 8, Escape 27, Ctrl+letter
// 1..26; 0 when the key types nothing (arrows, function keys).
int KeyAsciiOf(const QKeyEvent& event);

}  // namespace grid
