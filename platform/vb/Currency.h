#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>

namespace vb {

// The Currency type: an exact fixed point with 4 decimals (a 64-bit integer
// scaled by 10000). Sums are exact; products and quotients are rounded half to
// even to 4 decimals. Leaving the range raises error 6, dividing by zero 11.
class Currency {
 public:
  static constexpr qint64 Scale = 10000;

  constexpr Currency() = default;
  constexpr Currency(int units) : scaled_(qint64(units) * Scale) {}
  // A double would be cut to a whole number here: say fromDouble (CCur) instead.
  Currency(double) = delete;
  Currency(float) = delete;

  static constexpr Currency fromScaled(qint64 scaled) {
    Currency c;
    c.scaled_ = scaled;
    return c;
  }
  // Rounded half to even to 4 decimals; NaN, infinities and out of range raise 6.
  static Currency fromDouble(double value);
  // Whether fromDouble takes the value without raising 6.
  static bool holds(double value);
  static Currency fromLongLong(qint64 units);
  // The value that the double's text (CStr, 15 significant digits) reads back as, taken
  // without the text: true when the double is the nearest one to a number of at most 4
  // decimals and 15 digits, which its text then shows exactly; false leaves the text to decide.
  static bool fromShownDouble(double value, Currency* out);
  // Regional text ("1.234,5678" in Spanish); raises 13 when it is no number.
  static Currency fromString(const QString& text);
  // Same as CCur: numbers, numeric text, Currency; Null raises 94.
  static Currency fromVariant(const QVariant& value);

  constexpr qint64 scaled() const { return scaled_; }
  double toDouble() const;
  // CStr of a Currency: regional decimal separator, no grouping, no trailing zeros.
  QString toString() const;
  QVariant toVariant() const;

  Currency operator-() const;
  Currency& operator+=(Currency other);
  // Adds other when the sum stays in the range and says so; past it nothing changes (no error
  // 6), for the callers that refuse the one value rather than stop.
  bool addWithinRange(Currency other);
  Currency& operator-=(Currency other);
  Currency& operator*=(Currency other);
  Currency& operator/=(Currency other);
  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }
  friend Currency operator*(Currency a, Currency b) { return a *= b; }
  friend Currency operator/(Currency a, Currency b) { return a /= b; }

  friend constexpr bool operator==(Currency a, Currency b) = default;
  friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) {
    return a.scaled_ <=> b.scaled_;
  }

 private:
  qint64 scaled_ = 0;
};

// The CCur conversion.
inline Currency CCur(const QVariant& value) { return Currency::fromVariant(value); }

// True when the variant holds a Currency.
bool isCurrency(const QVariant& value);

}  // namespace vb

Q_DECLARE_METATYPE(vb::Currency)
