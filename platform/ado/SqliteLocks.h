#pragma once
// Two stations on one database file: how long a connection waits for the other station's
// lock, and which journal the file uses where it lives.

#include <QString>

#include <functional>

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

}  // namespace ado::sqlite
