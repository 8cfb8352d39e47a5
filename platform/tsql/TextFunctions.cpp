// Texts where SQLite's own functions read the arguments otherwise: SUBSTRING's start before
// the text and its negative length, CHARINDEX under an explicit COLLATE.

#include "platform/tsql/Collation.h"
#include "platform/tsql/FunctionValues.h"
#include "platform/tsql/Functions.h"

#include <sqlite3.h>

#include <algorithm>

namespace tsql {
namespace {

using fn::anyNull;
using fn::resultText;
using fn::valueText;

// The characters from start to start + length - 1, counted from 1; those before the first
// are not there (SUBSTRING('abc', 0, 2) is 'a'), and SQLite's count from the end never applies.
void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const long long start = sqlite3_value_int64(argv[1]), length = sqlite3_value_int64(argv[2]);
  if (length < 0)
    return sqlite3_result_error(
        ctx, "Parámetro de longitud no válido pasado a la función substring.", -1);
  if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
    const QByteArray b(static_cast<const char*>(sqlite3_value_blob(argv[0])),
                       sqlite3_value_bytes(argv[0]));
    const long long from = std::max(start, 1LL),
                    to = std::min<long long>(start + std::min(length, 1LL << 40), b.size() + 1);
    if (to <= from) return sqlite3_result_blob(ctx, "", 0, SQLITE_STATIC);
    const QByteArray part = b.mid(from - 1, to - from);
    return sqlite3_result_blob(ctx, part.constData(), int(part.size()), SQLITE_TRANSIENT);
  }
  const QString s = valueText(argv[0]);
  const long long from = std::max(start, 1LL);
  const long long to = std::min<long long>(start + std::min(length, 1LL << 40), s.size() + 1);
  resultText(ctx, to <= from ? QString() : s.mid(from - 1, to - from));
}

bool sameUnder(QChar a, QChar b, const QString& collation) {
  if (collation == QLatin1String("TSQL_CS")) return a == b;
  if (collation == QLatin1String("TSQL_AI")) return sameLetterIgnoringAccents(a, b);
  return sameLetter(a, b);
}

// tsql_charindex_c(find, text, start, collation): CHARINDEX whose arguments carry a COLLATE.
void fnCharindexCollated(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString needle = valueText(argv[0]), hay = valueText(argv[1]);
  const QString collation = valueText(argv[3]);
  const long long start = std::max(sqlite3_value_int64(argv[2]), 1LL);
  if (needle.isEmpty()) return sqlite3_result_int(ctx, 0);
  for (long long i = start - 1; i + needle.size() <= hay.size(); ++i) {
    qsizetype k = 0;
    while (k < needle.size() && sameUnder(hay.at(i + k), needle.at(k), collation)) ++k;
    if (k == needle.size()) return sqlite3_result_int64(ctx, i + 1);
  }
  sqlite3_result_int(ctx, 0);
}

}  // namespace

void registerTextFunctions(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function_v2(db, "tsql_substring", 3, flags, nullptr, fnSubstring, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "tsql_charindex_c", 4, flags, nullptr, fnCharindexCollated,
                             nullptr, nullptr, nullptr);
}

}  // namespace tsql
