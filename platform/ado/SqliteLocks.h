#pragma once
// Two stations on one database file: how long a connection waits for the other station's
// lock, and which journal the file uses where it lives.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct sqlite3;

namespace ado::sqlite {

// SQL Server's number for a lock wait that ran out, given with the embedded engine's text.
constexpr long kLockTimeoutNative = 1222;
QString lockTimeoutMessage();

// How long a statement waits for another connection's lock; 0 waits without limit, as
// ADO's timeouts of 0 do.
void setBusyWait(sqlite3* db, int seconds);

// True when the file lies on a network file system (NFS, SMB/CIFS, 9p, FUSE), where the
// shared memory of the WAL journal does not reach the other machines.
bool onNetworkShare(const QString& path);
// Tests stand in for the file system check; an empty one restores it.
void setNetworkShareCheck(std::function<bool(const QString& path)> check);

// WAL on a local disk (readers never wait for the writer); the DELETE journal on a network
// share, and on a local disk that another station has reached through one (it leaves a mark
// beside the file). Returns why the file cannot be used safely, empty when it can.
QString chooseJournal(sqlite3* db, const QString& path);

// The processes that the system's lock table shows holding (or waiting for) a lock on any of
// files; read from /proc/locks, so no descriptor of a file is opened.
std::vector<qint64> lockHolders(const QStringList& files);
// Whether another process holds a lock on the file or on its -shm. A connection in the WAL
// journal locks both for as long as it is open; one that lost its lock on the file (a program
// that closed a descriptor of its own on it) still locks the -shm.
bool othersHoldFile(const QString& path);

// Before db, open on the file at path, is closed: when another process holds the file, the
// close makes no checkpoint. SQLite takes a close for the last one when it gets the file's
// exclusive lock, and then deletes the WAL log: a station that lost its lock on the file (a
// program of an earlier version) would go on writing a log no one else reads.
void keepOthersLog(sqlite3* db, const QString& path);

// Begins a write transaction that this connection holds alone: no other connection of this
// process or of another has the file open. False, and no transaction left, when one has.
bool beginAlone(sqlite3* db, const QString& path);
// After the commit or rollback of what beginAlone began: the other stations may come in again.
void endAlone(sqlite3* db);

}  // namespace ado::sqlite
