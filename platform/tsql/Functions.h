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

// Stored text of a date value ("yyyy-MM-dd hh:mm:ss.zzz"), from stored or written forms; empty
// when it is no date. style is CONVERT's style (0: the regional day/month/year form).
QString storedDate(const QString& text, int style = 0);

}  // namespace tsql
