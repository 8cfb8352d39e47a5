/*
 * Renders QR symbols to PNG bytes and keeps recent results in a list ordered by use, which a mutex
 * guards together with the counter.
 */
#include "platform/imaging/QrPng.h"

#include <QBuffer>
#include <QImageWriter>

#include "platform/imaging/QrImage.h"

namespace imaging {

namespace {

QByteArray encode(const QString& text, int scale, int margin) {
  const QImage img = QrImage(text, scale, margin);
  if (img.isNull()) return QByteArray();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  return writer.write(img) ? bytes : QByteArray();
}

}  // namespace

QByteArray QrPngCache::png(const QString& text, int scale, int margin) {
  // Held through the encoding too, so two threads asking for one picture encode it once.
  QMutexLocker lock(&mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->scale == scale && it->margin == margin && it->text == text) {
      // splice relinks the node without copying it, so the iterator stays valid for the return.
      entries_.splice(entries_.begin(), entries_, it);
      return it->png;
    }
  QByteArray bytes = encode(text, scale, margin);
  // Counts failed attempts as well.
  ++encoded_;
  if (bytes.isEmpty()) return bytes;  // a failure is tried again next time
  entries_.push_front({text, scale, margin, bytes});
  while (int(entries_.size()) > capacity_) entries_.pop_back();
  return bytes;
}

int QrPngCache::encoded() const {
  QMutexLocker lock(&mutex_);
  return encoded_;
}

QrPngCache& QrPngCache::shared() {
  static QrPngCache cache;
  return cache;
}

}  // namespace imaging
