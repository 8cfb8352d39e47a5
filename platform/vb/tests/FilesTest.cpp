/*
 * Checks how text reaches the disk and comes back: the single-byte Windows-1252 encoding, text
 * files read as lines with their encoding detected, and files of fixed-length records. Tests that
 * touch the disk work in a temporary directory of their own, so they share no files and can run in
 * any order. Written files are compared byte by byte through bytesOf, which goes round the code
 * under test, so an encoding error can't cancel itself out on reading.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VbTestSupport.h"
#include "platform/vb/RandomFile.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "platform/vb/Windows1252.h"

using namespace vb;

namespace {

// Uses EXPECT because ASSERT returns without a value and won't compile in a function that returns
// one. If the open fails, the result is empty and the caller's comparison fails too.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// The file closes on return, so the bytes are written out before the code under test opens it. A
// failed ASSERT leaves only this helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

TEST(Windows1252, EncodesOneByteACharacter) {
  const QString text = QStringLiteral("Año €5 “ok” ÿ");
  const QByteArray bytes = toWindows1252(text);
  // The literal is split after \x80 because a hex escape swallows every hex digit that follows it,
  // and the 5 would become part of it. Other literals below are split for the same reason.
  EXPECT_EQ(bytes, QByteArray("A\xF1o \x80"
                              "5 \x93ok\x94 \xFF"));
  EXPECT_EQ(fromWindows1252(bytes), text);
  // Characters it lacks become '?', one per character even outside the basic plane.
  EXPECT_EQ(toWindows1252(QStringLiteral("Ωx😀")), QByteArray("?x?"));
  // Every byte decodes and encodes back to itself.
  QByteArray all;
  // This includes the few byte values to which Windows-1252 assigns no character; they too must
  // survive the round trip.
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
}

// Bytes that form valid UTF-8 are read as such. In "Ca\xF1a" the byte F1 announces a longer
// sequence that the letter after it breaks, so the whole text is taken as Windows-1252.
TEST(TextFile, DecodesUtf8ElseWindows1252) {
  TextEncoding detected;
  EXPECT_EQ(decodeText(QByteArray("Ca\xC3\xB1"
                                  "a"),
                       &detected),
            QStringLiteral("Caña"));
  EXPECT_EQ(detected, TextEncoding::Utf8);
  EXPECT_EQ(decodeText(QByteArray("\xEF\xBB\xBFok"), &detected), QStringLiteral("ok"));
  EXPECT_EQ(decodeText(QByteArray("Ca\xF1"
                                  "a \x80"),
                       &detected),
            QStringLiteral("Caña €"));
  EXPECT_EQ(detected, TextEncoding::Windows1252);
  // A mark that lies about the bytes after it is still no text of the file.
  EXPECT_EQ(decodeText(QByteArray("\xEF\xBB\xBF"
                                  "Ca\xF1"
                                  "a"),
                       &detected),
            QStringLiteral("Caña"));
  EXPECT_EQ(detected, TextEncoding::Windows1252);
}

// A break ends a line, so one at the very end adds no empty line: "\r\n" is a single empty line
// and "" has none. CR followed by LF is one break, but LF followed by CR is two, with an empty
// line between them.
TEST(TextFile, SplitsAtAnyLineBreak) {
  const struct {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
      {"x", {"x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextFile, ReadsWritesAndReportsMissingFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lineas.txt"));
  writeLines(path, {QStringLiteral("Código;Cant"), QStringLiteral("Ñandú;1,5")});
  // By default the text is UTF-8 with no mark at the start, and each line ends in CR LF, the last
  // one included. That is what lets appendLine start on a fresh line.
  EXPECT_EQ(bytesOf(path), QByteArray("C\xC3\xB3"
                                      "digo;Cant\r\n\xC3\x91"
                                      "and\xC3\xBA;1,5\r\n"));
  appendLine(path, QStringLiteral("último"));
  EXPECT_EQ(readLines(path), (QStringList{"Código;Cant", "Ñandú;1,5", "último"}));

  const QString old = dir.filePath(QStringLiteral("viejo.txt"));
  writeLines(old, {QStringLiteral("Año"), QStringLiteral("fin")}, TextEncoding::Windows1252, false,
             QStringLiteral("\n"));
  EXPECT_EQ(bytesOf(old), QByteArray("A\xF1o\nfin\n"));
  TextEncoding detected;
  EXPECT_EQ(readLines(old, &detected), (QStringList{"Año", "fin"}));
  EXPECT_EQ(detected, TextEncoding::Windows1252);

  // The error tells a missing file in an existing folder from a missing folder, an empty name, and
  // a path that is itself a folder.
  EXPECT_EQ(errorOf([&] { readLines(dir.filePath(QStringLiteral("no.txt"))); }), vbErrFileNotFound);
  EXPECT_EQ(errorOf([&] { readLines(dir.filePath(QStringLiteral("no/x.txt"))); }),
            vbErrPathNotFound);
  EXPECT_EQ(errorOf([&] { readLines(QString()); }), vbErrBadFileName);
  EXPECT_EQ(errorOf([&] { readLines(dir.path()); }), vbErrPathFileAccess);
  EXPECT_EQ(errorOf([&] { writeLines(dir.filePath(QStringLiteral("no/x.txt")), {"a"}); }),
            vbErrPathNotFound);
}

TEST(RandomFile, RoundTripsAccentedFieldsAtFixedByteLengths) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("FRM.PRM"));
  // The widths are in bytes and add up to the record length, 6 + 4 = 10.
  RandomFile file(path, {6, 4});
  EXPECT_EQ(file.recordLength(), 10);
  EXPECT_EQ(file.recordCount(), 0);
  EXPECT_EQ(file.Get(1), (QStringList{"", ""}));  // missing file: an empty record

  file.Put(1, {QStringLiteral("Añadir"), QStringLiteral("€1")});
  // A value too long for its field is cut and a short one is padded with blanks, so each record
  // keeps its 10 bytes. Reading trims the padding off again.
  file.Put(2, {QStringLiteral("Demasiado largo"), QStringLiteral("ñ")});
  EXPECT_EQ(QFileInfo(path).size(), 20);  // one byte a character
  EXPECT_EQ(bytesOf(path), QByteArray("A\xF1"
                                      "adir\x80"
                                      "1  Demasi\xF1   "));
  EXPECT_EQ(file.recordCount(), 2);
  EXPECT_EQ(file.Get(1), (QStringList{"Añadir", "€1"}));
  EXPECT_EQ(file.Get(2), (QStringList{"Demasi", "ñ"}));
  EXPECT_EQ(file.Get(3), (QStringList{"", ""}));  // past the end

  // Overwriting one record leaves the others; a gap is filled with blanks.
  file.Put(1, {QStringLiteral("x")});
  // Only two records exist at this point, so writing the fourth also creates the third, as ten
  // blanks.
  file.Put(4, {QStringLiteral("cuatro"), QStringLiteral("4")});
  EXPECT_EQ(file.recordCount(), 4);
  // Put received one value for two fields; the other was blanked, so the earlier "€1" is gone.
  EXPECT_EQ(file.Get(1), (QStringList{"x", ""}));
  EXPECT_EQ(file.Get(2), (QStringList{"Demasi", "ñ"}));
  EXPECT_EQ(file.GetBytes(3), QByteArray(10, ' '));
  EXPECT_EQ(file.Get(4), (QStringList{"cuatro", "4"}));

  // Another handle over the same path reads what was written.
  EXPECT_EQ(RandomFile(path, 10).Get(4), (QStringList{"cuatro4"}));
}

TEST(RandomFile, PartialRecordsNulsAndBadNumbers) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("viejo.PRM"));
  // The length is given because the data contains NULs, where a plain literal would end. The 8
  // bytes make one full 6-byte record and a 2-byte fragment.
  writeBytes(path, QByteArray("abc\0\0\0de", 8));
  RandomFile file(path, {3, 3});
  EXPECT_EQ(file.recordCount(), 1);  // the fragment is no record
  // A field filled with NULs reads as empty, just like one filled with blanks.
  EXPECT_EQ(file.Get(1), (QStringList{"abc", ""}));
  // The fragment isn't counted as a record but can still be read, with its lacking bytes taken as
  // empty.
  EXPECT_EQ(file.Get(2), (QStringList{"de", ""}));
  // Records are numbered from 1, so 0 is refused for both reading and writing.
  EXPECT_EQ(errorOf([&] { file.Get(0); }), vbErrBadRecordNumber);
  EXPECT_EQ(errorOf([&] { file.Put(0, {}); }), vbErrBadRecordNumber);
  // Put creates a missing file but not a missing folder.
  EXPECT_EQ(errorOf([&] { RandomFile(dir.filePath(QStringLiteral("no/x.PRM")), 4).Put(1, {}); }),
            vbErrPathNotFound);
}

TEST(RandomFile, FormMemoryRecordsKeepTheirByteLength) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("FrmZxAlmacen.PRM"));
  RandomFile file(path, {25, 254, 2});
  EXPECT_EQ(file.recordLength(), 281);
  const QString long300 = QString(300, QChar(0xF1));  // ñ: two bytes in UTF-8, one here
  // The last field holds the line break itself, so each 281-byte record ends like a line of text.
  file.Put(1, {QStringLiteral("txtFields3"), QStringLiteral("Depósito Córdoba"), vbCrLf});
  file.Put(2, {QStringLiteral("Observación"), long300, vbCrLf});
  EXPECT_EQ(QFileInfo(path).size(), 562);
  EXPECT_EQ(file.Get(1)[1], QStringLiteral("Depósito Córdoba"));
  EXPECT_EQ(file.Get(2)[0], QStringLiteral("Observación"));
  // The field holds 254 bytes and each ñ takes one, so 254 of the 300 characters survive.
  EXPECT_EQ(file.Get(2)[1], long300.left(254));
  // Trimming a field takes off blanks but must leave the CR LF in place.
  EXPECT_EQ(file.Get(2)[2], QStringLiteral("\r\n"));
  // Each record reads as a line of text too.
  EXPECT_EQ(readLines(path).size(), 2);
}
