#include "platform/ado/SqliteLocks.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace ado::sqlite {

namespace {

std::function<bool(const QString&)>& shareCheck() {
  static std::function<bool(const QString&)> check;
  return check;
}

// Magic numbers of statfs' f_type (linux/magic.h).
constexpr unsigned long kNetworkFileSystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x01021997,  // 9p
    0x65735546,  // FUSE (sshfs and other network mounts among them)
    0x5346414F,  // AFS
    0x00C36400,  // Ceph
};

QString journalMode(sqlite3* db, const char* pragma) {
  sqlite3_stmt* st = nullptr;
  QString mode;
  if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
  sqlite3_finalize(st);
  return mode;
}

// Whether the file's header names the WAL journal (bytes 18 and 19 are 2), read through the
// connection's own descriptor: the journal_mode pragma loads the whole schema first, and a
// descriptor of ours would, once closed, drop every lock the process holds on the file (POSIX
// locks belong to the process, not to the descriptor), the WAL connection's shared lock
// among them. nullopt when it cannot be read.
std::optional<bool> walInHeader(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return std::nullopt;
  unsigned char h[20];
  if (file->pMethods->xRead(file, h, sizeof h, 0) != SQLITE_OK ||
      std::memcmp(h, "SQLite format 3", 16) != 0)
    return std::nullopt;
  return h[18] == 2 && h[19] == 2;
}

// The mark a station on a share leaves beside the file, so that the station whose disk
// holds it does not turn WAL on under the others.
QString shareMark(const QString& path) { return path + QStringLiteral("-red"); }

// How long a sole connection waits for another that is reading or writing for a moment.
constexpr int kAloneWaitMs = 2000;

void run(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

}  // namespace

QString lockTimeoutMessage() {
  return QStringLiteral(
      "Se agotó el tiempo de espera: otro puesto está grabando en la base de datos. Vuelva a "
      "intentarlo en unos momentos.");
}

void setBusyWait(sqlite3* db, int seconds) {
  sqlite3_busy_timeout(db, seconds > 0 && seconds < INT_MAX / 1000 ? seconds * 1000 : INT_MAX);
}

bool onNetworkShare(const QString& path) {
  if (shareCheck()) return shareCheck()(path);
  struct statfs fs {};
  if (statfs(QFile::encodeName(path).constData(), &fs) != 0) return false;
  const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
  for (unsigned long t : kNetworkFileSystems)
    if (type == t) return true;
  return false;
}

void setNetworkShareCheck(std::function<bool(const QString&)> check) {
  shareCheck() = std::move(check);
}

QString chooseJournal(sqlite3* db, const QString& path) {
  const bool share = onNetworkShare(path);
  if (share && !QFile::exists(shareMark(path))) {
    // A file of its own, which SQLite never locks: closing it drops none of the file's locks.
    QFile mark(shareMark(path));
    if (mark.open(QIODevice::WriteOnly)) mark.close();
  }
  const std::optional<bool> header = walInHeader(db);
  const bool wal =
      header ? *header : journalMode(db, "PRAGMA journal_mode") == QLatin1String("wal");
  // Best effort on a local disk: a file that cannot change now (another station has it open)
  // keeps its journal, which only stations on this machine can be using.
  if (!share && !QFile::exists(shareMark(path))) {
    if (!wal) journalMode(db, "PRAGMA journal_mode = WAL");
    return QString();
  }
  if (!wal) return QString();
  const QString after = journalMode(db, "PRAGMA journal_mode = DELETE");
  const bool left = !after.isEmpty() && after != QLatin1String("wal");
  if (left || !share) return QString();
  return QStringLiteral(
      "La base de datos se abre desde una carpeta de red y otro puesto la tiene abierta en su "
      "disco con el diario WAL, que no funciona en red. Cierre el programa en los demás puestos "
      "y vuelva a entrar.");
}

std::vector<qint64> lockHolders(const QStringList& files) {
  // The inode alone names a file: on some file systems the table's device is not stat's.
  // A lock on the same inode of another device only counts one holder too many.
  std::vector<qulonglong> inodes;
  for (const QString& f : files) {
    struct stat st {};
    if (::stat(QFile::encodeName(f).constData(), &st) == 0) inodes.push_back(st.st_ino);
  }
  std::vector<qint64> pids;
  QFile table(QStringLiteral("/proc/locks"));
  if (inodes.empty() || !table.open(QIODevice::ReadOnly)) return pids;
  // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"; a waiter has "->" after the number.
  for (const QString& line : QString::fromLatin1(table.readAll()).split(QLatin1Char('\n'))) {
    QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.value(1) == QLatin1String("->")) f.removeAt(1);
    bool ok = false;
    const qulonglong inode = f.value(5).section(QLatin1Char(':'), 2).toULongLong(&ok);
    if (ok && std::find(inodes.begin(), inodes.end(), inode) != inodes.end())
      pids.push_back(f.value(4).toLongLong());
  }
  return pids;
}

bool othersHoldFile(const QString& path) {
  const qint64 self = ::getpid();
  const std::vector<qint64> pids = lockHolders({path, path + QStringLiteral("-shm")});
  return std::any_of(pids.begin(), pids.end(), [self](qint64 p) { return p != self; });
}

void keepOthersLog(sqlite3* db, const QString& path) {
  // With other stations that kept their locks SQLite would not checkpoint either.
  if (othersHoldFile(path)) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool beginAlone(sqlite3* db, const QString& path) {
  // Read first, in the normal mode: a WAL log first opened in the exclusive mode would live in
  // this process's memory, and the connection could never share the file again.
  run(db, "SELECT 1 FROM sqlite_master LIMIT 1");
  // Another process's lock: a station, or an outside reader, has the file open. The lock
  // table also shows a station that lost its lock on the file but keeps the -shm's, whose
  // saves a change of the file under it would lose.
  if (othersHoldFile(path)) return false;
  // In WAL mode every open connection keeps a shared lock on the file. In the exclusive
  // locking mode a write transaction takes the file's exclusive lock, which only a sole
  // connection can get (the other connections of this process count too), and keeps it, so
  // that no station comes in until endAlone.
  sqlite3_busy_timeout(db, kAloneWaitMs);
  run(db, "PRAGMA locking_mode = EXCLUSIVE");
  if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    if (!othersHoldFile(path)) return true;  // none came in before the lock was taken
    run(db, "ROLLBACK");
  }
  // A refused attempt may leave the pending lock, which keeps newcomers out: the caller refuses
  // the file and closes the connection.
  endAlone(db);
  return false;
}

void endAlone(sqlite3* db) {
  run(db, "PRAGMA locking_mode = NORMAL");
  run(db, "SELECT 1 FROM sqlite_master LIMIT 1");  // the exclusive lock goes with this read
}

}  // namespace ado::sqlite
