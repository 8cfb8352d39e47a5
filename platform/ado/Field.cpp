#include "platform/ado/Field.h"

#include "platform/ado/Recordset.h"

#include <QByteArray>

namespace ado {

Field::Field(Recordset* owner, int index, EngineColumn column)
    : owner_(owner), index_(index), column_(std::move(column)) {}

QVariant Field::Value() const { return owner_->valueAt(index_); }

QVariant Field::OriginalValue() const { return owner_->originalAt(index_); }

void Field::setValue(const QVariant& value) { owner_->setValueAt(index_, value); }

long Field::ActualSize() const {
  const QVariant v = Value();
  if (!v.isValid() || v.isNull()) return -1;
  if (v.typeId() == QMetaType::QString) return long(v.toString().size());
  if (v.typeId() == QMetaType::QByteArray) return long(v.toByteArray().size());
  return column_.definedSize;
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

int Fields::indexOf(const QString& name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Name().compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

}  // namespace ado
