/*
 * Reads and writes whole text files and reports failures as numbered errors that carry the path as
 * their source. Reading checks the path, loads all the bytes, finds the encoding and then splits
 * the lines; writing builds and encodes the full text before it opens the file. decodeText and
 * splitLines touch no file and can be used alone.
 */
#include "platform/vb/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "platform/vb/RuntimeError.h"
#include "platform/vb/Windows1252.h"

namespace vb {

namespace {

// A file may be written at the path; reading also needs it to be there.
void checkPath(const QString& path, bool mustExist) {
  if (path.trimmed().isEmpty()) RaiseBadFileName(path);
  const QFileInfo info(path);
  // The folder is tested before the file, so a wrong folder gives 76 and not 53. A folder given as
  // the file also exists, hence its own test for 75.
  if (!info.absoluteDir().exists()) RaisePathNotFound(path);
  if (info.isDir()) RaisePathFileAccess(path);
  if (mustExist && !info.exists()) RaiseFileNotFound(path);
}

}  // namespace

QString decodeText(const QByteArray& bytes, TextEncoding* detected) {
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
  // Stateless makes a sequence cut off at the end count as an error, so a Windows-1252 text ending
  // in the byte E9 is not taken for UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
  // Valid only after the assignment to text, which is what runs the decoder. Plain ASCII passes
  // and is reported as Utf8.
  if (!utf8.hasError()) {
    if (detected) *detected = TextEncoding::Utf8;
    return text;
  }
  if (detected) *detected = TextEncoding::Windows1252;
  return fromWindows1252(view.toByteArray());
}

QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines << text.mid(start, i - start);
      // Steps over the LF of a CRLF pair, which would otherwise add an empty line.
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      start = i + 1;
    }
  }
  // "a\n" gives one line and "a\n\n" gives two, the second one empty.
  if (start < n) lines << text.mid(start);
  return lines;
}

QString readText(const QString& path, TextEncoding* detected) {
  checkPath(path, true);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) RaisePathFileAccess(path);
  const QByteArray bytes = file.readAll();
  // readAll returns what it got even when reading fails, so the error state tells a partial read
  // from a whole one.
  if (file.error() != QFileDevice::NoError) RaisePathFileAccess(path);
  return decodeText(bytes, detected);
}

QStringList readLines(const QString& path, TextEncoding* detected) {
  return splitLines(readText(path, detected));
}

void writeLines(const QString& path, const QStringList& lines, TextEncoding encoding, bool append,
                const QString& lineEnd) {
  checkPath(path, false);
  QString text;
  for (const QString& line : lines) {
    text += line;
    text += lineEnd;
  }
  const QByteArray bytes = encoding == TextEncoding::Utf8 ? text.toUtf8() : toWindows1252(text);
  QFile file(path);
  const QIODevice::OpenMode mode =
      QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
  if (!file.open(mode)) RaisePathFileAccess(path);
  // The flush brings out errors of buffered data, such as a full disk, while they can still be
  // raised; closing in the destructor would lose them.
  if (file.write(bytes) != bytes.size() || !file.flush()) RaisePathFileAccess(path);
}

void appendLine(const QString& path, const QString& line, TextEncoding encoding,
                const QString& lineEnd) {
  writeLines(path, QStringList{line}, encoding, true, lineEnd);
}

}  // namespace vb
