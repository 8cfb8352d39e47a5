#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vb {

enum class TextEncoding { Utf8, Windows1252 };

// Text of a file's bytes: UTF-8 (a BOM is dropped) or, when not valid UTF-8,
// Windows-1252.
QString decodeText(const QByteArray& bytes, TextEncoding* detected = nullptr);
// Lines split at CRLF, CR or LF; a missing final line break loses nothing and a
// final break adds no empty line.
QStringList splitLines(const QString& text);

// Line Input # over a whole file. A missing file raises 53, a missing folder 76,
// one that cannot be read 75, an empty path 52.
QStringList readLines(const QString& path, TextEncoding* detected = nullptr);
QString readText(const QString& path, TextEncoding* detected = nullptr);

// Print # of each line followed by lineEnd (CRLF as the original wrote). append
// adds to the end of an existing file. Failures raise 75 (76 for a missing folder).
void writeLines(const QString& path, const QStringList& lines,
                TextEncoding encoding = TextEncoding::Utf8, bool append = false,
                const QString& lineEnd = QStringLiteral("\r\n"));
void appendLine(const QString& path, const QString& line,
                TextEncoding encoding = TextEncoding::Utf8,
                const QString& lineEnd = QStringLiteral("\r\n"));

}  // namespace vb
