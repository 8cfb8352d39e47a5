#pragma once
// Mail header texts: addresses "Name<addr>" read and written, non-ASCII words encoded.

#include <QList>
#include <QString>

namespace net {

struct MailAddress {
  QString name;
  QString address;  // local@domain
};

// True when the text holds a line break (or NUL) that would start a header of its own.
bool HasLineBreak(const QString& text);
// What of that the text holds, as a message says it after "no puede llevar": "un carácter
// nulo (código 0)" or "saltos de línea"; empty when it holds neither.
QString LineBreakKind(const QString& text);

// "addr", "Name<addr>" or "\"Name\" <addr>"; false with the reason (Spanish) otherwise.
bool ParseMailAddress(const QString& text, MailAddress* out, QString* error);
// Addresses separated by ";" or ","; empty pieces are skipped.
bool ParseAddressList(const QString& text, QList<MailAddress>* out, QString* error);

// A header value, encoded (RFC 2047, UTF-8) when it is not plain ASCII.
QByteArray EncodeHeaderText(const QString& text);
// "Name" <addr> or <addr>, ready for a header.
QByteArray FormatMailAddress(const MailAddress& a);

// The Content-Disposition header of a file part ("attachment" or "inline"). A name of plain
// ASCII without quotes or backslashes goes quoted as it is; any other (line breaks, quotes,
// non-ASCII) goes encoded (RFC 2231, UTF-8) in short folded pieces, so that no text of a
// file name can end the header or start another one.
QByteArray ContentDisposition(const char* kind, const QString& fileName);

}  // namespace net
