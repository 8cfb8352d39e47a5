/*
 * Reads and writes fixed-length records by number, opening the file anew in each call. Get and Put
 * translate between texts and padded bytes, and leave the file access to GetBytes and PutBytes.
 * Both find a record at (number - 1) times the record length, so the field lengths must match
 * those the file was written with. Errors carry the path as their source.
 */
#include "platform/vb/RandomFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/vb/RuntimeError.h"
#include "platform/vb/Windows1252.h"

namespace vb {

namespace {

// Rejecting lengths of zero or less here, and an empty list in the constructor, keeps
// recordLength_ above zero for the division in recordCount.
int sum(const QList<int>& lengths) {
  int total = 0;
  for (int n : lengths) {
    if (n <= 0) RaiseInvalidCall();
    total += n;
  }
  return total;
}

QString stripPadding(const QString& s) {
  qsizetype e = s.size();
  while (e > 0 && (s[e - 1] == QLatin1Char(' ') || s[e - 1] == QChar(0))) --e;
  return s.left(e);
}

}  // namespace

RandomFile::RandomFile(const QString& path, int recordLength)
    : RandomFile(path, QList<int>{recordLength}) {}

RandomFile::RandomFile(const QString& path, const QList<int>& fieldLengths)
    : path_(path), fieldLengths_(fieldLengths), recordLength_(sum(fieldLengths)) {
  if (fieldLengths.isEmpty()) RaiseInvalidCall();
  if (path.trimmed().isEmpty()) RaiseBadFileName(path);
}

qint64 RandomFile::recordCount() const {
  const QFileInfo info(path_);
  if (!info.exists()) return 0;
  return info.size() / recordLength_;
}

QByteArray RandomFile::GetBytes(qint64 recordNumber) const {
  if (recordNumber < 1) RaiseBadRecordNumber(path_);
  QByteArray record;
  QFile file(path_);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) RaisePathFileAccess(path_);
    const qint64 offset = (recordNumber - 1) * recordLength_;
    if (offset < file.size() && file.seek(offset)) record = file.read(recordLength_);
  }
  // A missing file, a number past the end and a cut final record all meet here and come out at
  // full length.
  if (record.size() < recordLength_) record.append(recordLength_ - record.size(), ' ');
  return record;
}

QStringList RandomFile::Get(qint64 recordNumber) const {
  const QByteArray record = GetBytes(recordNumber);
  QStringList fields;
  int at = 0;
  for (int n : fieldLengths_) {
    fields << stripPadding(fromWindows1252(record.mid(at, n)));
    at += n;
  }
  return fields;
}

void RandomFile::PutBytes(qint64 recordNumber, const QByteArray& record) {
  if (recordNumber < 1) RaiseBadRecordNumber(path_);
  const QFileInfo info(path_);
  if (!info.absoluteDir().exists()) RaisePathNotFound(path_);
  QByteArray bytes = record.left(recordLength_);
  if (bytes.size() < recordLength_) bytes.append(recordLength_ - bytes.size(), ' ');
  QFile file(path_);
  // ReadWrite creates a missing file and keeps the other records; WriteOnly alone would truncate
  // them.
  if (!file.open(QIODevice::ReadWrite)) RaisePathFileAccess(path_);
  const qint64 offset = (recordNumber - 1) * recordLength_;
  const qint64 size = file.size();
  if (size < offset) {
    // Records skipped over are blank, never garbage.
    if (!file.seek(size)) RaisePathFileAccess(path_);
    // With records of 10 bytes and a file of 25, writing record 4 (offset 30) first adds 5 blanks,
    // completing record 3.
    const QByteArray gap(offset - size, ' ');
    if (file.write(gap) != gap.size()) RaisePathFileAccess(path_);
  }
  // Flushing here lets a failed disk write raise an error instead of passing unnoticed when the
  // file closes.
  if (!file.seek(offset) || file.write(bytes) != bytes.size() || !file.flush())
    RaisePathFileAccess(path_);
}

void RandomFile::Put(qint64 recordNumber, const QStringList& fields) {
  QByteArray record;
  record.reserve(recordLength_);
  for (qsizetype i = 0; i < fieldLengths_.size(); ++i) {
    const int n = fieldLengths_[i];
    // value(i) gives an empty text past the end of the list, so missing fields become blanks;
    // surplus ones are ignored.
    QByteArray field = toWindows1252(fields.value(i)).left(n);
    if (field.size() < n) field.append(n - field.size(), ' ');
    record += field;
  }
  PutBytes(recordNumber, record);
}

}  // namespace vb
