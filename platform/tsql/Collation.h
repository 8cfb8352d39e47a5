#pragma once
// SQL Server's text rules on SQLite: the TSQL collation and LIKE.

#include <QString>

struct sqlite3;

namespace tsql {

// Compares like the suite's SQL Server collation: case-insensitive, accents count (after the
// letter: a < á < b, ñ after n), trailing blanks ignored. UTF-8 input; returns <0, 0, >0.
int compareText(const char* a, int lenA, const char* b, int lenB);

// Case-insensitive equality of two characters (accents count).
bool sameLetter(QChar a, QChar b);

// LIKE with SQL Server's wildcards: % _ [a-z] [^...], case-insensitive, trailing blanks of
// the value not significant; escape is QChar() when there is none.
bool likeMatch(const QString& pattern, const QString& text, QChar escape);

// Registers the collation TSQL and SQL Server's like() on db.
void registerCollation(sqlite3* db);

}  // namespace tsql
