// Templates filled with a batch's literals: the statements are those the batch's own
// translation gives, from a short batch's template or from each statement's of a long one.

#include <gtest/gtest.h>

#include "platform/tsql/BatchCache.h"
#include "platform/tsql/Translator.h"

namespace {

// A text, a date and a number: the kinds of literal a save writes.
const tsql::TableInfo& table() {
  // Built on the first call and kept until the program ends, so the pointer kLookup hands out
  // stays good however long a cache holds on to it.
  static const tsql::TableInfo t = {{"CODIGO", "VARCHAR(25)", tsql::ColumnKind::Text, false},
                                    {"FECHA", "DATETIME", tsql::ColumnKind::DateTime, false},
                                    {"IMPORTE", "NUMERIC(18,4)", tsql::ColumnKind::Numeric, false}};
  return t;
}

const tsql::SchemaLookup kLookup = [](const QString& name) -> const tsql::TableInfo* {
  // T is found in either case; for another name the null pointer tells the translator that no such
  // table is known.
  return name.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? &table() : nullptr;
};

std::string described(const std::vector<tsql::Statement>& list) {
  std::string s;
  // The IF's two branches are described by recursion, each in its own braces, so a statement that
  // moved from one branch to the other shows up as a difference.
  for (const tsql::Statement& st : list)
    s += st.source.toStdString() + "\n=> " + st.sql.toStdString() + "\n{" + described(st.body) +
         "}{" + described(st.elseBody) + "}\n";
  return s;
}

// What the cache gives for second once first has made the template, against second's own
// translation.
void expectAsTranslated(const QString& first, const QString& second) {
  // A new cache for each pair: when second arrives, it can hold only what first left there.
  tsql::BatchCache cache(kLookup);
  std::vector<tsql::Statement> made;
  // Run for its effect on the cache. The same vector takes both results, so statements of first
  // left in it would make the comparison below fail.
  cache.translate(first, made);
  const auto error = cache.translate(second, made);
  const tsql::Translation own = tsql::translateBatch(second, kLookup);
  // A fatal check, since the next step relies on both sides agreeing. It leaves this helper only;
  // the caller goes on to its next pair.
  ASSERT_EQ(bool(error), bool(own.error)) << second.toStdString();
  if (error) {
    EXPECT_EQ(error->message, own.error->message);
    return;
  }
  EXPECT_EQ(described(made), described(own.statements)) << second.toStdString();
}

TEST(Templates, FilledAsTheBatchIsTranslated) {
  // Within a pair only literals change: their values, their lengths, doubled quotes, or an N
  // prefix gained or lost. The last pair puts in 30 February, so a value that is no date must end
  // as it does without a cache, error or not.
  const char* const pairs[][2] = {
      {"INSERT INTO T (CODIGO, FECHA, IMPORTE) VALUES ('a', '20260315', 1.5)",
       "INSERT INTO T (CODIGO, FECHA, IMPORTE) VALUES ('b''c', '01/02/2025', 22.75)"},
      {"INSERT INTO T (CODIGO, IMPORTE) VALUES ('x', 1), ('y', 2), ('z', 3), ('w', 4)",
       "INSERT INTO T (CODIGO, IMPORTE) VALUES ('x', 1), (N'ñ', 2), ('z''q', 3), (N'w', 4)"},
      {"INSERT INTO T (CODIGO, IMPORTE) VALUES (N'x', 1)",
       "INSERT INTO T (CODIGO, IMPORTE) VALUES ('y', 2)"},
      {"SELECT CODIGO FROM T WHERE CODIGO IN ('a', 'b', 'c', 'd') AND IMPORTE BETWEEN 1 AND 2.5",
       "SELECT CODIGO FROM T WHERE CODIGO IN ('e', N'f', 'g', 'h') AND IMPORTE BETWEEN 3 AND 4"},
      {"IF NOT EXISTS (SELECT * FROM T WHERE CODIGO = 'a') INSERT INTO T (CODIGO, IMPORTE) "
       "VALUES ('a', 1) ELSE UPDATE T SET IMPORTE = 2, CODIGO = 'b' WHERE CODIGO = 'a'",
       "IF NOT EXISTS (SELECT * FROM T WHERE CODIGO = 'c') INSERT INTO T (CODIGO, IMPORTE) "
       "VALUES ('c', 5) ELSE UPDATE T SET IMPORTE = 6, CODIGO = N'd' WHERE CODIGO = 'c'"},
      {"SELECT LEFT('abc', 2), SUBSTRING('abcdef', 2, 3), ISNULL(NULL, 'x'), 'a' + 'b', 1 + 2",
       "SELECT LEFT('xyz', 1), SUBSTRING('qwerty', 3, 1), ISNULL(NULL, 'y'), 'c' + 'd', 3 + 4"},
      {"SELECT DATEADD(day, 1, '20250101'), CONVERT(VARCHAR(10), 'y'), REPLACE('a', 'b', 'c')",
       "SELECT DATEADD(day, 2, '20250202'), CONVERT(VARCHAR(10), 'z'), REPLACE('d', 'e', 'f')"},
      {"UPDATE T SET FECHA = '20250101', IMPORTE = 1 WHERE FECHA > '20240101' AND CODIGO = 'a'",
       "UPDATE T SET FECHA = '30/02/2025', IMPORTE = 1 WHERE FECHA > '20240101' AND CODIGO = 'a'"},
  };
  for (const auto& pair : pairs)
    expectAsTranslated(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
}

// A batch far longer than one template: each of its statements is filled from its own.
TEST(Templates, LongBatchesFilledAsTranslated) {
  auto batch = [](int variant) {
    QString text;
    // Row 13 is dated 20250214 in both variants: month 1 + 13 % 12, day 1 + 13 % 28, which never
    // passes 28 and so exists in every month. Row 5 has code 5 and number 1.25 in variant 0, 10
    // and 2.25 in variant 1. Adding the whole variant keeps whole numbers whole, while the N
    // prefix moves from rows 0, 7, 14 to rows 1, 8, 15.
    for (int i = 0; i < 300; ++i)
      text += QStringLiteral("INSERT INTO T (CODIGO, FECHA, IMPORTE) VALUES (%1'%2', '%3', %4)\r")
                  .arg(i % 7 == variant ? QStringLiteral("N") : QString())
                  .arg(QString::number(i * (variant + 1)) + QStringLiteral("''x"))
                  .arg(QStringLiteral("2025%1%2")
                           .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                           .arg(1 + i % 28, 2, 10, QLatin1Char('0')))
                  .arg(double(i) / 4 + variant);
    return text;
  };
  // Guards the premise of the test: should the rows be made shorter or fewer, this fails instead
  // of letting the long case go untested.
  ASSERT_GT(batch(0).size(), 16000);
  expectAsTranslated(batch(0), batch(1));
}

}  // namespace
