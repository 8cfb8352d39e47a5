#include "DemoDatabase.h"
#include "platform/ado/ReadMemory.h"

using namespace ado;

namespace {

class ReadMemoryTest : public DemoDatabase {
 protected:
  void SetUp() override {
    DemoDatabase::SetUp();
    sql("CREATE TABLE V_MA_ARTICULOS (IDARTICULO TEXT PRIMARY KEY, DESCRIPCION TEXT);"
        "INSERT INTO V_MA_ARTICULOS VALUES ('A', 'uno'), ('B', 'dos');");
  }
  QString describe(const char* id) {
    return scalar(QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS with(nolock) WHERE "
                                 "IDARTICULO = '") +
                  QLatin1String(id) + QLatin1Char('\''))
        .toString();
  }
  void elsewhere(const char* text) { sql(text); }  // another station's change
};

}  // namespace

TEST_F(ReadMemoryTest, AReadIsAnsweredOnceUntilTheArticlesAreWritten) {
  {
    ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")}, {QStringLiteral("ARTICULOS")});
    EXPECT_EQ(describe("A"), QStringLiteral("uno"));
    elsewhere("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'otro' WHERE IDARTICULO IN ('A', 'B')");
    EXPECT_EQ(describe("A"), QStringLiteral("uno"));   // remembered
    EXPECT_EQ(describe("B"), QStringLiteral("otro"));  // another text: asked
    // a nested pass neither forgets nor starts over
    { ReadMemory inner({QStringLiteral("OTRA")}, {}); }
    EXPECT_EQ(describe("A"), QStringLiteral("uno"));
    // the pass writing other tables keeps the memory; writing the articles drops it
    cnn->Execute(QStringLiteral("CREATE TABLE ZX (N INT)"));
    cnn->Execute(QStringLiteral("INSERT INTO ZX VALUES (1)"));
    EXPECT_EQ(describe("A"), QStringLiteral("uno"));
    cnn->Execute(
        QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'tres' WHERE IDARTICULO = 'B'"));
    EXPECT_EQ(describe("A"), QStringLiteral("otro"));
  }
  elsewhere("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'cuatro' WHERE IDARTICULO = 'A'");
  EXPECT_EQ(describe("A"), QStringLiteral("cuatro"));  // the pass ended
}

TEST_F(ReadMemoryTest, OnlyPlainReadsOfTheNamedTablesAreKept) {
  ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")}, {QStringLiteral("ARTICULOS")});
  const QString kept[] = {
      QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS"),
      QStringLiteral("  select count(*) from [dbo].[V_MA_ARTICULOS] where IDARTICULO <> 'x'"),
  };
  const QString asked[] = {
      QStringLiteral("SELECT COUNT(*) FROM T_ART"),
      QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS a JOIN T_ART t ON 1 = 1"),
      QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO IN "
                     "(SELECT IDARTICULO FROM V_MA_ARTICULOS)"),
      QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS; SELECT 1"),
  };
  auto count = [&](const QString& q) { return scalar(q).toInt(); };
  for (const QString& q : kept) count(q);
  for (const QString& q : asked) count(q);
  elsewhere("INSERT INTO V_MA_ARTICULOS VALUES ('C', 'x')");
  for (const QString& q : kept) EXPECT_EQ(count(q), 2) << q.toStdString();
  EXPECT_EQ(count(asked[1]), 3 * 3);
  EXPECT_EQ(count(asked[2]), 3);
}

// The schema version is read once per pass: the pass's own DDL is met at once, another
// station's by the next pass.
TEST_F(ReadMemoryTest, ThePassMeetsItsOwnSchemaChangesAtOnce) {
  {
    ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")}, {QStringLiteral("ARTICULOS")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_ART")).toInt(), 3);
    cnn->Execute(QStringLiteral("CREATE TABLE NUEVA (A INT, B VARCHAR(5))"));
    cnn->Execute(QStringLiteral("INSERT INTO NUEVA (A, B) VALUES (1, 'x')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT B FROM NUEVA WHERE A = 1")).toString(),
              QStringLiteral("x"));
    elsewhere("ALTER TABLE NUEVA ADD COLUMN C INT DEFAULT 7");
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT C FROM NUEVA WHERE A = 1")).toInt(), 7);
}

// A connection held by a global made before any pass, as gDB is, closes after the statics
// made later: a fresh process that reads through it in a pass and ends normally exits cleanly.
TEST(ReadMemoryAtExit, AConnectionKeptByAGlobalClosesCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  const QString cadena =
      QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=") + dir.filePath("global.db");
  EXPECT_EXIT(
      {
        static ado::Connection global;
        global.Open(cadena);
        global.Execute(QStringLiteral("CREATE TABLE V_MA_ARTICULOS (IDARTICULO TEXT)"));
        {
          ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")}, {QStringLiteral("ARTICULOS")});
          global.Execute(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS"));
        }
        { ado::Connection otra; }  // a connection that comes and goes meanwhile
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
