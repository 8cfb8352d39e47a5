#pragma once
#include <QColor>
#include <QtGlobal>

namespace grid {

// Twips of the original geometry: 15 a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
constexpr int PixelsOf(int twips) { return twips / kTwipsPerPixel; }
constexpr int TwipsOf(int pixels) { return pixels * kTwipsPerPixel; }

// The original's colour numbers: red + 256 green + 65536 blue; numbers with the high bit
// set name a system colour (&H80000005 the window background, &H80000008 its text).
enum SystemColor : qint64 {
  vbScrollBars = 0x80000000LL,
  vbDesktop = 0x80000001LL,
  vbActiveTitleBar = 0x80000002LL,
  vbWindowBackground = 0x80000005LL,
  vbWindowFrame = 0x80000006LL,
  vbMenuText = 0x80000007LL,
  vbWindowText = 0x80000008LL,
  vbHighlight = 0x8000000DLL,
  vbHighlightText = 0x8000000ELL,
  vbButtonFace = 0x8000000FLL,
  vbButtonShadow = 0x80000010LL,
  vbGrayText = 0x80000011LL,
  vbButtonText = 0x80000012LL,
  vbInfoText = 0x80000017LL,
  vbInfoBackground = 0x80000018LL,
};

constexpr qint64 RGB(int r, int g, int b) { return r + 256LL * g + 65536LL * b; }

// The colour a number stands for; system colours are the classic desktop's.
QColor ColorOf(qint64 vbColor);
// The number of a colour (never a system colour).
qint64 VbColorOf(const QColor& color);

}  // namespace grid
