#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

namespace vb {

// Windows-1252, one byte a character. Characters it lacks become '?'.
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);
// The byte of a character, -1 when Windows-1252 has none.
int windows1252Code(QChar c);
QChar windows1252Char(unsigned char code);

}  // namespace vb
