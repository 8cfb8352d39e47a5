// Cutting a batch into its statements' texts, without translating them.

#include <gtest/gtest.h>

#include "platform/tsql/Splitter.h"
#include "platform/tsql/Translator.h"

namespace {

// The texts a batch is cut into, joined by "|"; "error: ..." when it cannot be cut.
std::string cut(const QString& batch) {
  std::vector<tsql::StatementText> texts;
  if (auto err = tsql::cutBatch(batch, texts)) return "error: " + err->message.toStdString();
  QStringList parts;
  for (const tsql::StatementText& t : texts) {
    EXPECT_EQ(batch.mid(t.pos, t.end - t.pos), t.text);
    parts << t.text.toString();
  }
  return parts.join(u'|').toStdString();
}

struct CutCase {
  const char* batch;
  const char* texts;
};

class Cut : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cut, GivesEachStatementAsWritten) {
  EXPECT_EQ(cut(QString::fromUtf8(GetParam().batch)), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, Cut,
    ::testing::Values(
        CutCase{"SELECT 1\r\nSELECT 2;;SELECT 3", "SELECT 1|SELECT 2|SELECT 3"},
        CutCase{"DELETE FROM T WHERE a = 1 UPDATE T SET b = 'x;y' WHERE c = 2",
                "DELETE FROM T WHERE a = 1|UPDATE T SET b = 'x;y' WHERE c = 2"},
        CutCase{"INSERT INTO T (a) SELECT a FROM U UNION SELECT 1 -- fin\n",
                "INSERT INTO T (a) SELECT a FROM U UNION SELECT 1"},
        CutCase{"SELECT 1\n  GO  \r\n/* x */ SELECT 2 AS GO", "SELECT 1|SELECT 2 AS GO"},
        CutCase{"BEGIN TRAN\nIF NOT EXISTS (SELECT 1 FROM T) INSERT INTO T VALUES (1) ELSE "
                "BEGIN UPDATE T SET a = 2 DELETE FROM U END\nCOMMIT TRANSACTION",
                "BEGIN TRAN|IF NOT EXISTS (SELECT 1 FROM T) INSERT INTO T VALUES (1) ELSE BEGIN "
                "UPDATE T SET a = 2 DELETE FROM U END|COMMIT TRANSACTION"},
        CutCase{"SET NOCOUNT ON SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM T",
                "SET NOCOUNT ON|SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM T"},
        CutCase{"  -- nada\n ;; ", ""},
        // A GO the batch reads as a word would read as a separator alone: kept whole.
        CutCase{"SELECT 1\nGO -- fin", "SELECT 1\nGO -- fin"},
        CutCase{"SELECT 'sin cerrar",
                "error: Comilla sin cerrar después de la cadena 'sin cerrar'."},
        CutCase{"SELECT 1 SELECT (2", "error: Falta cerrar un paréntesis."},
        CutCase{"SELECT 1 EXEC sp_x",
                "error: La instrucción EXEC no se traduce en el motor integrado."}));

// Everything a cut gives: each text with its place, or the error with its statement.
std::string cutWith(const QString& batch, size_t window) {
  std::vector<tsql::StatementText> texts;
  if (auto err = tsql::cutBatch(batch, texts, window))
    return "error: " + (err->message + u'|' + err->statement).toStdString() + "|" +
           std::to_string(texts.size());
  std::string s;
  for (const tsql::StatementText& t : texts)
    s += std::to_string(t.pos) + "-" + std::to_string(t.end) + ":" +
         t.text.toString().toStdString() + "\n";
  return s;
}

class CutByWindows : public ::testing::TestWithParam<const char*> {};

// Read a few tokens at a time, a batch is cut exactly as when all its tokens are read first:
// a statement that goes past the tokens read is read again with more, whatever it is.
TEST_P(CutByWindows, CutsAsTheWholeBatch) {
  const QString batch = QString::fromUtf8(GetParam());
  const std::string whole = cutWith(batch, size_t(-1));
  for (size_t window : {1, 2, 3, 5, 8, 13})
    EXPECT_EQ(cutWith(batch, window), whole) << "window " << window;
}

INSTANTIATE_TEST_SUITE_P(
    Batches, CutByWindows,
    ::testing::Values(
        // The end of a statement is seen only at the next one's first word.
        "INSERT INTO T (a) SELECT a FROM U UNION ALL SELECT 1 UPDATE T SET b = 2 WHERE c IN "
        "(SELECT c FROM U) DELETE FROM U",
        "BEGIN TRANSACTION \r\r\rINSERT INTO T VALUES ('it''s\r\nok', N'ñ', 1.5e3)\rINSERT "
        "INTO T VALUES ([x]], \"y\")\r-- nota\r/* a /* b */ c */COMMIT TRAN",
        "SELECT 1\n  GO  \r\nSELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END AS GO FROM T;;;",
        "IF NOT EXISTS (SELECT 1 FROM T) INSERT INTO T VALUES (1) ELSE BEGIN UPDATE T SET a = 2 "
        "IF 1 = 1 BEGIN DELETE FROM U END END\nSET NOCOUNT ON",
        "SELECT 1\nGO -- fin",
        "SELECT 1 SELECT 2\nSELECT TOP (3) a FROM T ORDER BY a   -- cola\n  ",
        // Errors: the statement's own, and a lexical one later in the batch, which wins.
        "SELECT 1 SELECT 2 SELECT (3 SELECT 4", "SELECT 1 EXEC sp_x SELECT 2",
        "SELECT 1 BEGIN UPDATE T SET a = 1", "SELECT 1 EXEC sp_x SELECT 'sin cerrar",
        "SELECT 1\nGO\nSELECT 2 /* sin cerrar", "SELECT 1 ELSE SELECT 2", "  -- nada\n ;; ", ""));

// Table T of the batches below, its kinds read from the declarations.
const tsql::TableInfo& table() {
  static const tsql::TableInfo t = [] {
    tsql::TableInfo info;
    for (const char* column : {"CODIGO VARCHAR(25)", "FECHA DATETIME", "IMPORTE NUMERIC(18,4)"}) {
      const QString name = QString::fromLatin1(column).section(u' ', 0, 0);
      const QString type = QString::fromLatin1(column).section(u' ', 1);
      info.push_back({name, type, tsql::kindOfDeclaredType(type), false});
    }
    info.push_back(
        {QStringLiteral("ID"), QStringLiteral("INTEGER"), tsql::ColumnKind::Integer, true});
    return info;
  }();
  return t;
}

std::string described(const std::vector<tsql::Statement>& statements) {
  std::string s;
  for (const tsql::Statement& st : statements)
    s += (st.source + u'\x1f' + st.sql + u'\x1f' + QString::number(st.columnKinds.size()) +
          u'\x1f' + st.insertTable + u'\n')
             .toStdString() +
         "{" + described(st.body) + "}{" + described(st.elseBody) + "}";
  return s;
}

class CutThenTranslate : public ::testing::TestWithParam<const char*> {};

// Each text on its own translates as it does inside the batch, so each can be cached alone.
TEST_P(CutThenTranslate, GivesTheWholeBatchsStatements) {
  const QString batch = QString::fromUtf8(GetParam());
  const tsql::SchemaLookup lookup = [](const QString& name) -> const tsql::TableInfo* {
    return name.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? &table() : nullptr;
  };
  const tsql::Translation whole = tsql::translateBatch(batch, lookup);
  ASSERT_FALSE(whole.error) << whole.error->message.toStdString();
  std::vector<tsql::StatementText> texts;
  ASSERT_FALSE(tsql::cutBatch(batch, texts));
  std::vector<tsql::Statement> pieces;
  for (const tsql::StatementText& t : texts) {
    tsql::Translation one = tsql::translateBatch(t.text.toString(), lookup);
    ASSERT_FALSE(one.error) << one.error->message.toStdString();
    for (tsql::Statement& st : one.statements) pieces.push_back(std::move(st));
  }
  EXPECT_EQ(described(pieces), described(whole.statements));
}

INSTANTIATE_TEST_SUITE_P(
    Batches, CutThenTranslate,
    ::testing::Values(
        "IF NOT EXISTS (SELECT 1 FROM T WHERE CODIGO = 'A') INSERT INTO T (CODIGO, FECHA, "
        "IMPORTE) VALUES ('A', '25/12/2024', 1.5) ELSE UPDATE T SET IMPORTE = IMPORTE + 1, "
        "FECHA = '26/12/2024 10:00' WHERE CODIGO = 'A'\r\nSELECT TOP 3 CODIGO + 'x' AS C, "
        "SUM(IMPORTE) FROM T WITH (NOLOCK) WHERE FECHA >= '20240101' GROUP BY CODIGO + 'x'",
        "BEGIN TRANSACTION\nDELETE T WHERE CODIGO = 'B'\nINSERT T VALUES ('B', NULL, 2, 7)\n"
        "GO\nCOMMIT\nSELECT @@TRANCOUNT, CONVERT(VARCHAR(10), FECHA, 103) FROM dbo.T"));

// A statement's literal scan as the cut gives it, with its literals where its own text has them.
std::string scanned(const tsql::LiteralScan& scan, int shift) {
  std::string s = scan.key.toStdString();
  for (const tsql::LiteralSlot& l : scan.literals)
    s += " " + std::to_string(l.pos - shift) + "-" + std::to_string(l.end - shift) +
         (l.string ? "s" : "n") + (l.national ? "N" : "");
  return s;
}

// The cut's scans are those of each statement's text read again, at any window; one vector of
// scans serves every batch, whatever an earlier one left in it.
TEST(CutWithScans, GivesEachStatementsOwnScan) {
  const char* const batches[] = {
      "INSERT INTO T VALUES ('it''s', N'\xC3\xB1''x', 1.5e3, a1, 0x1F, -2, N'')\rUPDATE T SET "
      "b = 'x' -- 'no' 5\r/* 'c' /* 3 */ */ DELETE FROM T WHERE c = .5",
      // TOP's count is no literal, in any statement; numbers next to names.
      "SELECT TOP 5 a FROM T SELECT TOP (3) 7 FROM T SELECT 1a, x1, 2.e, 3e+x, T1.c2 FROM T",
      "BEGIN TRAN\nIF 1 = 1 BEGIN SELECT 'a'\nGO\nSELECT 2 END ELSE SELECT N'b'\nCOMMIT",
      "SELECT 1\nGO -- fin",  // kept whole
      "SELECT 'sola'", "  -- nada\n ;; "};
  std::vector<tsql::LiteralScan> scans;
  for (const char* raw : batches)
    for (size_t window : {size_t(1), size_t(3), size_t(4096)}) {
      const QString batch = QString::fromUtf8(raw);
      std::vector<tsql::StatementText> texts;
      ASSERT_FALSE(tsql::cutBatch(batch, texts, scans, window)) << raw;
      ASSERT_GE(scans.size(), texts.size());
      for (size_t i = 0; i < texts.size(); ++i) {
        tsql::LiteralScan own;
        ASSERT_TRUE(tsql::scanLiterals(texts[i].text, own));
        EXPECT_EQ(scanned(scans[i], texts[i].pos), scanned(own, 0)) << raw << " window " << window;
      }
    }
}

TEST(CutWithScans, KeysTellShapesApart) {
  auto keys = [](const char* raw) {
    std::vector<tsql::StatementText> texts;
    std::vector<tsql::LiteralScan> scans;
    EXPECT_FALSE(tsql::cutBatch(QString::fromUtf8(raw), texts, scans));
    std::string s;
    for (size_t i = 0; i < texts.size(); ++i) s += scans[i].key.toStdString() + "|";
    return s;
  };
  const char* const shape = "UPDATE T SET a = 'x' WHERE b = 1 SELECT N'q' FROM T";
  // Only literals differ: the same keys.
  EXPECT_EQ(keys(shape), keys("UPDATE T SET a = 'x''y' WHERE b = 22 SELECT N'r''' FROM T"));
  // A name, TOP's count or a whole number made a decimal is another shape.
  for (const char* other : {"UPDATE T SET a = 'x' WHERE c = 1 SELECT N'q' FROM T",
                            "UPDATE T SET a = 'x' WHERE b = 1.0 SELECT N'q' FROM T",
                            "UPDATE T SET a = 'x' WHERE b = 1 SELECT TOP 2 N'q' FROM T"})
    EXPECT_NE(keys(shape), keys(other)) << other;
  // A text the keys cannot stand for has none.
  std::vector<tsql::StatementText> texts;
  std::vector<tsql::LiteralScan> scans;
  EXPECT_TRUE(tsql::cutBatch(QStringLiteral("SELECT 1 SELECT 'a\x01'"), texts, scans));
  EXPECT_TRUE(texts.empty());
}

}  // namespace
