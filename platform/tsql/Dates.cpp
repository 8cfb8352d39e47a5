/*
 * Reads the date forms that SQL Server accepts and turns them into one fixed text, "yyyy-mm-dd
 * hh:mm:ss.zzz", which sorts as text in date order. storedDate deals with the month-first styles
 * and passes everything on to storedDateFromLiteral, which reads the date, leaves the rest to
 * readTime and writes the result with storedText. An empty string is the sign of failure
 * throughout. readStored goes the other way, and datetimeTicks rounds to the precision of
 * datetime.
 */
#include "platform/tsql/Dates.h"

#include <QRegularExpression>

#include <cstdio>

namespace tsql {

namespace {

// With up to two digits, 49 gives 2049 and 50 gives 1950; a longer year is taken as written.
int fullYear(int y, int digits) {
  if (digits > 2) return y;
  return y < 50 ? 2000 + y : 1900 + y;  // SQL Server's two-digit year cutoff
}

// Moves i past the digits it takes, even when there are too few and it returns false. Callers ask
// for at most 8 digits, so value cannot overflow.
bool readInt(const QString& s, qsizetype& i, int minDigits, int maxDigits, int& value,
             int* digitsRead = nullptr) {
  int d = 0;
  value = 0;
  while (i < s.size() && d < maxDigits && s.at(i).isDigit()) {
    value = value * 10 + s.at(i).digitValue();
    ++i;
    ++d;
  }
  if (digitsRead) *digitsRead = d;
  return d >= minDigits;
}

// hh:mm[:ss[.zzz]] [AM|PM] from position i to the end.
bool readTime(const QString& s, qsizetype i, QTime& time) {
  while (i < s.size() && s.at(i) == u' ') ++i;
  // A date with no time after it means midnight.
  if (i >= s.size()) {
    time = QTime(0, 0);
    return true;
  }
  int h = 0, m = 0, sec = 0, ms = 0;
  if (!readInt(s, i, 1, 2, h) || i >= s.size() || s.at(i) != u':') return false;
  ++i;
  if (!readInt(s, i, 2, 2, m)) return false;
  if (i < s.size() && s.at(i) == u':') {
    ++i;
    if (!readInt(s, i, 2, 2, sec)) return false;
    if (i < s.size() && (s.at(i) == u'.' || s.at(i) == u',')) {
      ++i;
      int digits = 0;
      // The fraction is scaled to milliseconds by its digit count: ".5" becomes 50, then 500.
      // Digits after the third are dropped, not rounded.
      if (!readInt(s, i, 1, 3, ms, &digits)) return false;
      while (digits++ < 3) ms *= 10;
      while (i < s.size() && s.at(i).isDigit()) ++i;
    }
  }
  // Dots and blanks go first, so "p. m." reads as PM. 12 PM stays 12 and 12 AM becomes 0.
  QString rest = s.mid(i).trimmed().toUpper().remove(u'.').remove(u' ');
  if (rest == QLatin1String("PM") && h < 12)
    h += 12;
  else if (rest == QLatin1String("AM") && h == 12)
    h = 0;
  else if (!rest.isEmpty() && rest != QLatin1String("AM") && rest != QLatin1String("PM"))
    return false;
  time = QTime(h, m, sec, ms);
  return time.isValid();
}

}  // namespace

// Written by hand: QDateTime's formatting looks up the time zone on every call.
QString storedText(QDate date, QTime time) {
  char buf[32];
  const int y = date.year();
  // An invalid QDate has year 0, so it also ends here as empty text.
  if (y < 1 || y > 9999) return {};
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, date.month(), date.day(),
                time.hour(), time.minute(), time.second(), time.msec());
  return QString::fromLatin1(buf);
}

bool readStored(const QString& s, QDate& date, QTime& time) {
  // The fields are read by fixed position, so the length must be checked before any character is
  // touched.
  if (s.size() != 23 || s.at(4) != u'-' || s.at(10) != u' ') return false;
  auto num = [&](int from, int len) {
    int v = 0;
    for (int i = from; i < from + len; ++i) v = v * 10 + s.at(i).digitValue();
    return v;
  };
  date = QDate(num(0, 4), num(5, 2), num(8, 2));
  time = QTime(num(11, 2), num(14, 2), num(17, 2), num(20, 3));
  return date.isValid() && time.isValid();
}

QString storedDateFromLiteral(const QString& literal) {
  const QString s = literal.trimmed();
  if (s.isEmpty()) return QStringLiteral("1900-01-01 00:00:00.000");
  qsizetype i = 0;
  int a = 0, b = 0, c = 0, da = 0, dc = 0;
  QDate date;
  if (!readInt(s, i, 1, 8, a, &da)) return {};
  // The digits read were an hour, so readTime starts again from the beginning of the text.
  if (da <= 2 && i < s.size() && s.at(i) == u':') {  // a time alone is on 1900-01-01
    QTime time;
    return readTime(s, 0, time) ? storedText(QDate(1900, 1, 1), time) : QString();
  }
  if (da == 8) {  // yyyymmdd
    // 20240315 splits into 2024, 3 and 15. A ninth digit is refused by the next line.
    date = QDate(a / 10000, a / 100 % 100, a % 100);
    if (i < s.size() && s.at(i) != u' ' && s.at(i) != u'T') return {};
    if (i < s.size()) ++i;
  } else {
    if (i >= s.size()) return {};
    const QChar sep = s.at(i);
    if (sep != u'/' && sep != u'-' && sep != u'.') return {};
    ++i;
    // Both separators must be the same: "1/2-2024" is refused.
    if (!readInt(s, i, 1, 2, b) || i >= s.size() || s.at(i) != sep) return {};
    ++i;
    if (!readInt(s, i, 2, 4, c, &dc)) return {};
    if (da == 4) {
      if (dc > 2) return {};
      date = QDate(a, b, c);  // yyyy-mm-dd
    } else {
      if (da > 2 || dc == 3) return {};
      // "05/03/24" is 5 March 2024; a three-digit year is refused above.
      date = QDate(fullYear(c, dc), b, a);  // dd/mm/yyyy: the suite's regional form
    }
    if (i < s.size() && s.at(i) != u' ' && s.at(i) != u'T') return {};
    if (i < s.size()) ++i;
  }
  QTime time;
  if (!date.isValid() || !readTime(s, i, time)) return {};
  return storedText(date, time);
}

QDateTime datetimeTicks(const QDateTime& d) {
  const int ms = d.time().msec();
  const int ticks = (ms * 3 + 5) / 10;  // 1/300 s, the nearest
  // Turns ticks back into milliseconds ending in 0, 3 or 7: 5 ms is 2 ticks and becomes 7. 999 ms
  // is 300 ticks, so addMSecs carries into the next second.
  return d.addMSecs((ticks * 10 + 1) / 3 - ms);
}

QString storedDate(const QString& text, int style) {
  if (style == 101 || style == 1) {  // mm/dd/yyyy: swap to the regional order
    // "03/15/2024 10:30" is passed on as "15/03/2024 10:30". Text that does not match, such as
    // yyyymmdd, is read as in any other style.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d+)(.*)$"));
    const auto m = re.match(text);
    if (m.hasMatch())
      return storedDateFromLiteral(m.captured(2) + u'/' + m.captured(1) + u'/' + m.captured(3) +
                                   m.captured(4));
  }
  return storedDateFromLiteral(text);
}

}  // namespace tsql
