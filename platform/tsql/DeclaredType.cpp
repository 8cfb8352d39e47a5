/*
 * Reads a declared type into a kind, a name and its numeric arguments. Both public functions take
 * the kind from kindOfText, which looks for words in the upper-cased text, so they agree on it;
 * parseDeclaredType adds what a regular expression captures.
 */
#include "platform/tsql/DeclaredType.h"

#include <QRegularExpression>

#include <algorithm>

namespace tsql {

namespace {

// SQLite's own way of reading a type (by the words it contains), so that columns declared
// in either dialect, or with a COLLATE clause, still fall into the right kind.
ColumnKind kindOfText(const QString& upper) {
  auto has = [&](const char* word) { return upper.contains(QLatin1String(word)); };
  if (upper.isEmpty()) return ColumnKind::Unknown;
  // The first match wins, so the order of the tests matters: DATETIME stops here, while BIGINT
  // goes on to INT.
  if (has("DATE") || has("TIME")) return ColumnKind::DateTime;
  if (has("CHAR") || has("TEXT") || has("CLOB")) return ColumnKind::Text;
  if (upper.startsWith(QLatin1String("BIT"))) return ColumnKind::Bit;
  if (has("INT")) return ColumnKind::Integer;
  if (has("NUMERIC") || has("DECIMAL") || has("MONEY")) return ColumnKind::Numeric;
  if (has("REAL") || has("FLOA") || has("DOUB")) return ColumnKind::Float;
  if (has("BLOB") || has("BINARY") || has("IMAGE")) return ColumnKind::Binary;
  return ColumnKind::Unknown;
}

}  // namespace

ColumnKind kindOfDeclaredType(const QString& decl) { return kindOfText(decl.toUpper()); }

DeclaredType parseDeclaredType(const QString& decl) {
  // NUMERIC(18,4) captures NUMERIC, 18 and 4; DOUBLE PRECISION captures just DOUBLE.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\w+)(?:\\s+(?:VARYING|PRECISION))?\\s*(?:\\(\\s*(\\d+|MAX)\\s*(?:,\\s*"
                     "(\\d+)\\s*)?\\))?"),
      QRegularExpression::CaseInsensitiveOption);
  DeclaredType t;
  const QString upper = decl.toUpper();
  t.kind = kindOfText(upper);
  const auto m = re.match(upper);
  t.name = m.captured(1);
  const QString arg = m.captured(2);
  t.max = arg == QLatin1String("MAX");
  // A missing argument is an empty capture, which converts to 0.
  if (!t.max) t.length = arg.toLongLong();
  // The clamp comes before the narrowing to int, so a huge argument cannot overflow it.
  if (t.name == QLatin1String("NUMERIC") || t.name == QLatin1String("DECIMAL"))
    t.precision = int(std::min<qint64>(t.length, 1000));
  if (t.kind == ColumnKind::Numeric)
    t.scale = upper.contains(QLatin1String("MONEY")) ? 4 : m.captured(3).toInt();
  return t;
}

}  // namespace tsql
