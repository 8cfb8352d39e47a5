/*
 * Does calendar arithmetic on QDateTime values. Days and smaller units travel through a count of
 * wall-clock seconds from zeroDate(), while months, quarters and years travel through a count of
 * months, so carries fall out of a division. Computed dates pass checkedRange, which raises for
 * years outside 100 to 9999. Weekdays are numbered from Sunday first and then shifted to the
 * caller's first day.
 */
#include "platform/vb/DateTime.h"

#include <cmath>

#include "platform/vb/Conversion.h"
#include "platform/vb/Regional.h"
#include "platform/vb/RuntimeError.h"

namespace vb {

namespace {

// Seconds from the Date zero on the wall clock, so that daylight saving changes
// do not move the hours of a calculation.
qint64 wallSeconds(const QDateTime& d) {
  // The division drops milliseconds, so DateAdd in days or smaller units returns whole seconds.
  return zeroDate().daysTo(d.date()) * 86400 + d.time().msecsSinceStartOfDay() / 1000;
}

QDateTime fromWallSeconds(qint64 seconds) {
  qint64 days = seconds / 86400;
  qint64 rest = seconds % 86400;
  // Division truncates toward zero, so a negative remainder is moved into the day before: -3600
  // gives day 0 and rest -3600, which becomes day -1 at 82800 seconds, 23:00.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  return QDateTime(zeroDate().addDays(days), QTime(0, 0).addSecs(int(rest)));
}

QDateTime checkedRange(const QDateTime& d) {
  if (!d.isValid() || d.date().year() < 100 || d.date().year() > 9999) RaiseInvalidCall();
  return d;
}

// Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, then 1, and leaves Saturday
// at 7.
int sundayBased(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

int normalizedFirstDay(FirstDayOfWeek firstDay) {
  return firstDay == vbUseSystemDayOfWeek ? vbMonday : int(firstDay);
}

// Rounds toward minus infinity, where / rounds toward zero: floorDiv(-1, 60) is -1. Times before
// the zero date therefore fall into units of equal length.
qint64 floorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

QDateTime addMonths(const QDateTime& date, qint64 months) {
  const QDate d = date.date();
  // Months are counted from zero here. 31 January 2024 plus 1 gives 24288 + 0 + 1 = 24289, which
  // is year 2024 with 1 left over, so February, and the day drops to 29.
  qint64 total = qint64(d.year()) * 12 + (d.month() - 1) + months;
  const qint64 year = floorDiv(total, 12);
  const int month = int(total - year * 12) + 1;
  if (year < 100 || year > 9999) RaiseInvalidCall();
  const QDate first(int(year), month, 1);
  const int day = qMin(d.day(), first.daysInMonth());
  return QDateTime(QDate(int(year), month, day), date.time());
}

}  // namespace

QDateTime Now() {
  // The clock is read once, so the date and the time cannot come from different sides of midnight.
  const QDateTime now = QDateTime::currentDateTime();
  return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

QDateTime Date() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

QDateTime Time() {
  const QTime t = QTime::currentTime();
  return QDateTime(zeroDate(), QTime(t.hour(), t.minute(), t.second()));
}

double Timer() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date) {
  const QString i = interval.toLower();
  // The bound keeps the conversion to qint64 defined and the products below far from overflow: 1e9
  // weeks are about 6e14 seconds.
  if (!std::isfinite(number) || std::fabs(number) > 1e9) RaiseInvalidCall();
  const qint64 n = qint64(std::trunc(number));
  if (i == QStringLiteral("yyyy")) return checkedRange(addMonths(date, n * 12));
  if (i == QStringLiteral("q")) return checkedRange(addMonths(date, n * 3));
  if (i == QStringLiteral("m")) return checkedRange(addMonths(date, n));
  qint64 seconds = 0;
  // Here "w" adds single days, just as "d" and "y" do; weeks are "ww".
  if (i == QStringLiteral("d") || i == QStringLiteral("y") || i == QStringLiteral("w"))
    seconds = n * 86400;
  else if (i == QStringLiteral("ww"))
    seconds = n * 7 * 86400;
  else if (i == QStringLiteral("h"))
    seconds = n * 3600;
  else if (i == QStringLiteral("n"))
    seconds = n * 60;
  else if (i == QStringLiteral("s"))
    seconds = n;
  else
    RaiseInvalidCall();
  return checkedRange(fromWallSeconds(wallSeconds(date) + seconds));
}

qint64 DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2,
                FirstDayOfWeek firstDay) {
  const QString i = interval.toLower();
  const QDate d1 = date1.date();
  const QDate d2 = date2.date();
  if (i == QStringLiteral("yyyy")) return d2.year() - d1.year();
  if (i == QStringLiteral("q"))
    return (qint64(d2.year()) * 4 + (d2.month() - 1) / 3) -
           (qint64(d1.year()) * 4 + (d1.month() - 1) / 3);
  if (i == QStringLiteral("m"))
    return (qint64(d2.year()) * 12 + d2.month()) - (qint64(d1.year()) * 12 + d1.month());
  if (i == QStringLiteral("d") || i == QStringLiteral("y")) return d1.daysTo(d2);
  // Whole spans of seven days, truncated toward zero, whatever weekdays the dates fall on.
  if (i == QStringLiteral("w")) return d1.daysTo(d2) / 7;
  if (i == QStringLiteral("ww")) {
    // Week starts crossed: days counted from a day that is the first day of a week.
    const int first = normalizedFirstDay(firstDay);
    // Each date moves back to the start of its week. With Sunday first, Saturday 6 January 2024
    // moves back 6 days to 31 December and Sunday 7 January stays, so the difference is 7 days,
    // one week.
    const qint64 a = zeroDate().daysTo(d1) - ((sundayBased(d1) - first + 7) % 7);
    const qint64 b = zeroDate().daysTo(d2) - ((sundayBased(d2) - first + 7) % 7);
    return (b - a) / 7;
  }
  const qint64 s1 = wallSeconds(date1);
  const qint64 s2 = wallSeconds(date2);
  if (i == QStringLiteral("h")) return floorDiv(s2, 3600) - floorDiv(s1, 3600);
  if (i == QStringLiteral("n")) return floorDiv(s2, 60) - floorDiv(s1, 60);
  if (i == QStringLiteral("s")) return s2 - s1;
  RaiseInvalidCall();
}

QDateTime DateSerial(int year, int month, int day) {
  if (year >= 0 && year < 30)
    year += 2000;
  else if (year >= 30 && year < 100)
    year += 1900;
  const qint64 total = qint64(year) * 12 + (qint64(month) - 1);
  const qint64 y = floorDiv(total, 12);
  const int m = int(total - y * 12) + 1;
  if (y < 100 || y > 9999) RaiseInvalidCall();
  // Counting from the first of the month lets any day carry: day 0 is the last day of the month
  // before, and day 31 in April is 1 May.
  const QDate date = QDate(int(y), m, 1).addDays(qint64(day) - 1);
  return checkedRange(QDateTime(date, QTime(0, 0)));
}

QDateTime TimeSerial(int hour, int minute, int second) {
  const qint64 seconds = qint64(hour) * 3600 + qint64(minute) * 60 + second;
  return checkedRange(fromWallSeconds(seconds));
}

QDateTime DateValue(const QDateTime& date) { return QDateTime(date.date(), QTime(0, 0)); }
QDateTime TimeValue(const QDateTime& date) { return QDateTime(zeroDate(), date.time()); }

int Year(const QDateTime& date) { return date.date().year(); }
int Month(const QDateTime& date) { return date.date().month(); }
int Day(const QDateTime& date) { return date.date().day(); }
int Hour(const QDateTime& date) { return date.time().hour(); }
int Minute(const QDateTime& date) { return date.time().minute(); }
int Second(const QDateTime& date) { return date.time().second(); }

int Weekday(const QDateTime& date, FirstDayOfWeek firstDay) {
  return (sundayBased(date.date()) - normalizedFirstDay(firstDay) + 7) % 7 + 1;
}

QString MonthName(int month, bool abbreviate) {
  if (month < 1 || month > 12) RaiseInvalidCall();
  const Regional& r = Regional::current();
  return (abbreviate ? r.monthAbbrevs : r.monthNames).value(month - 1);
}

QString WeekdayName(int weekday, bool abbreviate, FirstDayOfWeek firstDay) {
  if (weekday < 1 || weekday > 7) RaiseInvalidCall();
  const Regional& r = Regional::current();
  // The name lists start at Sunday. Weekday 1 with vbMonday gives (0 + 2 - 1) % 7 = 1, the Monday
  // entry.
  const int sunday = (weekday - 1 + normalizedFirstDay(firstDay) - 1) % 7;
  return (abbreviate ? r.dayAbbrevs : r.dayNames).value(sunday);
}

}  // namespace vb
