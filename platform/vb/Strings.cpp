/*
 * Gives QString 1-based positions: a function that takes a position checks it, raises error 5 for
 * a bad one, subtracts one before calling Qt and adds one to an index it returns. Searches get
 * their case rule from sensitivity(), and padding comes from blanks(). Chr and Asc go through the
 * Windows-1252 table, while ChrW and AscW use UTF-16 units directly. No state is kept between
 * calls, and MidAssign alone changes its argument.
 */
#include "platform/vb/Strings.h"

#include "platform/vb/RuntimeError.h"
#include "platform/vb/Windows1252.h"

namespace vb {

namespace {

Qt::CaseSensitivity sensitivity(CompareMethod compare) {
  return compare == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

QString blanks(qsizetype count) { return QString(count, QLatin1Char(' ')); }

}  // namespace

qsizetype Len(const QString& s) { return s.size(); }

QString Left(const QString& s, qsizetype length) {
  if (length < 0) RaiseInvalidCall();
  return s.left(length);
}

QString Right(const QString& s, qsizetype length) {
  if (length < 0) RaiseInvalidCall();
  return s.right(length);
}

QString Mid(const QString& s, qsizetype start, qsizetype length) {
  if (start < 1) RaiseInvalidCall();
  if (length < -1) RaiseInvalidCall();
  // A start past the end is an empty result, not an error: Mid("abc", 5) gives "" while Mid("abc",
  // 2, 1) gives "b".
  if (start > s.size()) return QString();
  return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

void MidAssign(QString& target, qsizetype start, const QString& replacement, qsizetype length) {
  // Stricter than Mid: a start past the end raises 5 here, so an empty target is refused for every
  // start.
  if (start < 1 || start > target.size() || length < -1) RaiseInvalidCall();
  qsizetype count = replacement.size();
  if (length >= 0) count = qMin(count, length);
  // The room left in target is the last limit. With target "abcdef", start 5 and "XYZ", the room
  // is 6 - 4 = 2 and the result is "abcdXY".
  count = qMin(count, target.size() - (start - 1));
  for (qsizetype i = 0; i < count; ++i) target[start - 1 + i] = replacement[i];
}

qsizetype InStr(const QString& s, const QString& find, CompareMethod compare) {
  return InStr(1, s, find, compare);
}

qsizetype InStr(qsizetype start, const QString& s, const QString& find, CompareMethod compare) {
  if (start < 1) RaiseInvalidCall();
  // Tested before the empty find, so looking for "" in an empty text gives 0 and not 1.
  if (start > s.size()) return 0;
  if (find.isEmpty()) return start;
  const qsizetype at = s.indexOf(find, start - 1, sensitivity(compare));
  return at < 0 ? 0 : at + 1;
}

qsizetype InStrRev(const QString& s, const QString& find, qsizetype start, CompareMethod compare) {
  if (start == 0 || start < -1) RaiseInvalidCall();
  const qsizetype from = start == -1 ? s.size() : start;
  if (from > s.size()) return 0;
  if (find.isEmpty()) return from;
  // The match must end at or before position from.
  const qsizetype last = from - find.size();
  // A find longer than the part searched cannot match. Without this test lastIndexOf would take
  // the negative index as counted from the end. For "abcabc", find "bc" and start 5, last is 3, so
  // the match at index 4 is passed over and the result is 2.
  if (last < 0) return 0;
  const qsizetype at = s.lastIndexOf(find, last, sensitivity(compare));
  return at < 0 ? 0 : at + 1;
}

QString LTrim(const QString& s) {
  qsizetype b = 0;
  while (b < s.size() && s[b] == QLatin1Char(' ')) ++b;
  return s.mid(b);
}

QString RTrim(const QString& s) {
  qsizetype e = s.size();
  while (e > 0 && s[e - 1] == QLatin1Char(' ')) --e;
  return s.left(e);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }
QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Replace(const QString& expression, const QString& find, const QString& replacement,
                qsizetype start, qsizetype count, CompareMethod compare) {
  if (start < 1 || count < -1) RaiseInvalidCall();
  if (start > expression.size()) return QString();
  // What stands before start is dropped from the result: Replace("abcabc", "b", "x", 3) works on
  // "cabc" and gives "caxc".
  QString rest = expression.mid(start - 1);
  if (find.isEmpty() || count == 0) return rest;
  QString out;
  qsizetype pos = 0;
  qsizetype done = 0;
  while (count < 0 || done < count) {
    const qsizetype at = rest.indexOf(find, pos, sensitivity(compare));
    if (at < 0) break;
    out += QStringView(rest).mid(pos, at - pos);
    out += replacement;
    // The search goes on behind the match in the source text, so a replacement that contains find
    // is not replaced again. The loop advances because an empty find has already returned.
    pos = at + find.size();
    ++done;
  }
  out += QStringView(rest).mid(pos);
  return out;
}

QStringList Split(const QString& expression, const QString& delimiter, qsizetype limit,
                  CompareMethod compare) {
  if (limit < -1) RaiseInvalidCall();
  if (expression.isEmpty() || limit == 0) return {};
  if (delimiter.isEmpty()) return {expression};
  QStringList out;
  qsizetype pos = 0;
  // limit counts pieces, not cuts, so at most limit - 1 cuts are made: Split("a,b,c", ",", 2)
  // gives "a" and "b,c".
  while (limit < 0 || out.size() < limit - 1) {
    const qsizetype at = expression.indexOf(delimiter, pos, sensitivity(compare));
    if (at < 0) break;
    out << expression.mid(pos, at - pos);
    pos = at + delimiter.size();
  }
  // Added even when empty, so a text that ends in the delimiter ends in an empty piece.
  out << expression.mid(pos);
  return out;
}

QString Join(const QStringList& list, const QString& delimiter) { return list.join(delimiter); }

QString Space(qsizetype count) {
  if (count < 0) RaiseInvalidCall();
  return blanks(count);
}

QString String(qsizetype count, QChar character) {
  if (count < 0) RaiseInvalidCall();
  return QString(count, character);
}

QString String(qsizetype count, const QString& character) {
  if (character.isEmpty()) RaiseInvalidCall();
  return String(count, character[0]);
}

QString StrReverse(const QString& s) {
  QString out(s);
  std::reverse(out.begin(), out.end());
  return out;
}

int StrComp(const QString& a, const QString& b, CompareMethod compare) {
  const int c = QString::compare(a, b, sensitivity(compare));
  // QString::compare promises just the sign of its result, so it is reduced to -1, 0 or 1 here.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString Chr(int code) {
  if (code < 0 || code > 255) RaiseInvalidCall();
  return QString(windows1252Char(static_cast<unsigned char>(code)));
}

int Asc(const QString& s) {
  if (s.isEmpty()) RaiseInvalidCall();
  const int code = windows1252Code(s[0]);
  return code < 0 ? '?' : code;
}

QString ChrW(int code) {
  if (code < -32768 || code > 65535) RaiseInvalidCall();
  // Negative codes are the signed 16-bit form of the upper half: -1 becomes 65535. AscW gives back
  // 65535 for it, not -1.
  return QString(QChar(char16_t(code < 0 ? code + 65536 : code)));
}

int AscW(const QString& s) {
  if (s.isEmpty()) RaiseInvalidCall();
  return s[0].unicode();
}

QString LSet(const QString& s, qsizetype width) {
  if (width < 0) RaiseInvalidCall();
  return s.size() >= width ? s.left(width) : s + blanks(width - s.size());
}

QString RSet(const QString& s, qsizetype width) {
  if (width < 0) RaiseInvalidCall();
  // A text that is too long keeps its left part here as well: RSet("abcdef", 3) is "abc", while
  // RSet("abc", 5) puts two blanks in front.
  return s.size() >= width ? s.left(width) : blanks(width - s.size()) + s;
}

}  // namespace vb
