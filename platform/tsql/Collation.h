#pragma once
// SQL Server's text rules on SQLite: the TSQL collation and LIKE.

#include <QString>

struct sqlite3;

namespace tsql {

// Compares like a case-insensitive, accent-sensitive SQL Server collation that ignores
// trailing blanks. Returns <0, 0, >0.
int compareText(const char* a, int lenA, const char* b, int lenB);

// LIKE with SQL Server's wildcards: % _ [a-z] [^...], case-insensitive; escape may be 0.
bool likeMatch(const QString& pattern, const QString& text, QChar escape);

// Registers the collation TSQL and the like() override on db.
void registerCollation(sqlite3* db);

}  // namespace tsql
