/*
 * Checks date arithmetic, boundary counting, building dates from parts, taking them apart, and the
 * clock functions. Most checks are tables or single calls whose expected value is a QDateTime
 * built by dt, and invalid calls are compared by error number. A time with no date of its own is
 * expected on 30 December 1899, the day zero of the calendar used here.
 */
#include <gtest/gtest.h>

#include "VbTestSupport.h"
#include "platform/vb/DateTime.h"

using namespace vb;

namespace {
// Leaving out the time gives midnight, so pure dates compare equal to results that carry no time.
QDateTime dt(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, n, s));
}
}  // namespace

// Adding months, quarters or years keeps the day if the target month has it and otherwise takes
// that month's last day: 31 January 2024 plus one month is 29 February. Interval letters work in
// either case, "w" adds days just as "d" does, and a fraction is dropped, so 1.9 days add one.
TEST(DateTime, DateAddCarriesAndClampsMonths) {
  const struct {
    const char* interval;
    double number;
    QDateTime from;
    QDateTime expected;
  } cases[] = {
      {"m", 1, dt(2024, 1, 31), dt(2024, 2, 29)},
      {"m", -1, dt(2024, 3, 31), dt(2024, 2, 29)},
      {"M", 13, dt(2023, 12, 15, 10, 30), dt(2025, 1, 15, 10, 30)},
      {"yyyy", 1, dt(2024, 2, 29), dt(2025, 2, 28)},
      {"q", 1, dt(2024, 11, 30), dt(2025, 2, 28)},
      {"d", 1, dt(2024, 12, 31, 23), dt(2025, 1, 1, 23)},
      {"d", -30, dt(2024, 3, 1), dt(2024, 1, 31)},
      {"w", 7, dt(2024, 1, 1), dt(2024, 1, 8)},
      {"ww", 1, dt(2024, 1, 1), dt(2024, 1, 8)},
      {"h", 25, dt(2024, 1, 1, 12), dt(2024, 1, 2, 13)},
      {"n", -90, dt(2024, 1, 1, 0, 30), dt(2023, 12, 31, 23, 0)},
      {"s", 61, dt(2024, 1, 1), dt(2024, 1, 1, 0, 1, 1)},
      {"d", 1.9, dt(2024, 1, 1), dt(2024, 1, 2)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateAdd(QString::fromLatin1(c.interval), c.number, c.from), c.expected)
        << c.interval << " " << c.number;
  EXPECT_EQ(errorOf([] { DateAdd(QStringLiteral("x"), 1, dt(2024, 1, 1)); }), vbErrInvalidCall);
  // The result would fall in the year 11024, past the last year a date can hold.
  EXPECT_EQ(errorOf([] { DateAdd(QStringLiteral("yyyy"), 9000, dt(2024, 1, 1)); }),
            vbErrInvalidCall);
}

// What counts is the boundaries crossed, not the time elapsed: 10:59 to 11:00 is one hour. "ww"
// counts the Sundays reached after the start, while "w" counts whole weeks, so the 13 days from 1
// to 14 January give 1. A second date earlier than the first gives a negative count.
TEST(DateTime, DateDiffCountsBoundaries) {
  const struct {
    const char* interval;
    QDateTime a;
    QDateTime b;
    qint64 expected;
  } cases[] = {
      {"yyyy", dt(2023, 12, 31), dt(2024, 1, 1), 1},
      {"m", dt(2024, 1, 31), dt(2024, 2, 1), 1},
      {"m", dt(2024, 3, 1), dt(2024, 1, 31), -2},
      {"q", dt(2024, 3, 31), dt(2024, 4, 1), 1},
      {"d", dt(2024, 1, 1, 23), dt(2024, 1, 2, 1), 1},
      {"d", dt(2024, 1, 1), dt(2024, 12, 31), 365},
      {"h", dt(2024, 1, 1, 10, 59), dt(2024, 1, 1, 11, 0), 1},
      {"n", dt(2024, 1, 1, 10, 0, 59), dt(2024, 1, 1, 10, 1, 0), 1},
      {"s", dt(2024, 1, 1), dt(2024, 1, 2), 86400},
      {"w", dt(2024, 1, 1), dt(2024, 1, 14), 1},
      {"ww", dt(2024, 1, 6), dt(2024, 1, 7), 1},  // Saturday to Sunday
      {"ww", dt(2024, 1, 7), dt(2024, 1, 13), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateDiff(QString::fromLatin1(c.interval), c.a, c.b), c.expected) << c.interval;
}

TEST(DateTime, DateSerialCarriesOver) {
  EXPECT_EQ(DateSerial(2024, 13, 1), dt(2025, 1, 1));
  // Month 13 first carries to January 2025, and day 0 is then the day before the 1st, which is 31
  // December 2024.
  EXPECT_EQ(DateSerial(2024, 13, 0), dt(2024, 12, 31));
  EXPECT_EQ(DateSerial(2024, 3, 0), dt(2024, 2, 29));
  EXPECT_EQ(DateSerial(2024, 0, 1), dt(2023, 12, 1));
  // Two-digit years are placed in a century: 24 becomes 2024 and 99 becomes 1999.
  EXPECT_EQ(DateSerial(24, 1, 1), dt(2024, 1, 1));
  EXPECT_EQ(DateSerial(99, 1, 1), dt(1999, 1, 1));
  EXPECT_EQ(DateSerial(2024, 1, 32), dt(2024, 2, 1));
  // The 25 hours run over into the day after the base date, leaving 1:00 on 31 December 1899.
  EXPECT_EQ(TimeSerial(25, 0, 0), dt(1899, 12, 31, 1));
  EXPECT_EQ(errorOf([] { DateSerial(10000, 1, 1); }), vbErrInvalidCall);
}

TEST(DateTime, PartsAndNames) {
  const QDateTime d = dt(2024, 12, 25, 18, 30, 15);  // a Wednesday
  EXPECT_EQ(Year(d), 2024);
  EXPECT_EQ(Month(d), 12);
  EXPECT_EQ(Day(d), 25);
  EXPECT_EQ(Hour(d), 18);
  EXPECT_EQ(Minute(d), 30);
  EXPECT_EQ(Second(d), 15);
  // Days count from Sunday as 1 unless another first day is given, so a Wednesday is 4, or 3 when
  // counting from Monday.
  EXPECT_EQ(Weekday(d), 4);
  EXPECT_EQ(Weekday(d, vbMonday), 3);
  EXPECT_EQ(Weekday(dt(2024, 12, 22)), 1);  // Sunday
  EXPECT_EQ(MonthName(12), QStringLiteral("diciembre"));
  EXPECT_EQ(WeekdayName(4), QStringLiteral("miércoles"));
  // The number is relative to the first day passed, so 1 means Monday here; true asks for the
  // short name.
  EXPECT_EQ(WeekdayName(1, true, vbMonday), QStringLiteral("lun"));
  EXPECT_EQ(DateValue(d), dt(2024, 12, 25));
  EXPECT_EQ(TimeValue(d), dt(1899, 12, 30, 18, 30, 15));
}

TEST(DateTime, ClockReadsToTheSecond) {
  // The clock can't be predicted, so these checks look only at the form of the values: whole
  // seconds, midnight for a date, the base date for a time, and seconds of the day below 86400.
  EXPECT_EQ(Now().time().msec(), 0);
  EXPECT_EQ(Date().time(), QTime(0, 0));
  EXPECT_EQ(Time().date(), QDate(1899, 12, 30));
  const double t = Timer();
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 86400.0);
}
