#include "platform/tsql/Collation.h"

#include <sqlite3.h>

#include <QStringView>

namespace tsql {
namespace {

int trimmedLength(const char* s, int len) {
  while (len > 0 && s[len - 1] == ' ') --len;
  return len;
}

bool isAscii(const char* s, int len) {
  for (int i = 0; i < len; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

int lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

int compareAscii(const char* a, int lenA, const char* b, int lenB) {
  const int n = std::min(lenA, lenB);
  for (int i = 0; i < n; ++i) {
    const int ca = lowerAscii(static_cast<unsigned char>(a[i]));
    const int cb = lowerAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

int collate(void*, int lenA, const void* a, int lenB, const void* b) {
  return compareText(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

}  // namespace

int compareText(const char* a, int lenA, const char* b, int lenB) {
  lenA = trimmedLength(a, lenA);
  lenB = trimmedLength(b, lenB);
  if (isAscii(a, lenA) && isAscii(b, lenB)) return compareAscii(a, lenA, b, lenB);
  const QString sa = QString::fromUtf8(a, lenA);
  const QString sb = QString::fromUtf8(b, lenB);
  const int c = QString::compare(sa, sb, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool likeMatch(const QString&, const QString&, QChar) { return false; }

void registerCollation(sqlite3* db) {
  sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, collate, nullptr);
}

}  // namespace tsql
