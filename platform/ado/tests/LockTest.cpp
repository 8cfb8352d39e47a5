// Stations sharing one database file: real processes (orv_ado_station) saving at once, waits that
// last less than the timeout, waits that do not, and the journal chosen for where the file lives.

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <memory>

#include <unistd.h>

#include "DemoDatabase.h"
#include "platform/ado/SqliteLocks.h"
#include "platform/ado/testing/FileLocks.h"

namespace {

using namespace ado;

using Process = std::unique_ptr<QProcess>;

Process startStation(const QStringList& arguments) {
  auto p = std::make_unique<QProcess>();
  p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p->start(QStringLiteral(ORV_ADO_STATION), arguments);
  return p->waitForStarted() ? std::move(p) : nullptr;
}

int exitCode(QProcess& p) {
  p.waitForFinished(60000);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 100;
}

// n stations saving into file at once (they start on one signal); their exit codes.
std::vector<int> saveAtOnce(const QString& file, int n, int firstStation, int saves, int holdMs) {
  std::vector<Process> stations;
  for (int i = 0; i < n; ++i)
    stations.push_back(
        startStation({QStringLiteral("save"), file, QString::number(firstStation + i),
                      QString::number(saves), QString::number(holdMs)}));
  for (Process& p : stations)
    if (p) p->write("go\n");
  // Written out now, not when the first one is waited for.
  for (Process& p : stations)
    if (p) p->waitForBytesWritten(10000);
  std::vector<int> codes;
  for (Process& p : stations) codes.push_back(p ? exitCode(*p) : 101);
  return codes;
}

// Another station holding the lock for holdMs; returns once it holds it.
Process holdLock(const QString& file, const char* begin, int holdMs) {
  Process p = startStation(
      {QStringLiteral("hold"), file, QString::fromLatin1(begin), QString::number(holdMs)});
  if (!p || !p->waitForReadyRead(10000)) return nullptr;
  return p;
}

class LockTest : public DemoDatabase {
 protected:
  void SetUp() override {
    DemoDatabase::SetUp();
    if (HasFatalFailure()) return;
    cnn->Execute(QStringLiteral(
        "CREATE TABLE T_SALDO (CLAVE VARCHAR(10) NOT NULL PRIMARY KEY, N INT NOT NULL)\r"
        "CREATE TABLE T_GRAB (PUESTO INT NOT NULL, NRO INT NOT NULL, PRIMARY KEY (PUESTO, NRO))"));
    ASSERT_EQ(cnn->Errors().Count(), 0) << firstError(*cnn);
    sql("CREATE TABLE T_LENTO (N INT); WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
        "FROM c WHERE n < 1500) INSERT INTO T_LENTO SELECT n FROM c;");
  }
  void TearDown() override {
    sqlite::setNetworkShareCheck({});
    DemoDatabase::TearDown();
  }
};

TEST_F(LockTest, StationsSavingAtOnceWaitForEachOtherAndNoneIsRefused) {
  const int saves = 8;
  int before = 0;
  for (int stations : {2, 4}) {
    const std::vector<int> codes = saveAtOnce(file(), stations, before, saves, 25);
    EXPECT_EQ(codes, std::vector<int>(size_t(stations), 0)) << stations << " stations";
    before += stations;
    // Each key was added once and counted by every station; each save is there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_GRAB")).toInt(), before * saves);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_SALDO")).toInt(), 2 * saves + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(N) FROM T_SALDO")).toInt(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(N) FROM T_SALDO")).toInt(), before);
  }
}

TEST_F(LockTest, AWaitLongerThanTheTimeoutSaysSoClearlyAndLosesNothing) {
  // Held well past the two waits below, even on a loaded machine.
  const Process other = holdLock(file(), "BEGIN IMMEDIATE", 4000);
  ASSERT_TRUE(other);
  cnn->setCommandTimeout(1);
  const QString save = QStringLiteral(
      "BEGIN TRANSACTION \r\r\rIF NOT EXISTS (SELECT * FROM T_SALDO WHERE CLAVE = 'A') INSERT "
      "INTO T_SALDO (CLAVE, N) VALUES ('A', 1)\r");
  for (const QString& batch :
       {save, QStringLiteral("INSERT INTO T_SALDO (CLAVE, N) VALUES ('B', 1)")}) {
    QElapsedTimer clock;
    clock.start();
    cnn->Execute(batch);
    EXPECT_GE(clock.elapsed(), 900);
    ASSERT_EQ(cnn->Errors().Count(), 1) << firstError(*cnn);
    const Error& e = cnn->Errors()(0);
    EXPECT_EQ(e.Number(), adCommandTimeout);
    EXPECT_EQ(e.NativeError(), sqlite::kLockTimeoutNative);
    EXPECT_EQ(e.Description(), sqlite::lockTimeoutMessage());
    EXPECT_EQ(cnn->tranCount(), 0);
  }
  EXPECT_EQ(exitCode(*other), 0);
  cnn->setCommandTimeout(30);
  cnn->Execute(save + QStringLiteral("COMMIT TRANSACTION"));
  EXPECT_EQ(cnn->Errors().Count(), 0) << firstError(*cnn);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_SALDO")).toInt(), 1);
}

TEST_F(LockTest, OpeningWhileAnotherStationWritesWaits) {
  // A file in the rollback journal, where a writer keeps readers out.
  const QString other = folder() + QStringLiteral("/datos/otra.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE T (A INT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const Process writer = holdLock(other, "BEGIN EXCLUSIVE", 1500);
  ASSERT_TRUE(writer);
  auto second = std::make_shared<Connection>();
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(second->Open(fileConnection(other))) << firstError(*second);
  EXPECT_GE(clock.elapsed(), 200);
  EXPECT_EQ(exitCode(*writer), 0);
}

TEST_F(LockTest, AConnectionKeepsItsLockWhileOthersOpenAndCloseTheFile) {
  // The fixture's connection holds the file in WAL; a second one opened and closed in this
  // process, and another station's, leave it holding, so no one takes itself for the last
  // and deletes the journal under it.
  ASSERT_TRUE(ado::testing::holdsLock(::getpid(), file()));
  auto second = std::make_shared<Connection>();
  ASSERT_TRUE(second->Open(connectionString())) << firstError(*second);
  EXPECT_TRUE(ado::testing::holdsLock(::getpid(), file()));
  second->Close();
  EXPECT_TRUE(ado::testing::holdsLock(::getpid(), file()));
  const Process other = holdLock(file(), "BEGIN IMMEDIATE", 10);
  ASSERT_TRUE(other);
  EXPECT_EQ(exitCode(*other), 0);
  cnn->Execute(QStringLiteral("INSERT INTO T_SALDO (CLAVE, N) VALUES ('A', 1)"));
  EXPECT_EQ(cnn->Errors().Count(), 0) << firstError(*cnn);
  EXPECT_TRUE(QFile::exists(file() + QStringLiteral("-wal")));
  EXPECT_TRUE(ado::testing::holdsLock(::getpid(), file()));
}

TEST_F(LockTest, ClosingBesideAStationThatLostItsLockLeavesItsLogAndItsSaves) {
  // A station of an earlier version, which closed a descriptor of its own on the file: only
  // its lock on the -shm is left, so a close that took itself for the last one would delete
  // the log the station goes on writing.
  cnn->Close();
  const Process station = startStation({QStringLiteral("open"), file(), QStringLiteral("drop")});
  ASSERT_TRUE(station && station->waitForReadyRead(10000));
  ASSERT_EQ(station->readLine().trimmed(), "ready");
  auto c = std::make_shared<Connection>();
  ASSERT_TRUE(c->Open(connectionString())) << firstError(*c);
  c->Execute(QStringLiteral("INSERT INTO T_SALDO (CLAVE, N) VALUES ('A', 1)"));
  EXPECT_EQ(c->Errors().Count(), 0) << firstError(*c);
  c->Close();
  EXPECT_TRUE(QFile::exists(file() + QStringLiteral("-wal")));
  station->write("INSERT INTO T_GRAB (PUESTO, NRO) VALUES (9, 1)\n");
  ASSERT_TRUE(station->waitForReadyRead(10000));
  ASSERT_EQ(station->readLine().trimmed(), "ok");
  station->kill();  // no close of its own to put its log into the file
  station->waitForFinished(10000);
  ASSERT_TRUE(cnn->Open(connectionString())) << firstError(*cnn);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_SALDO WHERE CLAVE = 'A'")).toInt(), 1);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_GRAB WHERE PUESTO = 9")).toInt(), 1);
}

TEST_F(LockTest, JournalIsWalOnALocalDiskAndDeleteOnANetworkShare) {
  auto journal = [&] { return scalar(QStringLiteral("SELECT * FROM pragma_journal_mode")); };
  // The fixture's connection found the file on a local disk.
  EXPECT_EQ(journal().toString(), QStringLiteral("wal"));
  cnn->Close();
  sqlite::setNetworkShareCheck([](const QString&) { return true; });
  ASSERT_TRUE(cnn->Open(connectionString())) << firstError(*cnn);
  EXPECT_EQ(journal().toString(), QStringLiteral("delete"));
  // The station whose disk holds the file keeps the DELETE journal from now on.
  cnn->Close();
  sqlite::setNetworkShareCheck([](const QString&) { return false; });
  ASSERT_TRUE(cnn->Open(connectionString())) << firstError(*cnn);
  EXPECT_EQ(journal().toString(), QStringLiteral("delete"));
  EXPECT_TRUE(QFile::exists(file() + QStringLiteral("-red")));
}

TEST_F(LockTest, AShareStationRefusesAFileAnotherStationKeepsInWal) {
  // The station on the disk holds the file open in WAL; the mark is not there yet.
  sqlite::setNetworkShareCheck([](const QString&) { return true; });
  auto remote = std::make_shared<Connection>();
  EXPECT_FALSE(remote->Open(connectionString()));
  ASSERT_EQ(remote->Errors().Count(), 1);
  EXPECT_TRUE(remote->Errors()(0).Description().contains(QStringLiteral("carpeta de red")))
      << firstError(*remote);
  // Once the other station closes, the file goes back to the DELETE journal.
  cnn->Close();
  EXPECT_TRUE(remote->Open(connectionString())) << firstError(*remote);
  remote->Close();
}

}  // namespace
