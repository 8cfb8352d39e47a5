// Numbers as SQL Server keeps them exact: ROUND on decimals (negative lengths, truncation, the
// overflow of the input's precision) and money division to four decimals.

#include "platform/tsql/DeclaredType.h"
#include "platform/tsql/FunctionValues.h"
#include "platform/tsql/Functions.h"

#include <sqlite3.h>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tsql {
namespace {

using fn::resultError;

QString overflow() {
  return QStringLiteral(
      "Desbordamiento aritmético al convertir una expresión al tipo de datos numeric.");
}

int integerDigits(const QString& digits) {
  qsizetype i = 0;
  while (i < digits.size() && digits.at(i) == u'0') ++i;
  return int(digits.size() - i);
}

struct Rounded {
  double value = 0;
  int integerDigits = 0;  // of the result, leading zeros not counted
};

// x as the decimal it was written as (its shortest text), rounded at n decimals (n < 0: left of
// the point), halves away from zero, or cut there.
Rounded roundDecimal(double x, int n, bool cut) {
  const QString text = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
  const qsizetype point = text.indexOf(u'.');
  const QString whole = point < 0 ? text : text.left(point);
  const QString digits = whole + (point < 0 ? QString() : text.mid(point + 1));
  const qsizetype keep = whole.size() + n;
  Rounded r;
  if (keep >= digits.size()) {
    r.value = x;
    r.integerDigits = integerDigits(whole);
    return r;
  }
  if (keep < 0) return r;
  QByteArray kept = digits.left(keep).toLatin1();
  if (!cut && digits.at(keep) >= u'5') {
    qsizetype i = kept.size() - 1;
    for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
    if (i >= 0)
      ++kept[i];
    else
      kept.prepend('1');
  }
  const qsizetype wholeDigits = kept.size() - std::max<qsizetype>(n, 0);
  QByteArray out = kept.left(std::max<qsizetype>(wholeDigits, 0));
  if (n < 0) out.append(QByteArray(-n, '0'));
  if (n > 0) out += '.' + kept.mid(std::max<qsizetype>(wholeDigits, 0));
  if (out.isEmpty() || out.startsWith('.')) out.prepend('0');
  r.value = out.toDouble() * (x < 0 ? -1 : 1);
  r.integerDigits = integerDigits(
      QString::fromLatin1(out.left(out.indexOf('.') < 0 ? out.size() : out.indexOf('.'))));
  return r;
}

// False when the rounded value leaves 64 bits.
bool roundInteger(long long x, int n, bool cut, long long& r) {
  r = x;
  if (n >= 0) return true;
  r = 0;
  if (n < -18) return true;
  long long m = 1;
  for (int i = 0; i < -n; ++i) m *= 10;
  const long long q = x / m, rest = x % m;
  const long long away = cut || std::llabs(rest) * 2 < m ? q : q + (x < 0 ? -1 : 1);
  return !__builtin_mul_overflow(away, m, &r);
}

// tsql_round(x, n, cut, kind, precision, scale). kind says what x is as SQL Server types it:
// 'i' int, 'd' decimal(precision, scale), 'l' a literal (its own digits give its type),
// 'f' float, 'c' a CAST to the type named by precision, '?' unknown (the value decides, and
// nothing can overflow).
void fnRound(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  // Past the digits a double has, a length changes nothing more.
  const int n = std::clamp(sqlite3_value_int(argv[1]), -400, 400);
  const bool cut = sqlite3_value_type(argv[2]) != SQLITE_NULL && sqlite3_value_int(argv[2]) != 0;
  char kind = *reinterpret_cast<const char*>(sqlite3_value_text(argv[3]));
  int precision = sqlite3_value_int(argv[4]), scale = sqlite3_value_int(argv[5]);
  if (kind == 'c') {
    const DeclaredType t = parseDeclaredType(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[4]))));
    kind = t.name == QLatin1String("BIGINT")                            ? '?'
           : t.kind == ColumnKind::Integer || t.kind == ColumnKind::Bit ? 'i'
           : t.kind == ColumnKind::Numeric                              ? 'd'
                                                                        : 'f';
    precision = t.name.endsWith(QLatin1String("MONEY")) ? 19 : t.precision > 0 ? t.precision : 18;
    scale = t.scale;
  }
  const bool whole = sqlite3_value_type(argv[0]) == SQLITE_INTEGER;
  if (whole && kind != 'd' && kind != 'f') {
    const long long x = sqlite3_value_int64(argv[0]);
    long long r = 0;
    if (!roundInteger(x, n, cut, r)) return resultError(ctx, overflow());
    // An int that rounds past int's range overflows; bigint and unknown types are 64 bits.
    if (kind != '?' && x == int32_t(x) && r != int32_t(r))
      return resultError(ctx, overflow().replace(QLatin1String("numeric"), QLatin1String("int")));
    return sqlite3_result_int64(ctx, r);
  }
  const double x = sqlite3_value_double(argv[0]);
  const Rounded r = roundDecimal(x, n, cut);
  int room = -1;  // integer digits the type holds
  if (kind == 'd' && precision > 0) room = precision - scale;
  if (kind == 'l') room = roundDecimal(x, 400, false).integerDigits;
  if (room >= 0 && r.integerDigits > room) return resultError(ctx, overflow());
  sqlite3_result_double(ctx, r.value);
}

// money / money or money / int: money, four decimals.
void fnMoneyDivide(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const double b = sqlite3_value_double(argv[1]);
  if (b == 0) return resultError(ctx, QStringLiteral("Error de división entre cero."));
  sqlite3_result_double(ctx, roundDecimal(sqlite3_value_double(argv[0]) / b, 4, false).value);
}

}  // namespace

void registerNumberFunctions(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function_v2(db, "tsql_round", 6, flags, nullptr, fnRound, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "tsql_moneydiv", 2, flags, nullptr, fnMoneyDivide, nullptr,
                             nullptr, nullptr);
}

}  // namespace tsql
