// Reading a text's tokens a few at a time, and the literal scan: the literals the tokens
// number, and a scan that stops at a long key.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/tsql/Tokenizer.h"

namespace {

std::string described(const std::vector<tsql::Token>& tokens) {
  std::string s;
  // One line per token with its fields, the slot among them, so that two lists compare equal only
  // if the literals are numbered alike too.
  for (const tsql::Token& t : tokens)
    s += std::to_string(int(t.kind)) + "," + std::to_string(t.pos) + "-" + std::to_string(t.end) +
         "," + std::to_string(t.slot) + (t.national ? "N" : "") + ":" + t.text.toStdString() + "\n";
  return s;
}

// Between them: doubled closing marks, a nested comment, TOP's count with and without parentheses,
// two texts that end in an error, and two with no tokens.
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
    // A pace of 100 exceeds the tokens of each text, so it covers the single read; the small ones
    // make reads end in the middle of a statement.
    for (size_t pace : {1, 2, 3, 100}) {
      tsql::TokenReader reader(text);
      // One vector gathers the tokens of all the reads, since it is compared with the whole list
      // at the end.
      std::vector<tsql::Token> read;
      std::optional<tsql::TokenizeError> seen;
      while (!reader.done() && !seen) seen = reader.read(read, pace);
      EXPECT_EQ(bool(seen), bool(error)) << raw;
      // After an error only its message and place must agree; the tokens gathered before it are
      // not compared.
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
  // The loop crosses the limit: a bound one below the full key's size must stop the scan, a bound
  // equal to it must not.
  for (qsizetype longest = 0; longest <= full.key.size() + 1; ++longest) {
    tsql::LiteralScan bounded;
    // Stopping early still returns true. The caller learns of it only from a key longer than the
    // bound, and must not use such a scan as complete.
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
  // The key passes 4 characters well before the \x01 is reached, yet the answer must be false: a
  // bound does not hide a character that rules the key out.
  EXPECT_FALSE(tsql::scanLiterals(QStringLiteral("SELECT 'a\x01'"), none, 4));
  EXPECT_FALSE(tsql::scanLiterals(QStringLiteral("SELECT 'sin cerrar"), none, 100));
}

// The scan as the tokens tell it: their numbered literals, the text between them as it is.
std::optional<tsql::LiteralScan> scanOfTokens(const QString& text) {
  // Characters 1 to 3 stand for literals in the key, so a text that has one anywhere, even inside
  // a string or a comment, could be taken for another shape and gets no scan.
  for (QChar c : text)
    if (c.unicode() >= 1 && c.unicode() <= 3) return std::nullopt;
  std::vector<tsql::Token> tokens;
  if (tsql::tokenize(text, tokens)) return std::nullopt;
  tsql::LiteralScan scan;
  qsizetype copied = 0;
  for (const tsql::Token& t : tokens) {
    // A negative slot marks a token that is not a numbered literal, such as TOP's count. Skipping
    // it leaves copied where it was, so its text goes into the key with the next stretch.
    if (t.slot < 0) continue;
    const QStringView written = QStringView(text).mid(t.pos, t.end - t.pos);
    // Digits alone count as whole: 12 gets mark 3, while 1.5, 1e5 and 0x1F get mark 2. For a
    // string the result is not used.
    const bool whole =
        std::all_of(written.begin(), written.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // SELECT 1, 'a' gives "SELECT ", mark 3, ", ", mark 1, with literals at 7-8 and 10-13, the end
    // being one past the last character.
    scan.key += QStringView(text).mid(copied, t.pos - copied);
    scan.key += QChar(t.kind == tsql::TokenKind::String ? 1 : whole ? 3 : 2);
    scan.literals.push_back({t.pos, t.end, t.kind == tsql::TokenKind::String, t.national});
    copied = t.end;
  }
  // The tail, comments included, belongs to the key; with no literals the key is the whole text.
  scan.key += QStringView(text).mid(copied);
  return scan;
}

std::string described(const tsql::LiteralScan& scan) {
  std::string s = scan.key.toStdString() + "\n";
  for (const tsql::LiteralSlot& l : scan.literals)
    s += std::to_string(l.pos) + "-" + std::to_string(l.end) + (l.string ? "S" : "") +
         (l.national ? "N" : "") + " ";
  return s;
}

// scanLiterals against the scan of the tokens, with and without a bound on the key.
void expectScanOfTokens(const QString& text, qsizetype longest) {
  const std::optional<tsql::LiteralScan> expected = scanOfTokens(text);
  tsql::LiteralScan scan;
  const bool scanned = tsql::scanLiterals(text, scan);
  ASSERT_EQ(scanned, expected.has_value()) << text.toStdString();
  if (!scanned) return;
  ASSERT_EQ(described(scan), described(*expected)) << text.toStdString();
  tsql::LiteralScan bounded;
  ASSERT_TRUE(tsql::scanLiterals(text, bounded, longest)) << text.toStdString();
  // The bound is exact here: SELECT 1 has a key of 8 characters, so a bound of 5 must leave 6, and
  // a bound of 20 the full scan.
  if (expected->key.size() <= longest)
    ASSERT_EQ(described(bounded), described(*expected)) << text.toStdString() << " " << longest;
  else
    ASSERT_EQ(bounded.key.size(), longest + 1) << text.toStdString() << " " << longest;
}

}  // namespace

TEST(ScanLiterals, SeesTheLiteralsTheTokensNumber) {
  const char* const texts[] = {
      "INSERT INTO T (a, b) VALUES ('it''s', N'ñ''', n'x', '''', '', 12, 1.5, .5, 1., 1e5, 1e, "
      "1E+7, 2e-, 0x1F, 0X, 0xg)",
      "SELECT TOP 5 a FROM t",
      "SELECT TOP (5) a FROM t",
      "SELECT top(5) 6",
      "SELECT TOP -- c\n 5",
      "SELECT TOP /* c */ (5) 6",
      "SELECT TOP '5' 6",
      "SELECT TOPS 5, xTOP 6, TOP. 7",
      "TOP",
      "SELECT [a''b], [a]]b], \"q\"\"r\" 'x', [N'no'], \"'\" 1",
      "SELECT a1, A1.5, 1a, 1.5.5, x.5",
      "SELECT @a1, @@x2, @1, @ 2, #t3, $4, a$5, _6",
      "SELECT N'a'N'b', aN'c', N, n",
      "-- 'no'\nSELECT 1 -- 2\r3",
      "/* a /* 'b' */ 'c' */ 4 /**/5/*/ 6 */ 7",
      "SELECT 'sin cerrar",
      "SELECT [sin cerrar",
      "SELECT \"sin cerrar",
      "/* a /* b */",
      "SELECT 1 /* sin cerrar",
      "SELECT 'a\x01'",
      "SELECT \x02",
      "SELECT 'a'\x03",
      "SELECT ñ1, é.5, año2 FROM tablaÑ WHERE x\u00A05 AND y\u20036 AND z\u20AC7",
      "SELECT \u212A1, \u017F2, 'ſ\u212A'",
      "SELECT 1<=2, 3!<4, 5||6, 7<>8, 9!=0, -1, - -2, /3",
      "",
      " ",
      "'",
      "N'",
      "0x",
      ".",
      "@",
      "[]",
      "''",
      "N''''"};
  for (const char* raw : texts) {
    SCOPED_TRACE(raw);
    const QString text = QString::fromUtf8(raw);
    // A bound of 0 is enough only for the empty text; 1000 is more than any of these keys needs.
    for (qsizetype longest : {0, 5, 20, 1000}) expectScanOfTokens(text, longest);
  }
}

// Random texts of the pieces that begin, end or change lexemes, alone and put into a row of a
// voucher's save: the scan still sees what the tokens see.
TEST(ScanLiterals, RandomTextsAsTheTokensSeeThem) {
  QStringList pieces;
  for (const char* p :
       {"'",      "''", "N'", "n",   "[",   "]", "\"", "--",  "/*", "*/",     "\n",
        "\r",     " ",  "\t", "TOP", "top", "(", ")",  "1",   "0",  "x",      "12.5",
        ".",      "e",  "+",  "-",   "@",   "#", "$",  "abc", "ñ",  "\u00A0", "\u2003",
        "\u212A", "€",  "<",  "=",   "!",   ",", ";",  "/",   "*"})
    pieces += QString::fromUtf8(p);
  // The two halves of a surrogate pair go in separately, so a text may hold one alone, which UTF-8
  // input could not give. Character 1 brings in texts that must be refused.
  pieces += {QString(QChar(0xD83D)), QString(QChar(0xDE00)), QString(QChar(1))};
  const QString row = QStringLiteral(
      "INSERT INTO ZX_ALMACEN(TC,IdComprobante,Secuencia,Fecha,IdArticulo,Cantidad,Costo) "
      "VALUES ('IR','000100000015X',1,'20260315','                      101',2,1.5)");
  // A fixed seed repeats the same texts on every run, so a failure can be reproduced. The high 16
  // bits are used because the low ones of such a generator repeat quickly; the first draw is
  // 54149, which gives round 0 five edits.
  quint32 seed = 11;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int round = 0; round < 40000; ++round) {
    QString text = round % 2 ? row : QString();
    const int count = int(next() % 12);
    for (int i = 0; i < count; ++i) {
      const QString& piece = pieces[qsizetype(next() % pieces.size())];
      // The place may be the very end, where there is nothing to replace, so the piece is inserted
      // there; an empty text takes its first piece this way.
      const qsizetype at = qsizetype(next() % (text.size() + 1));
      if (next() % 2 && at < text.size())
        text.replace(at, 1, piece);
      else
        text.insert(at, piece);
    }
    // The bound runs from 0 to one past the text's size. A key is never longer than its text, so
    // both cut and complete scans come up.
    expectScanOfTokens(text, qsizetype(next() % (text.size() + 2)));
    // A fatal failure in the helper returns only from the helper; without this check the remaining
    // rounds would run on and bury the first failure.
    if (HasFatalFailure()) return;
  }
}
