/*
 * Checks how numbers, dates and text are turned into strings by patterns, and that the faster
 * fixed-decimals function gives the same output. Patterns are written with a point for decimals
 * and a comma for grouping; the characters that appear in the result come from the regional
 * setting in force at the call. Tables pair a value and a pattern with the expected text. The last
 * test takes Format's own result as the expected value for FormatFixed, so it means something only
 * while the number patterns above hold.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>
#include <random>
#include <vector>

#include "VbTestSupport.h"

#include "platform/vb/Currency.h"
#include "platform/vb/Format.h"
#include "platform/vb/Regional.h"

using namespace vb;

namespace {

// One value and pattern with the text expected under each setting. The pattern itself doesn't
// change between the two.
struct NumberCase {
  QVariant value;
  const char* pattern;
  const char* comma;  // Spanish: comma decimal, point grouping
  const char* point;  // point decimal, comma grouping
};

}  // namespace

// Rounding works on the decimal digits shown, so 2.675 gives 2.68 although its binary value lies
// slightly below the half. Halves go away from zero, and a negative number that rounds to zero
// loses its sign.
TEST(Format, NumberPatternsUnderBothSeparators) {
  // A 0 forces a digit while a # shows one only if it is needed: 0.5 under "#####.00" has nothing
  // before the separator, and 0 under "###,###" gives empty text. A separator in the pattern stays
  // even with no decimals after it, as in "1,". Whole digits beyond the pattern are kept. With
  // sections, the second formats negatives without adding a minus, so -5 under "0;(0)" is "(5)",
  // and the third takes zero.
  const NumberCase cases[] = {
      {1234.5, "0", "1235", "1235"},
      {2.5, "0", "3", "3"},  // halves away from zero
      {-2.5, "0", "-3", "-3"},
      {1234.5, "0.00", "1234,50", "1234.50"},
      {2.675, "0.00", "2,68", "2.68"},
      {1.005, "0.00", "1,01", "1.01"},
      {1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
      {-1234.5, "#,##0.00", "-1.234,50", "-1,234.50"},
      {0.5, "#,##0.00", "0,50", "0.50"},
      {12.34567, "#,##0.0000", "12,3457", "12.3457"},
      {42, "00000000", "00000042", "00000042"},
      {123456789, "00000000", "123456789", "123456789"},
      {7, "000", "007", "007"},
      {5, "0000", "0005", "0005"},
      {3.14159, "#0.00", "3,14", "3.14"},
      {0.25, "#0.00", "0,25", "0.25"},
      {1234.5, "###,###,###,###0.00", "1.234,50", "1,234.50"},
      {1234.5, "############0.", "1235,", "1235."},
      {1234.5, "###,###,###,###0.", "1.235,", "1,235."},
      {0.5, "#####.00", ",50", ".50"},
      {1.5, "#####.00", "1,50", "1.50"},
      {0, "#####.00", ",00", ".00"},
      {5, "#####00", "05", "05"},
      {125, "#####00", "125", "125"},
      {1234.5, "########0.00", "1234,50", "1234.50"},
      {1234.56, "########0.0", "1234,6", "1234.6"},
      {1234, "###,###", "1.234", "1,234"},
      {0, "###,###", "", ""},
      {1234.5, "###,###.00", "1.234,50", "1,234.50"},
      {1234.5, "###,###,###,###.#0", "1.234,50", "1,234.50"},
      {1.25, "0.##", "1,25", "1.25"},
      {1.2, "0.##", "1,2", "1.2"},
      {1.0, "0.##", "1,", "1."},
      {0.256, "0.0%", "25,6%", "25.6%"},
      {-0.001, "0.00", "0,00", "0.00"},  // no "-0,00"
      {5, "0;(0)", "5", "5"},
      {-5, "0;(0)", "(5)", "(5)"},
      {0, "0.00;(0.00);\"Cero\"", "Cero", "Cero"},
      {12345.678, "0.00E+00", "1,23E+04", "1.23E+04"},
      {0.00012, "0.0E-00", "1,2E-04", "1.2E-04"},
      {QStringLiteral("abc"), "0.00", "abc", "abc"},
      {1234.5, "Fixed", "1234,50", "1234.50"},
      {1234.5, "Standard", "1.234,50", "1,234.50"},
      {1234.5, "Currency", "$ 1.234,50", "$ 1,234.50"},
      {-1234.5, "Currency", "-$ 1.234,50", "-$ 1,234.50"},
      {0.125, "Percent", "12,50%", "12.50%"},
      {1234.5, "General Number", "1234,5", "1234.5"},
      {true, "0", "-1", "-1"},
      {qint64(1) << 40, "#,##0", "1.099.511.627.776", "1,099,511,627,776"},
  };
  for (const NumberCase& c : cases) {
    const QString pattern = QString::fromUtf8(c.pattern);
    {
      // The braces end this setting before the next one begins, so the two don't overlap.
      ScopedRegional scope(Regional::spanish());
      EXPECT_EQ(Format(c.value, pattern), QString::fromUtf8(c.comma))
          << c.value.toString().toStdString() << " " << c.pattern;
    }
    {
      ScopedRegional scope(Regional::spanishWithPoint());
      EXPECT_EQ(Format(c.value, pattern), QString::fromUtf8(c.point))
          << c.value.toString().toStdString() << " " << c.pattern;
    }
  }
}

TEST(Format, CurrencyAndNumericTextKeepTheirExactDigits) {
  ScopedRegional scope(Regional::spanish());
  // The value 1.2345 is a tie at three decimals and goes up to 1,235. Formatting rounds halves
  // away from zero, unlike Currency arithmetic, where the even digit would give 1,234.
  EXPECT_EQ(Format(Currency::fromScaled(12345).toVariant(), "0.000"), QStringLiteral("1,235"));
  EXPECT_EQ(Format(Currency::fromScaled(-5).toVariant(), "0.0000"), QStringLiteral("-0,0005"));
  // Numeric text is first read under the regional setting, so the comma here marks the decimals.
  EXPECT_EQ(Format(QStringLiteral("1234,5"), "#,##0.00"), QStringLiteral("1.234,50"));
  EXPECT_EQ(Format(QStringLiteral("0,125"), "0.00"), QStringLiteral("0,13"));
}

TEST(Format, NullAndEmpty) {
  EXPECT_EQ(Format(QVariant(), "0.00"), QString());
  // A null value takes the fourth section if the pattern has one; without it the result is empty.
  EXPECT_EQ(Format(QVariant(), "0;-0;0;\"Nada\""), QStringLiteral("Nada"));
  EXPECT_EQ(Format(QStringLiteral(""), "0.00"), QString());
  ScopedRegional scope(Regional::spanish());
  // With no pattern the number is written plainly, using the regional decimal separator.
  EXPECT_EQ(Format(12.5), QStringLiteral("12,5"));
}

TEST(Format, DatePatterns) {
  ScopedRegional scope(Regional::spanish());
  // Month 3 and minute 7 differ, so the output shows which of the two an "m" was read as: "hh:mm"
  // must end in 07, while "dd/mm/yy hh:mm" needs both readings in one pattern. The day is a
  // Tuesday, which makes "w" 3 counting from Sunday, and "y" is the day of the year, 31 + 29 + 5 =
  // 65.
  const QDateTime d(QDate(2024, 3, 5), QTime(14, 7, 9));
  const struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"dd/MM/yy", "05/03/24"},
      {"d/m/yy", "5/3/24"},
      {"yyyymmdd", "20240305"},
      {"yyyy-mm-dd", "2024-03-05"},
      {"yyyy-MM-dd", "2024-03-05"},
      {"yyyy/mm/dd", "2024/03/05"},
      {"mm-dd-yyyy", "03-05-2024"},
      {"hh:nn", "14:07"},
      {"hh:mm", "14:07"},  // m after h is minutes
      {"HH:MM", "14:07"},
      {"hh:nn:ss", "14:07:09"},
      {"dd/mm/yy hh:mm", "05/03/24 14:07"},
      {"dd/mm/yyyy hh:mm:ss", "05/03/2024 14:07:09"},
      {"dddd", "martes"},
      {"ddd", "mar"},
      {"mmmm", "marzo"},
      {"mmm", "mar"},
      {"dddd d \"de\" mmmm", "martes 5 de marzo"},
      {"hh:nn AM/PM", "02:07 PM"},
      {"h:nn am/pm", "2:07 pm"},
      {"Short Date", "05/03/2024"},
      {"Long Date", "martes, 5 de marzo de 2024"},
      {"Short Time", "14:07"},
      {"Long Time", "14:07:09"},
      {"General Date", "05/03/2024 14:07:09"},
      {"q", "1"},
      {"y", "65"},
      {"w", "3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format(d, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected)) << c.pattern;

  // Date text and day numbers are dates too.
  EXPECT_EQ(Format(QStringLiteral("25/12/2024"), "yyyymmdd"), QStringLiteral("20241225"));
  // Day numbers count from 30 December 1899: 45292 is 1 January 2024, and 359 days later is 25
  // December.
  EXPECT_EQ(Format(45651, "dd/mm/yyyy"), QStringLiteral("25/12/2024"));
  EXPECT_EQ(Format(QDate(2024, 12, 25), "dd/mm/yyyy"), QStringLiteral("25/12/2024"));
  // Text that can't be read as a date comes back unchanged instead of raising an error.
  EXPECT_EQ(Format(QStringLiteral("no es fecha"), "dd/mm/yyyy"), QStringLiteral("no es fecha"));
}

// Each @ takes one character or a blank, and & takes one or nothing. Characters fill the places
// from the right, so "TR" under "@@@@" is padded on the left; a leading ! fills from the left
// instead. Text longer than the pattern is kept whole, and empty text still yields blanks for @.
TEST(Format, TextPatterns) {
  const struct {
    QVariant value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {QStringLiteral("TR"), "@@@@", "  TR"},
      {1, "@@@@", "   1"},
      {QStringLiteral("ABCDE"), "@@@@", "ABCDE"},
      {QStringLiteral("ab"), "!@@@@", "ab  "},
      {QStringLiteral("ab"), "&&&&", "ab"},
      {QStringLiteral("abc"), ">@@@", "ABC"},
      {QStringLiteral("123456"), "@@@-@@@", "123-456"},
      {QStringLiteral(""), "@@", "  "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.pattern;
}

// The integer path gives what the pattern path gives, for every count of decimals, both
// separators, halves, signs and the ends of the range.
TEST(Format, FixedDecimalsMatchThePattern) {
  // The values are counts of ten-thousandths. 4999 and 5000 lie on either side of the half at no
  // decimals, and 99995 (9.9995) must carry through to 10.000 at three. The parentheses around max
  // and min stop a macro of the same name, such as the one in the Windows headers, from expanding.
  std::vector<qint64> valores = {0,
                                 1,
                                 -1,
                                 4999,
                                 5000,
                                 -5000,
                                 15000,
                                 -15000,
                                 25000,
                                 12345678,
                                 -12345678,
                                 49,
                                 50,
                                 -50,
                                 99995,
                                 -99995,
                                 10000000,
                                 123456789012,
                                 (std::numeric_limits<qint64>::max)(),
                                 (std::numeric_limits<qint64>::min)() + 1};
  std::mt19937_64 azar(7);
  // Adds amounts between -100000 and 100000 from a fixed seed, so a failing value turns up again
  // on the next run. The cast comes first so that the subtraction is signed.
  for (int i = 0; i < 400; ++i) valores.push_back(qint64(azar() % 2000000001) - 1000000000);
  for (const vb::Regional& regional : {vb::Regional::spanish(), vb::Regional::spanishWithPoint()}) {
    vb::ScopedRegional ambito(regional);
    for (qint64 v : valores)
      for (int decimales = 0; decimales <= 6; ++decimales) {
        const Currency c = Currency::fromScaled(v);
        // For two decimals the pattern is "############0.00", which adds no grouping and keeps at
        // least one whole digit. Five and six decimals go past the four that are stored, so
        // FormatFixed has to fill the rest with zeros.
        QString esperado =
            vb::Format(QVariant::fromValue(c),
                       QStringLiteral("############0.") + QString(decimales, QLatin1Char('0')));
        // For 15000 and no decimals the pattern gives "2,", so one character is removed to leave
        // "2".
        if (decimales == 0) esperado.chop(1);  // the pattern leaves the separator
        ASSERT_EQ(vb::FormatFixed(c, decimales), esperado) << v << " " << decimales;
      }
  }
}
