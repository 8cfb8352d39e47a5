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
// ROUND and money division (NumberFunctions.cpp), registered by registerFunctions.
void registerNumberFunctions(sqlite3* db);
// SUBSTRING and CHARINDEX under a COLLATE (TextFunctions.cpp), registered by registerFunctions.
void registerTextFunctions(sqlite3* db);

}  // namespace tsql
