/*
 * Fixes the results of the string functions at their limits. Positions count from 1, and a search
 * gives 0 when it finds nothing. Lengths that run past the end are cut, while starts below 1 and
 * negative lengths raise an error, which errorOf turns into a number that can be compared.
 */
#include <gtest/gtest.h>

#include "VbTestSupport.h"
#include "platform/vb/Strings.h"

using namespace vb;

TEST(Strings, OneBasedPiecesAndTheirLimits) {
  const QString s = QStringLiteral("Almacén");
  EXPECT_EQ(Len(s), 7);
  EXPECT_EQ(Mid(s, 1, 3), QStringLiteral("Alm"));
  EXPECT_EQ(Mid(s, 6), QStringLiteral("én"));
  EXPECT_EQ(Mid(s, 7, 10), QStringLiteral("n"));
  // One past the last letter is still a valid start and gives an empty text, whereas start 0
  // raises.
  EXPECT_EQ(Mid(s, 8), QString());
  EXPECT_EQ(Left(s, 20), s);
  EXPECT_EQ(Right(s, 2), QStringLiteral("én"));
  EXPECT_EQ(Left(s, 0), QString());
  EXPECT_EQ(errorOf([&] { Mid(s, 0, 1); }), vbErrInvalidCall);
  EXPECT_EQ(errorOf([&] { Left(s, -1); }), vbErrInvalidCall);
  EXPECT_EQ(errorOf([&] { Right(s, -1); }), vbErrInvalidCall);

  QString target = QStringLiteral("ABCDE");
  // The target never changes length: from position 2 only four letters can be replaced, so
  // "xyz123" is used up to its "1".
  MidAssign(target, 2, QStringLiteral("xyz123"));
  EXPECT_EQ(target, QStringLiteral("Axyz1"));
  MidAssign(target, 1, QStringLiteral("qq"), 1);
  EXPECT_EQ(target, QStringLiteral("qxyz1"));
}

TEST(Strings, InStrAndInStrRev) {
  const QString s = QStringLiteral("a|B|c|b");
  // With "a|B|c|b" the bars are at 2, 4 and 6. Binary search finds "b" at 7, and text comparison
  // already accepts the "B" at 3. InStr takes its start before the texts and InStrRev after them;
  // the latter reads -1 as the end of the text.
  const struct {
    qsizetype got;
    qsizetype expected;
  } cases[] = {
      {InStr(s, QStringLiteral("|")), 2},
      {InStr(3, s, QStringLiteral("|")), 4},
      {InStr(s, QStringLiteral("b")), 7},
      {InStr(s, QStringLiteral("b"), vbTextCompare), 3},
      {InStr(s, QStringLiteral("z")), 0},
      {InStr(s, QString()), 1},
      {InStr(4, s, QString()), 4},
      {InStr(20, s, QStringLiteral("a")), 0},
      {InStr(QString(), QStringLiteral("a")), 0},
      {InStrRev(s, QStringLiteral("|")), 6},
      {InStrRev(s, QStringLiteral("|"), 5), 4},
      {InStrRev(s, QStringLiteral("B")), 3},
      {InStrRev(s, QStringLiteral("B"), -1, vbTextCompare), 7},
      {InStrRev(s, QStringLiteral("c|b"), 6), 0},  // would end past position 6
      {InStrRev(s, QStringLiteral("c|b")), 5},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << i;
  EXPECT_EQ(errorOf([&] { InStr(0, s, QStringLiteral("a")); }), vbErrInvalidCall);
}

TEST(Strings, TrimTouchesBlanksOnly) {
  // The tab stops the trimming: the blank after it goes, the one before it stays.
  EXPECT_EQ(Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
  EXPECT_EQ(LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
  EXPECT_EQ(RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
  EXPECT_EQ(Trim(QStringLiteral("\r\nx\r\n")), QStringLiteral("\r\nx\r\n"));
}

TEST(Strings, ReplaceSplitJoin) {
  EXPECT_EQ(Replace(QStringLiteral("1,5,3"), QStringLiteral(","), QStringLiteral(".")),
            QStringLiteral("1.5.3"));
  EXPECT_EQ(Replace(QStringLiteral("aXbxc"), QStringLiteral("x"), QStringLiteral("-"), 1, -1,
                    vbTextCompare),
            QStringLiteral("a-b-c"));
  // From position 3 the text is "cabc", and without its "b" that leaves "cac"; the first two
  // letters are not returned.
  EXPECT_EQ(Replace(QStringLiteral("abcabc"), QStringLiteral("b"), QStringLiteral(""), 3),
            QStringLiteral("cac"));  // the result begins at start
  EXPECT_EQ(Replace(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("b"), 1, 2),
            QStringLiteral("bba"));
  EXPECT_EQ(Replace(QStringLiteral("aaa"), QString(), QStringLiteral("b")), QStringLiteral("aaa"));

  EXPECT_EQ(Split(QStringLiteral("a|b||c"), QStringLiteral("|")), (QStringList{"a", "b", "", "c"}));
  // The limit counts pieces, so the last one keeps its separators.
  EXPECT_EQ(Split(QStringLiteral("a|b|c"), QStringLiteral("|"), 2), (QStringList{"a", "b|c"}));
  // An empty text gives an empty list, not a list with one empty piece, so a first element cannot
  // be taken for granted.
  EXPECT_EQ(Split(QString(), QStringLiteral("|")), QStringList());
  EXPECT_EQ(Split(QStringLiteral("a b"), QString()), (QStringList{"a b"}));
  EXPECT_EQ(Split(QStringLiteral("1;2;"), QStringLiteral(";")), (QStringList{"1", "2", ""}));
  EXPECT_EQ(Join({"a", "b"}, QStringLiteral("|")), QStringLiteral("a|b"));
}

TEST(Strings, CharactersInWindows1252) {
  EXPECT_EQ(Chr(128), QStringLiteral("€"));
  EXPECT_EQ(Chr(255), QString(QChar(0xFF)));
  EXPECT_EQ(Chr(209), QStringLiteral("Ñ"));
  EXPECT_EQ(Chr(0), vbNullChar);
  // The euro sign is U+20AC in Unicode but 128 in Windows-1252, and Asc answers with the latter.
  EXPECT_EQ(Asc(QStringLiteral("€uro")), 128);
  EXPECT_EQ(Asc(QStringLiteral("ñ")), 241);
  // Omega has no place in Windows-1252 and becomes a question mark; AscW still gives its UTF-16
  // code.
  EXPECT_EQ(Asc(QStringLiteral("Ω")), '?');
  EXPECT_EQ(AscW(QStringLiteral("Ω")), 0x03A9);
  EXPECT_EQ(ChrW(0x20AC), QStringLiteral("€"));
  // Negative codes wrap to 16 bits, so -1 is 0xFFFF.
  EXPECT_EQ(ChrW(-1), QString(QChar(0xFFFF)));
  EXPECT_EQ(errorOf([] { Chr(256); }), vbErrInvalidCall);
  EXPECT_EQ(errorOf([] { Asc(QString()); }), vbErrInvalidCall);
}

TEST(Strings, SmallHelpers) {
  EXPECT_EQ(Space(3), QStringLiteral("   "));
  EXPECT_EQ(String(3, QStringLiteral("xy")), QStringLiteral("xxx"));
  EXPECT_EQ(String(2, QChar(0xFF)), QString(2, QChar(0xFF)));
  // Binary order goes by character code, and "a" (97) comes after "A" (65).
  EXPECT_EQ(StrComp(QStringLiteral("abc"), QStringLiteral("ABC")), 1);
  EXPECT_EQ(StrComp(QStringLiteral("abc"), QStringLiteral("ABC"), vbTextCompare), 0);
  EXPECT_EQ(StrComp(QStringLiteral("a"), QStringLiteral("b")), -1);
  EXPECT_EQ(RSet(QStringLiteral("1"), 4), QStringLiteral("   1"));
  // A text longer than the width is cut on the right.
  EXPECT_EQ(LSet(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
  EXPECT_EQ(StrReverse(QStringLiteral("abc")), QStringLiteral("cba"));
  EXPECT_EQ(vbCrLf, QStringLiteral("\r\n"));
  EXPECT_EQ(vbTab, QStringLiteral("\t"));
  EXPECT_EQ(errorOf([] { Space(-1); }), vbErrInvalidCall);
}
