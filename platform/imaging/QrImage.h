#pragma once
// A QR symbol drawn as a black-on-white picture.

#include <QImage>
#include <QString>

namespace imaging {

// The text's QR symbol (error correction M), each module scale pixels, with a blank border
// of margin modules; a null image when the text cannot be encoded.
QImage QrImage(const QString& text, int scale, int margin);

}  // namespace imaging
