/*
 * Checks, without a server, the text handling behind FTP: reading a machine listing into entries,
 * matching names against a filter, and turning a name sent by a server into a local one. The name
 * tests cover two policies: LocalPathInside refuses a bad name, while PlainFileName cuts it down
 * to something usable.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/net/FtpListing.h"
#include "platform/net/LocalName.h"

namespace {

TEST(FtpListingTest, MachineListingGivesSizesPast4GbAndSkipsTheFolderItself) {
  const QByteArray listing =
      "type=cdir;perm=el;modify=20250314102200; /recepcion\r\n"
      "type=pdir;perm=el; /\r\n"
      "type=file;size=5000000000;modify=20250314102200;perm=r; copia total.bak\r\n"
      "type=dir;modify=20250101000000;perm=flcdmpe; lotes\r\n"
      "type=file;size=12;perm=adfrw; ventas.dat\r\n";
  const QList<net::FtpEntry> entries = net::ParseMachineListing(listing);
  // Five lines give three entries: the cdir and pdir lines stand for the folder and its parent.
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].name, QStringLiteral("copia total.bak"));
  // 5000000000 is above 4294967295, so a size held in 32 bits would come back wrong.
  EXPECT_EQ(entries[0].size, Q_INT64_C(5000000000));
  // perm=r has no right to write; the last file's adfrw has.
  EXPECT_TRUE(entries[0].readOnly);
  // The listing's times are UTC: 20250314102200 is 10:22:00 on 14 March 2025.
  EXPECT_EQ(entries[0].modified.toUTC(), QDateTime(QDate(2025, 3, 14), QTime(10, 22), Qt::UTC));
  EXPECT_TRUE(entries[1].isDirectory);
  EXPECT_FALSE(entries[2].readOnly);
  // A line without a modify fact still gives an entry, with an invalid date.
  EXPECT_FALSE(entries[2].modified.isValid());
}

TEST(FtpListingTest, NameFilters) {
  struct Case {
    const char* name;
    const char* filter;
    bool match;
  };
  // "*.*" takes a name without a dot too, case does not count, "?" stands for one character, and
  // an empty filter takes any name.
  const Case cases[] = {{"ventas", "*.*", true},
                        {"ventas.dat", "*.DAT", true},
                        {"ventas.txt", "*.dat", false},
                        {"v1.dat", "v?.dat", true},
                        {"anything", "", true}};
  for (const Case& c : cases)
    EXPECT_EQ(net::MatchesNameFilter(QString::fromLatin1(c.name), QString::fromLatin1(c.filter)),
              c.match)
        << c.name << " " << c.filter;
}

TEST(FtpListingTest, LocalNameStaysInsideTheFolder) {
  const QString folder = QStringLiteral("/tmp/destino");
  EXPECT_EQ(net::LocalPathInside(folder, QStringLiteral("ventas 1.dat")),
            QStringLiteral("/tmp/destino/ventas 1.dat"));
  // A refusal is an empty path plus a reason. Backslashes count as separators on this system too,
  // and a tab is refused like other unusable names.
  for (const char* bad : {"", " ", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd", "a\tb"}) {
    QString error;
    EXPECT_TRUE(net::LocalPathInside(folder, QString::fromLatin1(bad), &error).isEmpty()) << bad;
    EXPECT_FALSE(error.isEmpty()) << bad;
  }
}

// The last usable part of the path is kept, so "x/.." gives "x". Each control character becomes
// one underscore: CR and LF in "a\r\nb.pdf" give two. An empty result means that no name was left,
// and the caller has to handle it.
TEST(FtpListingTest, PlainNameOfAServersName) {
  const struct {
    const char* listed;
    const char* plain;
  } cases[] = {{"ventas 1.dat", "ventas 1.dat"},
               {"../../x", "x"},
               {"../x2", "x2"},
               {"/abs/y", "y"},
               {"a\\b\\c.txt", "c.txt"},
               {"x/..", "x"},
               {"a\r\nb.pdf", "a__b.pdf"},
               {"..", ""},
               {"/", ""},
               {"", ""}};
  for (const auto& c : cases) {
    const QString plain = net::PlainFileName(QString::fromLatin1(c.listed));
    EXPECT_EQ(plain, QString::fromLatin1(c.plain)) << c.listed;
    // What is not empty must also pass the stricter check, so the two functions cannot drift
    // apart.
    if (!plain.isEmpty()) {
      EXPECT_TRUE(net::IsPlainFileName(plain)) << c.listed;
    }
  }
}

}  // namespace
