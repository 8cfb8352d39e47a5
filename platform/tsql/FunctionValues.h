/*
 * Bridges SQLite values and QString for the tsql_* callbacks: text goes through UTF-8 both ways,
 * and anyNull lets a callback answer NULL before it reads its arguments.
 */
#pragma once
// Reading the arguments of the tsql_* functions and giving their results.

#include <sqlite3.h>

#include <QString>

namespace tsql::fn {

inline QString valueText(sqlite3_value* v) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                           sqlite3_value_bytes(v));
}

inline void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray u = s.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since u dies on return.
  sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

inline void resultError(sqlite3_context* ctx, const QString& s) {
  const QByteArray u = s.toUtf8();
  sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

inline bool anyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

}  // namespace tsql::fn
