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

// "addr", "Name<addr>" or "\"Name\" <addr>"; false with the reason (Spanish) otherwise.
bool ParseMailAddress(const QString& text, MailAddress* out, QString* error);
// Addresses separated by ";" or ","; empty pieces are skipped.
bool ParseAddressList(const QString& text, QList<MailAddress>* out, QString* error);

// A header value, encoded (RFC 2047, UTF-8) when it is not plain ASCII.
QByteArray EncodeHeaderText(const QString& text);
// "Name" <addr> or <addr>, ready for a header.
QByteArray FormatMailAddress(const MailAddress& a);

}  // namespace net
