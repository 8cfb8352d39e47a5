// Reading a text's tokens a few at a time, and the literal scan that stops at a long key.

#include <gtest/gtest.h>

#include "platform/tsql/Tokenizer.h"

namespace {

std::string described(const std::vector<tsql::Token>& tokens) {
  std::string s;
  for (const tsql::Token& t : tokens)
    s += std::to_string(int(t.kind)) + "," + std::to_string(t.pos) + "-" + std::to_string(t.end) +
         "," + std::to_string(t.slot) + (t.national ? "N" : "") + ":" + t.text.toStdString() + "\n";
  return s;
}

const char* const kTexts[] = {
    "SELECT TOP 5 a, 'it''s', N'ñ' FROM [x]]y] WHERE \"q\"\"r\" >= 1.5e3 AND b <> 0x1F -- c\n",
    "INSERT INTO T VALUES (@a, @@IDENTITY, 'x\r\ny') /* a /* b */ */ SELECT TOP (2) 7",
    "SELECT 'sin cerrar",
    "SELECT 1 /* sin cerrar",
    "  ",
    ""};

TEST(TokenReader, GivesTheTokensOfTokenizeAtAnyPace) {
  for (const char* raw : kTexts) {
    const QString text = QString::fromUtf8(raw);
    std::vector<tsql::Token> all;
    const auto error = tsql::tokenize(text, all);
    for (size_t pace : {1, 2, 3, 100}) {
      tsql::TokenReader reader(text);
      std::vector<tsql::Token> read;
      std::optional<tsql::TokenizeError> seen;
      while (!reader.done() && !seen) seen = reader.read(read, pace);
      EXPECT_EQ(bool(seen), bool(error)) << raw;
      if (error && seen) {
        EXPECT_EQ(seen->message, error->message);
        EXPECT_EQ(seen->pos, error->pos);
      } else {
        EXPECT_EQ(described(read), described(all)) << raw << " pace " << pace;
      }
    }
  }
}

TEST(ScanLiterals, StopsOnlyAtAKeyLongerThanAsked) {
  const QString text = QStringLiteral("UPDATE T SET a = 'uno' , b = 12.5 WHERE c = N'x''y' -- z");
  tsql::LiteralScan full;
  ASSERT_TRUE(tsql::scanLiterals(text, full));
  ASSERT_EQ(full.literals.size(), 3u);
  for (qsizetype longest = 0; longest <= full.key.size() + 1; ++longest) {
    tsql::LiteralScan bounded;
    ASSERT_TRUE(tsql::scanLiterals(text, bounded, longest));
    if (full.key.size() <= longest) {
      EXPECT_EQ(bounded.key, full.key) << longest;
      EXPECT_EQ(bounded.literals.size(), full.literals.size()) << longest;
    } else {
      EXPECT_GT(bounded.key.size(), longest);
    }
  }
  // What cannot have a key still has none.
  tsql::LiteralScan none;
  EXPECT_FALSE(tsql::scanLiterals(QStringLiteral("SELECT 'a\x01'"), none, 4));
  EXPECT_FALSE(tsql::scanLiterals(QStringLiteral("SELECT 'sin cerrar"), none, 100));
}

}  // namespace
