/*
 * Makes repeatable test bytes and moves whole files to and from disk, reporting failure through
 * the returned value.
 */
#include "platform/net/testing/Files.h"

#include <QFile>

namespace net_testing {

QByteArray PatternBytes(int size, int step, int offset) {
  QByteArray b;
  b.reserve(size);
  // With step 7 and offset 3, i = 36 gives 255 and i = 37 wraps to 6.
  for (int i = 0; i < size; ++i) b.append(static_cast<char>((i * step + offset) % 256));
  return b;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace net_testing
