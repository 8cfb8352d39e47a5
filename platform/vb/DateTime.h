#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vb {

// Dates are QDateTime in local time; a date alone has 00:00:00, a time alone is on
// 30/12/1899. The clock is read to the second, as the original runtime does.

enum FirstDayOfWeek {
  vbUseSystemDayOfWeek = 0,
  vbSunday = 1,
  vbMonday = 2,
  vbTuesday = 3,
  vbWednesday = 4,
  vbThursday = 5,
  vbFriday = 6,
  vbSaturday = 7,
};

QDateTime Now();
QDateTime Date();
QDateTime Time();
// Seconds since midnight, with fractions.
double Timer();

// Intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case).
// Adding months keeps the day or takes the last day of the month. An unknown
// interval raises 5; a result outside years 100..9999 raises 5.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
// Counts boundaries crossed between the two, as the original runtime does
// (DateDiff("yyyy", 31/12/2023, 01/01/2024) = 1).
qint64 DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2,
                FirstDayOfWeek firstDay = vbSunday);
// Months and days out of range carry over (DateSerial(2024, 13, 0) = 31/12/2024).
QDateTime DateSerial(int year, int month, int day);
QDateTime TimeSerial(int hour, int minute, int second);
// The date part / the time part of a date.
QDateTime DateValue(const QDateTime& date);
QDateTime TimeValue(const QDateTime& date);

int Year(const QDateTime& date);
int Month(const QDateTime& date);
int Day(const QDateTime& date);
int Hour(const QDateTime& date);
int Minute(const QDateTime& date);
int Second(const QDateTime& date);
// 1..7, 1 being firstDay (Sunday by default).
int Weekday(const QDateTime& date, FirstDayOfWeek firstDay = vbSunday);

// Regional names ("enero", "lunes").
QString MonthName(int month, bool abbreviate = false);
QString WeekdayName(int weekday, bool abbreviate = false, FirstDayOfWeek firstDay = vbSunday);

}  // namespace vb
