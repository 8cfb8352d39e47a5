#pragma once
// The demo database grown to the sizes the benchmarks need, and raw SQLite helpers for the
// reference side (the same file, the same collation and functions registered).

#include <QString>
#include <QVariant>

#include <vector>

#include "bench/BaseTemporal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// The article of the demo whose balance is read: a code in its stored form.
extern const char* const kArticulo;

class BaseBench : public BaseTemporal {
 public:
  // The demo database with articulos more articles and filasStock stock rows spread over
  // the demo article 101 and up to 5,000 of them, in three warehouses.
  BaseBench(int filasStock, int articulos);
};

// Prepares, steps to the end and finalizes sql: the raw read of the reference side.
// Returns the rows stepped.
int LeeCrudo(sqlite3* db, const char* sql);
// A statement prepared once; Paso resets it and steps it to the end.
sqlite3_stmt* Prepara(sqlite3* db, const char* sql);
int Paso(sqlite3_stmt* st);
// The same, building each row's values as QVariants from the C API.
std::vector<std::vector<QVariant>> LeeVariantes(sqlite3* db, const char* sql);
// The same on a statement prepared once (Prepara): reset and read again.
std::vector<std::vector<QVariant>> LeeVariantes(sqlite3_stmt* st);

}  // namespace bench
