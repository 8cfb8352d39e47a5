#pragma once
// Escaping of addresses as the Windows URL functions do it with the percent flag: in the
// part before the first "?" or "#", every character that is unsafe in an address (the
// percent sign included) becomes "%" and two hexadecimal digits of its ANSI byte; the rest
// is left alone. Unescaping turns every "%" and two hexadecimal digits back.

#include <QString>

namespace net {

inline constexpr int kUrlMaxLength = 2048;
inline constexpr long kErrUrlTooLong = -2147166464L;  // 0x8004D700

// Raises kErrUrlTooLong "URL parameter too long" above kUrlMaxLength characters.
QString UrlEscape(const QString& url, const QString& source = QString());
QString UrlUnescape(const QString& url);

}  // namespace net
