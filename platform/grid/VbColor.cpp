/*
 * Converts between QColor and colour numbers, which hold either red, green and blue from the low
 * byte up or, with the high bit set, the index of a system colour looked up in a fixed palette.
 */
#include "platform/grid/VbColor.h"

namespace grid {

namespace {

QColor SystemColorOf(int index) {
  switch (index) {
    case 0x00:
      return QColor(200, 200, 200);
    case 0x01:
      return QColor(0, 128, 128);
    case 0x02:
      return QColor(0, 0, 128);
    case 0x05:
    case 0x18:
      return index == 0x05 ? QColor(255, 255, 255) : QColor(255, 255, 225);
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x12:
    case 0x17:
      return QColor(0, 0, 0);
    case 0x0D:
      return QColor(0, 120, 215);
    case 0x0E:
      return QColor(255, 255, 255);
    case 0x10:
      return QColor(160, 160, 160);
    case 0x11:
      return QColor(109, 109, 109);
    default:
      return QColor(240, 240, 240);  // button face and the rest of the 3-D family
  }
}

}  // namespace

QColor ColorOf(qint64 vbColor) {
  // Only the low byte picks the system colour: 0x80000005 gives index 5, white. Without the high
  // bit, 0x0080FF is red 255, green 128, blue 0.
  if (vbColor & 0x80000000LL) return SystemColorOf(int(vbColor & 0xFF));
  return QColor(int(vbColor & 0xFF), int((vbColor >> 8) & 0xFF), int((vbColor >> 16) & 0xFF));
}

qint64 VbColorOf(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

}  // namespace grid
