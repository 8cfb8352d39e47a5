/*
 * Rounds, truncates and takes signs of doubles and Currency amounts. The Currency versions work on
 * the integer count of ten-thousandths, so no binary fraction enters the result.
 */
#include "platform/vb/Numeric.h"

#include <cmath>

#include "platform/vb/DecimalNumber.h"
#include "platform/vb/RuntimeError.h"

namespace vb {

namespace {
// Rounding moves an amount by at most 5000 units, so below this bound q * unit still fits in
// qint64.
constexpr qint64 kAmple = 9'000'000'000'000'000'000;
}

double Round(double value, int digits) {
  if (digits < 0) RaiseInvalidCall();
  if (!std::isfinite(value)) return value;
  // On the decimal digits, so that 2.675 is the 2.675 the user typed.
  return DecimalNumber::fromDouble(value)
      .rounded(digits, DecimalNumber::Rounding::HalfEven)
      .toDouble();
}

Currency Round(Currency value, int digits) {
  if (digits < 0) RaiseInvalidCall();
  if (digits >= 4) return value;
  // Half to even on the ten-thousandths themselves, far from the ends of the range.
  const qint64 s = value.scaled();
  if (s > -kAmple && s < kAmple) {
    qint64 unit = 1;
    for (int i = digits; i < 4; ++i) unit *= 10;
    qint64 q = s / unit;
    // With 2 digits unit is 100: 12350 gives q 123 and twice 100, a tie on an odd q, so 12400;
    // 12450 has an even q and becomes 12400 too.
    const qint64 twice = (s % unit < 0 ? -(s % unit) : s % unit) * 2;
    if (twice > unit || (twice == unit && q % 2 != 0)) q += s < 0 ? -1 : 1;
    return Currency::fromScaled(q * unit);
  }
  qint64 scaled = 0;
  if (!DecimalNumber::fromScaled(value.scaled(), 4)
           .rounded(digits, DecimalNumber::Rounding::HalfEven)
           .toScaled(4, &scaled))
    RaiseOverflow();
  return Currency::fromScaled(scaled);
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

Currency Int(Currency value) {
  qint64 s = value.scaled();
  qint64 q = s / Currency::Scale;
  // Division truncates towards zero: -25000 gives -2, and the remainder takes it down to -3.
  if (s % Currency::Scale != 0 && s < 0) --q;
  return Currency::fromLongLong(q);  // raises overflow below the range
}

Currency Fix(Currency value) { return Currency::fromLongLong(value.scaled() / Currency::Scale); }

double Abs(double value) { return std::fabs(value); }
Currency Abs(Currency value) { return value.scaled() < 0 ? -value : value; }

int Sgn(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
int Sgn(Currency value) { return value.scaled() > 0 ? 1 : (value.scaled() < 0 ? -1 : 0); }

}  // namespace vb
