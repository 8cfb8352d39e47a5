#include "platform/tsql/Template.h"

#include "platform/tsql/Dates.h"
#include "platform/tsql/Lexemes.h"
#include "platform/tsql/StatementTranslator.h"
#include "platform/tsql/Tokenizer.h"

#include <algorithm>

namespace tsql {

namespace detail {

void appendMarker(QString& out, int slot, char16_t how) {
  out += QChar(kMark);
  out += QString::number(slot);
  out += QChar(how);
}

QString storedDateOf(QStringView value) {
  thread_local QString lastValue, lastStored;
  if (!lastStored.isEmpty() && value == lastValue) return lastStored;
  QString stored = storedDateFromLiteral(value.toString());
  if (stored.isEmpty()) return stored;
  lastValue = value.toString();
  lastStored = stored;
  return stored;
}

QString notADate(const QString& text, const QString& where) {
  return QStringLiteral("No se puede convertir el texto '%1' en fecha (%2).").arg(text, where);
}

void StatementTranslator::markDate(Node& n, const QString& where) {
  n.asDate = true;
  if (tmpl && n.tok.slot >= 0) {
    if (tmpl->dateWhere.size() <= size_t(n.tok.slot)) tmpl->dateWhere.resize(n.tok.slot + 1);
    tmpl->dateWhere[n.tok.slot] = where;
  }
}

}  // namespace detail

using namespace detail;

bool holdsMarkers(const QString& text) { return holdsAnyOf(text, kMark, kAsSource); }

namespace {

// A literal's value with its doubled apostrophes made single.
QString literalValue(QStringView quoted) {
  QString value = quoted.mid(1, quoted.size() - 2).toString();
  if (value.contains(u'\'')) value.replace(QStringLiteral("''"), QStringLiteral("'"));
  return value;
}

// Writes straight into a string's own buffer, grown as needed: a statement has some forty
// literals, and two appends for each made filling a template cost more than reading it.
class Writer {
 public:
  Writer(QString& out, qsizetype room) : out_(out) {
    out_.resize(room);
    p_ = out_.data();
    end_ = p_ + room;
  }
  void put(QStringView v) {
    const qsizetype n = v.size();
    if (n == 0) return;  // an empty view may have no data at all
    if (end_ - p_ < n) grow(n);
    p_ = copyShort(v.data(), v.data() + n, p_);
  }
  void put(char16_t c) {
    if (end_ == p_) grow(1);
    *p_++ = QChar(c);
  }
  void finish() { out_.resize(p_ - out_.constData()); }

 private:
  void grow(qsizetype n) {
    const qsizetype used = p_ - out_.constData();
    const qsizetype size = std::max(used * 2, used + n);
    out_.resize(size);
    p_ = out_.data() + used;
    end_ = out_.data() + size;
  }
  QString& out_;
  QChar* p_;
  QChar* end_;
};

// The slot and the manner of the marker at i of a template text; the place after it in end.
bool readMarker(const char16_t* t, qsizetype n, qsizetype i, int& slot, char16_t& how,
                qsizetype& end) {
  qsizetype j = i + 1;
  slot = 0;
  for (; j < n && t[j] >= u'0' && t[j] <= u'9'; ++j) slot = slot * 10 + (t[j] - u'0');
  if (j >= n) return false;
  how = t[j];
  end = j + 1;
  return true;
}

// The markers of a template text; false when one is cut short.
bool markersOf(const QString& templ, std::vector<MarkerPlace>& out) {
  const char16_t* const t = reinterpret_cast<const char16_t*>(templ.constData());
  const qsizetype n = templ.size();
  // The markers are found by the string search, which reads many characters at a time.
  for (qsizetype i = templ.indexOf(QChar(kMark)); i >= 0; i = templ.indexOf(QChar(kMark), i)) {
    MarkerPlace m;
    m.at = i;
    if (!readMarker(t, n, i, m.slot, m.how, m.end)) return false;
    out.push_back(m);
    i = m.end;
  }
  return true;
}

// Replaces the markers of a template text (at their places) by the batch's literals.
bool fill(const QString& templ, const std::vector<MarkerPlace>& markers, const BatchTemplate& info,
          const QString& batch, const LiteralScan& scan, QString& out, QString* error) {
  const qsizetype n = templ.size();
  Writer w(out, n + n / 2 + 64);
  qsizetype from = 0;
  for (const MarkerPlace& m : markers) {
    w.put(QStringView(templ).mid(from, m.at - from));
    from = m.end;
    if (m.slot >= int(scan.literals.size())) return false;
    const LiteralSlot& s = scan.literals[size_t(m.slot)];
    QStringView written = QStringView(batch).mid(s.pos, s.end - s.pos);
    if (m.how == kAsSource) {
      w.put(written);
      continue;
    }
    if (s.national) written = written.mid(1);
    if (m.how != kAsDate) {
      w.put(written);
      continue;
    }
    const QString value = literalValue(written);
    const QString date = storedDateOf(value);
    if (date.isEmpty()) {
      const QString where =
          size_t(m.slot) < info.dateWhere.size() ? info.dateWhere[size_t(m.slot)] : QString();
      *error = notADate(value, where);
      return false;
    }
    w.put(u'\'');
    w.put(date);
    w.put(u'\'');
  }
  w.put(QStringView(templ).mid(from));
  w.finish();
  return true;
}

bool fill(const QString& templ, const BatchTemplate& info, const QString& batch,
          const LiteralScan& scan, QString& out, QString* error) {
  std::vector<MarkerPlace> markers;
  return markersOf(templ, markers) && fill(templ, markers, info, batch, scan, out, error);
}

// A statement's own text. The template's batch and this one differ in nothing but their
// literals, so it is this batch's text from the first literal less what the template has
// before it, to the last literal and what the template has after it: one copy instead of
// filling every marker. False when the template's text is not of that form.
// first and last: where the template's first and last markers are, -1 when it has none.
bool sourceFromBatch(const QString& templ, qsizetype first, qsizetype last, const QString& batch,
                     const LiteralScan& scan, QString& out) {
  if (first < 0) {
    out = templ;
    return true;
  }
  const char16_t* const t = reinterpret_cast<const char16_t*>(templ.constData());
  const qsizetype n = templ.size();
  int a = 0, b = 0;
  char16_t howA = 0, howB = 0;
  qsizetype endA = 0, endB = 0;
  if (!readMarker(t, n, first, a, howA, endA) || !readMarker(t, n, last, b, howB, endB) ||
      howA != kAsSource || howB != kAsSource || a > b || size_t(b) >= scan.literals.size())
    return false;
  const qsizetype from = scan.literals[size_t(a)].pos - first;
  const qsizetype to = scan.literals[size_t(b)].end + (n - endB);
  if (from < 0 || to > batch.size() || from > to) return false;
  out = batch.mid(from, to - from);
  return true;
}

}  // namespace

std::vector<StatementLayout> detail::layoutOf(const std::vector<Statement>& templ) {
  std::vector<StatementLayout> out(templ.size());
  for (size_t i = 0; i < templ.size(); ++i) {
    out[i].valid = markersOf(templ[i].sql, out[i].sql);
    out[i].sourceFirst = templ[i].source.indexOf(QChar(kMark));
    out[i].sourceLast = templ[i].source.lastIndexOf(QChar(kMark));
    out[i].body = layoutOf(templ[i].body);
    out[i].elseBody = layoutOf(templ[i].elseBody);
  }
  return out;
}

std::optional<TranslationError> detail::instantiate(const std::vector<Statement>& templ,
                                                    const std::vector<StatementLayout>& layout,
                                                    const BatchTemplate& info, const QString& batch,
                                                    const LiteralScan& scan,
                                                    std::vector<Statement>& out) {
  out.clear();
  out.reserve(templ.size());
  for (size_t i = 0; i < templ.size(); ++i) {
    const Statement& t = templ[i];
    const StatementLayout& l = layout[i];
    Statement st;
    st.kind = t.kind;
    st.columnKinds = t.columnKinds;
    st.changesRows = t.changesRows;
    st.ddl = t.ddl;
    st.insertTable = t.insertTable;  // no tokens: a template never holds DDL to translate after
    st.insertsIdentity = t.insertsIdentity;
    QString error;
    if (!sourceFromBatch(t.source, l.sourceFirst, l.sourceLast, batch, scan, st.source) &&
        !fill(t.source, info, batch, scan, st.source, &error))
      return TranslationError{QStringLiteral("Texto de la instrucción no válido."), batch};
    if (!l.valid || !fill(t.sql, l.sql, info, batch, scan, st.sql, &error))
      return TranslationError{
          error.isEmpty() ? QStringLiteral("Texto de la instrucción no válido.") : error,
          st.source};
    if (auto e = instantiate(t.body, l.body, info, batch, scan, st.body)) return e;
    if (auto e = instantiate(t.elseBody, l.elseBody, info, batch, scan, st.elseBody)) return e;
    out.push_back(std::move(st));
  }
  return std::nullopt;
}

std::optional<TranslationError> instantiate(const std::vector<Statement>& templ,
                                            const BatchTemplate& info, const QString& batch,
                                            const LiteralScan& scan, std::vector<Statement>& out) {
  return detail::instantiate(templ, layoutOf(templ), info, batch, scan, out);
}

}  // namespace tsql
