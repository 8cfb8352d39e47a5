/*
 * Encodes text as a QR symbol and paints each dark module as a square of black pixels on a white
 * image.
 */
#include "platform/imaging/QrImage.h"

#include <qrencode.h>

#include <memory>

namespace imaging {

QImage QrImage(const QString& text, int scale, int margin) {
  if (text.isEmpty() || scale < 1 || margin < 0) return QImage();
  const QByteArray utf8 = text.toUtf8();
  // Version 0 lets the library pick the smallest symbol that fits.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
  if (!code) return QImage();
  // A 21-module symbol with margin 4 and scale 4 gives (21 + 8) * 4 = 116 pixels.
  const int side = (code->width + 2 * margin) * scale;
  QImage img(side, side, QImage::Format_Grayscale8);
  img.fill(Qt::white);
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1)  // bit 0: a dark module
        for (int dy = 0; dy < scale; ++dy) {
          uchar* line = img.scanLine((margin + y) * scale + dy);
          std::fill_n(line + (margin + x) * scale, scale, uchar(0));
        }
  return img;
}

}  // namespace imaging
