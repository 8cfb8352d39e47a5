#include "platform/tsql/StatementCache.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/tsql/Dates.h"
#include "platform/tsql/Template.h"

namespace tsql {

using detail::kAsDate;
using detail::kAsWritten;
using detail::kMark;

namespace {

// Where a statement's ORDER BY and GROUP BY lists stand, found once for the statement: a
// long multi-row INSERT has thousands of literals, and looking back over the whole text for
// each of them made preparing it quadratic.
class Ordenaciones {
 public:
  explicit Ordenaciones(const QString& sql) {
    for (const char* w : {"ORDER BY", "GROUP BY"}) busca(sql, w, ordenes_);
    for (const char* w : {"SELECT", "FROM", "WHERE", "HAVING", "SET", "VALUES", "LIMIT"})
      busca(sql, w, clausulas_);
    std::sort(ordenes_.begin(), ordenes_.end());
    std::sort(clausulas_.begin(), clausulas_.end());
  }
  // True when the literal at pos stands in an ORDER BY or GROUP BY list, where a number is a
  // column and not a value: such statements keep their text.
  bool contiene(qsizetype pos) const {
    const qsizetype orden = ultimo(ordenes_, pos);
    return orden >= 0 && ultimo(clausulas_, pos) <= orden;
  }

 private:
  static void busca(const QString& sql, const char* palabra, std::vector<qsizetype>& en) {
    const QLatin1String w(palabra);
    auto letra = [&](qsizetype i) {
      return i >= 0 && i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_');
    };
    for (qsizetype at = sql.indexOf(w, 0, Qt::CaseInsensitive); at >= 0;
         at = sql.indexOf(w, at + 1, Qt::CaseInsensitive))
      if (!letra(at - 1) && !letra(at + w.size())) en.push_back(at);
  }
  // The last place at or before pos, or -1.
  static qsizetype ultimo(const std::vector<qsizetype>& en, qsizetype pos) {
    auto it = std::upper_bound(en.begin(), en.end(), pos);
    return it == en.begin() ? -1 : *(it - 1);
  }
  std::vector<qsizetype> ordenes_, clausulas_;
};

bool onlyBlanks(const char* tail) {
  for (const char* p = tail; p && *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != ';') return false;
  return true;
}

}  // namespace

StatementCache::~StatementCache() {
  clear();
  sqlite3_finalize(toReal_);
}

void StatementCache::clear() {
  for (sqlite3_stmt* st : std::as_const(prepared_)) sqlite3_finalize(st);
  prepared_.clear();
  forgetEntries();
  held_.clear();
  ++generation_;
}

bool StatementCache::sameColumns(sqlite3_stmt* st, const QString& literalSql, bool names) {
  // Columns read from tables are named by them (or by their alias) whatever the literals: only
  // an expression among the columns needs the literal text prepared to compare with.
  bool fromTables = true;
  for (int i = 0; fromTables && i < sqlite3_column_count(st); ++i)
    fromTables = sqlite3_column_origin_name(st, i) != nullptr;
  if (fromTables) return true;
  const QByteArray utf8 = literalSql.toUtf8();
  sqlite3_stmt* written = nullptr;
  bool same =
      sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &written, nullptr) == SQLITE_OK &&
      written && sqlite3_column_count(written) == sqlite3_column_count(st);
  // An expression's column is named by its text: one that holds a literal would be named
  // by the parameter instead.
  for (int i = 0; same && names && i < sqlite3_column_count(st); ++i)
    same = qstrcmp(sqlite3_column_name(st, i), sqlite3_column_name(written, i)) == 0;
  sqlite3_finalize(written);
  return same;
}

StatementCache::Entry StatementCache::prepare(const QString& templ, const QString& literalSql,
                                              bool names) {
  Entry e;
  QString sql;
  sql.reserve(templ.size());
  const qsizetype n = templ.size();
  const Ordenaciones ordenaciones(templ);
  qsizetype from = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (templ.at(i).unicode() != kMark) continue;
    sql += QStringView(templ).mid(from, i - from);
    qsizetype j = i + 1;
    int slot = 0;
    for (char16_t d; j < n && (d = templ.at(j).unicode()) >= u'0' && d <= u'9'; ++j)
      slot = slot * 10 + (d - u'0');
    if (j >= n || ordenaciones.contiene(i)) return e;
    const char16_t how = templ.at(j).unicode();
    if (how != kAsWritten && how != kAsDate) return e;
    e.params.push_back(Param{slot, how});
    sql += u'?';
    sql += QString::number(e.params.size());
    from = i = j;
    ++from;
  }
  sql += QStringView(templ).mid(from);
  // The same statement at another place of a batch has other literal numbers in its
  // template: it shares the one prepared statement.
  if (const auto it = prepared_.constFind(sql); it != prepared_.cend()) {
    // A statement without columns has none whatever its literals.
    if (sqlite3_column_count(*it) == 0 || sameColumns(*it, literalSql, names)) e.stmt = *it;
    return e;
  }
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st,
                         &tail) != SQLITE_OK ||
      !st || !onlyBlanks(tail) || !sameColumns(st, literalSql, names)) {
    sqlite3_finalize(st);  // a literal where SQLite takes no parameter: run it as text
    return e;
  }
  e.stmt = st;
  prepared_.insert(sql, st);
  return e;
}

const StatementCache::Entry& StatementCache::entry(const QString& templ, const QString& literalSql,
                                                   bool names) {
  // A batch runs the same templates' statements row after row: the very characters an entry
  // was found for (held here, so they can be neither freed nor changed) find it again by
  // their address, without hashing the whole text.
  if (const auto seen = byText_.constFind(templ.constData());
      seen != byText_.cend() && seen->text.size() == templ.size())
    return *seen->entry;
  auto it = entries_.constFind(templ);
  if (it == entries_.cend()) {
    // Entries are cheap and share the prepared statements: past their limit only they go.
    if (prepared_.size() >= kMaxStatements)
      clear();
    else if (entries_.size() >= kMaxEntries)
      forgetEntries();
    it = entries_.insert(templ, std::make_shared<Entry>(prepare(templ, literalSql, names)));
  }
  if (byText_.size() >= kMaxByText) byText_.clear();
  byText_.insert(templ.constData(), Seen{templ, it->get()});
  return **it;
}

sqlite3_stmt* StatementCache::bound(const Origin& origin, const QString& literalSql, bool names) {
  const Entry& e = entry(origin.templ->sql, literalSql, names);
  if (!e.stmt) return nullptr;
  forgetHeld(e.stmt);
  if (bind(e, origin)) return e.stmt;
  release(e.stmt);
  return nullptr;
}

void StatementCache::release(sqlite3_stmt* st) {
  sqlite3_reset(st);
  // A slot is left bound only to a value held here: none to a text whose room is given back
  // below, and none to a long text kept alive while the statement waits.
  if (const auto it = held_.find(st); it != held_.end()) {
    for (const int index : it->loose) {
      sqlite3_bind_null(st, index);
      it->bound[size_t(index) - 1] = HeldSlot();
    }
    it->loose.clear();
  } else {
    sqlite3_clear_bindings(st);
  }
  // The kept texts are free again; one block as large as all of them serves next time.
  if (kept_.size() > 1) {
    size_t total = 0;
    for (const auto& b : kept_) total += b.size();
    kept_.clear();
    kept_.emplace_back(total);
  }
  keptUsed_ = 0;
}

char* StatementCache::keep(size_t size) {
  if (kept_.empty() || kept_.back().size() - keptUsed_ < size) {
    kept_.emplace_back(std::max<size_t>(size, 64 * 1024));
    keptUsed_ = 0;
  }
  char* p = kept_.back().data() + keptUsed_;
  keptUsed_ += size;
  return p;
}

namespace {

constexpr quint64 kLanes = 0x0001000100010001ULL;
constexpr quint64 kNoAscii = 0xFF80FF80FF80FF80ULL;  // bits of a unit from U+0080 up
constexpr quint64 kApostrophes = 0x0027002700270027ULL;
// Whether one of the four units is 0 (a unit below U+8000: the others are ASCII here).
constexpr bool hasZeroLane(quint64 x) { return ((x - kLanes) & ~x & (kLanes << 15)) != 0; }

// value as UTF-8 into out (room for three bytes a unit), as toUtf8 writes it; a literal's
// doubled apostrophes written once when undouble. The end, or nullptr for a NUL (SQLite
// would read it as the end of the statement) or a lone surrogate (left to toUtf8).
char* writeUtf8(QStringView value, bool undouble, char* p) {
  const QChar* s = value.data();
  const qsizetype n = value.size();
  for (qsizetype i = 0; i < n; ++i) {
    // Four plain ASCII characters at a time (no NUL, and no apostrophe where they are undone).
    for (quint64 x; i + 4 <= n; i += 4) {
      std::memcpy(&x, s + i, sizeof x);
      if ((x & kNoAscii) || hasZeroLane(x) || (undouble && hasZeroLane(x ^ kApostrophes))) break;
      for (int k = 0; k < 4; ++k) *p++ = char(s[i + k].unicode());
    }
    if (i >= n) break;
    const char16_t c = s[i].unicode();
    if (c == 0) return nullptr;
    if (c < 0x80) {
      *p++ = char(c);
      if (c == u'\'' && undouble && i + 1 < n && s[i + 1] == u'\'') ++i;
    } else if (c < 0x800) {
      *p++ = char(0xC0 | (c >> 6));
      *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
      *p++ = char(0xE0 | (c >> 12));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    } else {
      return nullptr;
    }
  }
  return p;
}

// Binds UTF-8 written from out to end (no NUL within) in place. Ended by a NUL and bound by
// it, the value is known to SQLite as ended: a CHECK or a function reading it as text (the
// columns' rtrim and length) takes it as it is instead of copying it to end it.
bool bindInPlace(sqlite3_stmt* st, int index, char* out, char* end) {
  *end = 0;
  return sqlite3_bind_text(st, index, out, -1, SQLITE_STATIC) == SQLITE_OK;
}

}  // namespace

bool StatementCache::bindKeptText(sqlite3_stmt* st, int index, char16_t how, const QString& value) {
  if (how == kAsDate) return bindText(st, index, how, value);
  char* const out = keep(size_t(value.size()) * 3 + 1);
  char* const end = writeUtf8(value, false, out);
  if (!end) return bindText(st, index, how, value);
  return bindInPlace(st, index, out, end);
}

void StatementCache::forgetHeld(sqlite3_stmt* st) {
  if (held_.remove(st)) sqlite3_clear_bindings(st);
}

StatementCache::Held& StatementCache::held(sqlite3_stmt* st) {
  auto it = held_.find(st);
  if (it == held_.end()) {
    it = held_.insert(st, Held());
    it->bound.resize(size_t(sqlite3_bind_parameter_count(st)));
  }
  return *it;
}

void StatementCache::hold(Held& h, int index, char kind, char16_t how, bool negative,
                          const QString& value) {
  HeldSlot& s = h.bound[size_t(index) - 1];
  s.kind = kind;
  s.how = how;
  s.negative = negative;
  // Characters not owned by a text (fromRawData) may change under it: those are copied.
  s.value = value.data_ptr().isMutable() ? value : QString(value.constData(), value.size());
}

bool StatementCache::bindHeldText(sqlite3_stmt* st, Held& h, int index, char16_t how,
                                  const QString& value) {
  if (index < 1 || size_t(index) > h.bound.size()) return false;
  HeldSlot& s = h.bound[size_t(index) - 1];
  s.kind = 0;
  if (value.size() > kHeldChars) {
    if (!bindKeptText(st, index, how, value)) return false;
    h.loose.push_back(index);
    return true;
  }
  if (how != kAsDate) {
    const size_t room = size_t(value.size()) * 3 + 1;
    if (s.utf8.size() < room) s.utf8.resize(room);
    if (char* const end = writeUtf8(value, false, s.utf8.data())) {
      if (!bindInPlace(st, index, s.utf8.data(), end)) return false;
      hold(h, index, 't', how, false, value);
      return true;
    }
  }
  // A date, or a text toUtf8 writes: SQLite keeps its own copy.
  if (!bindText(st, index, how, value)) return false;
  hold(h, index, 't', how, false, value);
  return true;
}

bool StatementCache::bindHeldNumber(sqlite3_stmt* st, Held& h, int index, bool negative,
                                    const QString& value) {
  if (index < 1 || size_t(index) > h.bound.size()) return false;
  h.bound[size_t(index) - 1].kind = 0;
  if (!bindNumber(st, index, value)) return false;
  hold(h, index, 'i', kAsWritten, negative, value);
  return true;
}

bool StatementCache::bind(const Entry& e, const Origin& origin) {
  const QString& text = *origin.text;
  for (size_t k = 0; k < e.params.size(); ++k) {
    const Param& p = e.params[k];
    if (p.slot < 0 || size_t(p.slot) >= origin.scan->literals.size()) return false;
    const LiteralSlot& s = origin.scan->literals[size_t(p.slot)];
    QStringView written = QStringView(text).mid(s.pos, s.end - s.pos);
    const int index = int(k) + 1;
    if (!s.string) {
      if (p.how != kAsWritten || !bindNumber(e.stmt, index, written)) return false;
      continue;
    }
    if (s.national) written = written.mid(1);
    const QStringView inner = written.mid(1, written.size() - 2);
    if (p.how != kAsDate) {
      // Written straight from the batch, kept until release().
      char* const out = keep(size_t(inner.size()) * 3 + 1);
      if (char* const end = writeUtf8(inner, true, out)) {
        if (!bindInPlace(e.stmt, index, out, end)) return false;
        continue;
      }
    }
    // A date read from the literal in place: a voucher's rows all carry the same one, whose
    // stored form is kept from the row before.
    if (p.how == kAsDate && !inner.contains(u'\'')) {
      if (!bindDate(e.stmt, index, inner)) return false;
      continue;
    }
    QString value = inner.toString();
    value.replace(QStringLiteral("''"), QStringLiteral("'"));
    if (!bindText(e.stmt, index, p.how, value)) return false;
  }
  return true;
}

bool StatementCache::bindDate(sqlite3_stmt* st, int index, QStringView value) {
  if (value.contains(QChar(0))) return false;
  const QString date = detail::storedDateOf(value);
  if (date.isEmpty()) return false;
  char* const out = keep(size_t(date.size()) * 3 + 1);
  char* const end = writeUtf8(date, false, out);
  if (!end) return bindText(st, index, kAsDate, value.toString());
  return bindInPlace(st, index, out, end);
}

bool StatementCache::bindText(sqlite3_stmt* st, int index, char16_t how, const QString& value) {
  // SQLite would read a written NUL as the end of the statement: that text is refused.
  if (value.contains(QChar(0))) return false;
  if (how == kAsDate) {
    const QString date = detail::storedDateOf(value);
    if (date.isEmpty()) return false;
    const QByteArray utf8 = date.toUtf8();
    return sqlite3_bind_text(st, index, utf8.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
  }
  // Bound by its NUL (it holds none): SQLite keeps it ended, and a column's length check
  // reads it in place instead of copying it to end it.
  const QByteArray utf8 = value.toUtf8();
  return sqlite3_bind_text(st, index, utf8.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
}

bool StatementCache::bindNumber(sqlite3_stmt* st, int index, QStringView text) {
  // A literal's few characters, as toLatin1 writes them, without allocating for each.
  char corto[32];
  QByteArray largo;
  const char* latin = corto;
  const qsizetype size = text.size();
  if (size <= qsizetype(sizeof corto)) {
    for (qsizetype i = 0; i < size; ++i) {
      const char16_t c = text[i].unicode();
      corto[i] = c > 0xFF ? '?' : char(c);
    }
  } else {
    largo = text.toLatin1();
    latin = largo.constData();
  }
  bool digits = size > 0;
  for (qsizetype i = 0; i < size; ++i) digits = digits && latin[i] >= '0' && latin[i] <= '9';
  if (digits) {
    // Past 64 bits SQLite reads the literal as a real, or after a minus as the lowest
    // integer: such a statement keeps its text.
    qint64 value = 0;
    const auto [end, ec] = std::from_chars(latin, latin + size, value);
    return ec == std::errc() && end == latin + size &&
           sqlite3_bind_int64(st, index, value) == SQLITE_OK;
  }
  // A decimal is read by SQLite itself, so that the value is the one the literal gives.
  if (!toReal_ && sqlite3_prepare_v3(db_, "SELECT CAST(?1 AS REAL)", -1, SQLITE_PREPARE_PERSISTENT,
                                     &toReal_, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(toReal_, 1, latin, int(size), SQLITE_STATIC);
  const bool read = sqlite3_step(toReal_) == SQLITE_ROW;
  const double value = read ? sqlite3_column_double(toReal_, 0) : 0;
  sqlite3_reset(toReal_);
  return read && sqlite3_bind_double(st, index, value) == SQLITE_OK;
}

}  // namespace tsql
