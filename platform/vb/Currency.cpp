/*
 * Implements exact money arithmetic on a 64-bit count of ten-thousandths, together with the
 * conversions into and out of it. Incoming doubles and text pass through a decimal form, with
 * shortcuts for plain text and for doubles that are already short decimals. Arithmetic is carried
 * out in 128 bits and narrowed after a range check, so a stored value is replaced only by a result
 * that fits. Products and quotients are first rounded half to even by divideHalfEven.
 */
#include "platform/vb/Currency.h"

#include <cmath>
#include <limits>

#include "platform/vb/Conversion.h"
#include "platform/vb/DecimalNumber.h"
#include "platform/vb/RuntimeError.h"

namespace vb {

namespace {

// Lets QVariant::toDouble() and toString() read a Currency held in a Variant.
const bool convertersRegistered = [] {
  QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
  QMetaType::registerConverter<Currency, QString>(&Currency::toString);
  return true;
}();

qint64 checked(__int128 value) {
  if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
    RaiseOverflow();
  return qint64(value);
}

// numerator / denominator rounded half to even.
__int128 divideHalfEven(__int128 numerator, __int128 denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  __int128 q = numerator / denominator;
  __int128 r = numerator % denominator;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  // The direction comes from the numerator because q may be 0: for -3 / 4, q is 0 and twice is 6,
  // above 4, so the result is -1. On a tie an even q stays, so 5 / 2 gives 2 and 7 / 2 gives 4.
  if (twice > denominator || (twice == denominator && (q % 2 != 0))) q += (numerator < 0) ? -1 : 1;
  return q;
}

}  // namespace

Currency Currency::fromDouble(double value) {
  (void)convertersRegistered;
  // A coarse limit just above the largest amount, 922337203685477.5807; toScaled makes the exact
  // decision.
  if (!std::isfinite(value) || std::fabs(value) > 9.3e14) RaiseOverflow();
  qint64 scaled = 0;
  if (!DecimalNumber::fromDouble(value).toScaled(4, &scaled)) RaiseOverflow();
  return fromScaled(scaled);
}

bool Currency::holds(double value) {
  qint64 scaled = 0;
  return std::isfinite(value) && std::fabs(value) <= 9.3e14 &&
         DecimalNumber::fromDouble(value).toScaled(4, &scaled);
}

Currency Currency::fromLongLong(qint64 units) {
  return fromScaled(checked(__int128(units) * Scale));
}

namespace {

// A plain amount (an optional leading minus, at most 14 whole digits, a decimal separator and
// digits) as ten-thousandths, rounded half to even as the general reading rounds it; false
// when the text needs that reading.
bool plainScaled(const QString& text, const Regional& r, qint64* out) {
  // A currency symbol that shares a character with numbers would make the text ambiguous, so it
  // goes to the general reading.
  for (QChar c : r.currencySymbol)
    if ((c >= u'0' && c <= u'9') || c == u'-' || c == r.decimalSeparator) return false;
  const qsizetype n = text.size();
  const QChar* p = text.constData();
  const bool negative = n > 0 && p[0] == u'-';
  qsizetype i = negative ? 1 : 0;
  qint64 whole = 0;
  int wholeDigits = 0, places = 0, next = -1;
  bool any = false, point = false, rest = false;
  for (; i < n; ++i) {
    const QChar c = p[i];
    if (c >= u'0' && c <= u'9') {
      const int digit = c.unicode() - u'0';
      any = true;
      if (!point) {
        if (whole > 0 || digit > 0) ++wholeDigits;
        // Leading zeros are not counted. 14 whole digits and 4 decimals make 18, which qint64
        // holds even after rounding up.
        if (wholeDigits > 14) return false;
        whole = whole * 10 + digit;
      } else if (places < 4) {
        whole = whole * 10 + digit;
        ++places;
      } else if (next < 0) {
        next = digit;
      } else if (digit != 0) {
        rest = true;
      }
    } else if (c == r.decimalSeparator && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!any) return false;
  for (; places < 4; ++places) whole *= 10;
  // next is the fifth decimal and rest tells whether anything non-zero follows it. 1.00005 stays
  // 10000 (a tie, even), 1.00015 goes from 10001 to 10002, and 1.000051 goes from 10000 to 10001.
  if (next > 5 || (next == 5 && (rest || whole % 2 != 0))) ++whole;
  *out = negative ? -whole : whole;
  return true;
}

}  // namespace

// 12.34 gives k = 123400, and 123400 / 10000 is the same double, so it is taken. 0.1 + 0.2 gives k
// = 3000, but 0.3 is another double, so it is left to the text.
bool Currency::fromShownDouble(double value, Currency* out) {
  const double scaled = value * double(Scale);
  if (!(std::fabs(scaled) < 1e15)) return false;  // also NaN
  const qint64 k = std::llround(scaled);
  // Both exact, one correctly rounded division: the double nearest to k / 10000. Fifteen
  // digits bring that decimal back unchanged, so the text shows k / 10000.
  if (double(k) / double(Scale) != value) return false;
  *out = fromScaled(k);
  return true;
}

Currency Currency::fromString(const QString& text) {
  qint64 plain = 0;
  if (plainScaled(text, Regional::current(), &plain)) return fromScaled(plain);
  DecimalNumber d;
  if (!parseRegionalNumber(text, Regional::current(), &d)) RaiseTypeMismatch();
  qint64 scaled = 0;
  if (!d.toScaled(4, &scaled)) RaiseOverflowOf(text.trimmed());
  return fromScaled(scaled);
}

Currency Currency::fromVariant(const QVariant& value) {
  if (isCurrency(value)) return value.value<Currency>();
  if (IsNull(value)) RaiseInvalidNull();
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return fromLongLong(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) RaiseOverflow();
      return fromLongLong(value.toLongLong());
    case QMetaType::Bool:
      return Currency(value.toBool() ? -1 : 0);
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      return fromString(value.toString());
    default:
      return fromDouble(CDbl(value));
  }
}

double Currency::toDouble() const {
  // Both exact and one correctly rounded division: the double the decimal text reads as.
  constexpr qint64 kExact = qint64(1) << 53;
  if (scaled_ > -kExact && scaled_ < kExact) return double(scaled_) / double(Scale);
  return DecimalNumber::fromScaled(scaled_, 4).toDouble();
}

QString Currency::toString() const {
  // The lowest value has no positive counterpart in 64 bits, so it cannot take the magnitude path
  // below.
  if (scaled_ == std::numeric_limits<qint64>::min())
    return DecimalNumber::fromScaled(scaled_, 4)
        .toPlainString(Regional::current().decimalSeparator);
  const qint64 magnitude = scaled_ < 0 ? -scaled_ : scaled_;
  // The sign is written apart because -0.5 has a whole part of 0, which would lose it.
  QString s = scaled_ < 0 ? QStringLiteral("-") : QString();
  s += QString::number(magnitude / Scale);
  qint64 fraction = magnitude % Scale;
  if (fraction == 0) return s;
  // For 12.05 the fraction is 500: two zeros are dropped, leaving 5 with places at 2, and padding
  // restores "05".
  int places = 4;
  while (fraction % 10 == 0) fraction /= 10, --places;
  s += Regional::current().decimalSeparator;
  s += QString::number(fraction).rightJustified(places, QLatin1Char('0'));
  return s;
}

QVariant Currency::toVariant() const {
  (void)convertersRegistered;
  return QVariant::fromValue(*this);
}

Currency Currency::operator-() const { return fromScaled(checked(-__int128(scaled_))); }

Currency& Currency::operator+=(Currency other) {
  scaled_ = checked(__int128(scaled_) + other.scaled_);
  return *this;
}

bool Currency::addWithinRange(Currency other) {
  const __int128 sum = __int128(scaled_) + other.scaled_;
  if (sum > std::numeric_limits<qint64>::max() || sum < std::numeric_limits<qint64>::min())
    return false;
  scaled_ = qint64(sum);
  return true;
}

Currency& Currency::operator-=(Currency other) {
  scaled_ = checked(__int128(scaled_) - other.scaled_);
  return *this;
}

Currency& Currency::operator*=(Currency other) {
  // The raw product carries the scale twice: 1.5 * 2.25 is 15000 * 22500 = 337500000, and one
  // division by Scale gives 33750, or 3.375.
  scaled_ = checked(divideHalfEven(__int128(scaled_) * other.scaled_, Scale));
  return *this;
}

Currency& Currency::operator/=(Currency other) {
  if (other.scaled_ == 0) RaiseDivisionByZero();
  // Scaling the dividend first keeps the four decimals: 1 / 3 is 100000000 / 30000, rounded to
  // 3333, or 0.3333.
  scaled_ = checked(divideHalfEven(__int128(scaled_) * Scale, other.scaled_));
  return *this;
}

bool isCurrency(const QVariant& value) {
  return value.metaType() == QMetaType::fromType<Currency>();
}

}  // namespace vb
