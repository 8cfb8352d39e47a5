/*
 * Reads mail addresses out of text and writes header texts in ASCII. ParseAddressList cuts a list
 * into pieces for ParseMailAddress, whose MailAddress is what FormatMailAddress writes. The
 * parsers answer false and fill error, which must not be null. The writers use isPlainAscii to
 * choose between plain and encoded text.
 */
#include "platform/net/MimeText.h"

#include <QRegularExpression>

namespace net {

namespace {

// Tabs and line breaks are below 0x20, so they count as not plain.
bool isPlainAscii(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}

bool validAddress(const QString& a) {
  // One "@" with text on both sides; no dot is required, so "root@localhost" passes. The "$" would
  // also match before a final line break, which isPlainAscii rules out.
  static const QRegularExpression re(
      QStringLiteral("^[^@\\s<>(),;:\"\\[\\]\\\\]+@[^@\\s<>(),;:\"\\[\\]\\\\]+$"));
  return isPlainAscii(a) && re.match(a).hasMatch();
}

}  // namespace

bool HasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
         text.contains(QChar(0));
}

QString LineBreakKind(const QString& text) {
  if (text.contains(QChar(0))) return QStringLiteral("un carácter nulo (código 0)");
  if (HasLineBreak(text)) return QStringLiteral("saltos de línea");
  return QString();
}

bool ParseMailAddress(const QString& text, MailAddress* out, QString* error) {
  // Tested before trimming, which would silently remove a break at either end.
  if (HasLineBreak(text)) {
    *error = QStringLiteral("La dirección de correo no puede llevar ") + LineBreakKind(text);
    return false;
  }
  const QString t = text.trimmed();
  // Filled apart from out, so a failure leaves the caller's value as it was.
  MailAddress a;
  const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
  if (open >= 0 && t.endsWith(QLatin1Char('>'))) {
    a.address = t.mid(open + 1, t.size() - open - 2).trimmed();
    a.name = t.left(open).trimmed();
    if (a.name.size() >= 2 && a.name.startsWith(QLatin1Char('"')) &&
        a.name.endsWith(QLatin1Char('"')))
      a.name = a.name.mid(1, a.name.size() - 2);
  } else {
    a.address = t;
  }
  if (!validAddress(a.address)) {
    *error = QStringLiteral("La dirección de correo \"%1\" no es válida").arg(t);
    return false;
  }
  *out = a;
  return true;
}

bool ParseAddressList(const QString& text, QList<MailAddress>* out, QString* error) {
  out->clear();
  static const QRegularExpression separators(QStringLiteral("[;,]"));
  for (const QString& piece : text.split(separators)) {
    // A piece holding only a line break is not skipped as blank: it goes on to ParseMailAddress,
    // which refuses it.
    if (piece.trimmed().isEmpty() && !HasLineBreak(piece)) continue;
    MailAddress a;
    if (!ParseMailAddress(piece, &a, error)) return false;
    out->append(a);
  }
  return true;
}

QByteArray EncodeHeaderText(const QString& text) {
  if (isPlainAscii(text)) return text.toLatin1();
  // Encoded words of at most 45 bytes of text, cut between characters.
  QByteArray out;
  // 45 bytes become 60 base64 characters; with the 12 of "=?UTF-8?B?" and "?=" a word has 72,
  // under the limit of 75.
  QString chunk;
  auto flush = [&] {
    if (chunk.isEmpty()) return;
    // Decoders drop the space between two encoded words, so the text joins up again.
    if (!out.isEmpty()) out += ' ';
    out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
    chunk.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is one character in two units; split, neither half could be written as
    // UTF-8.
    QString next = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
    if ((chunk + next).toUtf8().size() > 45) flush();
    chunk += next;
    i += next.size() - 1;
  }
  flush();
  return out;
}

QByteArray FormatMailAddress(const MailAddress& a) {
  const QByteArray addr = "<" + a.address.toLatin1() + ">";
  if (a.name.trimmed().isEmpty()) return addr;
  if (isPlainAscii(a.name) && !a.name.contains(QLatin1Char('"')) &&
      !a.name.contains(QLatin1Char('\\')))
    return "\"" + a.name.toLatin1() + "\" " + addr;
  return EncodeHeaderText(a.name) + " " + addr;
}

QByteArray ContentDisposition(const char* kind, const QString& fileName) {
  const QByteArray head = QByteArray("Content-Disposition: ") + kind;
  constexpr qsizetype kPlainMax = 60;
  if (fileName.size() <= kPlainMax && isPlainAscii(fileName) &&
      !fileName.contains(QLatin1Char('"')) && !fileName.contains(QLatin1Char('\\')))
    return head + "; filename=\"" + fileName.toLatin1() + "\"";
  // Every byte but the attribute characters as %XX, in pieces of at most 60 characters (a
  // %XX never cut).
  const QByteArray encoded = fileName.toUtf8().toPercentEncoding("!#$&+^`|");
  QList<QByteArray> pieces{QByteArray()};
  for (qsizetype i = 0; i < encoded.size();) {
    // A "%" in the name itself is encoded as %25, so here it can only start a three-character
    // escape.
    const qsizetype n = encoded[i] == '%' ? 3 : 1;
    if (pieces.last().size() + n > kPlainMax) pieces.append(QByteArray());
    pieces.last() += encoded.mid(i, n);
    i += n;
  }
  if (pieces.size() == 1) return head + ";\r\n filename*=UTF-8''" + pieces[0];
  QByteArray out = head;
  // Pieces are numbered filename*0*=, filename*1*= and so on, and only the first names the
  // charset. The space after each line break marks the line as a continuation of the header.
  for (qsizetype i = 0; i < pieces.size(); ++i)
    out += ";\r\n filename*" + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "") + pieces[i];
  return out;
}

}  // namespace net
