#pragma once
#include <QString>
#include <QtGlobal>

#include "platform/vb/Regional.h"

namespace vb {

// A decimal number as text digits, so that rounding and formatting act on the
// digits the user sees (2.675 rounds to 2.68) rather than on binary fractions.
// Value = sign * 0.digits * 10^pointPos; no leading or trailing zeros in digits.
class DecimalNumber {
 public:
  bool negative = false;
  QString digits;
  int pointPos = 0;

  // 15 significant digits, as the runtime shows doubles.
  static DecimalNumber fromDouble(double value, int significant = 15);
  static DecimalNumber fromScaled(qint64 scaled, int scale);

  bool isZero() const { return digits.isEmpty(); }
  enum class Rounding { HalfAwayFromZero, HalfEven };
  DecimalNumber rounded(int decimals, Rounding mode) const;
  // Digits before the point ("" for values below 1).
  QString integerDigits() const;
  // The first count digits after the point, zeros where there are none.
  QString fractionDigits(int count) const;
  double toDouble() const;
  // The value times 10^scale, rounded half to even; false when it leaves 64 bits.
  bool toScaled(int scale, qint64* out) const;
  // Plain text with the point as separator, no exponent.
  QString toPlainString(QChar decimal = QLatin1Char('.')) const;

  void normalize();
};

// Reads a number written under the regional settings: blanks around it, a
// leading or trailing sign, parentheses for negative, the currency symbol,
// grouping in the integer part, one decimal separator, an exponent, "&H" / "&O".
bool parseRegionalNumber(const QString& text, const Regional& regional, DecimalNumber* out);

}  // namespace vb
