/*
 * Escapes and unescapes addresses on their Windows-1252 bytes, so é becomes %E9 rather than the
 * two escapes of UTF-8. The two directions are not exact inverses: escaping stops at the first ?
 * or #, while unescaping runs over the whole text.
 */
#include "platform/net/UrlEscape.h"

#include "platform/vb/RuntimeError.h"
#include "platform/vb/Windows1252.h"

namespace net {

namespace {

bool isUnsafe(unsigned char c) {
  if (c <= 0x20 || c >= 0x7F) return true;
  switch (c) {
    case '"':
    case '%':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return true;
    default:
      return false;
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

QString UrlEscape(const QString& url, const QString& source) {
  if (url.size() > kUrlMaxLength)
    throw vb::RuntimeError(kErrUrlTooLong, QStringLiteral("URL parameter too long"), source);
  const QByteArray bytes = vb::toWindows1252(url);
  QByteArray out;
  out.reserve(bytes.size() * 3 / 2);
  bool inPath = true;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '?' || c == '#') inPath = false;
    // An existing escape is escaped again, since % counts as unsafe: "a%20b?c d" gives "a%2520b?c
    // d".
    if (inPath && isUnsafe(c)) {
      out.append('%');
      out.append(QByteArray::number(c, 16).rightJustified(2, '0').toUpper());
    } else {
      out.append(ch);
    }
  }
  return vb::fromWindows1252(out);
}

QString UrlUnescape(const QString& url) {
  const QByteArray bytes = vb::toWindows1252(url);
  QByteArray out;
  out.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as it stands. Decoded
    // bytes are not scanned again: "%2541" gives "%41".
    if (bytes[i] == '%' && i + 2 < bytes.size() && hexValue(bytes[i + 1]) >= 0 &&
        hexValue(bytes[i + 2]) >= 0) {
      out.append(static_cast<char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2])));
      i += 2;
    } else {
      out.append(bytes[i]);
    }
  }
  return vb::fromWindows1252(out);
}

}  // namespace net
