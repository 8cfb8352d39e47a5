// A LIKE with a constant prefix runs as a range of the collation plus the LIKE: the rows are
// those the LIKE alone gives, and the column's index is used.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/tsql/Translator.h"
#include "platform/tsql/tests/Fixture.h"

namespace {

const char* kSetup =
    "CREATE TABLE CODIGOS (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(40) COLLATE TSQL);\n"
    "CREATE INDEX ix_CODIGOS_NOMBRE ON CODIGOS (NOMBRE);\n"
    "INSERT INTO CODIGOS VALUES (1,'abc'), (2,'ABCD'), (3,'Abc def'), (4,'abc   '), "
    "(5,'ábc'), (6,'ab'), (7,'abd'), (8,'50% off'), (9,'50x off'), (10,'a_b'), (11,'axb'), "
    "(12,'niño'), (13,'nino'), (14,'NIÑA'), (15,'  abc'), (16,NULL), (17,'ab c'), "
    "(18,'[x]y'), (19,'abc' + char(255)), (20,'')";

struct Row {
  const char* pattern;  // the pattern as the program writes it, ESCAPE included
  const char* ids;      // ids of the rows it gives, in order
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.pattern; }

class PrefixLike : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override { fx_.run(QString::fromUtf8(kSetup)); }
  QString ids(const QString& where) {
    return fx_.rows(QStringLiteral("SELECT ID FROM CODIGOS WHERE ") + where +
                    QStringLiteral(" ORDER BY ID"));
  }
  tsql_test::Fixture fx_;
};

// Wildcards, escapes, trailing blanks, case and accents; "(NOMBRE) LIKE" is left to the LIKE
// alone and must agree.
TEST_P(PrefixLike, GivesTheRowsOfTheLikeAlone) {
  const QString p = QString::fromUtf8(GetParam().pattern);
  const QString got = ids(QStringLiteral("NOMBRE LIKE ") + p);
  EXPECT_EQ(got.toStdString(), GetParam().ids);
  EXPECT_EQ(got, ids(QStringLiteral("(NOMBRE) LIKE ") + p));
}

const Row kRows[] = {
    {"'abc%'", "1;2;3;4;19"},
    {"'ABC%'", "1;2;3;4;19"},
    {"'abc'", "1;4"},
    {"'abc   '", "4"},  // the pattern's trailing blanks count, the value's do not
    {"'abc %'", "3;4"},
    {"'ab_'", "1;4;7"},
    {"'a_b%'", "10;11"},
    {"'a[_]b'", "10"},
    {"'a!_b' ESCAPE '!'", "10"},
    {"'50!%%' ESCAPE '!'", "8"},
    {"'50%'", "8;9"},
    {"'ni_o'", "12;13"},
    {"'niñ%'", "12;14"},
    {"'NIÑ%'", "12;14"},
    {"'ábc%'", "5"},
    {"'  abc%'", "15"},
    {"'[x]%'", ""},
    {"'[[]x]%'", "18"},
    {"'%bc'", "1;4;5;15"},
    {"''", "20"},
};
INSTANTIATE_TEST_SUITE_P(Patterns, PrefixLike, ::testing::ValuesIn(kRows));

TEST_F(PrefixLike, NotLikeAndAPrefixTakenAsARangeAgree) {
  EXPECT_EQ(ids(QStringLiteral("NOT NOMBRE LIKE 'abc%'")),
            ids(QStringLiteral("NOT (NOMBRE) LIKE 'abc%'")));
  EXPECT_EQ(ids(QStringLiteral("NOMBRE NOT LIKE 'abc%'")).toStdString(),
            "5;6;7;8;9;10;11;12;13;14;15;17;18;20");
  EXPECT_EQ(ids(QStringLiteral("NOMBRE LIKE 'ab%' AND ID > 2 OR ID = 12")).toStdString(),
            "3;4;6;7;12;17;19");
}

// The same statement with another pattern must not reuse the first one's bounds.
TEST_F(PrefixLike, EachPatternGetsItsOwnBounds) {
  EXPECT_EQ(ids(QStringLiteral("NOMBRE LIKE 'abd%'")).toStdString(), "7");
  EXPECT_EQ(ids(QStringLiteral("NOMBRE LIKE 'nin%'")).toStdString(), "13");
  EXPECT_EQ(ids(QStringLiteral("NOMBRE LIKE '%c'")).toStdString(), "1;4;5;15;17");
}

TEST_F(PrefixLike, UsesTheIndexOfTheColumn) {
  static const tsql::TableInfo kCodigos = {
      {QStringLiteral("ID"), QStringLiteral("INTEGER"), tsql::ColumnKind::Integer, true},
      {QStringLiteral("NOMBRE"), QStringLiteral("VARCHAR(40)"), tsql::ColumnKind::Text, false}};
  tsql::SchemaLookup schema = [](const QString& t) -> const tsql::TableInfo* {
    return t.compare(QLatin1String("CODIGOS"), Qt::CaseInsensitive) == 0 ? &kCodigos : nullptr;
  };
  const tsql::Translation t = tsql::translateBatch(
      QStringLiteral("SELECT ID FROM CODIGOS WHERE NOMBRE LIKE 'abc%'"), schema);
  ASSERT_FALSE(t.error) << t.error->message.toStdString();
  ASSERT_EQ(t.statements.size(), 1u);
  sqlite3_stmt* st = nullptr;
  const QByteArray sql = ("EXPLAIN QUERY PLAN " + t.statements[0].sql).toUtf8();
  ASSERT_EQ(sqlite3_prepare_v2(fx_.db(), sql.constData(), -1, &st, nullptr), SQLITE_OK)
      << sqlite3_errmsg(fx_.db());
  QString plan;
  while (sqlite3_step(st) == SQLITE_ROW)
    plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  EXPECT_TRUE(plan.contains(QLatin1String("ix_CODIGOS_NOMBRE"))) << plan.toStdString();
}

}  // namespace
