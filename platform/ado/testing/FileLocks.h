#pragma once
// Whether a process holds a lock on a file, read from the system's lock table: a connection
// in the WAL journal holds a shared lock on its database file for as long as it is open.

#include "platform/ado/SqliteLocks.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace ado::testing {

inline bool holdsLock(qint64 pid, const QString& path) {
  const std::vector<qint64> pids = ado::sqlite::lockHolders({path});
  return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

}  // namespace ado::testing
