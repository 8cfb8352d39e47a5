#pragma once
// The functions the translation emits (tsql_*), SQL Server's LIKE, and the session counters
// they read (@@TRANCOUNT, @@IDENTITY, @@ROWCOUNT).

#include <QString>

struct sqlite3;

namespace tsql {

struct RuntimeState {
  int tranCount = 0;
  long long identity = 0;
  bool hasIdentity = false;
  long long rowCount = 0;
};

void registerFunctions(sqlite3* db, RuntimeState* state);

}  // namespace tsql
