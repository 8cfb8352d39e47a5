#include "platform/vb/Windows1252.h"

namespace vb {

namespace {

// 0x80..0x9F; the five codes Windows-1252 leaves free map to the same C1 controls,
// as Windows itself does.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar windows1252Char(unsigned char code) {
  if (code >= 0x80 && code <= 0x9F) return QChar(kHigh[code - 0x80]);
  return QChar(code);
}

int windows1252Code(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
}

QByteArray toWindows1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A character outside the basic plane is one '?', not two.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    const int code = windows1252Code(c);
    out += code < 0 ? '?' : char(code);
  }
  return out;
}

QString fromWindows1252(const QByteArray& bytes) {
  QString out;
  out.resize(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = windows1252Char(uchar(bytes[i]));
  return out;
}

}  // namespace vb
