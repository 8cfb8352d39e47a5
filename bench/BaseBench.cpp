/*
 * Fills a new demo database with articles and stock rows, and reads it back through the plain
 * SQLite C API. The constructor inserts the articles first, then the stock that names them by
 * code. For reading, Prepara compiles a statement that its caller must finalize, while the
 * functions that take SQL text and return rows or a count finalize their own.
 */
#include "bench/BaseBench.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace bench {

const char* const kArticulo = "                      101";

namespace {

void agregaArticulos(const BaseBench& b, int articulos) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(b.db(),
                     "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, Costo, "
                     "fhalta) VALUES (printf('%25d', ?1), 'Artículo ' || ?1, '   1', ?1 * 0.25, "
                     "'2026-01-02 00:00:00.000')",
                     -1, &st, nullptr);
  // Codes start at 1000, the base agregaStock also uses. The format right-aligns them in 25
  // characters, so 1000 is stored as 21 spaces and four digits.
  for (int i = 1000; i < 1000 + articulos; ++i) {
    sqlite3_bind_int(st, 1, i);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

// Stock rows over the first articulos articles: one in fifty annulled, lots on every seventh;
// the demo article 101 takes its share as any other article does.
void agregaStock(const BaseBench& b, int filas, int articulos) {
  sqlite3_stmt* st = nullptr;
  // The row number ?1 drives every varying column but the article. For 1049 the document is 1049 /
  // 50 = 20, the sequence 49 (so the row is annulled) and the warehouse 1049 % 3 + 1 = 3; 1049 % 7
  // is 6, so the lot stays NULL.
  sqlite3_prepare_v2(b.db(),
                     "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, Fecha, IdDeposito, "
                     "IdArticulo, NroLote, IdUnidad, Cantidad, CantidadUD, CANT_KG, Anulado) "
                     "VALUES ('IR', printf('0001%08dX', ?1 / 50), ?1 % 50, "
                     "'2026-03-01 10:00:00.000', printf('%4d', ?1 % 3 + 1), ?2, "
                     "CASE WHEN ?1 % 7 = 0 THEN 'L' || (?1 % 5) END, '   1', 1.5, 1.5, 0.25, "
                     "?1 % 50 = 49)",
                     -1, &st, nullptr);
  char codigo[32];
  for (int i = 0; i < filas; ++i) {
    // Rows go round the articles in turn: with 100,000 rows and 5,000 articles each code gets 20.
    // Index 0 stands for kArticulo, so code 1000 receives no stock. articulos must not be 0, as it
    // is the divisor.
    const int art = i % articulos;
    if (art == 0)
      std::snprintf(codigo, sizeof codigo, "%s", kArticulo);
    else
      std::snprintf(codigo, sizeof codigo, "%25d", 1000 + art);
    sqlite3_bind_int(st, 1, i + 1000);
    sqlite3_bind_text(st, 2, codigo, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) Aborta(QString::fromUtf8(sqlite3_errmsg(b.db())));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

}  // namespace

BaseBench::BaseBench(int filasStock, int articulos)
    : BaseTemporal(true, QStringLiteral("demo.db")) {
  // One transaction around both fills spares a commit per inserted row.
  exec("BEGIN");
  agregaArticulos(*this, articulos);
  agregaStock(*this, filasStock, std::min(articulos, 5000));
  exec("COMMIT");
  // Run after the fill, so that the planner's statistics describe the grown tables.
  exec("ANALYZE");
}

sqlite3_stmt* Prepara(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
    Aborta(QString::fromUtf8(sqlite3_errmsg(db)));
  return st;
}

// Resetting first lets the same statement be run again and again; its bindings survive the reset.
int Paso(sqlite3_stmt* st) {
  sqlite3_reset(st);
  int n = 0;
  while (sqlite3_step(st) == SQLITE_ROW) ++n;
  return n;
}

int LeeCrudo(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = Prepara(db, sql);
  const int n = Paso(st);
  sqlite3_finalize(st);
  return n;
}

std::vector<std::vector<QVariant>> LeeVariantes(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = Prepara(db, sql);
  auto filas = LeeVariantes(st);
  sqlite3_finalize(st);
  return filas;
}

std::vector<std::vector<QVariant>> LeeVariantes(sqlite3_stmt* st) {
  std::vector<std::vector<QVariant>> filas;
  sqlite3_reset(st);
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<QVariant> fila;
    fila.reserve(n);
    for (int i = 0; i < n; ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
          fila.emplace_back(qlonglong(sqlite3_column_int64(st, i)));
          break;
        case SQLITE_FLOAT:
          fila.emplace_back(sqlite3_column_double(st, i));
          break;
        case SQLITE_NULL:
          // A NULL column becomes an invalid QVariant, which keeps the later columns at their
          // index.
          fila.emplace_back();
          break;
        case SQLITE_BLOB:
          // The byte array copies the blob, since SQLite's pointer is only good until the next
          // step.
          fila.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                       sqlite3_column_bytes(st, i)));
          break;
        default:
          fila.emplace_back(
              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                sqlite3_column_bytes(st, i)));
      }
    }
    filas.push_back(std::move(fila));
  }
  return filas;
}

}  // namespace bench
