#include "platform/ado/SqliteOpenAhead.h"

#include "platform/ado/ReadMemory.h"
#include "platform/ado/SqliteFailures.h"
#include "platform/ado/SqliteLocks.h"
#include "platform/ado/SqliteSchema.h"
#include "platform/tsql/Session.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <future>
#include <mutex>

namespace ado::sqlite {

namespace {

void setOpenWait(sqlite3* db, int timeoutSeconds) {
  if (timeoutSeconds < 0)
    sqlite3_busy_timeout(db, 0);
  else
    setBusyWait(db, timeoutSeconds);
}

bool damaged(int rc) { return (rc & 0xFF) == SQLITE_CORRUPT; }
bool notADatabase(int rc) { return (rc & 0xFF) == SQLITE_NOTADB; }

QString notADatabaseMessage(const QString& path) {
  return QStringLiteral(
             "El archivo %1 no es una base de datos de este programa o está dañado; no se "
             "modificó.")
      .arg(QFileInfo(path).fileName());
}

}  // namespace

OpenedFile openSqliteFile(const QString& path, int timeoutSeconds) {
  OpenedFile f;
  // A log there before this open is another station's, or one a crash left.
  const bool logBefore = QFileInfo::exists(path + QStringLiteral("-wal"));
  // A connection serves one thread at a time: no lock around each call into the engine.
  f.rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &f.db,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Before anything reads the file: another station may be writing it right now.
  if (f.db) setOpenWait(f.db, timeoutSeconds);
  if (f.rc == SQLITE_OK)
    f.rc = sqlite3_exec(f.db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  // A voucher's save is one transaction of thousands of rows: its changed pages stay in memory
  // up to 32 MiB before any is written to the log ahead of the commit, instead of the 2 MiB
  // the page cache keeps for reads.
  if (f.rc == SQLITE_OK)
    f.rc = sqlite3_exec(f.db, "PRAGMA cache_spill = 8192", nullptr, nullptr, nullptr);
  // Reads the header only (a file that is no database fails here).
  if (f.rc == SQLITE_OK)
    f.rc = sqlite3_exec(f.db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  // A damaged file, one that is not the suite's or one of a newer version is refused before
  // anything writes to it, the journal choice included; an older one is brought up to date
  // before the caller reads it.
  if (f.rc == SQLITE_OK) f.refusal = schemaRefusal(f.db, path);
  if (f.rc == SQLITE_OK && f.refusal.isEmpty()) f.refusal = chooseJournal(f.db, path);
  if (f.rc == SQLITE_OK && f.refusal.isEmpty()) {
    f.refusal = upgradeSchema(f.db, path);
    setOpenWait(f.db, timeoutSeconds);  // the upgrade waits for other stations in its own way
  }
  if (damaged(f.rc))
    f.refusal = damagedFileMessage(path);
  else if (notADatabase(f.rc))
    f.refusal = notADatabaseMessage(path);
  if (f.rc == SQLITE_OK && f.refusal.isEmpty()) {
    f.session = std::make_unique<tsql::Session>(f.db);
    return f;
  }
  // A refused file's log is left as it was found, another station's or one a crash left.
  f.keepLog = f.db && logBefore;
  return f;
}

void closeOpened(OpenedFile& f) {
  f.session.reset();
  if (f.db && f.keepLog) sqlite3_db_config(f.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (f.db) keepOthersLog(f.db, QString::fromUtf8(sqlite3_db_filename(f.db, "main")));
  if (f.db) sqlite3_close_v2(f.db);
  f.db = nullptr;
}

namespace {

struct Ahead {
  std::mutex mutex;
  QString path;  // absolute
  std::future<OpenedFile> opening;

  ~Ahead() { release(); }

  void release() {
    std::future<OpenedFile> f;
    {
      std::lock_guard<std::mutex> l(mutex);
      f = std::move(opening);
      path.clear();
    }
    if (!f.valid()) return;
    OpenedFile o = f.get();
    closeOpened(o);
  }
};

Ahead& ahead() {
  static Ahead a;
  return a;
}

}  // namespace

void openAhead(const QString& path, const QStringList& reads) {
  const QFileInfo info(path);
  if (!info.isFile()) return;
  Ahead& a = ahead();
  std::lock_guard<std::mutex> l(a.mutex);
  if (a.opening.valid()) return;
  a.path = info.absoluteFilePath();
  a.opening = std::async(std::launch::async, [path, reads] {
    OpenedFile f = openSqliteFile(path, -1);
    // The first statement would parse the whole schema: done here instead.
    if (f.session)
      sqlite3_exec(f.db, "SELECT 1 FROM sqlite_schema WHERE 0", nullptr, nullptr, nullptr);
    for (const QString& r : reads) {
      if (!f.session) break;
      if (IsRead(r)) f.session->run(r);
    }
    return f;
  });
}

OpenedFile takeOpenedAhead(const QString& path) {
  Ahead& a = ahead();
  std::future<OpenedFile> f;
  {
    std::lock_guard<std::mutex> l(a.mutex);
    if (!a.opening.valid() || QFileInfo(path).absoluteFilePath() != a.path) return {};
    f = std::move(a.opening);
    a.path.clear();
  }
  OpenedFile o = f.get();
  if (o.rc == SQLITE_OK && o.refusal.isEmpty() && o.session) return o;
  closeOpened(o);
  return {};
}

bool openingAhead() {
  Ahead& a = ahead();
  std::lock_guard<std::mutex> l(a.mutex);
  return a.opening.valid();
}

void releaseOpenedAhead() { ahead().release(); }

}  // namespace ado::sqlite
