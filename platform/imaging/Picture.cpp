/*
 * Loads pictures by their leading bytes and saves them as BMP or JPEG. Both LoadPicture overloads
 * pass a device and the detected format to readAs, which applies the size limits; both save
 * functions go through saveAs, which flattens transparency with onWhite.
 */
#include "platform/imaging/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include "platform/imaging/PictureLimits.h"

namespace imaging {

namespace {

QImage readAs(QIODevice* device, const QString& format) {
  if (format.isEmpty()) return QImage();
  QImageReader reader(device, format.toLatin1());
  // The reader must use the format found by PictureFormatOf and not make its own guess.
  reader.setDecideFormatFromContent(false);
  reader.setAllocationLimit(kMaxDecodedMegabytes);
  const QSize size = reader.size();
  // Checks the announced size before decoding. When the size is unknown, reading goes on under the
  // allocation limit alone.
  if (size.isValid() && !PixelSizeAllowed(size)) return QImage();
  return reader.read();
}

QImage onWhite(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, picture);
  return flat;
}

}  // namespace

QString PictureFormatOf(const QByteArray& b) {
  if (b.startsWith("BM")) return QStringLiteral("bmp");
  if (b.startsWith("\xFF\xD8\xFF")) return QStringLiteral("jpeg");
  if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return QStringLiteral("gif");
  if (b.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("png");
  // The explicit length is needed because the signature contains zero bytes. Bytes 4 and 5 hold
  // the image count, which must not be zero.
  if (b.size() >= 6 && b.startsWith(QByteArray("\0\0\1\0", 4)) && (b[4] != 0 || b[5] != 0))
    return QStringLiteral("ico");
  return QString();
}

QImage LoadPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  // peek leaves the position at the start, so the reader still sees the signature.
  return readAs(&file, PictureFormatOf(file.peek(16)));
}

QImage LoadPicture(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return readAs(&buffer, PictureFormatOf(bytes.left(16)));
}

namespace {

bool saveAs(const QImage& picture, const QString& path, const char* format) {
  if (picture.isNull()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, format);
  if (!writer.write(onWhite(picture))) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

bool SavePictureBmp(const QImage& picture, const QString& path) {
  return saveAs(picture, path, "bmp");
}

bool SavePictureJpeg(const QImage& picture, const QString& path) {
  return saveAs(picture, path, "jpeg");
}

}  // namespace imaging
