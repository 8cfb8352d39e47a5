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

// Equality ignoring case and accents (Latin1_General_CI_AI: ñ is an n with an accent).
bool sameLetterIgnoringAccents(QChar a, QChar b);

// The text without its trailing blanks, which SQL Server's comparisons do not see.
QString rtrimmed(const QString& s);

// A key that two texts share exactly when the TSQL collation finds them equal (without
// their case and trailing blanks): rows read for many codes at once are matched to each code.
QString equalityKey(const QString& s);

// LIKE with SQL Server's wildcards: % _ [a-z] [^...], case-insensitive, trailing blanks of
// the value not significant; escape is QChar() when there is none.
bool likeMatch(const QString& pattern, const QString& text, QChar escape);

// The collation that stands for a SQL Server collation name ("Latin1_General_CI_AI" gives
// TSQL_AI, "..._CS_AS" and "..._BIN" TSQL_CS, "..._CI_AS" and DATABASE_DEFAULT TSQL); empty when
// the name is none of those.
QString collationFor(const QString& sqlServerName);

// Registers the collations TSQL, TSQL_AI, TSQL_CS and SQL Server's like() on db.
void registerCollation(sqlite3* db);

}  // namespace tsql
