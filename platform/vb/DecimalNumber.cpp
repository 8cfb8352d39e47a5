/*
 * Keeps decimal numbers as a digit string with a point position, and converts them from and to
 * doubles, scaled integers and text. The factories and parsers fill digits and pointPos roughly
 * and then call normalize, on whose canonical form isZero, rounded and the output methods depend.
 * Rounding works on the characters with a manual carry. parseRegionalNumber tries a strict fast
 * reading first and falls back to a tolerant one.
 */
#include "platform/vb/DecimalNumber.h"

#include <cmath>

namespace vb {

// Dropping a leading zero moves the point, dropping a trailing one does not, because the value is
// 0.digits times a power of ten. "00120" with pointPos 3 becomes "120" with 1, then "12" with 1,
// which is 1.2. Zero ends as empty digits, point 0 and no sign, so there is no negative zero.
void DecimalNumber::normalize() {
  qsizetype lead = 0;
  while (lead < digits.size() && digits[lead] == QLatin1Char('0')) ++lead;
  digits.remove(0, lead);
  pointPos -= int(lead);
  qsizetype end = digits.size();
  while (end > 0 && digits[end - 1] == QLatin1Char('0')) --end;
  digits.truncate(end);
  if (digits.isEmpty()) {
    pointPos = 0;
    negative = false;
  }
}

DecimalNumber DecimalNumber::fromDouble(double value, int significant) {
  DecimalNumber d;
  // NaN and the infinities come back as zero, like 0 itself.
  if (value == 0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  // The 'e' form has one digit before the point, hence significant - 1 decimals. 2.675 gives
  // "2.67500000000000e+00", so the digits start 2675 and pointPos is 0 + 1.
  const QString e = QString::number(std::fabs(value), 'e', significant - 1);
  const qsizetype ePos = e.indexOf(QLatin1Char('e'));
  QString mantissa = e.left(ePos);
  mantissa.remove(QLatin1Char('.'));
  d.digits = mantissa;
  d.pointPos = e.mid(ePos + 1).toInt() + 1;
  d.normalize();
  return d;
}

DecimalNumber DecimalNumber::fromScaled(qint64 scaled, int scale) {
  DecimalNumber d;
  d.negative = scaled < 0;
  // Negating in unsigned arithmetic also works for the lowest qint64, whose magnitude does not fit
  // a qint64.
  const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
  d.digits = QString::number(magnitude);
  d.pointPos = int(d.digits.size()) - scale;
  d.normalize();
  return d;
}

DecimalNumber DecimalNumber::rounded(int decimals, Rounding mode) const {
  DecimalNumber r = *this;
  // The number of digits that survive: 2.675 to 2 decimals keeps 1 + 2 = 3 and looks at the 5. A
  // negative count means that even the first digit lies below the rounding position, as with 0.004
  // to 1 decimal, so the result is zero.
  const qsizetype keep = qsizetype(pointPos) + decimals;
  if (keep >= digits.size()) return r;
  if (keep < 0) return DecimalNumber();
  const QChar next = digits[keep];
  bool up = false;
  if (next > QLatin1Char('5')) {
    up = true;
  } else if (next == QLatin1Char('5')) {
    if (mode == Rounding::HalfAwayFromZero) {
      up = true;
    } else {
      // An exact half goes up only after an odd digit; further digits make it more than a half.
      // With no digit kept, the one before counts as 0, which is even.
      const bool restNonZero = keep + 1 < digits.size();  // digits carry no trailing zeros
      const int previous = keep > 0 ? digits[keep - 1].digitValue() : 0;
      up = restNonZero || (previous % 2 == 1);
    }
  }
  r.digits.truncate(keep);
  if (up) {
    qsizetype i = keep - 1;
    for (; i >= 0; --i) {
      if (r.digits[i] == QLatin1Char('9')) {
        r.digits[i] = QLatin1Char('0');
      } else {
        r.digits[i] = QChar(r.digits[i].unicode() + 1);
        break;
      }
    }
    // The carry ran off the front. 9.99 to 1 decimal turns "99" into "00", then "100" with
    // pointPos 2, which is 10. It also covers keep == 0, where 0.05 becomes 0.1.
    if (i < 0) {
      r.digits.prepend(QLatin1Char('1'));
      r.pointPos += 1;
    }
  }
  const bool wasNegative = r.negative;
  r.normalize();
  if (!r.isZero()) r.negative = wasNegative;
  return r;
}

QString DecimalNumber::integerDigits() const {
  if (pointPos <= 0) return QString();
  // Zeros trimmed by normalize are put back: 1200 is stored as "12" with pointPos 4.
  QString s = digits.left(pointPos);
  if (s.size() < pointPos) s += QString(pointPos - s.size(), QLatin1Char('0'));
  return s;
}

QString DecimalNumber::fractionDigits(int count) const {
  QString s;
  s.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The index is negative for zeros right after the point: 0.05 has pointPos -1, so the first
    // place reads as 0 and the second as 5.
    const qsizetype idx = qsizetype(pointPos) + i;
    s += (idx >= 0 && idx < digits.size()) ? digits[idx] : QLatin1Char('0');
  }
  return s;
}

double DecimalNumber::toDouble() const {
  if (isZero()) return 0.0;
  const QString text = (negative ? QStringLiteral("-0.") : QStringLiteral("0.")) + digits +
                       QLatin1Char('e') + QString::number(pointPos);
  return text.toDouble();
}

bool DecimalNumber::toScaled(int scale, qint64* out) const {
  const DecimalNumber r = rounded(scale, Rounding::HalfEven);
  if (r.isZero()) {
    *out = 0;
    return true;
  }
  const int totalDigits = r.pointPos + scale;
  // Twenty digits exceed 64 signed bits in any case, while nineteen fit a quint64, so the exact
  // limit can be tested on the parsed magnitude.
  if (totalDigits > 19) return false;
  QString all = r.digits.left(totalDigits);
  if (all.size() < totalDigits) all += QString(totalDigits - all.size(), QLatin1Char('0'));
  bool ok = false;
  const quint64 magnitude = all.toULongLong(&ok);
  if (!ok) return false;
  // The negative side reaches one further than the positive one.
  const quint64 limit = r.negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
  if (magnitude > limit) return false;
  *out = r.negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
  return true;
}

QString DecimalNumber::toPlainString(QChar decimal) const {
  if (isZero()) return QStringLiteral("0");
  QString s = negative ? QStringLiteral("-") : QString();
  const QString whole = integerDigits();
  s += whole.isEmpty() ? QStringLiteral("0") : whole;
  const int fraction = int(digits.size()) - pointPos;
  if (fraction > 0) {
    s += decimal;
    s += fractionDigits(fraction);
  }
  return s;
}

namespace {

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0);
}

bool parseRadix(const QString& body, int radix, DecimalNumber* out) {
  if (body.isEmpty()) return false;
  bool ok = false;
  const quint64 v = body.toULongLong(&ok, radix);
  if (!ok || v > 0xFFFFFFFFull) return false;
  // Four hex digits or fewer are an Integer, so &HFFFF is -1 as in the original.
  qint64 value;
  // The bits are read as two's complement of 16 or 32 bits. &H0FFFF has five digits and stays
  // 65535, &HFFFFFFFF is -1. Octal goes by value alone, so &O177777 is -1.
  if (v <= 0xFFFF && (radix == 16 ? body.size() <= 4 : v <= 0xFFFF))
    value = qint16(quint16(v));
  else
    value = qint32(quint32(v));
  *out = DecimalNumber::fromScaled(value, 0);
  return true;
}

}  // namespace

// A plain number (an optional leading minus, digits and at most one decimal separator) read
// without copies; false when the text needs the whole reading. It gives what that gives.
bool parsePlainNumber(const QString& text, const Regional& regional, DecimalNumber* out) {
  const qsizetype n = text.size();
  const QChar* p = text.constData();
  const QString& symbol = regional.currencySymbol;
  // A symbol made of what a plain number holds would be read off it first.
  for (QChar c : symbol)
    if ((c >= u'0' && c <= u'9') || c == u'-' || c == regional.decimalSeparator) return false;
  qsizetype i = n > 0 && p[0] == u'-' ? 1 : 0;
  if (i == n) return false;
  DecimalNumber d;
  d.digits.reserve(n - i);
  int intDigits = 0;
  bool seenPoint = false;
  for (; i < n; ++i) {
    const QChar c = p[i];
    if (c >= u'0' && c <= u'9') {
      d.digits += c;
      if (!seenPoint) ++intDigits;
    } else if (c == regional.decimalSeparator && !seenPoint) {
      seenPoint = true;
    } else {
      return false;
    }
  }
  if (d.digits.isEmpty()) return false;
  d.pointPos = intDigits;
  d.normalize();
  if (!d.isZero()) d.negative = p[0] == u'-';
  *out = std::move(d);
  return true;
}

// On failure of the fast reading, out is still untouched. The rest peels the text from outside in:
// blanks, radix prefix, parentheses, symbol and sign, then digits and exponent.
bool parseRegionalNumber(const QString& text, const Regional& regional, DecimalNumber* out) {
  if (parsePlainNumber(text, regional, out)) return true;
  QString s = text;
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  s = s.mid(b, e - b);
  if (s.isEmpty()) return false;

  if (s.size() > 2 && s[0] == QLatin1Char('&')) {
    const QChar k = s[1].toUpper();
    if (k == QLatin1Char('H')) return parseRadix(s.mid(2), 16, out);
    if (k == QLatin1Char('O')) return parseRadix(s.mid(2), 8, out);
    return false;
  }

  bool negative = false;
  bool signSeen = false;
  bool parens = false;
  if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
    parens = true;
    negative = true;
    s = s.mid(1, s.size() - 2).trimmed();
  }
  auto stripSymbol = [&]() {
    const QString& sym = regional.currencySymbol;
    if (sym.isEmpty()) return;
    if (s.startsWith(sym)) {
      s = s.mid(sym.size()).trimmed();
    } else if (s.endsWith(sym)) {
      s.chop(sym.size());
      s = s.trimmed();
    }
  };
  auto takeSign = [&]() -> bool {
    if (s.isEmpty()) return true;
    const QChar first = s[0];
    const QChar last = s[s.size() - 1];
    if (first == QLatin1Char('-') || first == QLatin1Char('+')) {
      if (signSeen || parens) return false;
      signSeen = true;
      negative = first == QLatin1Char('-');
      s = s.mid(1).trimmed();
    } else if (last == QLatin1Char('-') || last == QLatin1Char('+')) {
      if (signSeen || parens) return false;
      signSeen = true;
      negative = last == QLatin1Char('-');
      s.chop(1);
      s = s.trimmed();
    }
    return true;
  };
  // The symbol is looked for on both sides of the sign step, so "$-5" and "-$5" both read with "$"
  // as symbol. takeSign runs once; a second sign stays in the text and makes the reading fail.
  stripSymbol();
  if (!takeSign()) return false;
  stripSymbol();
  if (s.isEmpty()) return false;

  DecimalNumber d;
  d.negative = negative;
  int intDigits = 0;
  bool seenPoint = false;
  bool anyDigit = false;
  qsizetype i = 0;
  // Grouping separators are skipped wherever they stand after the first digit and before the
  // point; group lengths are not checked.
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      d.digits += c;
      anyDigit = true;
      if (!seenPoint) ++intDigits;
    } else if (c == regional.decimalSeparator && !seenPoint) {
      seenPoint = true;
    } else if (c == regional.groupingSeparator && !seenPoint && anyDigit) {
      // grouping belongs to the integer part only
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  int exponent = 0;
  if (i < s.size()) {
    const QChar c = s[i].toUpper();
    // D marks an exponent just as E does.
    if (c != QLatin1Char('E') && c != QLatin1Char('D')) return false;
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
      expNegative = s[i] == QLatin1Char('-');
      ++i;
    }
    const QString expText = s.mid(i);
    if (expText.isEmpty()) return false;
    for (QChar ch : expText)
      if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    // Four digits at most keep the sum with intDigits small.
    if (expText.size() > 4) return false;
    exponent = expText.toInt() * (expNegative ? -1 : 1);
  }
  // "1.5E3" has one integer digit, so pointPos is 1 + 3 = 4 and 0.15 * 10^4 is 1500.
  d.pointPos = intDigits + exponent;
  d.normalize();
  if (!d.isZero()) d.negative = negative;
  *out = d;
  return true;
}

}  // namespace vb
