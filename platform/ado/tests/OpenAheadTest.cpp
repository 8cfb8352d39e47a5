// A file opened ahead on a thread of its own: the connection that opens it takes it, with its
// lock; another file, a station writing at that moment or a refused file leave the connection
// to open as it always does, with the same answers.

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QProcess>

#include <array>
#include <memory>

#include <unistd.h>

#include "DemoDatabase.h"
#include "platform/ado/SqliteOpenAhead.h"
#include "platform/ado/SqliteSchema.h"
#include "platform/ado/testing/FileLocks.h"

namespace {

using namespace ado;

class OpenAhead : public DemoDatabase {
 protected:
  void SetUp() override {
    DemoDatabase::SetUp();
    if (HasFatalFailure()) return;
    other = folder() + QStringLiteral("/datos/otra.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE T (A INT); INSERT INTO T VALUES (7);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  void TearDown() override {
    sqlite::releaseOpenedAhead();
    sqlite::installSchemaUpgrade(nullptr);
    DemoDatabase::TearDown();
  }
  QString other;
};

TEST_F(OpenAhead, TheConnectionTakesTheFileOpenedAheadWithItsLock) {
  EXPECT_FALSE(sqlite::openingAhead());
  sqlite::openAhead(other);
  EXPECT_TRUE(sqlite::openingAhead());
  auto c = std::make_shared<Connection>();
  ASSERT_TRUE(c->Open(fileConnection(other))) << firstError(*c);
  EXPECT_TRUE(ado::testing::holdsLock(::getpid(), other));
  const RecordsetPtr rs = c->Execute(QStringLiteral("SELECT A FROM T"));
  ASSERT_TRUE(rs && !rs->EOF()) << firstError(*c);
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 7);
  // Taken once: nothing is left for a second connection to the same file.
  EXPECT_FALSE(sqlite::openingAhead());
  EXPECT_EQ(sqlite::takeOpenedAhead(other).db, nullptr);
}

TEST_F(OpenAhead, AnotherFileIsOpenedAsAlwaysAndWhatNobodyTookIsClosed) {
  sqlite::openAhead(other);
  // The fixture's own file, named differently, is not the one opened ahead.
  auto c = std::make_shared<Connection>();
  ASSERT_TRUE(c->Open(connectionString())) << firstError(*c);
  sqlite::releaseOpenedAhead();
  EXPECT_FALSE(ado::testing::holdsLock(::getpid(), other));
  EXPECT_EQ(sqlite::takeOpenedAhead(other).db, nullptr);
}

TEST_F(OpenAhead, AStationWritingMeanwhileLeavesTheConnectionToWaitAsAlways) {
  QProcess writer;
  writer.start(
      QStringLiteral(ORV_ADO_STATION),
      {QStringLiteral("hold"), other, QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("1500")});
  ASSERT_TRUE(writer.waitForReadyRead(10000));
  QElapsedTimer clock;
  clock.start();
  sqlite::openAhead(other);
  // The open ahead waits for no one: it gave up at once.
  EXPECT_EQ(sqlite::takeOpenedAhead(other).db, nullptr);
  EXPECT_LT(clock.elapsed(), 1000);
  sqlite::openAhead(other);
  auto c = std::make_shared<Connection>();
  EXPECT_TRUE(c->Open(fileConnection(other))) << firstError(*c);
  EXPECT_GE(clock.elapsed(), 1000);
  writer.waitForFinished(10000);
  EXPECT_EQ(writer.exitCode(), 0);
}

class Refuses : public sqlite::SchemaUpgrade {
 public:
  QString refusal(sqlite3*, const QString&) override {
    return QStringLiteral("El archivo es de una versión más nueva.");
  }
  QString upgrade(sqlite3*, const QString&) override { return QString(); }
};

TEST_F(OpenAhead, ARefusedFileGetsTheSameAnswerAsWithoutIt) {
  Refuses refuses;
  sqlite::installSchemaUpgrade(&refuses);
  for (bool ahead : {false, true}) {
    if (ahead) sqlite::openAhead(other);
    auto c = std::make_shared<Connection>();
    EXPECT_FALSE(c->Open(fileConnection(other))) << ahead;
    ASSERT_GT(c->Errors().Count(), 0) << ahead;
    EXPECT_EQ(c->Errors()(0).Description(),
              QStringLiteral("El archivo es de una versión más nueva."))
        << ahead;
    EXPECT_FALSE(ado::testing::holdsLock(::getpid(), other)) << ahead;
  }
}

// The start's reads run on the file while it is opened ahead: the taker's same read, with
// other literals, runs the statement they prepared; a text that is no SELECT never runs.
TEST_F(OpenAhead, TheReadsAheadLeaveTheirStatementsReadyAndRunNothingElse) {
  sqlite::openAhead(other,
                    {QStringLiteral("SELECT A FROM T WHERE A = 1"), QStringLiteral("DELETE FROM T"),
                     QStringLiteral("UPDATE T SET A = 0"), QStringLiteral("SELECT A FROM NoHay")});
  sqlite::OpenedFile f = sqlite::takeOpenedAhead(other);
  ASSERT_NE(f.db, nullptr);
  // The prepared reads of T: how many, how often run, how often prepared again.
  const auto lecturas = [&] {
    int n = 0, corridas = 0, repreparadas = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(f.db, nullptr); st; st = sqlite3_next_stmt(f.db, st))
      if (QString::fromUtf8(sqlite3_sql(st)).contains(QLatin1String("FROM T"))) {
        ++n;
        corridas += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
        repreparadas += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
      }
    return std::array<int, 3>{n, corridas, repreparadas};
  };
  EXPECT_EQ(lecturas(), (std::array<int, 3>{1, 1, 0}));
  const tsql::BatchOutcome r = f.session->run(QStringLiteral("SELECT A FROM T WHERE A = 7"));
  ASSERT_FALSE(r.failure) << r.failure->message.toStdString();
  ASSERT_EQ(r.results.size(), 1u);
  ASSERT_EQ(r.results[0].rows.size(), 1u);
  EXPECT_EQ(r.results[0].rows[0][0].toInt(), 7);
  EXPECT_EQ(lecturas()[0], 1);
  EXPECT_EQ(lecturas()[2], 0);
  sqlite::closeOpened(f);
}

// A save of thousands of rows is one transaction: its changed pages wait in memory for the
// commit (up to 32 MiB) instead of going to the log each time the 2 MiB read cache fills.
TEST_F(OpenAhead, ATransactionOfSomeMegabytesWritesNothingBeforeItsCommit) {
  sqlite::OpenedFile f = sqlite::openSqliteFile(other, 0);
  ASSERT_EQ(f.rc, SQLITE_OK);
  ASSERT_TRUE(f.refusal.isEmpty()) << f.refusal.toStdString();
  const char* lote =
      "CREATE TABLE Filas (Id INTEGER PRIMARY KEY, Texto TEXT);"
      "BEGIN;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
      "INSERT INTO Filas SELECT i, printf('%.1000c', 'x') FROM n;";
  ASSERT_EQ(sqlite3_exec(f.db, lote, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(f.db);
  int escritas = -1, maximo = 0;
  sqlite3_db_status(f.db, SQLITE_DBSTATUS_CACHE_SPILL, &escritas, &maximo, 0);
  EXPECT_EQ(escritas, 0);
  EXPECT_EQ(sqlite3_exec(f.db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(f.db, "SELECT count(*) FROM Filas", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 6000);
  sqlite3_finalize(st);
  sqlite::closeOpened(f);
}

}  // namespace
