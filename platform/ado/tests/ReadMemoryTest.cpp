#include "DemoDatabase.h"
#include "platform/ado/Command.h"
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
      QStringLiteral("\n\tSelect Count(IDARTICULO) From V_MA_ARTICULOS"),
      QStringLiteral("SELECT COUNT(*) FROM dbo.V_MA_ARTICULOS WHERE DESCRIPCION <> 'a\u00f1o'"),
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

// A read-ahead's reads are not kept, asked again they are read again; the generation tells
// a read-ahead when it no longer stands: a watched write or another pass.
TEST_F(ReadMemoryTest, ReadsAheadAreNotKeptAndTheGenerationFollowsWritesAndPasses) {
  const quint64 fuera = ReadMemory::Generation();
  ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")}, {QStringLiteral("ARTICULOS")});
  EXPECT_NE(ReadMemory::Generation(), fuera);
  {
    const ReadMemory::NotKept adelanto;
    EXPECT_EQ(describe("A"), QStringLiteral("uno"));
  }
  elsewhere("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'otro' WHERE IDARTICULO = 'A'");
  EXPECT_EQ(describe("A"), QStringLiteral("otro"));  // asked again, and kept now
  elsewhere("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'tres' WHERE IDARTICULO = 'A'");
  EXPECT_EQ(describe("A"), QStringLiteral("otro"));

  const quint64 antes = ReadMemory::Generation(), escrituras = ReadMemory::WriteGeneration();
  cnn->Execute(QStringLiteral("CREATE TABLE ZY (N INT)"));
  EXPECT_EQ(ReadMemory::Generation(), antes);
  EXPECT_NE(ReadMemory::WriteGeneration(), escrituras);
  cnn->Execute(QStringLiteral("UPDATE v_ma_articulos SET DESCRIPCION = 'x' WHERE 1 = 0"));
  EXPECT_EQ(ReadMemory::Generation(), antes + 1);
  { ReadMemory inner({QStringLiteral("OTRA")}, {}); }  // nested: the same pass
  EXPECT_EQ(ReadMemory::Generation(), antes + 1);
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

// A command's values count as written in its text: the same values are answered from what
// was read, other values are asked, and a command that writes the articles drops it all.
TEST_F(ReadMemoryTest, CommandsWithValuesAreKeptByTheirValues) {
  auto run = [&](const char* text, const QVariant& value) {
    Command cmd;
    cmd.setActiveConnection(cnn);
    cmd.setCommandText(QString::fromLatin1(text));
    cmd.Parameters().Append(cmd.CreateParameter(QString(), adEmpty, adParamInput, 0, value));
    RecordsetPtr rs = cmd.Execute();
    return rs->State() == adStateOpen && !rs->EOF() ? rs->Fields(0).Value().toString() : QString();
  };
  const char* lee = "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = ?";
  ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")}, {QStringLiteral("ARTICULOS")});
  EXPECT_EQ(run(lee, QStringLiteral("A")), QStringLiteral("uno"));
  elsewhere("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'otro'");
  EXPECT_EQ(run(lee, QStringLiteral("A")), QStringLiteral("uno"));
  EXPECT_EQ(run(lee, QStringLiteral("B")), QStringLiteral("otro"));
  run("UPDATE V_MA_ARTICULOS SET DESCRIPCION = DESCRIPCION WHERE IDARTICULO = ?",
      QStringLiteral("Z"));
  EXPECT_EQ(run(lee, QStringLiteral("A")), QStringLiteral("otro"));
}

// A write drops what was read when it names a watched word in any letters, inside a longer
// name too; one naming neither keeps it.
TEST_F(ReadMemoryTest, AWatchedNameInAnyLettersDropsTheReads) {
  sql("CREATE TABLE MA_ARTICULOSX (N INT); CREATE TABLE OTRA (N INT)");
  struct Caso {
    const char* write;
    bool drops;
  };
  const Caso casos[] = {
      {"update v_ma_ArTiCuLoS set DESCRIPCION = DESCRIPCION WHERE 1 = 0", true},
      {"INSERT INTO ma_articulosx VALUES (1)", true},
      {"INSERT INTO OTRA VALUES (1)", false},
      {"INSERT INTO OTRA VALUES (2) -- configuraci\u00f3n", false},
      {"INSERT INTO OTRA VALUES (3) -- CONFIGURACION", true},
  };
  for (const Caso& c : casos) {
    ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")},
                      {QStringLiteral("ARTICULOS"), QStringLiteral("CONFIGURACION")});
    elsewhere("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'uno' WHERE IDARTICULO = 'A'");
    EXPECT_EQ(describe("A"), QStringLiteral("uno"));
    elsewhere("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'nueva' WHERE IDARTICULO = 'A'");
    cnn->Execute(QString::fromUtf8(c.write));
    EXPECT_EQ(describe("A"), c.drops ? QStringLiteral("nueva") : QStringLiteral("uno")) << c.write;
  }
}

namespace {
// Held past the end of the tests, as the program's global connection is: it is destroyed
// after the statics (the sanitizer stage sees a memory that went before it).
std::shared_ptr<Connection> gUltima;
}  // namespace

TEST_F(ReadMemoryTest, AConnectionClosedAtExitStillForgetsItsReads) {
  gUltima = std::make_shared<Connection>();
  ASSERT_TRUE(gUltima->Open(connectionString()));
  ReadMemory memory({QStringLiteral("V_MA_ARTICULOS")}, {});
  gUltima->Execute(QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS"));
}

// A read is a SELECT with none of the write words as a whole word, in any letters, inside a
// literal too; a text past ASCII is judged the same way.
TEST(ReadMemoryWords, AReadIsASelectWithoutAWriteWord) {
  struct Caso {
    const char* text;
    bool writes;
  };
  const Caso casos[] = {
      {"SELECT A FROM V_MA_ARTICULOS WHERE IDARTICULO IN ('1', '2')", false},
      {"SELECT A FROM T WHERE B IN ('x', 'Insert')", true},
      {"select a into t2 from t", true},
      {"SELECT ASSET, SET_1, INTO2, _DROP FROM T", false},
      {"SELECT 2SET FROM T", false},
      {"SELECT A FROM T;UPDATE T SET A=1", true},
      {"SELECT A FROM T WHERE B = 'a\u00f1o'", false},
      {"SELECT A FROM T WHERE B = 'a\u00f1o' EXEC", true},
      {"  UPDATE T SET A = 1", true},
  };
  const int c0 = 0;
  ReadMemory memory({QStringLiteral("T")}, {});
  for (const Caso& c : casos) {
    const quint64 antes = ReadMemory::WriteGeneration();
    ReadMemory::Ran(&c0, QString::fromUtf8(c.text), EngineOutcome{});
    EXPECT_EQ(ReadMemory::WriteGeneration() != antes, c.writes) << c.text;
  }
}
