#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vb {

// A file opened "For Random ... Len = n": records of a fixed length in bytes,
// numbered from 1. Fields are fixed-length texts in Windows-1252, one byte a
// character, padded with blanks and cut to their length. The file is opened on
// each Get/Put, so nothing stays locked between them.
class RandomFile {
 public:
  // One field the length of the record.
  RandomFile(const QString& path, int recordLength);
  // Fields of the given byte lengths, one after the other; the record is their sum.
  RandomFile(const QString& path, const QList<int>& fieldLengths);

  const QString& path() const { return path_; }
  int recordLength() const { return recordLength_; }
  const QList<int>& fieldLengths() const { return fieldLengths_; }
  // Whole records in the file (the file's length divided by the record length, so a
  // fragment at the end is not counted); 0 when it is missing.
  qint64 recordCount() const;

  // The fields of a record, trailing blanks and NULs removed. Past the end (or a
  // missing file) gives an empty record; a fragment is padded with blanks. A record number below 1
  // raises 63.
  QStringList Get(qint64 recordNumber) const;
  QByteArray GetBytes(qint64 recordNumber) const;
  // Writes a record, creating the file; missing fields are blank, records skipped
  // over are filled with blanks. Failures raise 75 (76 for a missing folder).
  void Put(qint64 recordNumber, const QStringList& fields);
  void PutBytes(qint64 recordNumber, const QByteArray& record);

 private:
  QString path_;
  QList<int> fieldLengths_;
  int recordLength_ = 0;
};

}  // namespace vb
