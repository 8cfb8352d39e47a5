/*
 * Turns a variant into text under a format pattern or a named format. Format settles Null, empty
 * patterns and names, then formatPlain sends the value to the text, date or number formatter
 * according to the kind that classify finds. Number patterns are split into sections, tokenized
 * and measured once, and kept in a cache per thread together with the pattern kinds. Regional
 * settings are read when a value is formatted and are not part of a cached number pattern.
 * FormatFixed is a separate integer-only route for Currency with a given number of decimals.
 */
#include "platform/vb/Format.h"

#include <QDateTime>
#include <QHash>

#include <cstdio>
#include <vector>

#include "platform/vb/Conversion.h"
#include "platform/vb/Currency.h"
#include "platform/vb/DecimalNumber.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VariantKind.h"

namespace vb {

namespace {

// ";" outside quotes and escapes.
QStringList splitSections(const QString& pattern) {
  QStringList sections;
  QString current;
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
    } else if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
      // The backslash stays with its character, so the later readers still see an escape.
      current += c;
      current += pattern[++i];
      continue;
    } else if (!quoted && c == QLatin1Char(';')) {
      sections << current;
      current.clear();
      continue;
    }
    // Quotes arrive here as well and stay in the section, because the tokenizers need them to find
    // the literals.
    current += c;
  }
  // The last section is added even when empty, so the list has at least one entry and sections[0]
  // can be read without a test. "0;" gives two sections, the second empty.
  sections << current;
  return sections;
}

enum class PatternKind { Number, Date, Text };

// Text placeholders win over digit placeholders, and those win over date letters, so "0 d" is a
// number pattern. A pattern with none of them counts as Number and prints its literals around the
// value.
PatternKind classify(const QString& pattern) {
  bool digits = false, text = false, date = false;
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    const QChar l = c.toLower();
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) digits = true;
    if (c == QLatin1Char('@') || c == QLatin1Char('&')) text = true;
    if (QStringLiteral("dmyhnswqct").contains(l)) date = true;
  }
  if (text) return PatternKind::Text;
  if (digits) return PatternKind::Number;
  if (date) return PatternKind::Date;
  return PatternKind::Number;
}

// The text is filled for Literal, Percent and Exponent; the placeholders, the point and the comma
// leave it empty.
struct Token {
  enum Type { Literal, Zero, Hash, Point, Comma, Percent, Exponent };
  Type type;
  QString text;
};

QList<Token> tokenizeNumber(const QString& section) {
  QList<Token> tokens;
  bool pointSeen = false;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == QLatin1Char('"')) {
      const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
      // An unclosed quote takes the rest of the section as literal.
      const qsizetype stop = end < 0 ? section.size() : end;
      tokens.append({Token::Literal, section.mid(i + 1, stop - i - 1)});
      i = stop;
    } else if (c == QLatin1Char('\\')) {
      if (i + 1 < section.size()) tokens.append({Token::Literal, QString(section[++i])});
    } else if (c == QLatin1Char('0')) {
      tokens.append({Token::Zero, QString()});
    } else if (c == QLatin1Char('#')) {
      tokens.append({Token::Hash, QString()});
    } else if (c == QLatin1Char('.') && !pointSeen) {
      // A second point fails the test above and ends up as a literal.
      pointSeen = true;
      tokens.append({Token::Point, QString()});
    } else if (c == QLatin1Char(',')) {
      tokens.append({Token::Comma, QString()});
    } else if (c == QLatin1Char('%')) {
      tokens.append({Token::Percent, QStringLiteral("%")});
    } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
               (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
      // The token keeps the letter and the sign as written, since the output repeats the letter
      // and the sign decides whether a plus is shown. An E without a sign after it is a literal.
      tokens.append({Token::Exponent, section.mid(i, 2)});
      ++i;
    } else {
      tokens.append({Token::Literal, QString(c)});
    }
  }
  return tokens;
}

bool isDigitToken(const Token& t) { return t.type == Token::Zero || t.type == Token::Hash; }

QString groupDigits(const QString& digits, QChar separator) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A separator goes where the digits still to come are a multiple of three: 1234567 gets one
    // before index 1 (6 left) and index 4 (3 left).
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// What a number section asks for, read once per pattern.
struct NumberSection {
  QList<Token> tokens;
  // Indexes into tokens, with -1 for absent. intEnd and fracEnd are exclusive ends.
  qsizetype point = -1, exponent = -1, intEnd = 0, fracEnd = 0, firstDigit = -1, lastDigit = -1;
  bool grouping = false;
  int scaling = 0, percents = 0, decimals = 0, intPlaces = 0, minInt = 0;
  QList<bool> fracIsHash;
};

// Measures a section without looking at a value. All positions are token indexes, so quoted text,
// already folded into one literal token, cannot be mistaken for placeholders.
NumberSection readSection(const QString& section) {
  NumberSection n;
  QList<Token> tokens = tokenizeNumber(section);
  qsizetype point = -1, exponent = -1;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (tokens[i].type == Token::Point && point < 0) point = i;
    if (tokens[i].type == Token::Exponent && exponent < 0) exponent = i;
  }
  // The integer part ends at the point, or at the exponent when there is no point, or at the end
  // of the section.
  const qsizetype intEnd = point >= 0 ? point : (exponent >= 0 ? exponent : tokens.size());
  const qsizetype fracEnd = exponent >= 0 ? exponent : tokens.size();

  // Commas between integer placeholders group; commas right after them scale by 1000.
  bool grouping = false;
  int scaling = 0;
  qsizetype firstDigit = -1, lastDigit = -1;
  for (qsizetype i = 0; i < intEnd; ++i)
    if (isDigitToken(tokens[i])) {
      if (firstDigit < 0) firstDigit = i;
      lastDigit = i;
    }
  // In "#,##0," the digit tokens span 0 to 4; the comma at 1 lies inside and groups, the one at 5
  // lies after and scales, so 12345678 shows as 12,346. A comma before the first placeholder does
  // nothing.
  for (qsizetype i = 0; i < intEnd; ++i) {
    if (tokens[i].type != Token::Comma) continue;
    if (firstDigit >= 0 && i > firstDigit && i < lastDigit)
      grouping = true;
    else if (lastDigit >= 0 && i > lastDigit)
      ++scaling;
  }

  int percents = 0;
  for (const Token& t : tokens)
    if (t.type == Token::Percent) ++percents;

  int decimals = 0;
  // One entry per decimal placeholder, in order, so that the formatter can tell which trailing
  // zeros may be dropped.
  QList<bool> fracIsHash;
  if (point >= 0)
    for (qsizetype i = point + 1; i < fracEnd; ++i)
      if (isDigitToken(tokens[i])) {
        ++decimals;
        fracIsHash << (tokens[i].type == Token::Hash);
      }
  int intPlaces = 0, minInt = 0;
  for (qsizetype i = 0; i < intEnd; ++i)
    if (isDigitToken(tokens[i])) {
      ++intPlaces;
      // From the first 0 onwards each placeholder demands a digit, even a #: "0##" pads 5 to
      // "005", while "##0" demands one digit.
      if (tokens[i].type == Token::Zero || minInt > 0) ++minInt;
    }

  // The move comes last because the loops above read the local list.
  n.tokens = std::move(tokens);
  n.point = point;
  n.exponent = exponent;
  n.intEnd = intEnd;
  n.fracEnd = fracEnd;
  n.firstDigit = firstDigit;
  n.lastDigit = lastDigit;
  n.grouping = grouping;
  n.scaling = scaling;
  n.percents = percents;
  n.decimals = decimals;
  n.fracIsHash = fracIsHash;
  n.intPlaces = intPlaces;
  n.minInt = minInt;
  return n;
}

// Writes one value with a measured section. The value is scaled, rounded once to the section's
// decimals, and its digits are then laid over the tokens. With showSign false the section itself
// has to carry the sign.
QString formatNumberSection(const NumberSection& n, DecimalNumber value, bool showSign) {
  const Regional& r = Regional::current();
  const QList<Token>& tokens = n.tokens;
  const qsizetype point = n.point, exponent = n.exponent, intEnd = n.intEnd, fracEnd = n.fracEnd,
                  firstDigit = n.firstDigit;
  const bool grouping = n.grouping;
  const int decimals = n.decimals, intPlaces = n.intPlaces, minInt = n.minInt;
  const QList<bool>& fracIsHash = n.fracIsHash;
  // Moving the point multiplies exactly: each percent sign adds 2 places and each scaling comma
  // takes 3, so 0.125 under "0.0%" becomes 12.5. Zero is left alone, as its pointPos must stay 0.
  if (!value.isZero()) value.pointPos += 2 * n.percents - 3 * n.scaling;

  int exponentValue = 0;
  if (exponent >= 0 && !value.isZero()) {
    // The integer placeholders fix how many digits stand before the point. 12345 under "0.00E+00"
    // has pointPos 5, so the exponent is 4 and the mantissa 1.2345.
    const int wanted = qMax(1, intPlaces);
    exponentValue = value.pointPos - wanted;
    value.pointPos = wanted;
    // Rounding can push the mantissa to one digit too many. 9999 gives 9.999, which rounds to
    // 10.00; the exponent then rises from 3 to 4 and the mantissa becomes 0.9999, which rounds to
    // 1.00.
    DecimalNumber probe = value.rounded(decimals, DecimalNumber::Rounding::HalfAwayFromZero);
    if (probe.pointPos > wanted) {
      ++exponentValue;
      value.pointPos -= 1;
    }
  }

  const DecimalNumber rounded = value.rounded(decimals, DecimalNumber::Rounding::HalfAwayFromZero);
  // This is empty for values below 1. A 0 placeholder puts the zero back through minInt; under
  // "#.00" nothing stands before the separator.
  QString intDigits = rounded.integerDigits();
  QString fracDigits = rounded.fractionDigits(decimals);
  // Optional decimals: trailing zeros under "#" go.
  while (!fracDigits.isEmpty() && fracIsHash.value(fracDigits.size() - 1) &&
         fracDigits.endsWith(QLatin1Char('0')))
    fracDigits.chop(1);
  if (intDigits.size() < minInt)
    intDigits.prepend(QString(minInt - intDigits.size(), QLatin1Char('0')));

  // The sign goes ahead of the section's literals, so -5 under a quoted "$ " and a 0 gives "-$ 5".
  QString out;
  // A result that rounds to zero shows no minus sign.
  if (showSign && rounded.negative && !rounded.isZero()) out += QLatin1Char('-');

  // Integer part, placed from the right.
  if (grouping) {
    // With grouping the digits are written as one block, so literals that stand between
    // placeholders move behind the number.
    QString prefix, suffix;
    for (qsizetype i = 0; i < intEnd; ++i) {
      const Token& t = tokens[i];
      if (t.type == Token::Literal || t.type == Token::Percent)
        (firstDigit < 0 || i < firstDigit ? prefix : suffix) += t.text;
    }
    out += prefix + groupDigits(intDigits, r.groupingSeparator) + suffix;
  } else if (intPlaces == 0) {
    // With no integer placeholder the integer digits still appear, after the literals: 12.5 under
    // ".00" keeps its 12.
    for (qsizetype i = 0; i < intEnd; ++i)
      if (tokens[i].type == Token::Literal || tokens[i].type == Token::Percent)
        out += tokens[i].text;
    out += intDigits;
  } else {
    QStringList pieces;
    // k counts the digits not yet placed. Working from the right, 12345678 under "000-0000" places
    // 8, 7, 6 and 5, then the dash, then 4 and 3.
    qsizetype k = intDigits.size();
    for (qsizetype i = intEnd - 1; i >= 0; --i) {
      const Token& t = tokens[i];
      if (isDigitToken(t)) {
        // The leftmost placeholder takes all digits that remain, here "12", so a number longer
        // than its pattern is not cut and the result is 1234-5678.
        if (i == firstDigit) {
          pieces.prepend(intDigits.left(k));
          k = 0;
        } else if (k > 0) {
          pieces.prepend(QString(intDigits[k - 1]));
          --k;
        }
      } else if (t.type == Token::Literal || t.type == Token::Percent) {
        pieces.prepend(t.text);
      }
    }
    out += pieces.join(QString());
  }

  if (point >= 0) {
    // The separator follows the pattern and not the digits: 5 under "0.##" still ends in the
    // separator.
    out += r.decimalSeparator;
    int f = 0;
    for (qsizetype i = point + 1; i < fracEnd; ++i) {
      const Token& t = tokens[i];
      if (isDigitToken(t)) {
        // Placeholders past the end of fracDigits are those whose zeros were dropped above; they
        // print nothing.
        if (f < fracDigits.size()) out += fracDigits[f];
        ++f;
      } else if (t.type == Token::Literal || t.type == Token::Percent) {
        out += t.text;
      }
    }
  }

  if (exponent >= 0) {
    const QString e = tokens[exponent].text;
    out += e[0];
    // A minus is shown under both E+ and E-, a plus under E+ alone.
    if (exponentValue < 0)
      out += QLatin1Char('-');
    else if (e[1] == QLatin1Char('+'))
      out += QLatin1Char('+');
    int minExp = 0;
    for (qsizetype i = exponent + 1; i < tokens.size(); ++i)
      if (tokens[i].type == Token::Zero) ++minExp;
    QString digits = QString::number(qAbs(exponentValue));
    if (digits.size() < minExp) digits.prepend(QString(minExp - digits.size(), QLatin1Char('0')));
    // The whole exponent goes to the first placeholder after the E, padded to the number of zeros
    // there, and the other placeholders print nothing. Without a placeholder it is added at the
    // end.
    bool placed = false;
    for (qsizetype i = exponent + 1; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (isDigitToken(t)) {
        if (!placed) out += digits;
        placed = true;
      } else if (t.type == Token::Literal || t.type == Token::Percent) {
        out += t.text;
      }
    }
    if (!placed) out += digits;
  }
  return out;
}

// A number pattern's sections, read once: a report formats every line with the same one.
struct NumberPattern {
  // The two vectors run in parallel. An empty section is marked because formatNumber then falls
  // back to the first one.
  std::vector<NumberSection> sections;
  std::vector<bool> empty;
};

// The cache belongs to the thread, so it needs no lock. The reference returned holds until a later
// call on the same thread inserts or clears, so use it at once and do not store it.
const NumberPattern& numberPattern(const QString& pattern) {
  thread_local QHash<QString, NumberPattern> known;
  auto it = known.constFind(pattern);
  if (it != known.cend()) return *it;
  // Past 256 patterns the whole cache is dropped, which bounds its size when patterns are built at
  // run time.
  if (known.size() >= 256) known.clear();
  NumberPattern p;
  for (const QString& section : splitSections(pattern)) {
    p.sections.push_back(readSection(section));
    p.empty.push_back(section.isEmpty());
  }
  return *known.insert(pattern, std::move(p));
}

QString formatNumber(const QString& pattern, const DecimalNumber& value) {
  const NumberPattern& p = numberPattern(pattern);
  const size_t count = p.sections.size();
  // The second section receives the magnitude and writes its own sign: -5 under "0;(0)" gives
  // "(5)". The choice is made before rounding, so -0.001 under "0.00;(0.00)" gives "(0.00)".
  if (value.negative && count >= 2 && !p.empty[1]) {
    DecimalNumber magnitude = value;
    magnitude.negative = false;
    return formatNumberSection(p.sections[1], magnitude, false);
  }
  if (value.isZero() && count >= 3 && !p.empty[2])
    return formatNumberSection(p.sections[2], value, false);
  return formatNumberSection(p.sections[0], value, true);
}

// Only the literal text of a section (the Null section).
QString literalsOf(const QString& section) {
  QString out;
  for (const Token& t : tokenizeNumber(section))
    if (t.type == Token::Literal || t.type == Token::Percent) out += t.text;
  return out;
}

// Lays the characters of the value over the @ and & placeholders. When characters run out, @
// prints a blank and & nothing. An empty value uses the second section if there is one.
QString formatText(const QString& pattern, const QString& value) {
  const QStringList sections = splitSections(pattern);
  const QString section = (value.isEmpty() && sections.size() >= 2) ? sections[1] : sections[0];
  struct T {
    QChar kind;  // '@', '&' or 0 for a literal
    QString text;
  };
  QList<T> tokens;
  bool leftToRight = false;
  int caseMode = 0;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == QLatin1Char('"')) {
      const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
      const qsizetype stop = end < 0 ? section.size() : end;
      tokens.append({QChar(), section.mid(i + 1, stop - i - 1)});
      i = stop;
    } else if (c == QLatin1Char('\\')) {
      if (i + 1 < section.size()) tokens.append({QChar(), QString(section[++i])});
    } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
      tokens.append({c, QString()});
    } else if (c == QLatin1Char('!')) {
      leftToRight = true;
    } else if (c == QLatin1Char('<')) {
      // The case applies to the whole value, wherever the mark stands; the last mark wins.
      caseMode = -1;
    } else if (c == QLatin1Char('>')) {
      caseMode = 1;
    } else {
      tokens.append({QChar(), QString(c)});
    }
  }
  QString text = caseMode < 0 ? value.toLower() : (caseMode > 0 ? value.toUpper() : value);
  if (value.isEmpty() && sections.size() >= 2) text.clear();
  qsizetype places = 0;
  for (const T& t : tokens)
    if (!t.kind.isNull()) ++places;
  // Without placeholders the value does not appear, just the literals.
  if (places == 0) {
    QString out;
    for (const T& t : tokens) out += t.text;
    return out;
  }
  QStringList pieces(tokens.size());
  if (leftToRight) {
    // Filling from the left: "ab" under "!@@@" gives "ab" and a blank. The last placeholder takes
    // all the text that remains, so "abcde" becomes a, b and cde.
    qsizetype k = 0, seen = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
      const T& t = tokens[i];
      if (t.kind.isNull()) {
        pieces[i] = t.text;
        continue;
      }
      ++seen;
      if (seen == places) {
        pieces[i] = k < text.size()
                        ? text.mid(k)
                        : (t.kind == QLatin1Char('@') ? QStringLiteral(" ") : QString());
        k = text.size();
      } else if (k < text.size()) {
        pieces[i] = QString(text[k++]);
      } else if (t.kind == QLatin1Char('@')) {
        pieces[i] = QStringLiteral(" ");
      }
    }
  } else {
    // Filling from the right: "ab" under "@@@" gets its blank in front. Here seen == places marks
    // the leftmost placeholder, which takes the remaining start of the text, so "abcde" places e,
    // d and then abc.
    qsizetype k = text.size(), seen = 0;
    for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
      const T& t = tokens[i];
      if (t.kind.isNull()) {
        pieces[i] = t.text;
        continue;
      }
      ++seen;
      if (seen == places) {
        pieces[i] =
            k > 0 ? text.left(k) : (t.kind == QLatin1Char('@') ? QStringLiteral(" ") : QString());
        k = 0;
      } else if (k > 0) {
        pieces[i] = QString(text[--k]);
      } else if (t.kind == QLatin1Char('@')) {
        pieces[i] = QStringLiteral(" ");
      }
    }
  }
  return pieces.join(QString());
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

int sundayBasedWeekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

}  // namespace

// Walks the pattern once, taking each run of one letter as a token. The loop has no step of its
// own: each branch has to move i forward, the runs through the last line.
QString formatDate(const QDateTime& value, const QString& pattern) {
  const Regional& r = Regional::current();
  const QDate d = value.date();
  const QTime t = value.time();
  // 12-hour clock when the pattern carries AM/PM.
  const QString lower = pattern.toLower();
  const bool twelve = lower.contains(QStringLiteral("am/pm")) ||
                      lower.contains(QStringLiteral("a/p")) ||
                      lower.contains(QStringLiteral("ampm"));
  // Midnight and noon both show as 12.
  const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
  QString out;
  QChar previous;  // last date token letter
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    const QChar l = c.toLower();
    if (c == QLatin1Char('"')) {
      const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
      const qsizetype stop = end < 0 ? pattern.size() : end;
      out += pattern.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 < pattern.size()) out += pattern[i + 1];
      i += 2;
      continue;
    }
    // AM/PM markers keep the case they are written in; AMPM is always upper case.
    static const struct {
      const char* marker;
      const char* morning;
      const char* afternoon;
      bool keepCase;
    } kMarkers[] = {
        {"am/pm", "am", "pm", true}, {"ampm", "AM", "PM", false}, {"a/p", "a", "p", true}};
    bool marked = false;
    // The markers are tried before the letter runs, otherwise the m in "am/pm" would be read as a
    // month.
    for (const auto& m : kMarkers) {
      const QString marker = QString::fromLatin1(m.marker);
      if (pattern.mid(i, marker.size()).compare(marker, Qt::CaseInsensitive) != 0) continue;
      const QString text = QString::fromLatin1(t.hour() < 12 ? m.morning : m.afternoon);
      // The case of the first letter decides for the whole marker.
      out += (m.keepCase && pattern[i].isUpper()) ? text.toUpper() : text;
      i += marker.size();
      marked = true;
      break;
    }
    if (marked) continue;
    // Upper and lower case count as the same letter, so "Dd" is a run of two.
    qsizetype run = 1;
    while (i + run < pattern.size() && pattern[i + run].toLower() == l) ++run;
    // Five letters and six or more insert the regional short and long date by a nested call, so
    // those regional patterns must not contain such runs themselves.
    if (l == QLatin1Char('d')) {
      if (run == 1)
        out += QString::number(d.day());
      else if (run == 2)
        out += twoDigits(d.day());
      else if (run == 3)
        out += r.dayAbbrevs.value(sundayBasedWeekday(d) - 1);
      else if (run == 4)
        out += r.dayNames.value(sundayBasedWeekday(d) - 1);
      else if (run == 5)
        out += formatDate(value, r.shortDatePattern);
      else
        out += formatDate(value, r.longDatePattern);
      previous = l;
    } else if (l == QLatin1Char('m')) {
      // One or two m right after an hour token mean minutes: "hh:mm" against "dd/mm". Separators
      // and literals leave previous unchanged, which is why the colon does not break the link.
      // Three or more m are a month name even there.
      if (run <= 2 && previous == QLatin1Char('h'))
        out += run == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
      else if (run == 1)
        out += QString::number(d.month());
      else if (run == 2)
        out += twoDigits(d.month());
      else if (run == 3)
        out += r.monthAbbrevs.value(d.month() - 1);
      else
        out += r.monthNames.value(d.month() - 1);
      previous = l;
    } else if (l == QLatin1Char('y')) {
      // A single y is the day of the year; three or more give the year with four digits.
      if (run == 1)
        out += QString::number(d.dayOfYear());
      else if (run == 2)
        out += twoDigits(d.year() % 100);
      else
        out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
      previous = l;
    } else if (l == QLatin1Char('h')) {
      const int h = twelve ? hour12 : t.hour();
      out += run == 1 ? QString::number(h) : twoDigits(h);
      previous = l;
    } else if (l == QLatin1Char('n')) {
      out += run == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
      previous = l;
    } else if (l == QLatin1Char('s')) {
      out += run == 1 ? QString::number(t.second()) : twoDigits(t.second());
      previous = l;
    } else if (l == QLatin1Char('w')) {
      if (run == 1) {
        out += QString::number(sundayBasedWeekday(d));
      } else {
        // Week of the year with weeks starting on Sunday, 1 January in week 1.
        const QDate jan1(d.year(), 1, 1);
        // In 2024, 1 January is a Monday, number 2. Saturday the 6th gives (5 + 1) / 7 + 1 = 1 and
        // Sunday the 7th gives (6 + 1) / 7 + 1 = 2.
        out += QString::number((d.dayOfYear() - 1 + sundayBasedWeekday(jan1) - 1) / 7 + 1);
      }
      previous = l;
    } else if (l == QLatin1Char('q')) {
      out += QString::number((d.month() - 1) / 3 + 1);
      previous = l;
    } else if (l == QLatin1Char('c')) {
      out += dateText(value);
      previous = l;
    } else if (l == QLatin1Char('t') && run >= 5) {
      out += formatDate(value, r.longTimePattern);
      // A time has just been written in full, so an m that follows is a month and not minutes.
      previous = QLatin1Char('s');
    } else if (c == QLatin1Char('/')) {
      out += QString(run, r.dateSeparator);
    } else if (c == QLatin1Char(':')) {
      out += QString(run, r.timeSeparator);
    } else {
      out += pattern.mid(i, run);
    }
    i += run;
  }
  return out;
}

namespace {

// An empty result means that the name is no date format; Format tests for that.
QString namedDatePattern(const QString& name) {
  const Regional& r = Regional::current();
  const QString n = name.toLower();
  if (n == QStringLiteral("long date")) return r.longDatePattern;
  if (n == QStringLiteral("medium date")) return QStringLiteral("dd-mmm-yy");
  if (n == QStringLiteral("short date")) return r.shortDatePattern;
  if (n == QStringLiteral("long time")) return r.longTimePattern;
  if (n == QStringLiteral("medium time")) return QStringLiteral("hh:nn AMPM");
  if (n == QStringLiteral("short time")) return QStringLiteral("hh:nn");
  return QString();
}

QString namedNumberPattern(const QString& name) {
  const Regional& r = Regional::current();
  const QString n = name.toLower();
  if (n == QStringLiteral("fixed")) return QStringLiteral("0.00");
  if (n == QStringLiteral("standard")) return QStringLiteral("#,##0.00");
  if (n == QStringLiteral("percent")) return QStringLiteral("0.00%");
  if (n == QStringLiteral("scientific")) return QStringLiteral("0.00E+00");
  if (n == QStringLiteral("currency")) {
    // The symbol is placed inside quotes so that a point or a letter in it is not read as a
    // placeholder; a quote of its own would end that literal early, so it is removed.
    QString symbol = r.currencySymbol;
    symbol.replace(QLatin1Char('"'), QString());
    const QString body = QStringLiteral("#,##0.00");
    const QString positive = r.currencySymbolFirst ? QStringLiteral("\"%1 \"%2").arg(symbol, body)
                                                   : QStringLiteral("%2\" %1\"").arg(symbol, body);
    // The negative section needs its own minus, as formatNumber hands it the magnitude. The sign
    // then stands before a leading symbol.
    return positive + QLatin1Char(';') + QLatin1Char('-') + positive;
  }
  return QString();
}

// Reads a value as a decimal number; false means that it has none, and the callers then mostly
// return the text unchanged. Booleans count as -1 and 0, and dates as their day number.
bool numberOf(const QVariant& value, DecimalNumber* out) {
  switch (kindOf(value)) {
    case VariantKind::Boolean:
      *out = DecimalNumber::fromScaled(value.toBool() ? -1 : 0, 0);
      return true;
    case VariantKind::Integer:
      // Unsigned values may exceed qint64, so their digits are taken directly.
      if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        DecimalNumber d;
        d.digits = QString::number(value.toULongLong());
        d.pointPos = int(d.digits.size());
        d.normalize();
        *out = d;
      } else {
        *out = DecimalNumber::fromScaled(value.toLongLong(), 0);
      }
      return true;
    // A float carries about 7 reliable digits; asking for 15 would show 0.1 as 0.100000001490116.
    case VariantKind::Double:
      *out =
          DecimalNumber::fromDouble(value.toDouble(), value.typeId() == QMetaType::Float ? 7 : 15);
      return true;
    case VariantKind::Currency:
      *out = DecimalNumber::fromScaled(value.value<Currency>().scaled(), 4);
      return true;
    case VariantKind::Date:
      *out = DecimalNumber::fromDouble(toOADate(dateOf(value)));
      return true;
    case VariantKind::String:
      return parseRegionalNumber(value.toString(), Regional::current(), out);
    default:
      return false;
  }
}

// Numeric values go to CStr in their own type instead of through d, which serves strings alone
// here.
QString generalNumber(const QVariant& value, const DecimalNumber& d) {
  if (kindOf(value) == VariantKind::Date) return CStr(toOADate(dateOf(value)));
  if (kindOf(value) == VariantKind::String) return CStr(d.toDouble());
  return CStr(kindOf(value) == VariantKind::Boolean ? QVariant(value.toBool() ? -1 : 0) : value);
}

}  // namespace

namespace {

// A pattern that names no format of its own is formatted as it is written: which patterns
// are such, and their kind, is read once.
bool isPlainPattern(const QString& pattern) {
  if (pattern.isEmpty() || !pattern.at(0).isLetter()) return true;  // every name is a word
  // The list has to agree with the names that Format handles below. A name left out here would be
  // taken as a written pattern and its letters formatted as date parts or literals.
  static const char* const kNamed[] = {
      "general date", "long date", "medium date", "short date", "long time",      "medium time",
      "short time",   "yes/no",    "true/false",  "on/off",     "general number", "fixed",
      "standard",     "percent",   "scientific",  "currency"};
  for (const char* n : kNamed)
    if (pattern.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return false;
  return true;
}

// Returns the kind by value, so clearing the cache does not affect a caller.
PatternKind classifyKept(const QString& pattern) {
  thread_local QHash<QString, PatternKind> known;
  auto it = known.constFind(pattern);
  if (it != known.cend()) return *it;
  if (known.size() >= 256) known.clear();
  return *known.insert(pattern, classify(pattern));
}

QString formatPlain(const QVariant& value, VariantKind kind, const QString& effective,
                    PatternKind patternKind);

}  // namespace

// The order matters: Null is settled before any conversion, and written patterns leave before the
// name is lowered and compared, which keeps the usual case short.
QString Format(const QVariant& value, const QString& pattern) {
  const VariantKind kind = kindOf(value);
  if (kind == VariantKind::Null) {
    const QStringList sections = splitSections(pattern);
    // Null has a section of its own in number patterns, the fourth, where digits mean nothing and
    // just the literals show. Text patterns treat it like an empty string, and otherwise the
    // result is empty.
    if (sections.size() >= 4 && classify(pattern) == PatternKind::Number)
      return literalsOf(sections[3]);
    if (sections.size() >= 2 && classify(pattern) == PatternKind::Text)
      return formatText(pattern, QString());
    return QString();
  }
  if (pattern.isEmpty()) return CStr(value);
  if (isPlainPattern(pattern)) return formatPlain(value, kind, pattern, classifyKept(pattern));

  const QString name = pattern.toLower();
  const Regional& r = Regional::current();

  // Named formats.
  if (name == QStringLiteral("general date")) {
    if (kind == VariantKind::Date) return dateText(dateOf(value));
    if (kind == VariantKind::String && IsDate(value)) return dateText(CDate(value));
    DecimalNumber d;
    if (numberOf(value, &d)) return dateText(fromOADate(d.toDouble()));
    return value.toString();
  }
  const QString datePattern = namedDatePattern(pattern);
  // The name is replaced by its written pattern and Format runs again, so strings and numbers are
  // turned into dates by the same steps as under a written pattern.
  if (!datePattern.isEmpty()) return Format(value, datePattern);
  if (name == QStringLiteral("yes/no") || name == QStringLiteral("true/false") ||
      name == QStringLiteral("on/off")) {
    DecimalNumber d;
    if (!numberOf(value, &d)) return value.toString();
    const bool on = !d.isZero();
    // These words are fixed, unlike those of "true/false", which come from the regional settings.
    if (name == QStringLiteral("yes/no")) return on ? QStringLiteral("Sí") : QStringLiteral("No");
    if (name == QStringLiteral("true/false")) return on ? r.trueText : r.falseText;
    return on ? QStringLiteral("Activado") : QStringLiteral("Desactivado");
  }
  if (name == QStringLiteral("general number")) {
    DecimalNumber d;
    if (!numberOf(value, &d)) return value.toString();
    return generalNumber(value, d);
  }
  const QString numberPattern = namedNumberPattern(pattern);
  const QString effective = numberPattern.isEmpty() ? pattern : numberPattern;
  // Only number formats are left at this point. The currency symbol is quoted, so an & or @ in it
  // cannot turn the pattern into a text one.
  return formatPlain(value, kind, effective, classify(effective));
}

namespace {

QString formatPlain(const QVariant& value, VariantKind kind, const QString& effective,
                    PatternKind patternKind) {
  switch (patternKind) {
    case PatternKind::Text:
      return formatText(effective, CStr(value));
    case PatternKind::Date: {
      if (kind == VariantKind::Date) return formatDate(dateOf(value), effective);
      // Text is tried as a date first and as a day number second, so a string holding a plain
      // number can still be formatted as a date.
      if (kind == VariantKind::String) {
        QDateTime dt;
        if (textToDate(value.toString(), &dt)) return formatDate(dt, effective);
      }
      DecimalNumber d;
      if (numberOf(value, &d)) {
        const double days = d.toDouble();
        // Numbers outside this range of days are not converted and come back as their text.
        if (days >= -657434.0 && days < 2958466.0) return formatDate(fromOADate(days), effective);
      }
      return value.toString();
    }
    case PatternKind::Number: {
      DecimalNumber d;
      if (!numberOf(value, &d)) return value.toString();
      return formatNumber(effective, d);
    }
  }
  return value.toString();
}

}  // namespace

// Rounds half away from zero on the scaled integer, with no pattern and no DecimalNumber.
QString FormatFixed(Currency value, int decimals) {
  const qint64 scaled = value.scaled();
  const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
  // Currency holds four decimals. Further places are filled with zeros at the end, and a negative
  // count is treated as none.
  const int kept = qBound(0, decimals, 4);
  quint64 step = 1;
  for (int i = kept; i < 4; ++i) step *= 10;
  quint64 q = magnitude / step;
  // For 1.2350 and 2 decimals, 12350 / 100 is 123 with 50 left; twice 50 reaches 100, so q becomes
  // 124 and the text 1.24. At four decimals step is 1 and nothing is rounded.
  if (step > 1 && (magnitude % step) * 2 >= step) ++q;
  quint64 unit = 1;
  for (int i = 0; i < kept; ++i) unit *= 10;
  char buffer[64];
  char* p = buffer;
  // The test on q leaves out the minus when the value rounds to zero, as -0.001 does at 2
  // decimals.
  if (scaled < 0 && q != 0) *p++ = '-';
  p += std::snprintf(p, 24, "%llu", static_cast<unsigned long long>(q / unit));
  const qsizetype separator = p - buffer;
  if (decimals > 0) {
    *p++ = '.';
    // The width pads with zeros: 1.05 gives q = 105 and 105 % 100 = 5, which has to print as "05".
    if (kept > 0)
      p += std::snprintf(p, 8, "%0*llu", kept, static_cast<unsigned long long>(q % unit));
  }
  QString out = QString::fromLatin1(buffer, p - buffer);
  // The point in the buffer just holds the place; the regional separator goes in afterwards
  // because it may be a character that the Latin-1 buffer cannot hold.
  if (decimals > 0) out[separator] = Regional::current().decimalSeparator;
  if (decimals > kept) out += QString(decimals - kept, QLatin1Char('0'));
  return out;
}

}  // namespace vb
