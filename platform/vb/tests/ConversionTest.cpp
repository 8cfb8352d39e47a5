/*
 * Checks the runtime's conversions, rounding and error class, mostly through tables of inputs and
 * expected results. Where separators or date order matter, a ScopedRegional object sets them for
 * the block it stands in, and several tables run under both comma and point decimals. Failing
 * calls go through errorOf, whose result is compared with the expected error number.
 */
#include <gtest/gtest.h>

#include "VbTestSupport.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/Regional.h"

using namespace vb;

// Val reads as far as the text makes sense and does not fail on the rest: "12,5" stops at the
// comma and gives 12, "1e" drops the unfinished exponent, and blanks between digits are skipped.
// Hex of up to four digits is a signed 16-bit value, so "&HFFFF" is -1 while "&H10000" is 65536.
TEST(Val, ReadsTheLeadingNumberWithThePointAlways) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"123abc", 123},   {"  1 2 3", 123}, {"12.5", 12.5}, {"12,5", 12},
      {"-3.5e2x", -350}, {"&HFF", 255},    {"&HFFFF", -1}, {"&H10000", 65536},
      {"&O17", 15},      {"abc", 0},       {"", 0},        {".5", 0.5},
      {"1e", 1},         {"\t7\n", 7},     {"+4", 4},      {"1.2.3", 1.2},
  };
  for (const auto& c : cases) {
    // The regional settings never change Val.
    for (const Regional& r : {Regional::spanish(), Regional::spanishWithPoint()}) {
      ScopedRegional scope(r);
      EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
  }
  EXPECT_DOUBLE_EQ(Val(2.75), 2.75);
  // Null raises 94, although an empty text gives 0.
  EXPECT_EQ(errorOf([] { Val(QVariant()); }), vbErrInvalidNull);
}

// The range is checked after rounding. 32767.4 becomes 32767 and fits, but 32767.5 goes to the
// even 32768 and overflows; -32768.5 goes to the even -32768 and fits, while -32768.6 becomes
// -32769. The Currency rows are 2.5 and 3.5, scaled by 10000.
TEST(CInt, RoundsToEvenAndChecksRange) {
  const struct {
    QVariant value;
    int expected;  // or an error number below
    long error;
  } cases[] = {
      {2.5, 2, 0},
      {3.5, 4, 0},
      {-2.5, -2, 0},
      {-3.5, -4, 0},
      {32767.4, 32767, 0},
      {32767.5, 0, 6},
      {-32768.5, -32768, 0},
      {-32768.6, 0, 6},
      {true, -1, 0},
      {QStringLiteral("abc"), 0, 13},
      {QStringLiteral(""), 0, 13},
      {QVariant(), 0, 94},
      {Currency::fromScaled(25000).toVariant(), 2, 0},
      {Currency::fromScaled(35000).toVariant(), 4, 0},
  };
  for (const auto& c : cases) {
    long error = 0;
    int got = 0;
    try {
      got = CInt(c.value);
    } catch (const RuntimeError& e) {
      error = e.Number;
    }
    // The error is compared in every case, so a row that should raise and does not fails as well;
    // the value counts only for rows without an error.
    EXPECT_EQ(error, c.error) << c.value.toString().toStdString();
    if (c.error == 0) {
      EXPECT_EQ(got, c.expected) << c.value.toString().toStdString();
    }
  }
  EXPECT_EQ(CLng(2147483647.0), 2147483647);
  // The tie rounds to the even 2147483648, one past the 32-bit range.
  EXPECT_EQ(errorOf([] { CLng(2147483647.5); }), vbErrOverflow);
  EXPECT_EQ(CLng(QVariant(qint64(-2147483648LL))), std::numeric_limits<qint32>::min());
}

// Each row is one number in two notations, both of which must give the same value. Parentheses and
// a trailing minus sign both make it negative, and a currency sign is accepted.
TEST(Conversions, TextUnderTheRegionalSeparators) {
  const struct {
    const char* comma;  // written with comma decimals, point grouping
    const char* point;  // the same number with point decimals, comma grouping
    double value;
  } cases[] = {
      {"1.234,5", "1,234.5", 1234.5}, {"-0,25", "-0.25", -0.25},  {"(3,5)", "(3.5)", -3.5},
      {"2,5-", "2.5-", -2.5},         {"$ 10,5", "$ 10.5", 10.5}, {"1E3", "1E3", 1000},
  };
  for (const auto& c : cases) {
    {
      ScopedRegional scope(Regional::spanish());
      EXPECT_DOUBLE_EQ(CDbl(QString::fromUtf8(c.comma)), c.value) << c.comma;
      EXPECT_TRUE(IsNumeric(QString::fromUtf8(c.comma))) << c.comma;
    }
    {
      ScopedRegional scope(Regional::spanishWithPoint());
      EXPECT_DOUBLE_EQ(CDbl(QString::fromUtf8(c.point)), c.value) << c.point;
      EXPECT_TRUE(IsNumeric(QString::fromUtf8(c.point))) << c.point;
    }
  }
  ScopedRegional scope(Regional::spanish());
  // The text is parsed first and then rounded half to even: 12.5 gives 12 and 13.5 gives 14.
  EXPECT_EQ(CInt(QStringLiteral("12,5")), 12);
  EXPECT_EQ(CInt(QStringLiteral("13,5")), 14);
  // A point is grouping here: the Spanish reading of "1.5" is fifteen.
  EXPECT_DOUBLE_EQ(CDbl(QStringLiteral("1.5")), 15);
  // The decimal separator follows the settings, but no grouping is written.
  EXPECT_EQ(CStr(1234.5), QStringLiteral("1234,5"));
  {
    ScopedRegional point(Regional::spanishWithPoint());
    EXPECT_EQ(CStr(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(CInt(QStringLiteral("12.5")), 12);
  }
}

TEST(IsNumeric, RejectsWhatIsNoNumber) {
  ScopedRegional scope(Regional::spanish());
  // IsNumeric judges the whole text, unlike Val, which takes the leading number: "12a" is refused
  // here though Val would read 12.
  for (const char* text : {"", " ", "abc", "1,2,3", "12a", "--1", "1e", ",", "1 2", "&H"})
    EXPECT_FALSE(IsNumeric(QString::fromLatin1(text))) << text;
  EXPECT_FALSE(IsNumeric(QVariant()));
  // A date is not numeric, even though CDbl turns one into its day number.
  EXPECT_FALSE(IsNumeric(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
  EXPECT_TRUE(IsNumeric(true));
  EXPECT_TRUE(IsNumeric(QStringLiteral("&H1F")));
}

// Doubles are shown with at most 15 significant digits, which hides the binary remainder of 0.1 +
// 0.2. 123456789012345 still fits and stays plain, while 1e15 needs 16 digits and takes an
// exponent. On the small side 0.0001 stays plain and 0.00001 does not; exponents have at least two
// digits.
TEST(CStr, DoublesBooleansAndNull) {
  ScopedRegional scope(Regional::spanish());
  const struct {
    QVariant value;
    const char* expected;
  } cases[] = {
      {0.1 + 0.2, "0,3"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {0.0001, "0,0001"},
      {0.00001, "1E-05"},
      {-2.0, "-2"},
      {QVariant(float(0.1f)), "0,1"},
      {true, "Verdadero"},
      {false, "Falso"},
      {qint64(-42), "-42"},
  };
  for (const auto& c : cases) EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.expected));
  EXPECT_EQ(errorOf([] { CStr(QVariant()); }), vbErrInvalidNull);
}

// The forms a number takes as text, on the quick path (a short exact text) and off it.
TEST(CStr, NumberForms) {
  const struct {
    QVariant value;
    const char* comma;
    const char* point;
  } cases[] = {
      {7.0, "7", "7"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1e14, "100000000000000", "100000000000000"},
      {-2.5, "-2,5", "-2.5"},
      {-0.0001, "-0,0001", "-0.0001"},
      {1234.5678, "1234,5678", "1234.5678"},
      {2.675, "2,675", "2.675"},
      {1.0 / 3, "0,333333333333333", "0.333333333333333"},
      {2.0 / 3, "0,666666666666667", "0.666666666666667"},
      {123456789012345.6, "123456789012346", "123456789012346"},
      {0.1 + 0.7, "0,8", "0.8"},
      {1e15, "1E+15", "1E+15"},
      {-1.5e-7, "-1,5E-07", "-1.5E-07"},
      {1.23456789e20, "1,23456789E+20", "1.23456789E+20"},
      {-0.0, "0", "0"},
      {QVariant(float(1.0f / 3)), "0,3333333", "0.3333333"},
      {QVariant(float(2.5f)), "2,5", "2.5"},
      {QVariant(int(-42)), "-42", "-42"},
      {QVariant(qlonglong(9007199254740993)), "9007199254740993", "9007199254740993"},
  };
  for (const auto& c : cases) {
    {
      ScopedRegional scope(Regional::spanish());
      EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.comma)) << c.comma;
    }
    ScopedRegional scope(Regional::spanishWithPoint());
    EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.point)) << c.point;
  }
}

TEST(CBool, NumbersAndTexts) {
  EXPECT_TRUE(CBool(QStringLiteral("True")));
  EXPECT_TRUE(CBool(QStringLiteral("verdadero")));
  EXPECT_FALSE(CBool(QStringLiteral("Falso")));
  EXPECT_TRUE(CBool(QStringLiteral("-1")));
  EXPECT_FALSE(CBool(QStringLiteral("0")));
  // A number is true when it is not zero, without rounding first; rounding 0.5 to even would give
  // 0 and so False.
  EXPECT_TRUE(CBool(0.5));
  EXPECT_EQ(errorOf([] { CBool(QStringLiteral("SI")); }), vbErrTypeMismatch);
  EXPECT_EQ(errorOf([] { CBool(QVariant()); }), vbErrInvalidNull);
}

// Slashed dates follow the regional order, but a text that starts with a four-digit year is read
// year, month, day. Two-digit years pick their century: 24 is 2024 and 99 is 1999. Fractions of a
// second are dropped, and a time alone falls on the zero date.
TEST(CDate, TextDatesUnderTheRegionalOrder) {
  const struct {
    const char* text;
    QDateTime expected;
  } dmy[] = {
      {"25/12/2024", QDateTime(QDate(2024, 12, 25), QTime(0, 0))},
      {"5-1-24", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
      {"01/02/99", QDateTime(QDate(1999, 2, 1), QTime(0, 0))},
      {"2024-12-25", QDateTime(QDate(2024, 12, 25), QTime(0, 0))},
      {"2024-12-25 10:30:15.123", QDateTime(QDate(2024, 12, 25), QTime(10, 30, 15))},
      {"2024-12-25T08:05", QDateTime(QDate(2024, 12, 25), QTime(8, 5))},
      {"25/12/2024 23:59", QDateTime(QDate(2024, 12, 25), QTime(23, 59))},
      {"25 de diciembre de 2024", QDateTime(QDate(2024, 12, 25), QTime(0, 0))},
      {"25-dic-2024", QDateTime(QDate(2024, 12, 25), QTime(0, 0))},
      {"10:30", QDateTime(zeroDate(), QTime(10, 30))},
      {"3:05 PM", QDateTime(zeroDate(), QTime(15, 5))},
  };
  ScopedRegional scope(Regional::spanish());
  for (const auto& c : dmy) {
    EXPECT_TRUE(IsDate(QString::fromUtf8(c.text))) << c.text;
    EXPECT_EQ(CDate(QString::fromUtf8(c.text)), c.expected) << c.text;
  }
  // Days and months must exist, so 31 February is refused and not moved into March. A bare "12" is
  // no date either.
  for (const char* bad : {"31/02/2024", "25/13/2024", "abc", "", "12", "25/12/2024 25:00"}) {
    EXPECT_FALSE(IsDate(QString::fromLatin1(bad))) << bad;
  }
  EXPECT_EQ(errorOf([] { CDate(QStringLiteral("31/02/2024")); }), vbErrTypeMismatch);
  EXPECT_EQ(errorOf([] { CDate(QVariant()); }), vbErrInvalidNull);
  // IsDate refuses a plain number although CDate accepts one as a count of days.
  EXPECT_FALSE(IsDate(45000));

  Regional mdy = Regional::spanish();
  // Just the order changes. Under day-month order "12/25/2024" would ask for month 25.
  mdy.dateOrder = DateOrder::MDY;
  ScopedRegional american(mdy);
  EXPECT_EQ(CDate(QStringLiteral("12/25/2024")).date(), QDate(2024, 12, 25));
}

TEST(CDate, DaysSinceTheZeroDate) {
  EXPECT_EQ(CDate(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  // The whole part counts days from 30 December 1899 and the fraction is the time of day: .75 of
  // 24 hours is 18:00.
  EXPECT_EQ(CDate(45651.75), QDateTime(QDate(2024, 12, 25), QTime(18, 0)));
  EXPECT_DOUBLE_EQ(CDbl(QDateTime(QDate(2024, 12, 25), QTime(18, 0))), 45651.75);
  // Before the zero date the fraction still runs forward from midnight: -1.25 is day -1, 29
  // December, plus a quarter of a day, 06:00. Plain arithmetic would give 28 December at 18:00.
  EXPECT_DOUBLE_EQ(toOADate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
  EXPECT_EQ(fromOADate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  // CStr leaves out a time of midnight, and for the zero date it leaves out the date and writes
  // the time alone.
  EXPECT_EQ(CStr(QDateTime(QDate(2024, 12, 25), QTime(0, 0))), QStringLiteral("25/12/2024"));
  EXPECT_EQ(CStr(QDateTime(QDate(2024, 12, 25), QTime(9, 5, 7))),
            QStringLiteral("25/12/2024 09:05:07"));
  EXPECT_EQ(CStr(QDateTime(zeroDate(), QTime(9, 5))), QStringLiteral("09:05:00"));
}

// Ties are judged on the decimal digits and not on the stored binary value. 2.675 is held as
// slightly less, yet it counts as a tie and goes to the even 2.68; 1.005 goes to 1.00 because 0 is
// even, and 99.995 carries up to 100. The comparison treats -0.0 and 0.0 as equal, so the sign of
// a zero result is not checked.
TEST(Round, HalfToEvenOnTheDigitsShown) {
  const struct {
    double value;
    int digits;
    double expected;
  } cases[] = {
      {2.5, 0, 2},      {3.5, 0, 4},      {-2.5, 0, -2},      {0.125, 2, 0.12},
      {0.135, 2, 0.14}, {2.675, 2, 2.68}, {1.005, 2, 1.0},    {1234.5678, 2, 1234.57},
      {0.5, 0, 0},      {1.5, 0, 2},      {-0.0049, 2, -0.0}, {99.995, 2, 100},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Round(c.value, c.digits), c.expected) << c.value << " " << c.digits;
  EXPECT_EQ(Round(Currency::fromScaled(12500), 0), Currency(1));
  // 1.2345 is below the tie and gives 1.23, while 1.235 is a tie and goes to the even 1.24.
  EXPECT_EQ(Round(Currency::fromScaled(12345), 2), Currency::fromScaled(12300));
  EXPECT_EQ(Round(Currency::fromScaled(12350), 2), Currency::fromScaled(12400));
  EXPECT_EQ(errorOf([] { Round(1.5, -1); }), vbErrInvalidCall);
}

// Int goes down to the next lower whole number and Fix cuts towards zero, so they differ for
// negative values: -2.5 gives -3 and -2.
TEST(Numeric, IntFixAbsSgn) {
  EXPECT_EQ(Int(-2.5), -3);
  EXPECT_EQ(Fix(-2.5), -2);
  EXPECT_EQ(Int(2.5), 2);
  EXPECT_EQ(Int(Currency::fromScaled(-25000)), Currency(-3));
  EXPECT_EQ(Fix(Currency::fromScaled(-25000)), Currency(-2));
  EXPECT_EQ(Abs(Currency(-3)), Currency(3));
  EXPECT_EQ(Sgn(-0.1), -1);
  EXPECT_EQ(Sgn(0.0), 0);
  // One scaled unit, 0.0001, is the smallest Currency above zero and must still count as positive.
  EXPECT_EQ(Sgn(Currency::fromScaled(1)), 1);
}

// The fault is caught as std::exception and then cast back, which shows that general handlers
// receive it with its number, description and source intact.
TEST(RuntimeError, CarriesNumberDescriptionAndSource) {
  try {
    RaiseOverflow(QStringLiteral("FmtMoneda"));
    FAIL();
  } catch (const std::exception& e) {
    const auto* vbError = dynamic_cast<const RuntimeError*>(&e);
    ASSERT_NE(vbError, nullptr);
    EXPECT_EQ(vbError->Number, 6);
    EXPECT_EQ(vbError->Description, QStringLiteral("Desbordamiento"));
    EXPECT_EQ(vbError->Source, QStringLiteral("FmtMoneda"));
    EXPECT_STREQ(e.what(), "6: Desbordamiento");
  }
  EXPECT_EQ(ErrorDescription(94), QStringLiteral("Uso no válido de Null"));
  EXPECT_EQ(RuntimeError(1001, QStringLiteral("Propio")).Description, QStringLiteral("Propio"));
  RuntimeError::setDefaultSource(QStringLiteral("ZxAlmacen"));
  EXPECT_EQ(RuntimeError(13).Source, QStringLiteral("ZxAlmacen"));
  // The default source is shared by the whole process, so it is cleared again to keep it out of
  // tests that run later.
  RuntimeError::setDefaultSource(QString());
  // Any exception reaches a handler as a numbered error.
  try {
    // A standard exception has no number of its own, so CurrentError has to supply 440 and keep
    // the text as the description.
    throw std::runtime_error("boom");
  } catch (...) {
    const RuntimeError e = CurrentError();
    EXPECT_EQ(e.Number, vbErrAutomation);
    EXPECT_EQ(e.Description, QStringLiteral("boom"));
  }
}
