#include <gtest/gtest.h>

#include "platform/ado/FoldedSearch.h"

using ado::FoldedSearch;

namespace {

bool qtFinds(const QString& text, const QStringList& words) {
  for (const QString& w : words)
    if (text.contains(w, Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

// Every UTF-16 unit, put in place of each letter of a word, matches exactly when Qt's own
// case-insensitive search says it does (the Kelvin sign, the long s, any case).
TEST(FoldedSearch, EveryCharacterMatchesAsQtFoldsIt) {
  const QStringList words = {QStringLiteral("ARTICULOS"), QStringLiteral("@Admin_K")};
  const FoldedSearch search(words);
  ASSERT_TRUE(search.usable());
  for (const QString& word : words)
    for (qsizetype at = 0; at < word.size(); ++at) {
      QString text = QStringLiteral("UPDATE x SET a = 1 WHERE ") + word + QStringLiteral(" = 2");
      const qsizetype pos = 25 + at;
      for (unsigned c = 0; c < 0x10000; ++c) {
        text[pos] = QChar(char16_t(c));
        ASSERT_EQ(search.any(text), qtFinds(text, words))
            << word.toStdString() << " letter " << at << " as U+" << std::hex << c;
      }
    }
}

TEST(FoldedSearch, WhichWordsATextHolds) {
  const FoldedSearch search(
      {QStringLiteral("@Admin_"), QStringLiteral("CREATE"), QStringLiteral("DROP")});
  struct Caso {
    const char* text;
    std::uint32_t found;
  };
  const Caso casos[] = {
      {"", 0},
      {"DRO", 0},
      {"drop", 4},
      {"xDrOp", 4},                         // at the end
      {"CREATEDROP", 6},                    // inside a longer word
      {"create table t; dRoP table t", 6},  // any case
      {"SELECT * FROM @ADMIN_T", 1},
      {"@Admin @Admin", 0},
      {"INSERT INTO T VALUES (1, 'CREAT', 'DROOP', 'CREATE')", 2},
      {"CREATE @admin_x DROP", 7},
  };
  for (const Caso& c : casos) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(search.found(text), c.found) << c.text;
    EXPECT_EQ(search.any(text), c.found != 0) << c.text;
  }
}

TEST(FoldedSearch, LongTextsAndWordsOtherThanAscii) {
  const FoldedSearch search({QStringLiteral("ARTICULOS"), QStringLiteral("CONFIGURACION")});
  QString text = QString(100000, QLatin1Char('a')) + QStringLiteral("Articulo");
  EXPECT_FALSE(search.any(text));
  text += QChar(0x017F);  // long s
  EXPECT_TRUE(search.any(text));
  EXPECT_FALSE(FoldedSearch({QStringLiteral("ARTÍCULOS")}).usable());
  EXPECT_FALSE(FoldedSearch({QString()}).usable());
  EXPECT_FALSE(FoldedSearch({}).any(text));
}

namespace {

// Qt's own answer, word by word.
std::uint32_t qtFound(const QString& text, const QStringList& words) {
  std::uint32_t bits = 0;
  for (qsizetype w = 0; w < words.size(); ++w)
    if (text.contains(words[w], Qt::CaseInsensitive)) bits |= 1u << w;
  return bits;
}

}  // namespace

// Texts made of the words' own letters in both cases, the units that fold into ASCII, a
// letter past ASCII and half a surrogate pair, at every length around the eight characters
// read at a time: the search says what Qt says, and any() agrees with it.
TEST(FoldedSearch, RandomTextsAsQtFindsThem) {
  const QList<QStringList> sets = {
      {QStringLiteral("@Admin_"), QStringLiteral("CREATE"), QStringLiteral("DROP")},
      {QStringLiteral("ARTICULOS"), QStringLiteral("CONFIGURACION"), QStringLiteral("CAJAS")},
      {QStringLiteral("k"), QStringLiteral("ss"), QStringLiteral("_K_")},
      {QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab")},
  };
  const QString extra = QStringLiteral(" '_@\u212A\u017F\u00E9\u00C9") + QChar(0xD83D);
  quint32 seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (const QStringList& words : sets) {
    const FoldedSearch search(words);
    ASSERT_TRUE(search.usable());
    QString alphabet = extra;
    for (const QString& w : words) alphabet += w.toLower() + w.toUpper();
    for (int round = 0; round < 20000; ++round) {
      QString text;
      const int size = int(next() % 120);
      for (int i = 0; i < size; ++i) text += alphabet[qsizetype(next() % alphabet.size())];
      // Half the texts hold a word, put at a random place in a random case.
      if (round % 2) {
        QString w = words[qsizetype(next() % words.size())];
        for (QChar& c : w) c = next() % 2 ? c.toLower() : c.toUpper();
        text.insert(qsizetype(next() % (text.size() + 1)), w);
      }
      ASSERT_EQ(search.found(text), qtFound(text, words)) << text.toStdString();
      ASSERT_EQ(search.any(text), qtFound(text, words) != 0) << text.toStdString();
    }
  }
}
