/*
 * Converts variants between numbers, text, dates and booleans under the rules of a Visual Basic
 * runtime, raising its errors when a value does not fit. The conversions reduce a value to a
 * VariantKind through kindOf and then pick a path for that kind. Numeric and date text is read
 * under the current Regional settings, except in Val, where the point is the decimal separator.
 * Numbers and dates meet in toOADate and fromOADate, which count days from zeroDate.
 */
#include "platform/vb/Conversion.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/vb/DecimalNumber.h"
#include "platform/vb/Regional.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/VariantKind.h"

namespace vb {

QDate zeroDate() { return QDate(1899, 12, 30); }

bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

VariantKind kindOf(const QVariant& value) {
  if (IsNull(value)) return VariantKind::Null;
  // Currency is a registered type with no constant in the switch below, so it must be recognised
  // here; otherwise it would end as Other.
  if (isCurrency(value)) return VariantKind::Currency;
  switch (value.typeId()) {
    case QMetaType::Bool:
      return VariantKind::Boolean;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
      return VariantKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return VariantKind::Double;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
      return VariantKind::Date;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      return VariantKind::String;
    default:
      return VariantKind::Other;
  }
}

QDateTime dateOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate:
      return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
      return QDateTime(zeroDate(), value.toTime());
    default:
      return value.toDateTime();
  }
}

double toOADate(const QDateTime& value) {
  const qint64 days = zeroDate().daysTo(value.date());
  const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the zero the fraction counts away from it, as the original keeps dates.
  return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromOADate(double days) {
  // The accepted span runs from 1/1/100 to the end of 31/12/9999. NaN and infinities must stop
  // here because the casts to integers below are undefined for them.
  if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0) RaiseOverflow();
  const double whole = std::trunc(days);
  // The fraction is taken without its sign, mirroring toOADate: -1.25 gives day -1 at 06:00, not
  // 18:00 of the day before.
  double fraction = std::fabs(days - whole);
  qint64 ms = qint64(std::llround(fraction * 86400000.0));
  qint64 dayCount = qint64(whole);
  // Rounding to milliseconds can fill the whole day: 1.9999999999 gives 86400000 ms, which QTime
  // cannot hold, so it becomes midnight of day 2. Negative values carry away from zero, to day -2
  // for -1.9999999999.
  if (ms >= 86400000) {
    ms -= 86400000;
    dayCount += days < 0 ? -1 : 1;
  }
  return QDateTime(zeroDate().addDays(dayCount), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

namespace {

bool textNumber(const QString& text, DecimalNumber* out) {
  return parseRegionalNumber(text, Regional::current(), out);
}

double doubleOfText(const QString& text) {
  DecimalNumber d;
  if (!textNumber(text, &d)) RaiseTypeMismatch();
  const double v = d.toDouble();
  if (!std::isfinite(v)) RaiseOverflow();
  return v;
}

// Banker's rounding to a whole number within [low, high], else overflow.
qint64 roundedWhole(const QVariant& value, qint64 low, qint64 high) {
  qint64 result = 0;
  switch (kindOf(value)) {
    case VariantKind::Null:
      // No break follows the raise: this switch, like the ones below, relies on the Raise
      // functions not returning, or Null would fall into the next case.
      RaiseInvalidNull();
    case VariantKind::Boolean:
      return value.toBool() ? -1 : 0;
    case VariantKind::Integer:
      if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        // An unsigned value above the signed 64-bit range would turn negative in toLongLong, the
        // largest one into -1, and could pass the last check, so it is compared unsigned first.
        if (value.toULongLong() > quint64(high)) RaiseOverflow();
      }
      result = value.toLongLong();
      break;
    case VariantKind::Currency: {
      const qint64 s = value.value<Currency>().scaled();
      qint64 q = s / Currency::Scale;
      const qint64 r = s % Currency::Scale;
      const qint64 twice = (r < 0 ? -r : r) * 2;
      // The remainder is doubled to compare it with half a unit without fractions. 2.5 is 25000: q
      // is 2, twice equals Scale and q is even, so 2 stays; 3.5 goes from 3 to 4, and -1.5 from -1
      // to -2.
      if (twice > Currency::Scale || (twice == Currency::Scale && q % 2 != 0)) q += s < 0 ? -1 : 1;
      result = q;
      break;
    }
    case VariantKind::String: {
      DecimalNumber d;
      if (!textNumber(value.toString(), &d)) RaiseTypeMismatch();
      const DecimalNumber r = d.rounded(0, DecimalNumber::Rounding::HalfEven);
      if (r.pointPos > 19) RaiseOverflow();
      const double v = r.toDouble();
      // One unit of slack on either side keeps the cast below defined for the 16 and 32 bit
      // callers; the exact limits are enforced by the last check.
      if (v < double(low) - 1 || v > double(high) + 1) RaiseOverflow();
      result = qint64(v);
      break;
    }
    default: {
      // nearbyint follows the current floating-point rounding mode, by default half to even: 2.5
      // gives 2 and 3.5 gives 4. Dates arrive here too, as their day count.
      const double v = std::nearbyint(CDbl(value));
      if (!(v >= double(low) && v <= double(high))) RaiseOverflow();
      result = qint64(v);
    }
  }
  if (result < low || result > high) RaiseOverflow();
  return result;
}

struct TextDate {
  QDate date;
  QTime time;
  bool hasDate = false;
  bool hasTime = false;
};

// Returns 1 to 12, or 0 when the word is no month. Only the word is lowered, so the regional names
// must be held in lower case to match; the size checks allow shorter lists.
int monthOfName(const QString& word) {
  const Regional& r = Regional::current();
  const QString w = word.toLower();
  for (int i = 0; i < 12; ++i) {
    if (i < r.monthNames.size() && r.monthNames[i] == w) return i + 1;
    if (i < r.monthAbbrevs.size() && r.monthAbbrevs[i] == w) return i + 1;
  }
  return 0;
}

// Depends on the digits typed, not only on the value: "29" is 2029 and "30" is 1930, while "0029"
// stays 29 and is later refused by parseDatePart.
int fullYear(int year, int digits) {
  if (digits <= 2) return year < 30 ? 2000 + year : 1900 + year;
  return year;
}

bool parseTimePart(const QString& text, QTime* out) {
  static const QRegularExpression re(
      QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2})(?:[.,]\\d+)?)?\\s*([AaPp]\\.?"
                     "\\s*[Mm]\\.?)?$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  if (m.captured(2).isEmpty() && m.captured(4).isEmpty()) return false;  // "10" alone is no time
  int h = m.captured(1).toInt();
  const int n = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
  const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  const QString ampm = m.captured(4).toLower();
  if (!ampm.isEmpty()) {
    if (h < 1 || h > 12) return false;
    // On the 12-hour clock 12 is the start of each half: 12 am becomes 0, 12 pm stays 12 and 3 pm
    // becomes 15.
    if (ampm.startsWith(QLatin1Char('p')) && h != 12) h += 12;
    if (ampm.startsWith(QLatin1Char('a')) && h == 12) h = 0;
  }
  const QTime t(h, n, s);
  if (!t.isValid()) return false;
  *out = t;
  return true;
}

bool parseDatePart(const QString& text, QDate* out) {
  static const QRegularExpression splitter(QStringLiteral("[/\\-.\\s]+"));
  QStringList parts = text.split(splitter, Qt::SkipEmptyParts);
  // "25 de diciembre de 2024"
  parts.removeIf(
      [](const QString& p) { return p.compare(QStringLiteral("de"), Qt::CaseInsensitive) == 0; });
  if (parts.size() < 2 || parts.size() > 3) return false;
  int values[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int namedMonth = -1;
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    values[i] = parts[i].toInt(&ok);
    // The length is kept beside the value because it decides the year: a first number of three or
    // more digits is taken as the year, and fullYear needs it to recognise a short year.
    digits[i] = int(parts[i].size());
    if (!ok) {
      const int m = monthOfName(parts[i]);
      if (m == 0 || namedMonth >= 0) return false;
      namedMonth = i;
      values[i] = m;
    } else if (values[i] < 0) {
      return false;
    }
  }
  int y = 0, m = 0, d = 0;
  const DateOrder order = Regional::current().dateOrder;
  if (parts.size() == 3) {
    // A long first number wins over the regional order, so 2024-12-25 reads the same under any
    // setting. A month name in first place is excluded because its length says nothing about a
    // year.
    if (digits[0] >= 3 && namedMonth != 0) {  // 2024-12-25
      y = values[0];
      m = values[1];
      d = values[2];
    } else if (namedMonth == 0) {  // dic-25-2024
      m = values[0];
      d = values[1];
      y = fullYear(values[2], digits[2]);
    } else if (namedMonth == 1) {  // 25-dic-2024
      d = values[0];
      m = values[1];
      y = fullYear(values[2], digits[2]);
    } else if (order == DateOrder::MDY) {
      m = values[0];
      d = values[1];
      y = fullYear(values[2], digits[2]);
    } else if (order == DateOrder::YMD) {
      y = fullYear(values[0], digits[0]);
      m = values[1];
      d = values[2];
    } else {
      d = values[0];
      m = values[1];
      y = fullYear(values[2], digits[2]);
    }
  } else {
    // With two parts the year is the current one, so the same text can give another date next
    // year. "25/12" is read day first, unless both are numbers under the MDY order or the month
    // name leads.
    y = QDate::currentDate().year();
    if (namedMonth == 0 || (namedMonth < 0 && order == DateOrder::MDY)) {
      m = values[0];
      d = values[1];
    } else {
      d = values[0];
      m = values[1];
    }
  }
  if (y < 100 || y > 9999) return false;
  const QDate date(y, m, d);
  if (!date.isValid()) return false;
  *out = date;
  return true;
}

bool parseTextDate(const QString& raw, QDateTime* out) {
  QString text = raw.trimmed();
  // A date may stand between # marks. The size test keeps a lone #, which both starts and ends the
  // text, from counting as a pair.
  if (text.startsWith(QLatin1Char('#')) && text.endsWith(QLatin1Char('#')) && text.size() > 1)
    text = text.mid(1, text.size() - 2).trimmed();
  if (text.isEmpty()) return false;
  QTime t;
  QDate d;
  if (parseTimePart(text, &t)) {
    *out = QDateTime(zeroDate(), t);
    return true;
  }
  if (parseDatePart(text, &d)) {
    *out = QDateTime(d, QTime(0, 0));
    return true;
  }
  // A date and a time: split at the last blank or a "T" between them.
  static const QRegularExpression iso(QStringLiteral("^(\\d{4}-\\d{1,2}-\\d{1,2})T(.+)$"));
  const auto m = iso.match(text);
  if (m.hasMatch()) {
    if (parseDatePart(m.captured(1), &d) && parseTimePart(m.captured(2), &t)) {
      *out = QDateTime(d, t);
      return true;
    }
    return false;
  }
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The last word is tried as the time first and the time grows leftwards, since it may hold
  // blanks itself: in "25/12/2024 10:30 pm" the word "pm" alone fails, then "10:30 pm" succeeds.
  // Stopping above 0 keeps at least one word for the date.
  for (qsizetype split = words.size() - 1; split > 0; --split) {
    const QString datePart = words.mid(0, split).join(QLatin1Char(' '));
    const QString timePart = words.mid(split).join(QLatin1Char(' '));
    if (parseDatePart(datePart, &d) && parseTimePart(timePart, &t)) {
      *out = QDateTime(d, t);
      return true;
    }
  }
  return false;
}

// The text of a number written without exponent, the point as the regional separator.
QString regionalText(const char* begin, const char* end) {
  QString s(end - begin, Qt::Uninitialized);
  const QChar decimal = Regional::current().decimalSeparator;
  QChar* out = s.data();
  for (const char* p = begin; p != end; ++p) *out++ = *p == '.' ? decimal : QLatin1Char(*p);
  return s;
}

// The shortest text that reads back as v, when it has at most `significant` digits: v rounded
// to that many digits is then that text too (a double's spacing is finer than 15 digits'), so
// the common amounts of a few decimals skip the rounding to a precision.
bool shortestText(double v, int significant, char* buffer, size_t size, char** end) {
  const auto r = std::to_chars(buffer, buffer + size, v, std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  int digits = 0;
  for (const char* p = buffer; p != r.ptr; ++p)
    if (*p >= '0' && *p <= '9' && (digits > 0 || *p != '0')) ++digits;
  *end = r.ptr;
  return digits <= significant;
}

QString doubleText(double v, int significant) {
  if (v == 0) return QStringLiteral("0");
  // Without an exponent the text is written straight away: the same correctly rounded digits,
  // except on an exact tie (one more digit is a 5), which QString::number rounds up.
  if (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e15) {
    char buffer[40];
    char* shortest = nullptr;
    if (shortestText(v, significant, buffer, sizeof buffer, &shortest))
      return regionalText(buffer, shortest);
    // Asks for one digit more than wanted to see what follows the cut. For 0.1 + 0.2, which is
    // 0.30000000000000004 in full, the extra digit is 0, so the 15-digit rounding is clear and
    // gives 0.3; a 5 there leaves the decision to QString::number.
    const auto tie = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific,
                                   significant);
    const char* e = tie.ec == std::errc() ? std::find(buffer, tie.ptr, 'e') : buffer;
    const bool exact = e > buffer && e[-1] != '5';
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, significant);
    // Rounding can push a value up to an exponent form, as 999999999999999.9 becomes 1e+15 at 15
    // digits; the general path below then formats it.
    if (exact && ec == std::errc() && std::find(buffer, end, 'e') == end)
      return regionalText(buffer, end);
  }
  QString s = QString::number(v, 'g', significant);
  const qsizetype e = s.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // 1E+15, 1E-05 as the original writes them
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    const QChar sign = exponent[0];
    exponent = exponent.mid(1);
    while (exponent.size() < 2) exponent.prepend(QLatin1Char('0'));
    s = mantissa + QLatin1Char('E') + sign + exponent;
  }
  s.replace(QLatin1Char('.'), Regional::current().decimalSeparator);
  return s;
}

}  // namespace

QString dateText(const QDateTime& value) {
  const Regional& r = Regional::current();
  if (value.date() == zeroDate()) return formatDate(value, r.longTimePattern);
  if (value.time() == QTime(0, 0)) return formatDate(value, r.shortDatePattern);
  return formatDate(value, r.shortDatePattern + QLatin1Char(' ') + r.longTimePattern);
}

double Val(const QVariant& value) {
  switch (kindOf(value)) {
    case VariantKind::Null:
      RaiseInvalidNull();
    case VariantKind::Integer:
    case VariantKind::Double:
      return value.toDouble();
    case VariantKind::Currency:
      return value.value<Currency>().toDouble();
    case VariantKind::Boolean:
      return 0;
    default:
      break;
  }
  // A Date is read through its regional text, so the result is the number that text starts with,
  // for example 25 from "25/12/2024", not its day count.
  const QString raw = kindOf(value) == VariantKind::Date ? CStr(value) : value.toString();
  QString s;
  s.reserve(raw.size());
  for (QChar c : raw)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
        c != QLatin1Char('\r'))
      s += c;
  if (s.size() >= 2 && s[0] == QLatin1Char('&')) {
    const QChar k = s[1].toUpper();
    const int radix = k == QLatin1Char('H') ? 16 : (k == QLatin1Char('O') ? 8 : 0);
    if (radix == 0) return 0;
    qsizetype i = 2;
    QString body;
    for (; i < s.size(); ++i) {
      const int digit = s[i].digitValue();
      const bool hexLetter = radix == 16 && QStringLiteral("abcdefABCDEF").contains(s[i]);
      if ((digit >= 0 && digit < radix) || hexLetter)
        body += s[i];
      else
        break;
    }
    DecimalNumber d;
    // The digits are already known to fit the radix, so a failed parse of a non-empty body is
    // taken as a number too large and raises overflow; an empty body is simply 0.
    if (body.isEmpty() || !parseRegionalNumber(s.left(2) + body, Regional::current(), &d)) {
      if (!body.isEmpty()) RaiseOverflow();
      return 0;
    }
    return d.toDouble();
  }
  // sign, digits, point, digits, exponent
  qsizetype i = 0;
  QString number;
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) number += s[i++];
  bool any = false;
  while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
    number += s[i++];
    any = true;
  }
  if (i < s.size() && s[i] == QLatin1Char('.')) {
    number += s[i++];
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
      number += s[i++];
      any = true;
    }
  }
  if (!any) return 0;
  if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
    qsizetype j = i + 1;
    QString exponent = QStringLiteral("e");
    if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) exponent += s[j++];
    bool expDigits = false;
    while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
      exponent += s[j++];
      expDigits = true;
    }
    if (expDigits) number += exponent;
  }
  bool ok = false;
  const double v = number.toDouble(&ok);
  if (!std::isfinite(v)) RaiseOverflow();
  return ok ? v : 0;
}

// Rounding comes before the range check: 32767.4 gives 32767, while 32767.5 rounds to 32768 and
// overflows.
qint16 CInt(const QVariant& value) { return qint16(roundedWhole(value, -32768, 32767)); }

qint32 CLng(const QVariant& value) {
  return qint32(
      roundedWhole(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

double CDbl(const QVariant& value) {
  switch (kindOf(value)) {
    case VariantKind::Null:
      RaiseInvalidNull();
    case VariantKind::Boolean:
      return value.toBool() ? -1 : 0;
    case VariantKind::Integer:
    case VariantKind::Double:
      return value.toDouble();
    case VariantKind::Currency:
      return value.value<Currency>().toDouble();
    case VariantKind::Date:
      return toOADate(dateOf(value));
    case VariantKind::String:
      return doubleOfText(value.toString());
    default:
      RaiseTypeMismatch();
  }
}

float CSng(const QVariant& value) {
  const double v = CDbl(value);
  // The check precedes the cast because converting a finite double outside the float range is
  // undefined. An infinity raises as well.
  if (std::fabs(v) > double(std::numeric_limits<float>::max())) RaiseOverflow();
  return float(v);
}

bool CBool(const QVariant& value) {
  switch (kindOf(value)) {
    case VariantKind::Null:
      RaiseInvalidNull();
    case VariantKind::Boolean:
      return value.toBool();
    case VariantKind::Currency:
      return value.value<Currency>().scaled() != 0;
    case VariantKind::String: {
      const QString s = value.toString().trimmed();
      const Regional& r = Regional::current();
      if (s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
          s.compare(r.trueText, Qt::CaseInsensitive) == 0)
        return true;
      if (s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
          s.compare(r.falseText, Qt::CaseInsensitive) == 0)
        return false;
      return doubleOfText(s) != 0;
    }
    case VariantKind::Date:
      return toOADate(dateOf(value)) != 0;
    case VariantKind::Integer:
    case VariantKind::Double:
      return value.toDouble() != 0;
    default:
      RaiseTypeMismatch();
  }
}

QString CStr(const QVariant& value) {
  // The forms a recordset's numbers come in, without the general dispatch: a load writes
  // every figure of every line as text.
  switch (value.typeId()) {
    case QMetaType::Double:
      return doubleText(*static_cast<const double*>(value.constData()), 15);
    case QMetaType::Int:
      return QString::number(*static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
      return QString::number(*static_cast<const qlonglong*>(value.constData()));
    default:
      break;
  }
  switch (kindOf(value)) {
    case VariantKind::Null:
      RaiseInvalidNull();
    case VariantKind::Boolean:
      return value.toBool() ? Regional::current().trueText : Regional::current().falseText;
    case VariantKind::Integer:
      if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        return QString::number(value.toULongLong());
      return QString::number(value.toLongLong());
    case VariantKind::Double:
      // A float carries about 7 reliable digits: 0.1f widened to double is 0.10000000149011612,
      // which 15 digits would show as 0.100000001490116.
      return doubleText(value.toDouble(), value.typeId() == QMetaType::Float ? 7 : 15);
    case VariantKind::Currency:
      return value.value<Currency>().toString();
    case VariantKind::Date:
      return dateText(dateOf(value));
    case VariantKind::String:
      return value.toString();
    default:
      if (value.canConvert<QString>()) return value.toString();
      RaiseTypeMismatch();
  }
}

QDateTime CDate(const QVariant& value) {
  switch (kindOf(value)) {
    case VariantKind::Null:
      RaiseInvalidNull();
    case VariantKind::Date: {
      const QDateTime d = dateOf(value);
      if (!d.isValid()) RaiseTypeMismatch();
      return d;
    }
    case VariantKind::String: {
      QDateTime d;
      // Date text is tried first and only then a number, so "45000", which has a single part and
      // no time mark, becomes day 45000, 15/3/2023.
      if (parseTextDate(value.toString(), &d)) return d;
      DecimalNumber n;
      if (textNumber(value.toString(), &n)) return fromOADate(n.toDouble());
      RaiseTypeMismatch();
    }
    case VariantKind::Boolean:
    case VariantKind::Integer:
    case VariantKind::Double:
    case VariantKind::Currency:
      return fromOADate(CDbl(value));
    default:
      RaiseTypeMismatch();
  }
}

// Says whether a value counts as a number, not whether it fits: a long numeric text passes and can
// still overflow in CInt. A Date gives false, although CDbl accepts it.
bool IsNumeric(const QVariant& value) {
  switch (kindOf(value)) {
    case VariantKind::Boolean:
    case VariantKind::Integer:
    case VariantKind::Double:
    case VariantKind::Currency:
      return true;
    case VariantKind::String: {
      DecimalNumber d;
      return textNumber(value.toString(), &d);
    }
    default:
      return false;
  }
}

// Narrower than CDate: numbers and numeric text such as "45000" give false here, though CDate
// turns them into dates.
bool IsDate(const QVariant& value) {
  switch (kindOf(value)) {
    case VariantKind::Date:
      return dateOf(value).isValid();
    case VariantKind::String: {
      QDateTime d;
      return parseTextDate(value.toString(), &d);
    }
    default:
      return false;
  }
}

double toNumber(const QVariant& value) { return CDbl(value); }

// The reading CDate uses for text, without its numeric fallback and without raising; out is
// written only on success.
bool textToDate(const QString& text, QDateTime* out) { return parseTextDate(text, out); }

}  // namespace vb
