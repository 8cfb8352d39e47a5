/*
 * Gives access to a recordset's columns by position or by name. Field reads and writes go straight
 * to the owning Recordset, so a Field holds no value of its own. Fields builds its Field objects
 * on first use, over a FieldLayout that may be shared with other recordsets. A lookup by name goes
 * from Fields to the layout, which first tries a small per-thread table of earlier answers and
 * then its hash index. Recordset has to call assign before there are any columns to find.
 */
#include "platform/ado/Field.h"

#include "platform/ado/Recordset.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ado {

Field::Field(Recordset* owner, int index, const EngineColumn* column)
    : owner_(owner), index_(index), column_(column) {}

QVariant Field::Value() const { return owner_->valueAt(index_); }
const QVariant& Field::heldValue() const { return owner_->valueAt(index_); }

QVariant Field::OriginalValue() const { return owner_->originalAt(index_); }

void Field::setValue(const QVariant& value) { owner_->setValueAt(index_, value); }

long Field::ActualSize() const {
  const QVariant v = Value();
  if (!v.isValid() || v.isNull()) return -1;
  if (v.typeId() == QMetaType::QString) return long(v.toString().size());
  if (v.typeId() == QMetaType::QByteArray) return long(v.toByteArray().size());
  return column_->definedSize;
}

Field& Fields::Item(int index) {
  if (index < 0 || index >= Count()) raise(adErrItemNotFound, QStringLiteral("ADODB.Fields"));
  return at(size_t(index));
}

Field& Fields::Item(const QString& name) {
  const int i = indexOf(name);
  if (i < 0) raise(adErrItemNotFound, QStringLiteral("ADODB.Fields"));
  return at(size_t(i));
}

Field& Fields::Item(QLatin1StringView name) {
  const int i = indexOf(name);
  if (i < 0) raise(adErrItemNotFound, QStringLiteral("ADODB.Fields"));
  return at(size_t(i));
}

Field& Fields::at(size_t index) {
  // The parentheses value-initialise the array, so each owner_ starts null, which is how the next
  // lines recognise a place not yet set up.
  if (!items_) items_.reset(new Field[size_t(Count())]());  // zeroed at once
  Field& f = items_[index];
  if (!f.owner_) f.owner_ = owner_, f.index_ = int(index), f.column_ = &layout_->columns()[index];
  return f;
}

// Callers walk the array by pointer and bypass at(), so every place is set up first. With no
// columns nothing is allocated and begin and end are both null, an empty range.
Field* Fields::begin() {
  for (size_t i = 0; i < size_t(Count()); ++i) at(i);
  return items_.get();
}

namespace {

// By code point, folded as QString::compare(Qt::CaseInsensitive) folds them.
size_t foldedHash(QStringView name) {
  // Names that sameName calls equal must hash alike, or a probe would start in the wrong place:
  // "ID" and "Id" both hash as "id".
  size_t h = 14695981039346656037ULL;
  for (qsizetype i = 0; i < name.size(); ++i) {
    char32_t c = name[i].unicode();
    if (c < 128) {  // most names: ASCII folds by itself
      h = (h ^ (c >= 'A' && c <= 'Z' ? c + 32 : c)) * 1099511628211ULL;
      continue;
    }
    // A surrogate pair is joined into one code point before folding, and its low half is then
    // skipped.
    if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(char16_t(c), name[i + 1].unicode());
      ++i;
    }
    h = (h ^ QChar::toCaseFolded(c)) * 1099511628211ULL;
  }
  return h;
}

// Equal as QString::compare(Qt::CaseInsensitive) finds them (which needs equal lengths),
// without folding each character of ASCII names.
bool sameName(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t ca = a[i].unicode(), cb = b[i].unicode();
    if (ca == cb) continue;
    // One unequal pair with a unit past ASCII hands the whole comparison to Qt, since such a unit
    // may still fold to the other.
    if (ca >= 0x80 || cb >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
    if ((ca >= 'A' && ca <= 'Z' ? ca + 32 : ca) != (cb >= 'A' && cb <= 'Z' ? cb + 32 : cb))
      return false;
  }
  return true;
}

std::atomic<quint64> gLayouts{0};

// Ids start at 1, leaving 0 to mark an empty Answer. Relaxed order is enough because only
// uniqueness matters.
quint64 nextLayoutId() { return gLayouts.fetch_add(1, std::memory_order_relaxed) + 1; }

// A name asked of a layout and its answer. The text is kept and compared, so an answer is
// given again only for the same name of the same layout, wherever its text lies.
constexpr qsizetype kAnswerText = 32;
struct Answer {
  quint64 layout = 0;  // 0: empty
  const void* at = nullptr;
  qsizetype size = 0;
  bool latin1 = false;
  int index = -1;
  char16_t text[kAnswerText] = {};
};

// Per thread, by where the name lies: names are mostly literals asked again and again.
constexpr size_t kAnswers = 64;
thread_local Answer tAnswers[kAnswers];

// Each key has one possible place, and a newer name simply overwrites the older one there. The
// mask needs kAnswers to be a power of two: h = 100 gives 100 ^ 1 = 101, and 101 & 63 = 37.
Answer& answerFor(quint64 layout, const void* at, qsizetype size) {
  const size_t h = (size_t(quintptr(at)) >> 3) ^ size_t(layout) * 31 ^ size_t(size);
  return tAnswers[(h ^ (h >> 6)) & (kAnswers - 1)];
}

// Compares name.size() units, so the caller must have matched a.size first.
bool sameText(const Answer& a, QStringView name) {
  return std::memcmp(a.text, name.utf16(), size_t(name.size()) * sizeof(char16_t)) == 0;
}

bool sameText(const Answer& a, QLatin1StringView name) {
  for (qsizetype i = 0; i < name.size(); ++i)
    if (a.text[i] != char16_t(uchar(name[i].toLatin1()))) return false;
  return true;
}

}  // namespace

FieldLayout::FieldLayout(std::vector<EngineColumn> columns)
    : columns_(std::move(columns)), id_(nextLayoutId()) {
  // A power of two at least twice the column count, so that masking works and a free slot always
  // ends a probe: 5 columns give 16 slots, 4 give 8.
  size_t size = 8;
  while (size < columns_.size() * 2) size *= 2;
  slots_.assign(columns_.empty() ? 0 : size, -1);
  bool oneTable = true;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const QString& name = columns_[i].name;
    size_t s = foldedHash(name) & (size - 1);
    for (; slots_[s] >= 0; s = (s + 1) & (size - 1))
      if (sameName(columns_[size_t(slots_[s])].name, name)) break;
    if (slots_[s] < 0) slots_[s] = int(i);  // a twin keeps the first one's place
    const QString& base = columns_[i].baseTable;
    if (base.isEmpty()) continue;
    if (table_.isEmpty())
      table_ = base;
    else if (table_.compare(base, Qt::CaseInsensitive) != 0)
      oneTable = false;
  }
  // Columns without a base table were skipped above, so expressions don't spoil a single-table
  // result.
  if (!oneTable) table_.clear();
}

int FieldLayout::indexOf(QStringView name) const {
  if (name.size() > kAnswerText) return search(name);
  Answer& a = answerFor(id_, name.data(), name.size());
  if (a.layout == id_ && a.at == name.data() && a.size == name.size() && !a.latin1 &&
      sameText(a, name))
    return a.index;
  // The place is overwritten before the search, and a miss is remembered too, as -1.
  a.layout = id_, a.at = name.data(), a.size = name.size(), a.latin1 = false;
  std::copy(name.utf16(), name.utf16() + name.size(), a.text);
  return a.index = search(name);
}

int FieldLayout::indexOf(QLatin1StringView name) const {
  if (name.size() > kAnswerText) return search(QString(name));
  Answer& a = answerFor(id_, name.data(), name.size());
  if (a.layout == id_ && a.at == name.data() && a.size == name.size() && a.latin1 &&
      sameText(a, name))
    return a.index;
  a.layout = id_, a.at = name.data(), a.size = name.size(), a.latin1 = true;
  for (qsizetype i = 0; i < name.size(); ++i) a.text[i] = char16_t(uchar(name[i].toLatin1()));
  // Searches the copy just widened into the answer, which spares building a QString for short
  // names.
  return a.index = search(QStringView(a.text, name.size()));
}

int FieldLayout::search(QStringView name) const {
  if (slots_.empty()) return -1;
  const size_t mask = slots_.size() - 1;
  // Slots are never freed after construction, so the first free one proves the name is missing.
  for (size_t s = foldedHash(name) & mask; slots_[s] >= 0; s = (s + 1) & mask) {
    const int i = slots_[s];
    if (sameName(columns_[size_t(i)].name, name)) return i;
  }
  return -1;
}

void Fields::assign(Recordset* owner, FieldLayoutPtr layout) {
  owner_ = owner;
  layout_ = std::move(layout);
  // The old Field objects point into the previous layout and owner, so they go; references handed
  // out earlier end here.
  items_.reset();
}

void Fields::clear() { assign(nullptr, nullptr); }

}  // namespace ado
