/*
 * Implements T-SQL text, date, conversion and addition behaviour as SQLite functions and registers
 * them on a connection. A callback reads its arguments, works on QString, QDateTime or plain
 * numbers, and sets one result or one error. Dates travel between calls as stored text: dateOf
 * turns an argument into a UTC QDateTime and toStored writes it back. The counter functions read
 * the RuntimeState handed over at registration, so that object must live as long as the functions
 * can be called.
 */
#include "platform/tsql/Functions.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

#include "platform/tsql/Collation.h"
#include "platform/tsql/Dates.h"
#include "platform/tsql/FunctionValues.h"

namespace tsql {
namespace {

using fn::anyNull;
using fn::resultError;
using fn::resultText;
using fn::valueText;

// Text read as a number as SQL Server converts varchar: blanks around, sign, decimals.
// integral: written as a whole number that fits in 64 bits, then given exactly in whole.
bool parseNumber(const QString& text, double& value, bool& integral, long long* whole = nullptr) {
  const QString t = text.trimmed();
  static const QRegularExpression re(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!re.match(t).hasMatch()) return false;
  bool ok = false;
  value = t.toDouble(&ok);
  integral = !t.contains(u'.') && !t.contains(u'e') && !t.contains(u'E');
  // Text such as "1e3" or "12." is a number but not integral. Whole digits beyond 64 bits, such as
  // a 1 followed by 20 zeros, leave integral false and whole at 0, while value still holds the
  // nearest double.
  if (integral) {
    bool fits = false;
    const long long w = t.toLongLong(&fits);
    integral = fits;
    if (whole) *whole = w;
  }
  // An exponent too large for a double, as in "1e999", passes the pattern but fails here.
  return ok;
}

QString conversionError(const QString& value, const QString& type) {
  // Both texts are given in one arg call, so a "%2" inside the user's value is not taken for a
  // placeholder.
  return QStringLiteral(
             "Error de conversión al convertir el valor varchar '%1' al tipo de datos %2.")
      .arg(value, type);
}

// Date arithmetic runs on UTC so that no daylight-saving gap moves a stored time.
QDateTime fromStored(const QString& s) {
  // Expects the form storedDate gives; callers check that its answer is not empty before coming
  // here.
  QDate date;
  QTime time;
  readStored(s, date, time);
  return QDateTime(date, time, Qt::UTC);
}

QString toStored(const QDateTime& d) { return storedText(d.date(), d.time()); }

// Callers must test ok and not the validity of the result: a number that lands outside the years 1
// to 9999 still returns its date, with ok false.
QDateTime dateOf(sqlite3_value* v, bool* ok) {
  *ok = true;
  if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT) {
    // A number is days since 1900-01-01, as SQL Server reads it.
    const double days = sqlite3_value_double(v);
    // The limit comes before the multiplication so that the milliseconds, below 2.6e14, fit in
    // qint64 when rounded. Writing it as a negated "less than" also turns away NaN.
    if (!(std::fabs(days) < 3.0e6)) {
      *ok = false;
      return {};
    }
    // The fraction is the time of day: 1.5 gives 1900-01-02 12:00.
    const QDateTime d = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)
                            .addMSecs(qint64(std::llround(days * 86400000.0)));
    // Only dates the stored form can hold.
    *ok = d.date().year() >= 1 && d.date().year() <= 9999;
    return d;
  }
  // Text is read without a style here; an empty answer from storedDate means it is not a date.
  const QString s = storedDate(valueText(v));
  if (s.isEmpty()) {
    *ok = false;
    return {};
  }
  return fromStored(s);
}

RuntimeState* state(sqlite3_context* ctx) {
  // The pointer is the one registerFunctions gave as user data, so the callbacks see the current
  // counters and not a copy.
  return static_cast<RuntimeState*>(sqlite3_user_data(ctx));
}

// ---- counters

void fnTrancount(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_int(ctx, state(ctx)->tranCount);
}
void fnIdentity(sqlite3_context* ctx, int, sqlite3_value**) {
  RuntimeState* s = state(ctx);
  // Until hasIdentity is set the answer is NULL, which keeps "no identity yet" apart from an
  // identity of 0.
  if (s->hasIdentity)
    sqlite3_result_int64(ctx, s->identity);
  else
    sqlite3_result_null(ctx);
}
void fnRowcount(sqlite3_context* ctx, int, sqlite3_value**) {
  sqlite3_result_int64(ctx, state(ctx)->rowCount);
}

// ---- texts

void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  // The length is in UTF-16 units after rtrimmed, so a character outside the basic plane counts as
  // two.
  sqlite3_result_int64(ctx, rtrimmed(valueText(argv[0])).size());
}

void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left) {
  const long long n = sqlite3_value_int64(argv[1]);
  // A negative count must be refused before the cut, because QString's left and right give the
  // whole text for one. A count beyond the length also gives the whole text, which is wanted.
  if (n < 0)
    return resultError(ctx, QStringLiteral("Parámetro de longitud no válido en la función %1.")
                                .arg(left ? "LEFT" : "RIGHT"));
  const QString s = valueText(argv[0]);
  resultText(ctx, left ? s.left(n) : s.right(n));
}
void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  leftRight(ctx, argv, true);
}
void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  leftRight(ctx, argv, false);
}

// Gives the zero-based place of needle at or after from, comparing with sameLetter, or -1. A
// negative from searches from the beginning, and an empty needle is never found.
qsizetype indexOfFolded(const QString& hay, const QString& needle, qsizetype from) {
  if (needle.isEmpty()) return -1;
  for (qsizetype i = std::max<qsizetype>(from, 0); i + needle.size() <= hay.size(); ++i) {
    qsizetype k = 0;
    while (k < needle.size() && sameLetter(hay.at(i + k), needle.at(k))) ++k;
    if (k == needle.size()) return i;
  }
  return -1;
}

void fnCharindex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const qsizetype start = argc > 2 ? qsizetype(sqlite3_value_int64(argv[2])) : 1;
  // The text sought is the first argument and the one searched the second. Positions are one-based
  // outside and zero-based inside: seeking 'b' in 'abab' from 3 searches from index 2, finds index
  // 3 and answers 4. Not found is -1 + 1 = 0.
  sqlite3_result_int64(ctx, indexOfFolded(valueText(argv[1]), valueText(argv[0]), start - 1) + 1);
}

void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const long long n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_null(ctx);
  const QString s = valueText(argv[0]);
  // SQL Server stops at 8000 characters.
  const long long most = 8000 / std::max<qsizetype>(s.size(), 1);
  // Only whole copies are written: a text of 3 characters is repeated at most 8000 / 3 = 2666
  // times, giving 7998. The divisor is at least 1, so an empty text does not divide by zero.
  resultText(ctx, s.repeated(qsizetype(std::min(n, most))));
}

void fnSpace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const long long n = sqlite3_value_int64(argv[0]);
  if (n < 0) return sqlite3_result_null(ctx);
  resultText(ctx, QString(std::min<long long>(n, 8000), u' '));
}

void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  // Clamped while 64-bit: a huge length or decimals must not wrap round into a small one.
  const long long wanted = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
  // A length of zero or less gives NULL, so the code below can count on a width of at least 1.
  if (wanted <= 0) return sqlite3_result_null(ctx);
  const int len = int(std::min(wanted, 8000LL));
  const int dec = int(std::clamp(argc > 2 ? sqlite3_value_int64(argv[2]) : 0LL, 0LL, 16LL));
  const double x = sqlite3_value_double(argv[0]);
  // Halves away from zero, as SQL Server rounds (printf rounds them to even).
  auto fixed = [&](int d) {
    // Scaling, rounding and scaling back settles the halves before the number is printed: 2.5 with
    // no decimals becomes 3.
    const double f = std::pow(10.0, d);
    return QString::number(std::round(x * f) / f, 'f', d);
  };
  QString s = fixed(dec);
  if (s.size() > len && dec > 0) {  // fewer decimals when the width is short
    // The room is what the width leaves after the whole part and the point. For 123.456 with
    // length 5 and 2 decimals, "123.46" is too long; the point is at index 3, so room is 5 - 3 - 1
    // = 1 and the result is "123.5".
    const int room = len - int(s.indexOf(u'.')) - 1;
    // Room is negative when the width ends before the point. With length 3 the same number gives
    // -1, taken as 0, and prints "123".
    s = fixed(std::max(room, 0));
  }
  // When even the whole part does not fit, the field is filled with asterisks: 1234 in a width of
  // 3 gives "***".
  if (s.size() > len) s = QString(len, u'*');
  resultText(ctx, s.rightJustified(len, u' '));
}

void fnDatalength(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  // SQLite does not keep the declared column type, so the size follows the value: whole numbers
  // that fit in 32 bits count 4 and others 8. Text counts UTF-16 units, one per character as in
  // varchar, while blobs count bytes.
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER: {
      const long long v = sqlite3_value_int64(argv[0]);
      return sqlite3_result_int(ctx, v >= INT32_MIN && v <= INT32_MAX ? 4 : 8);
    }
    case SQLITE_FLOAT:
      return sqlite3_result_int(ctx, 8);
    case SQLITE_BLOB:
      return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    default:
      return sqlite3_result_int64(ctx, valueText(argv[0]).size());
  }
}

void fnUpper(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  // Qt's case mapping covers accented letters, which SQLite's built-in upper and lower leave alone
  // by default.
  resultText(ctx, valueText(argv[0]).toUpper());
}
void fnLower(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  resultText(ctx, valueText(argv[0]).toLower());
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString s = valueText(argv[0]), find = valueText(argv[1]), with = valueText(argv[2]);
  if (find.isEmpty()) return resultText(ctx, s);
  QString out;
  qsizetype from = 0;
  // The search goes on in the source after each match, so inserted text is never searched again
  // and the loop must end. Replacing 'aa' by 'a' in 'aaa' matches once at 0, then copies the last
  // letter, giving 'aa'.
  for (qsizetype at; (at = indexOfFolded(s, find, from)) >= 0; from = at + find.size())
    out += s.mid(from, at - from) + with;
  out += s.mid(from);
  resultText(ctx, out);
}

// ---- dates

void fnGetdate(sqlite3_context* ctx, int, sqlite3_value**) {
  // The clock is read once, so the date and the time cannot fall on different sides of midnight.
  // It is local time, unlike the UTC used for arithmetic.
  const QDateTime now = QDateTime::currentDateTime();
  resultText(ctx, storedText(now.date(), now.time()));
}

void fnSoloFecha(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  bool ok = false;
  const QDateTime d = dateOf(argv[0], &ok);
  if (!ok) return resultError(ctx, conversionError(valueText(argv[0]), "datetime"));
  // The result keeps the stored form with the time at midnight, so it still compares with other
  // stored dates.
  resultText(ctx, storedText(d.date(), QTime(0, 0)));
}

// Brings the names and abbreviations of a date part to one word, ignoring case. Some are easy to
// confuse: "m" is month, "n" minute, "y" day of year and "w" weekday. An unknown part gives an
// empty text, which sends the callers to their error branch.
QString canonicalPart(const QString& p) {
  const QString s = p.toLower();
  if (s == "year" || s == "yy" || s == "yyyy") return "year";
  if (s == "quarter" || s == "qq" || s == "q") return "quarter";
  if (s == "month" || s == "mm" || s == "m") return "month";
  if (s == "dayofyear" || s == "dy" || s == "y") return "dayofyear";
  if (s == "day" || s == "dd" || s == "d") return "day";
  if (s == "week" || s == "wk" || s == "ww") return "week";
  if (s == "weekday" || s == "dw" || s == "w") return "weekday";
  if (s == "hour" || s == "hh") return "hour";
  if (s == "minute" || s == "mi" || s == "n") return "minute";
  if (s == "second" || s == "ss" || s == "s") return "second";
  if (s == "millisecond" || s == "ms") return "millisecond";
  return {};
}

void fnDateadd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString part = canonicalPart(valueText(argv[0]));
  const long long n = sqlite3_value_int64(argv[1]);
  bool ok = false;
  const QDateTime d = dateOf(argv[2], &ok);
  if (!ok) return resultError(ctx, conversionError(valueText(argv[2]), "datetime"));
  const QString overflow = QStringLiteral("Desbordamiento al sumar a una fecha (DATEADD).");
  // This bound must come before the arithmetic below: it keeps n * 3 within int for quarters and n
  // * 3600 far within 64 bits for hours.
  if (n > 100000000 || n < -100000000) return resultError(ctx, overflow);
  // Adding months or years shortens the day when the target month lacks it: 31 January plus one
  // month is the last day of February.
  QDateTime r;
  if (part == "year")
    r = d.addYears(int(n));
  else if (part == "quarter")
    r = d.addMonths(int(n * 3));
  else if (part == "month")
    r = d.addMonths(int(n));
  else if (part == "day" || part == "dayofyear" || part == "weekday")
    r = d.addDays(n);
  else if (part == "week")
    r = d.addDays(n * 7);
  else if (part == "hour")
    r = d.addSecs(n * 3600);
  else if (part == "minute")
    r = d.addSecs(n * 60);
  else if (part == "second")
    r = d.addSecs(n);
  else if (part == "millisecond")
    r = d.addMSecs(n);
  else
    return resultError(
        ctx, QStringLiteral("Parte de fecha no válida en DATEADD: %1").arg(valueText(argv[0])));
  // The lower limit of 1753 is that of SQL Server's datetime, so a readable earlier date is still
  // refused as a result.
  if (!r.isValid() || r.date().year() < 1753 || r.date().year() > 9999)
    return resultError(ctx, overflow);
  resultText(ctx, toStored(datetimeTicks(r)));
}

void fnDatediff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString part = canonicalPart(valueText(argv[0]));
  bool ok1 = false, ok2 = false;
  const QDateTime a = dateOf(argv[1], &ok1), b = dateOf(argv[2], &ok2);
  // The error names the first argument that could not be read: the second date is blamed only when
  // the first was good.
  if (!ok1 || !ok2)
    return resultError(ctx, conversionError(valueText(argv[ok1 ? 2 : 1]), "datetime"));
  // SQL Server counts the boundaries crossed, not the elapsed time.
  long long r = 0;
  // From 2023-12-31 to 2024-01-01 is one year, and from 10:59 to 11:01 one hour. A quarter works
  // likewise: November 2023 to February 2024 is 4 + 0 - 3 = 1. Seconds drop the milliseconds of
  // both sides first, so 10:00:00.900 to 10:00:01.100 counts 1 though only 200 ms passed.
  const QDate da = a.date(), db = b.date();
  if (part == "year")
    r = db.year() - da.year();
  else if (part == "quarter")
    r = (db.year() - da.year()) * 4 + (db.month() - 1) / 3 - (da.month() - 1) / 3;
  else if (part == "month")
    r = (db.year() - da.year()) * 12 + db.month() - da.month();
  else if (part == "day" || part == "dayofyear" || part == "weekday")
    r = da.daysTo(db);
  else if (part == "week") {
    // Both dates go back to their Sunday, as dayOfWeek() % 7 is 0 on Sunday and 6 on Saturday.
    // Saturday 2024-01-06 goes to 2023-12-31 and Sunday 2024-01-07 stays, so the difference is 7 /
    // 7 = 1. SQL Server's DATEDIFF uses Sunday whatever DATEFIRST says, hence the contrast with
    // fnDatepart.
    const QDate sa = da.addDays(-(da.dayOfWeek() % 7)), sb = db.addDays(-(db.dayOfWeek() % 7));
    r = sa.daysTo(sb) / 7;
  } else if (part == "hour")
    r = da.daysTo(db) * 24 + b.time().hour() - a.time().hour();
  else if (part == "minute")
    r = (da.daysTo(db) * 24 + b.time().hour() - a.time().hour()) * 60 + b.time().minute() -
        a.time().minute();
  else if (part == "second")
    r = QDateTime(a.date(), a.time().addMSecs(-a.time().msec()), Qt::UTC)
            .secsTo(QDateTime(b.date(), b.time().addMSecs(-b.time().msec()), Qt::UTC));
  else if (part == "millisecond")
    r = a.msecsTo(b);
  else
    return resultError(
        ctx, QStringLiteral("Parte de fecha no válida en DATEDIFF: %1").arg(valueText(argv[0])));
  // The count is negative when the second date comes before the first.
  sqlite3_result_int64(ctx, r);
}

void fnDatepart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString part = canonicalPart(valueText(argv[0]));
  bool ok = false;
  const QDateTime d = dateOf(argv[1], &ok);
  if (!ok) return resultError(ctx, conversionError(valueText(argv[1]), "datetime"));
  // Week 1 begins on 1 January, whatever its weekday, and ends on the first Sunday; these are not
  // ISO weeks. 2023 began on a Sunday, so 1 January gives (0 + 6) / 7 + 1 = 1 and 2 January gives
  // (1 + 6) / 7 + 1 = 2.
  long long r = 0;
  if (part == "year")
    r = d.date().year();
  else if (part == "quarter")
    r = (d.date().month() - 1) / 3 + 1;
  else if (part == "month")
    r = d.date().month();
  else if (part == "dayofyear")
    r = d.date().dayOfYear();
  else if (part == "day")
    r = d.date().day();
  // Weeks begin on Monday, as on a server in Spanish (DATEFIRST 1).
  else if (part == "week")
    r = (d.date().dayOfYear() - 1 + QDate(d.date().year(), 1, 1).dayOfWeek() - 1) / 7 + 1;
  else if (part == "weekday")
    r = d.date().dayOfWeek();
  else if (part == "hour")
    r = d.time().hour();
  else if (part == "minute")
    r = d.time().minute();
  else if (part == "second")
    r = d.time().second();
  else if (part == "millisecond")
    r = d.time().msec();
  else
    return resultError(
        ctx, QStringLiteral("Parte de fecha no válida en DATEPART: %1").arg(valueText(argv[0])));
  sqlite3_result_int64(ctx, r);
}

// ---- CONVERT / CAST

QString formatDate(const QDateTime& d, int style) {
  // Styles without a case of their own, 0 and 100 among them, take the default form with the
  // month's name.
  switch (style) {
    case 103:
      return d.toString("dd/MM/yyyy");
    case 3:
      return d.toString("dd/MM/yy");
    case 101:
      return d.toString("MM/dd/yyyy");
    case 1:
      return d.toString("MM/dd/yy");
    case 104:
      return d.toString("dd.MM.yyyy");
    case 105:
      return d.toString("dd-MM-yyyy");
    // Without an AM/PM mark in the format, Qt's "hh" runs from 00 to 23.
    case 108:
    case 8:
      return d.toString("hh:mm:ss");
    case 112:
      return d.toString("yyyyMMdd");
    case 12:
      return d.toString("yyMMdd");
    case 111:
      return d.toString("yyyy/MM/dd");
    case 120:
      return d.toString("yyyy-MM-dd hh:mm:ss");
    case 121:
      return toStored(d);
    case 126:
      return d.toString("yyyy-MM-ddThh:mm:ss.zzz");
    default: {
      // The names are fixed in English so the result does not follow the machine's locale. The
      // index needs a month from 1 to 12, so d must be valid; fnConvert calls this only after
      // dateOf succeeds.
      static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      const int h = d.time().hour() % 12 == 0 ? 12 : d.time().hour() % 12;
      // Day and hour are padded with a blank to two places and minutes with a zero: 5 January 2024
      // at 13:07 gives "Jan  5 2024  1:07PM".
      return QStringLiteral("%1 %2 %3 %4:%5%6")
          .arg(QLatin1String(months[d.date().month() - 1]))
          .arg(d.date().day(), 2)
          .arg(d.date().year())
          .arg(h, 2)
          .arg(d.time().minute(), 2, 10, QLatin1Char('0'))
          .arg(d.time().hour() < 12 ? "AM" : "PM");
    }
  }
}

QString numberText(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_FLOAT) {
    const double x = sqlite3_value_double(v);
    // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 reads 0.3 and not
    // 0.30000000000000004.
    return QString::number(x, 'g', 15);
  }
  return valueText(v);
}

void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // Case and spacing are evened out first, so the type can be compared with plain lower-case names
  // below.
  const QString type = valueText(argv[0]).simplified().toLower();
  sqlite3_value* x = argv[1];
  // Only a NULL value makes the result NULL; anyNull is not used because a NULL style just counts
  // as no style, kept as -1.
  if (sqlite3_value_type(x) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const int style =
      argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int(argv[2]) : -1;
  static const QRegularExpression typeRe(
      QStringLiteral("^(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?$"));
  const auto m = typeRe.match(type);
  if (!m.hasMatch())
    return resultError(ctx, QStringLiteral("Tipo de datos no válido: %1").arg(type));
  // For "decimal(10, 2)" base is "decimal", a1 is "10" and a2 is "2"; parts that were not written
  // are empty.
  const QString base = m.captured(1);
  const QString a1 = m.captured(2), a2 = m.captured(3);
  const bool xIsText = sqlite3_value_type(x) == SQLITE_TEXT;

  if (base.endsWith("char") || base == "text" || base == "ntext") {
    // The limit is -1 for max, meaning no cut, 30 when no length is written, as SQL Server's
    // CONVERT does, and otherwise the given length up to 8000.
    const int n = a1 == "max" ? -1 : a1.isEmpty() ? 30 : std::min(a1.toInt(), 8000);
    QString s;
    // Dates are stored as text, so a style applies to any text that reads as a date: 5 March 2024
    // with style 103 gives 05/03/2024. Other text passes unchanged, and numbers ignore the style.
    if (style >= 0 && xIsText) {
      bool ok = false;
      const QDateTime d = dateOf(x, &ok);
      s = ok ? formatDate(d, style) : valueText(x);
    } else {
      s = numberText(x);
    }
    if (n >= 0 && s.size() > n) s = s.left(n);
    // Padding comes after the cut, so a fixed-length type ends at exactly n characters: 'ab' as
    // char(5) gets three blanks.
    if ((base == "char" || base == "nchar") && n > 0) s = s.leftJustified(n, u' ');
    return resultText(ctx, s);
  }
  if (base == "int" || base == "bigint" || base == "smallint" || base == "tinyint") {
    // SQLite drops the fraction of a real here, so 2.9 gives 2 and -2.9 gives -2.
    if (!xIsText) return sqlite3_result_int64(ctx, sqlite3_value_int64(x));
    if (valueText(x).trimmed().isEmpty()) return sqlite3_result_int(ctx, 0);  // as SQL Server
    double v = 0;
    bool integral = false;
    long long whole = 0;
    // Text with decimals, such as '12.5', is a conversion error for whole types although the same
    // number as a real is accepted. The answer is taken from whole and not from v, since a double
    // loses digits above 2^53.
    if (!parseNumber(valueText(x), v, integral, &whole) || !integral)
      return resultError(ctx, conversionError(valueText(x), base));
    return sqlite3_result_int64(ctx, whole);
  }
  if (base == "numeric" || base == "decimal" || base == "money" || base == "smallmoney" ||
      base == "float" || base == "real") {
    double v = 0;
    bool integral = false;
    if (xIsText) {
      if (!parseNumber(valueText(x), v, integral))
        return resultError(ctx, conversionError(valueText(x), base));
    } else {
      v = sqlite3_value_double(x);
    }
    // A scale of -1 means no rounding, which is what float and real keep.
    int scale = -1;
    if (base == "money" || base == "smallmoney") scale = 4;
    if (base == "numeric" || base == "decimal") scale = a2.isEmpty() ? 0 : std::min(a2.toInt(), 38);
    // Whole values that fit in 64 bits come back as integers; larger ones stay real.
    if (scale == 0 && std::fabs(v) < 9.2e18) return sqlite3_result_int64(ctx, std::llround(v));
    if (scale >= 0) {
      // Halves go away from zero: 0.125 at scale 2 becomes 12.5, rounds to 13 and gives 0.13. A
      // scale of 0 arrives here only for values too large for the integer return above.
      const double f = std::pow(10.0, scale);
      v = std::round(v * f) / f;
    }
    return sqlite3_result_double(ctx, v);
  }
  if (base == "bit") {
    if (xIsText) {
      const QString t = valueText(x).trimmed().toLower();
      if (t == "true") return sqlite3_result_int(ctx, 1);
      if (t == "false") return sqlite3_result_int(ctx, 0);
      double v = 0;
      bool integral = false;
      if (!parseNumber(t, v, integral))
        return resultError(ctx, conversionError(valueText(x), "bit"));
      // Any number other than zero is 1, so '0.5' gives 1.
      return sqlite3_result_int(ctx, v != 0);
    }
    return sqlite3_result_int(ctx, sqlite3_value_double(x) != 0);
  }
  if (base == "datetime" || base == "smalldatetime" || base == "date" || base == "datetime2") {
    QDateTime d;
    if (xIsText) {
      // Text does not go through dateOf, which has no style to pass on; here the style takes part
      // in reading it, with 0 when none was given.
      const QString s = storedDate(valueText(x), style < 0 ? 0 : style);
      if (s.isEmpty())
        return resultError(ctx, QStringLiteral("Error de conversión al convertir una cadena de "
                                               "caracteres en fecha y/u hora: '%1'.")
                                    .arg(valueText(x)));
      d = fromStored(s);
    } else {
      bool ok = false;
      d = dateOf(x, &ok);
      if (!ok)
        return resultError(ctx, QStringLiteral("Desbordamiento aritmético al convertir %1 al "
                                               "tipo de datos datetime.")
                                    .arg(valueText(x)));
    }
    // Each type trims the time in its own way, and datetime2 keeps it as read. For smalldatetime,
    // 10:15:29.998 goes down to 10:15:00 and 10:15:29.999 goes up to 10:16:00.
    if (base == "date") d = QDateTime(d.date(), QTime(0, 0), Qt::UTC);
    if (base == "datetime") d = datetimeTicks(d);
    // smalldatetime keeps minutes: 29.998 seconds and more go up.
    if (base == "smalldatetime")
      d = d.addMSecs(-(d.time().second() * 1000 + d.time().msec()) +
                     (d.time().second() * 1000 + d.time().msec() >= 29999 ? 60000 : 0));
    return resultText(ctx, toStored(d));
  }
  // Reached by a well-formed type name that none of the branches above handles.
  resultError(ctx, QStringLiteral("Tipo de datos no soportado en CONVERT: %1").arg(type));
}

// ---- "+" decided per value

void fnAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
  const bool textA = ta == SQLITE_TEXT || ta == SQLITE_BLOB,
             textB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
  // Two texts are joined even when both look like numbers: '1' + '2' gives '12'. From here on at
  // least one side is a number.
  if (textA && textB) return resultText(ctx, valueText(argv[0]) + valueText(argv[1]));
  // A blank text added to a whole number reads as 0, as SQL Server converts it to int.
  auto blankBeside = [&](int i, int otherType) {
    return otherType == SQLITE_INTEGER && valueText(argv[i]).trimmed().isEmpty();
  };
  // Beside a real number a blank text is not caught here; it fails in parseNumber with the numeric
  // message.
  if (textA && blankBeside(0, tb)) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[1]));
  if (textB && blankBeside(1, ta)) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
  // Operands are held as doubles and, when whole, also exactly in x and y, so that large integers
  // add without losing digits. '2' + 3 gives the integer 5, while '2' + 0.5 gives the real 2.5.
  double a = 0, b = 0;
  bool ia = ta == SQLITE_INTEGER, ib = tb == SQLITE_INTEGER;
  long long x = ia ? sqlite3_value_int64(argv[0]) : 0, y = ib ? sqlite3_value_int64(argv[1]) : 0;
  if (textA) {
    // parseNumber resets ia from the text itself. The message names the type of the other side, to
    // which SQL Server would convert the text.
    if (!parseNumber(valueText(argv[0]), a, ia, &x))
      return resultError(ctx, conversionError(valueText(argv[0]), ib ? "int" : "numeric"));
  } else {
    a = sqlite3_value_double(argv[0]);
  }
  if (textB) {
    if (!parseNumber(valueText(argv[1]), b, ib, &y))
      return resultError(ctx, conversionError(valueText(argv[1]), ia ? "int" : "numeric"));
  } else {
    b = sqlite3_value_double(argv[1]);
  }
  // A whole sum too large for 64 bits turns real, as SQLite's own "+" does.
  long long sum = 0;
  if (ia && ib && !__builtin_add_overflow(x, y, &sum)) return sqlite3_result_int64(ctx, sum);
  sqlite3_result_double(ctx, a + b);
}

// One row of the registration table. A function with optional arguments has a row for each count,
// so SQLite refuses other counts and the callbacks can index argv without checking.
struct Def {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
};

}  // namespace

void registerFunctions(sqlite3* db, RuntimeState* st) {
  static const Def defs[] = {
      {"tsql_trancount", 0, fnTrancount, false},
      {"tsql_identity", 0, fnIdentity, false},
      {"tsql_rowcount", 0, fnRowcount, false},
      {"tsql_len", 1, fnLen, true},
      {"tsql_left", 2, fnLeft, true},
      {"tsql_right", 2, fnRight, true},
      {"tsql_charindex", 2, fnCharindex, true},
      {"tsql_charindex", 3, fnCharindex, true},
      {"tsql_replicate", 2, fnReplicate, true},
      {"tsql_space", 1, fnSpace, true},
      {"tsql_str", 1, fnStr, true},
      {"tsql_str", 2, fnStr, true},
      {"tsql_str", 3, fnStr, true},
      {"tsql_datalength", 1, fnDatalength, true},
      {"tsql_upper", 1, fnUpper, true},
      {"tsql_lower", 1, fnLower, true},
      {"tsql_replace", 3, fnReplace, true},
      {"tsql_getdate", 0, fnGetdate, false},
      {"fn_solo_fecha", 1, fnSoloFecha, true},
      {"tsql_dateadd", 3, fnDateadd, true},
      {"tsql_datediff", 3, fnDatediff, true},
      {"tsql_datepart", 2, fnDatepart, true},
      {"tsql_convert", 2, fnConvert, true},
      {"tsql_convert", 3, fnConvert, true},
      {"tsql_add", 2, fnAdd, true},
  };
  for (const Def& d : defs) {
    // The flag lets SQLite reuse a result for equal arguments. The counters and the clock must
    // stay without it, since their answers change between calls.
    const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
    // The last nullptr means SQLite does not free st, which stays the caller's; the two before it
    // are the aggregate callbacks, unused by scalar functions.
    sqlite3_create_function_v2(db, d.name, d.args, flags, st, d.fn, nullptr, nullptr, nullptr);
  }
  registerNumberFunctions(db);
  registerTextFunctions(db);
}

}  // namespace tsql
