#include "platform/ado/Field.h"

#include "platform/ado/Recordset.h"

#include <QByteArray>

namespace ado {

Field::Field(Recordset* owner, int index, const EngineColumn* column)
    : owner_(owner), index_(index), column_(column) {}

QVariant Field::Value() const { return owner_->valueAt(index_); }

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
  return items_[size_t(index)];
}

Field& Fields::Item(const QString& name) {
  const int i = indexOf(name);
  if (i < 0) raise(adErrItemNotFound, QStringLiteral("ADODB.Fields"));
  return items_[size_t(i)];
}

namespace {

// By code point, folded as QString::compare(Qt::CaseInsensitive) folds them.
size_t foldedHash(QStringView name) {
  size_t h = 14695981039346656037ULL;
  for (qsizetype i = 0; i < name.size(); ++i) {
    char32_t c = name[i].unicode();
    if (c < 128) {  // most names: ASCII folds by itself
      h = (h ^ (c >= 'A' && c <= 'Z' ? c + 32 : c)) * 1099511628211ULL;
      continue;
    }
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
    if (ca >= 0x80 || cb >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
    if ((ca >= 'A' && ca <= 'Z' ? ca + 32 : ca) != (cb >= 'A' && cb <= 'Z' ? cb + 32 : cb))
      return false;
  }
  return true;
}

}  // namespace

FieldLayout::FieldLayout(std::vector<EngineColumn> columns) : columns_(std::move(columns)) {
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
  if (!oneTable) table_.clear();
}

int FieldLayout::indexOf(const QString& name) const {
  if (slots_.empty()) return -1;
  const size_t mask = slots_.size() - 1;
  for (size_t s = foldedHash(name) & mask; slots_[s] >= 0; s = (s + 1) & mask) {
    const int i = slots_[s];
    if (sameName(columns_[size_t(i)].name, name)) return i;
  }
  return -1;
}

void Fields::assign(Recordset* owner, FieldLayoutPtr layout) {
  layout_ = std::move(layout);
  items_.clear();
  if (!layout_) return;
  const std::vector<EngineColumn>& columns = layout_->columns();
  items_.reserve(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) items_.emplace_back(owner, int(i), &columns[i]);
}

void Fields::clear() { assign(nullptr, nullptr); }

}  // namespace ado
