#pragma once
// How big a picture this program accepts: the file, and the bitmap it would decode to.

#include <QSize>
#include <QtGlobal>

namespace imaging {

// A product picture or a shop icon is far below this; more is not a picture for us.
inline constexpr qint64 kMaxPictureBytes = 10 * 1024 * 1024;
// Pixels of a decoded picture (a bomb of a few kilobytes can claim gigabytes).
inline constexpr qint64 kMaxPixels = 40'000'000;
inline constexpr int kMaxSide = 20'000;
// Qt's own guard against oversized decodes, in megabytes.
inline constexpr int kMaxDecodedMegabytes = 256;

inline bool PixelSizeAllowed(QSize s) {
  return s.width() > 0 && s.height() > 0 && s.width() <= kMaxSide && s.height() <= kMaxSide &&
         qint64(s.width()) * s.height() <= kMaxPixels;
}

}  // namespace imaging
