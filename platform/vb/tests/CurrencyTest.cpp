/*
 * Pins down a money type held as a signed 64-bit count of ten-thousandths, so 1 is stored as
 * 10000. The checks compare whole amounts or their scaled counts, which leaves no room for a
 * floating-point tolerance. Text with decimals is read and written under the regional setting in
 * force, so tests that depend on the separator put a scoped setting in place before converting.
 * Raised errors are compared by number through errorOf, except where the message itself is under
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "VbTestSupport.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/Regional.h"

using vb::Currency;

namespace {

// Reads the literal with the point as decimal separator. The setting is a local, so it lasts for
// this one parse and leaves the caller's block alone.
Currency cur(const char* text) {
  vb::ScopedRegional point(vb::Regional::spanishWithPoint());
  return Currency::fromString(QString::fromLatin1(text));
}

}  // namespace

TEST(Currency, TenthsAddUpExactly) {
  Currency sum;
  // Each step adds 1000 ten-thousandths, so ten of them make 10000 exactly. The same loop over
  // doubles would end at 0.9999999999999999.
  for (int i = 0; i < 10; ++i) sum += cur("0.1");
  EXPECT_EQ(sum, Currency(1));
  EXPECT_EQ(sum.scaled(), 10000);
}

// An exact result with more than four decimals goes to the nearest ten-thousandth, and a tie goes
// to the even digit. So 0.0003 * 0.5 = 0.00015 lies between 1 and 2 units and gives 2, while 2 / 3
// is no tie and simply rounds up to 0.6667.
TEST(Currency, ProductsAndQuotientsRoundHalfToEven) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* expected;
  } cases[] = {
      {"0.0001", '*', "0.5", "0"},       // 0.00005 -> even 0
      {"0.0003", '*', "0.5", "0.0002"},  // 0.00015 -> even 0.0002
      {"-0.0003", '*', "0.5", "-0.0002"}, {"1.2345", '*', "3", "3.7035"},
      {"10", '/', "3", "3.3333"},         {"2", '/', "3", "0.6667"},
      {"0.0001", '/', "2", "0"},  // 0.00005 -> even 0
      {"0.0003", '/', "2", "0.0002"},     {"-1", '/', "3", "-0.3333"},
  };
  for (const Case& c : cases) {
    const Currency a = cur(c.a), b = cur(c.b);
    // A case whose op is not '*' is a division, so a new operator in the table needs a branch
    // here.
    const Currency r = c.op == '*' ? a * b : a / b;
    EXPECT_EQ(r, cur(c.expected)) << c.a << c.op << c.b;
  }
}

TEST(Currency, OverflowAndDivisionByZeroRaise) {
  // The top of the range is 922337203685477.5807, and the lowest value lies one ten-thousandth
  // further from zero, at -922337203685477.5808.
  const Currency max = Currency::fromScaled(std::numeric_limits<qint64>::max());
  EXPECT_EQ(errorOf([&] { (void)(max + Currency(1)); }), vb::vbErrOverflow);
  EXPECT_EQ(errorOf([&] { (void)(-max - Currency(2)); }), vb::vbErrOverflow);
  EXPECT_EQ(errorOf([&] { (void)(max * Currency(2)); }), vb::vbErrOverflow);
  EXPECT_EQ(errorOf([&] { (void)(Currency(1) / Currency(0)); }), vb::vbErrDivisionByZero);
  // Rounded or floored past the ends of the range: overflow, never zero or garbage.
  const Currency min = Currency::fromScaled(std::numeric_limits<qint64>::min());
  // Rounding .5807 to no decimals would need 922337203685478, which is beyond the largest value
  // that fits.
  EXPECT_EQ(errorOf([&] { vb::Round(max, 0); }), vb::vbErrOverflow);
  EXPECT_EQ(errorOf([&] { vb::Round(min, 0); }), vb::vbErrOverflow);
  // Int goes down towards minus infinity, so -922337203685477.5807 would become -922337203685478,
  // below the lowest value.
  EXPECT_EQ(errorOf([&] { vb::Int(-max); }), vb::vbErrOverflow);
  // To two decimals -...477.5808 becomes -...477.58, which is 8 units nearer zero and so still
  // fits.
  EXPECT_EQ(vb::Round(min, 2).scaled(), std::numeric_limits<qint64>::min() + 8);
  // Fix drops the decimals towards zero, so it fits even at the lowest value, where Round to no
  // decimals overflows.
  EXPECT_EQ(vb::Fix(min).scaled(), -922337203685477 * Currency::Scale);
  EXPECT_EQ(vb::Int(cur("-1.5")), Currency(-2));
  EXPECT_EQ(errorOf([] { Currency::fromDouble(1e16); }), vb::vbErrOverflow);
  // A NaN has no amount to convert to and is reported with the same error as a number that is too
  // large.
  EXPECT_EQ(errorOf([] { Currency::fromDouble(std::nan("")); }), vb::vbErrOverflow);
  // the checked sum refuses instead of raising, and leaves the value alone
  Currency near = max - Currency(1);
  // A sum that lands exactly on the largest value is still within range; the next unit is what
  // gets refused.
  EXPECT_TRUE(near.addWithinRange(Currency(1)));
  EXPECT_EQ(near, max);
  EXPECT_FALSE(near.addWithinRange(Currency::fromScaled(1)));
  EXPECT_EQ(near, max);
  Currency low = min;
  EXPECT_FALSE(low.addWithinRange(-Currency::fromScaled(1)));
  EXPECT_TRUE(low.addWithinRange(max));
  // There is one more negative value than positive ones, so lowest plus largest leaves -1 unit,
  // not zero.
  EXPECT_EQ(low, Currency::fromScaled(-1));
  EXPECT_EQ(errorOf([] { Currency::fromVariant(QVariant()); }), vb::vbErrInvalidNull);
  EXPECT_EQ(errorOf([] { Currency::fromVariant(QStringLiteral("abc")); }), vb::vbErrTypeMismatch);
}

// A text past the range says which value it was, whatever its form; a long one is cut.
TEST(Currency, TextPastTheRangeRaisesOverflowNamingTheValue) {
  const QString largo(300, QLatin1Char('9'));
  // nombrado is the value as the message must show it: outer blanks go, the exponent form stays as
  // typed, and the 300 nines are cut to 40 characters followed by three dots.
  const struct {
    QString texto, nombrado;
  } casos[] = {
      {QStringLiteral("1E20"), QStringLiteral("1E20")},
      {QStringLiteral(" 99999999999999999 "), QStringLiteral("99999999999999999")},
      {QStringLiteral("1d50"), QStringLiteral("1d50")},
      {QStringLiteral("-8888888888888888844444"), QStringLiteral("-8888888888888888844444")},
      {largo, largo.left(40) + QStringLiteral("...")}};
  for (const auto& c : casos) {
    try {
      Currency::fromString(c.texto);
      // Reached only if the conversion returned, since a raise jumps straight to the handler.
      // Without it a missing error would pass unnoticed.
      ADD_FAILURE() << c.texto.toStdString();
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number, vb::vbErrOverflow);
      EXPECT_EQ(e.Description, QStringLiteral("Desbordamiento: el valor ") + c.nombrado +
                                   QStringLiteral(" está fuera de rango"));
    }
  }
  // The largest whole amount that fits: times 10000 it is 9223372036854770000, just under the
  // 64-bit limit.
  EXPECT_EQ(Currency::fromString(QStringLiteral("922337203685477")).scaled(),
            922337203685477 * Currency::Scale);
}

TEST(Currency, ConversionsFromDoubleTextAndVariant) {
  // from double: the decimal digits shown, half to even at the 4th decimal
  EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).scaled(), 3000);
  // Ties are judged on the decimal digits and not on the binary value: 1.00005 is 10000.5 units
  // and goes to the even 10000, while 1.00015 is 10001.5 units and goes to 10002.
  EXPECT_EQ(Currency::fromDouble(1.00005).scaled(), 10000);
  EXPECT_EQ(Currency::fromDouble(1.00015).scaled(), 10002);
  EXPECT_EQ(Currency::fromDouble(-2.5).scaled(), -25000);

  {
    vb::ScopedRegional comma(vb::Regional::spanish());
    // Here the point groups thousands and the comma marks decimals; the block below reads the same
    // amount with the two swapped.
    EXPECT_EQ(Currency::fromString(QStringLiteral("1.234,5678")).scaled(), 12345678);
    EXPECT_EQ(Currency::fromString(QStringLiteral(" -0,5 ")).scaled(), -5000);
    // Text output has no grouping and drops trailing zeros, so 15000 units read "1,5" and a whole
    // amount shows no separator.
    EXPECT_EQ(Currency(1234).toString(), QStringLiteral("1234"));
    EXPECT_EQ(Currency::fromScaled(-12345).toString(), QStringLiteral("-1,2345"));
    EXPECT_EQ(Currency::fromScaled(15000).toString(), QStringLiteral("1,5"));
  }
  {
    vb::ScopedRegional point(vb::Regional::spanishWithPoint());
    EXPECT_EQ(Currency::fromString(QStringLiteral("1,234.5678")).scaled(), 12345678);
    EXPECT_EQ(Currency::fromScaled(15000).toString(), QStringLiteral("1.5"));
  }
  // True counts as -1, following the Visual Basic convention.
  EXPECT_EQ(Currency::fromVariant(QVariant(true)), Currency(-1));
  EXPECT_EQ(Currency::fromVariant(QVariant(qint64(7))), Currency(7));

  // Held in a Variant it keeps its exact value and still reads as a number.
  const QVariant v = Currency::fromScaled(12345).toVariant();
  EXPECT_TRUE(vb::isCurrency(v));
  EXPECT_EQ(vb::CCur(v).scaled(), 12345);
  EXPECT_DOUBLE_EQ(v.toDouble(), 1.2345);
  EXPECT_DOUBLE_EQ(Currency::fromScaled(12345).toDouble(), 1.2345);
}

TEST(Currency, Ordering) {
  EXPECT_LT(cur("-0.0001"), Currency(0));
  EXPECT_GT(cur("1.0001"), Currency(1));
  EXPECT_EQ(cur("2.50"), cur("2.5"));
  EXPECT_EQ(-cur("2.5"), cur("-2.5"));
}

// Taken without the text, a double gives what its text reads back as; a double whose text
// would show other digits is left to the text.
TEST(Currency, ShownDoubleMatchesItsText) {
  // decimales holds doubles the direct path must accept. Those in otros may be refused, but an
  // accepted one has to agree with the text.
  std::vector<double> decimales = {0.0,     -0.0, 2.5, 0.0001, -2.675, 1e10, 99999999999.9999,
                                   123.4567};
  std::vector<double> otros = {0.1 + 0.2, 1.00005,    1.00015,      0.00005,  1e11 + 0.5, 1e15,
                               1e-20,     123.456789, std::nan(""), HUGE_VAL, -HUGE_VAL};
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 azar(11);
  std::uniform_real_distribution<double> real(-1e9, 1e9);
  for (int i = 0; i < 2000; ++i) {
    // Gives amounts from -1000000 to 1000000 with at most four decimals. The cast to signed comes
    // before the subtraction, because an unsigned difference would wrap instead of going negative.
    decimales.push_back(double(qint64(azar() % 20000000001) - 10000000000) / 10000.0);
    otros.push_back(real(azar));
  }
  // CStr writes the separator and fromString reads it back, so the comparison is run under both
  // settings.
  for (const vb::Regional& regional : {vb::Regional::spanish(), vb::Regional::spanishWithPoint()}) {
    vb::ScopedRegional ambito(regional);
    Currency c;
    for (double d : decimales) {
      ASSERT_TRUE(Currency::fromShownDouble(d, &c)) << d;
      ASSERT_EQ(c, Currency::fromString(vb::CStr(d))) << d;
    }
    for (double d : otros) {
      // A refusal is a valid answer here; it also keeps NaN and the infinities from reaching
      // fromString.
      if (!Currency::fromShownDouble(d, &c)) continue;
      ASSERT_EQ(c, Currency::fromString(vb::CStr(d))) << d;
    }
  }
  Currency c;
  // The loop above passes over refusals, so these three doubles are checked separately to make
  // sure they really are refused.
  EXPECT_FALSE(Currency::fromShownDouble(std::nan(""), &c));
  EXPECT_FALSE(Currency::fromShownDouble(1e15, &c));
  EXPECT_FALSE(Currency::fromShownDouble(0.1 + 0.2, &c));
}
