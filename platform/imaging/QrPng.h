#pragma once
// QR symbols as PNG bytes. Every print run of a voucher makes its QR picture again, and the
// runs of one voucher (preview, print, copies, a reprint) ask for the same one: the last few
// pictures are kept by everything that decides their bytes.

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <list>

namespace imaging {

class QrPngCache {
 public:
  explicit QrPngCache(int capacity = 8) : capacity_(capacity) {}

  // The PNG of QrImage(text, scale, margin); empty when the text has no symbol.
  QByteArray png(const QString& text, int scale, int margin);
  // Pictures encoded rather than given again.
  int encoded() const;

  // The process's pictures.
  static QrPngCache& shared();

 private:
  struct Entry {
    QString text;
    int scale = 0;
    int margin = 0;
    QByteArray png;
  };
  mutable QMutex mutex_;
  const int capacity_;
  std::list<Entry> entries_;  // the most recently used first
  int encoded_ = 0;
};

}  // namespace imaging
