// Numbers written and read as text on the paths a long report takes for every line: each
// gives what the general reading or writing gives, under either decimal separator.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QVariant>

#include <cmath>

#include "VbTestSupport.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/DecimalNumber.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/Regional.h"

using namespace vb;

namespace {

// The runtime's text of a double as QString::number writes it, exponent as "E+15".
QString generalText(double v, int significant) {
  // Negative zero also compares equal to 0, so the -0.0 of the table is expected as a plain "0",
  // without a sign.
  if (v == 0) return QStringLiteral("0");
  QString s = QString::number(v, 'g', significant);
  const qsizetype e = s.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // Skipping two characters passes the letter and the sign: "1e-05" leaves "05", and the sign is
    // put back from s[e + 1] to give "1E-05".
    QString exponent = s.mid(e + 2);
    while (exponent.size() < 2) exponent.prepend(QLatin1Char('0'));
    s = s.left(e) + QLatin1Char('E') + s[e + 1] + exponent;
  }
  return s.replace(QLatin1Char('.'), Regional::current().decimalSeparator);
}

// Fixed edge values come first: both sides of 1e15, where 15 digits stop being enough for plain
// notation, the smallest denormal and negative zero. The 100000 random ones that follow use a
// fixed seed, so a failure can be repeated.
std::vector<double> someDoubles() {
  std::vector<double> v = {0.1,        0.2 + 0.1,
                           2.5,        -2.5,
                           1e-4,       9.99999999999999e14,
                           1e15,       123456789012345.6,
                           0.00012345, 1.0 / 3,
                           -1e-5,      2.675,
                           12.345,     1e300,
                           5e-324,     4503599627370496.5,
                           100,        -0.0};
  QRandomGenerator g(38);
  for (int i = 0; i < 50000; ++i) {
    const double mantissa = g.generateDouble() * 2 - 1;
    // The upper bound is exclusive, so the powers go from 10^-8 to 10^17 and reach both plain and
    // exponent notation.
    v.push_back(mantissa * std::pow(10.0, g.bounded(-8, 18)));
    v.push_back(std::round(mantissa * 1e6) / 100.0);  // amounts with a few decimals
  }
  return v;
}

// Mixes three kinds of amount, counted in ten-thousandths: small ones within ±100.0000, any 64-bit
// pattern, and whole units within ±100000, whose four decimals are all zero.
qint64 randomScaled(QRandomGenerator& g) {
  switch (g.bounded(3)) {
    case 0:
      return qint64(g.bounded(2000001)) - 1000000;
    case 1:
      return qint64(g.generate64());
    default:
      return (qint64(g.bounded(200001)) - 100000) * 10000;
  }
}

}  // namespace

TEST(NumberText, DoublesAndCurrencyWriteAsTheGeneralText) {
  const std::vector<double> values = someDoubles();
  for (const Regional& r : {Regional::spanish(), Regional::spanishWithPoint()}) {
    ScopedRegional scope(r);
    for (double v : values) {
      ASSERT_EQ(CStr(v), generalText(v, 15)) << v;
      // A float is expected with 7 significant digits, against 15 for a double.
      ASSERT_EQ(CStr(QVariant(float(v))), generalText(float(v), 7)) << v;
    }
    QRandomGenerator g(18);
    for (qint64 s : {qint64(0), qint64(1), qint64(-1), qint64(-10000), qint64(123450),
                     std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}) {
      const Currency c = Currency::fromScaled(s);
      const DecimalNumber d = DecimalNumber::fromScaled(s, 4);
      EXPECT_EQ(c.toString(), d.toPlainString(r.decimalSeparator)) << s;
      EXPECT_EQ(c.toDouble(), d.toDouble()) << s;
    }
    for (int i = 0; i < 50000; ++i) {
      // The first eight amounts end in 5 ten-thousandths, so rounding to three decimals meets an
      // exact tie: i = 1 gives 5005, that is 0.5005, which goes to the even 0.500. Even values of
      // i give the negative ones, beginning with -0.0005.
      const qint64 s = i < 8 ? (i % 2 ? 1 : -1) * (qint64(i) * 5000 + 5) : randomScaled(g);
      const Currency c = Currency::fromScaled(s);
      const DecimalNumber d = DecimalNumber::fromScaled(s, 4);
      ASSERT_EQ(c.toString(), d.toPlainString(r.decimalSeparator)) << s;
      ASSERT_EQ(c.toDouble(), d.toDouble()) << s;
      for (int digits = 0; digits < 4; ++digits) {
        qint64 rounded = 0;
        const long error = errorOf([&] { rounded = Round(c, digits).scaled(); });
        qint64 expected = 0;
        // Rounding can push an amount past 64 bits: 922337203685477.5807 to three decimals would
        // need 9223372036854775810 ten-thousandths. Round must then raise, and since the
        // assignment never happens, rounded keeps its 0.
        const bool fits =
            d.rounded(digits, DecimalNumber::Rounding::HalfEven).toScaled(4, &expected);
        ASSERT_EQ(error != 0, !fits) << s << " " << digits;
        ASSERT_EQ(rounded, fits ? expected : 0) << s << " " << digits;
      }
    }
  }
}

TEST(NumberText, PlainNumbersReadAsTheGeneralReading) {
  // A leading blank sends a text through the general reading.
  auto same = [](const QString& text) {
    DecimalNumber quick, general;
    const bool a = parseRegionalNumber(text, Regional::current(), &quick);
    const bool b = parseRegionalNumber(QLatin1Char(' ') + text, Regional::current(), &general);
    // The parts are compared even when both readings reject the text, so the quick one must also
    // leave the same sign, digits and point position after a failure.
    EXPECT_EQ(a, b) << text.toStdString();
    EXPECT_EQ(quick.negative, general.negative) << text.toStdString();
    EXPECT_EQ(quick.digits, general.digits) << text.toStdString();
    EXPECT_EQ(quick.pointPos, general.pointPos) << text.toStdString();
    qint64 amount = 0, generalAmount = 0;
    // Both amounts start at 0 and stay there if the conversion raises, so the pair of checks
    // covers the error number and the value alike.
    const long error = errorOf([&] { amount = Currency::fromString(text).scaled(); });
    const long generalError =
        errorOf([&] { generalAmount = Currency::fromString(QLatin1Char(' ') + text).scaled(); });
    EXPECT_EQ(error, generalError) << text.toStdString();
    EXPECT_EQ(amount, generalAmount) << text.toStdString();
  };
  for (const Regional& r : {Regional::spanish(), Regional::spanishWithPoint()}) {
    ScopedRegional scope(r);
    // Each text is read under both separators, so "12,50" and "12.50" exchange roles. The ones
    // with five decimals test ties at the fourth place, as 0,00005 and 0,00015 do, and the last
    // two lie beyond the largest amount, 922337203685477.5807.
    for (const char* t : {"0",
                          "-0",
                          "007",
                          "12,50",
                          "12.50",
                          "-3,0001",
                          ",5",
                          "5,",
                          "-",
                          ",",
                          "1,2,3",
                          "1.234,5",
                          "0,000",
                          "-0,00",
                          "99999999999999999999,99",
                          "12-",
                          "1e3",
                          "$5",
                          "5$",
                          "0,00005",
                          "0,00015",
                          "2,50005",
                          "-2,49995",
                          "-0,00005",
                          "999999999999999,99995",
                          "1000000000000000"})
      same(QString::fromLatin1(t));
    QRandomGenerator g(7);
    for (int i = 0; i < 20000; ++i) {
      // About a quarter of the texts begin with a minus. The 1 to 11 characters after it are a
      // separator one time in eight, so repeated, leading and trailing separators turn up as well.
      QString t = g.bounded(4) == 0 ? QStringLiteral("-") : QString();
      const int n = g.bounded(1, 12);
      for (int k = 0; k < n; ++k)
        t += g.bounded(8) == 0 ? r.decimalSeparator : QChar(u'0' + g.bounded(10));
      same(t);
    }
  }
  // A currency symbol made of digits is read off the number first.
  Regional odd = Regional::spanish();
  // A shortcut that took "15" for plain digits would differ here from the general reading.
  odd.currencySymbol = QStringLiteral("1");
  ScopedRegional scope(odd);
  same(QStringLiteral("15"));
}

TEST(NumberText, AKeptPatternFollowsTheRegionalSettings) {
  // The scaled value stands for -1234.5678, hence the 1234.57 in every expected text.
  const QVariant amount = QVariant::fromValue(Currency::fromScaled(-12345678));
  const struct {
    const char* pattern;
    const char* comma;
    const char* point;
  } cases[] = {
      {"###,###,###,###0.00", "-1.234,57", "-1,234.57"},
      {"############0.00", "-1234,57", "-1234.57"},
      {"0.00;(0.00);\"cero\"", "(1234,57)", "(1234.57)"},
      {"Standard", "-1.234,57", "-1,234.57"},
  };
  // The settings change between the two calls for a pattern, and the second pass meets patterns
  // already used under both. Anything remembered with the separators of an earlier call would show
  // up as the wrong text.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : cases) {
      {
        // The inner block ends this scope before the next one is set up.
        ScopedRegional scope(Regional::spanish());
        EXPECT_EQ(Format(amount, QString::fromLatin1(c.pattern)), QString::fromUtf8(c.comma));
      }
      ScopedRegional scope(Regional::spanishWithPoint());
      EXPECT_EQ(Format(amount, QString::fromLatin1(c.pattern)), QString::fromUtf8(c.point));
    }
  // Zero takes the third section of the pattern, whose quoted text replaces the number.
  EXPECT_EQ(Format(QVariant::fromValue(Currency()), QStringLiteral("0.00;(0.00);\"cero\"")),
            QStringLiteral("cero"));
}
