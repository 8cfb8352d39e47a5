/*
 * Finds the markers of a statement and splices literals in their place, and turns a literal into a
 * typed value and back. markerPositions walks the text once, using pieceEnd to jump over what may
 * hold a ? of its own. writeMarkers then needs only those positions, so they can be kept for many
 * sets of values. They must come from the same text and stay in ascending order, because the
 * writer copies the stretches between them.
 */
#include "platform/tsql/Markers.h"

#include "platform/tsql/Tokenizer.h"

namespace tsql {

namespace {

bool digits(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The end of a piece that stands as it is (a quoted text, a name, a comment) starting at i,
// or -1 when none starts there.
qsizetype pieceEnd(const QString& text, qsizetype i) {
  const qsizetype n = text.size();
  const QChar c = text[i];
  const QChar after = i + 1 < n ? text[i + 1] : QChar();
  if (c == u'\'' || c == u'"' || c == u'[') {
    const QChar close = c == u'[' ? QChar(u']') : c;
    qsizetype end = i + 1;
    for (;;) {
      // In 'a''b' the search stops at 2, sees another apostrophe at 3 and goes on from 4 to the
      // one at 5: the piece ends at 6. An unclosed piece runs to the end of the text, so a ?
      // inside it is no marker.
      end = text.indexOf(close, end);
      if (end < 0 || end + 1 >= n || text[end + 1] != close) break;
      end += 2;  // a doubled quote stays inside
    }
    return end < 0 ? n : end + 1;
  }
  if (c == u'-' && after == u'-') {
    const qsizetype end = text.indexOf(u'\n', i);
    return end < 0 ? n : end;
  }
  if (c == u'/' && after == u'*') {
    const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
    return end < 0 ? n : end + 2;
  }
  return -1;
}

}  // namespace

MarkerValue MarkerValue::fromLiteral(const QString& literal) {
  MarkerValue v;
  const qsizetype n = literal.size();
  if (literal == QLatin1String("NULL")) return v;
  const bool national = literal.startsWith(u'N');
  const qsizetype open = national ? 1 : 0;
  if (n - open >= 2 && literal.at(open) == u'\'' && literal.endsWith(u'\'')) {
    const QStringView inner = QStringView(literal).mid(open + 1, n - open - 2);
    // Only a literal whose apostrophes are all doubled reads as one text.
    QString value;
    value.reserve(inner.size());
    bool whole = true;
    // 'O''Brien' gives O'Brien: the first apostrophe of a pair is kept and i steps over the
    // second. In 'a' + 'b' the apostrophe after a has no twin, so whole turns false and the
    // expression ends as Other.
    for (qsizetype i = 0; whole && i < inner.size(); ++i) {
      value += inner[i];
      if (inner[i] != u'\'') continue;
      whole = i + 1 < inner.size() && inner[i + 1] == u'\'';
      ++i;
    }
    if (whole) {
      v.kind = national ? Kind::National : Kind::Text;
      v.text = std::move(value);
      return v;
    }
  }
  v.negative = literal.startsWith(u'-');
  const QStringView body = QStringView(literal).mid(v.negative ? 1 : 0);
  // -12.50 gives Decimal, negative, with text 12.50. Forms such as .5 or 5. fail these tests and
  // become Other, which keeps the whole literal, sign included, in text.
  const qsizetype point = body.indexOf(u'.');
  if (digits(body)) {
    v.kind = Kind::Integer;
  } else if (point > 0 && digits(body.left(point)) && digits(body.mid(point + 1))) {
    v.kind = Kind::Decimal;
  } else {
    v.kind = Kind::Other;
    v.negative = false;
    v.text = literal;
    return v;
  }
  v.text = body.toString();
  return v;
}

QString MarkerValue::literal() const {
  switch (kind) {
    case Kind::Null:
      return QStringLiteral("NULL");
    case Kind::Text:
      return quoteLiteral(text);
    case Kind::National:
      return u'N' + quoteLiteral(text);
    case Kind::Integer:
    case Kind::Decimal:
      return negative ? u'-' + text : text;
    case Kind::Other:
      break;
  }
  return text;
}

std::vector<qsizetype> markerPositions(const QString& text) {
  std::vector<qsizetype> out;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const qsizetype end = pieceEnd(text, i);
    if (end > 0)
      i = end - 1;
    else if (text[i] == u'?')
      out.push_back(i);
  }
  return out;
}

namespace {

template <typename Literal>
std::optional<QString> write(const QString& text, const std::vector<qsizetype>& positions,
                             qsizetype values, Literal literal, std::vector<Range>* ranges) {
  if (qsizetype(positions.size()) > values) return std::nullopt;
  QString out;
  out.reserve(text.size() + qsizetype(positions.size()) * 8);
  if (ranges) ranges->clear();
  qsizetype from = 0;
  for (size_t k = 0; k < positions.size(); ++k) {
    out += QStringView(text).mid(from, positions[k] - from);
    const qsizetype start = out.size();
    out += literal(k);
    // Offsets are into the written text, with to exclusive: "a = ? AND b = ?" with 12 and N'x'
    // gives 4 to 6 and 15 to 19.
    if (ranges) ranges->push_back({start, out.size()});
    from = positions[k] + 1;
  }
  out += QStringView(text).mid(from);
  return out;
}

}  // namespace

std::optional<QString> writeMarkers(const QString& text, const std::vector<qsizetype>& positions,
                                    const std::vector<MarkerValue>& values,
                                    std::vector<Range>* ranges) {
  return write(
      text, positions, qsizetype(values.size()), [&](size_t k) { return values[k].literal(); },
      ranges);
}

std::optional<QString> writeMarkers(const QString& text, const std::vector<qsizetype>& positions,
                                    const QStringList& literals) {
  return write(
      text, positions, literals.size(), [&](size_t k) { return literals[qsizetype(k)]; }, nullptr);
}

}  // namespace tsql
