#pragma once
// One column of a recordset; Value reads and writes the current row.

#include "platform/ado/Ado.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace ado {

class Recordset;

// The columns of one read and their index by name. Immutable, so every recordset built from
// the same read shares one and building a recordset costs its rows, not its columns.
class FieldLayout {
 public:
  explicit FieldLayout(std::vector<EngineColumn> columns);
  const std::vector<EngineColumn>& columns() const { return columns_; }
  // Ignoring case; -1 when missing; the first of twins. The answers of the last names asked
  // are remembered per thread: a line's reads ask the same few names of one layout.
  int indexOf(QStringView name) const;
  int indexOf(QLatin1StringView name) const;
  // The one base table all plain columns come from; empty when they come from several.
  const QString& table() const { return table_; }

 private:
  std::vector<EngineColumn> columns_;
  // Open addressing over the case-folded names: a field by name is found without a scan
  // and without building a folded copy of the name. Entries are indexes in columns_, -1 free.
  std::vector<int> slots_;
  QString table_;
  quint64 id_;  // never reused, unlike the address: tells the remembered answers apart
  int search(QStringView name) const;
};
using FieldLayoutPtr = std::shared_ptr<const FieldLayout>;

class Field {
 public:
  // column lives in the owner's layout: a Field, like its values, lives no longer than its
  // recordset.
  Field(Recordset* owner, int index, const EngineColumn* column);

  QString Name() const { return column_->name; }
  int Type() const { return column_->type; }  // DataTypeEnum
  long DefinedSize() const { return column_->definedSize; }
  long ActualSize()
      const;  // characters of a text, bytes of a blob, DefinedSize otherwise; -1 for Null
  int Precision() const { return column_->precision; }
  int NumericScale() const { return column_->numericScale; }
  const EngineColumn& column() const { return *column_; }

  // A null QVariant is Null. Raises adErrNoCurrentRecord at BOF/EOF.
  QVariant Value() const;
  // The same value as the recordset holds it, without a copy: valid until the recordset moves,
  // edits or closes.
  const QVariant& heldValue() const;
  QVariant OriginalValue() const;  // as read, before pending changes
  // Starts an edit of the current row when none is in progress (client cursors do).
  void setValue(const QVariant& value);
  Field& operator=(const QVariant& value) {
    setValue(value);
    return *this;
  }
  // rs("A") = other("B") copies the value, as VB's default property does, never the column.
  Field& operator=(const Field& other) {
    setValue(other.Value());
    return *this;
  }
  Field(const Field&) = default;

 private:
  friend class Fields;
  Field() = default;  // a place not yet asked for: value-initialised, all zero

  Recordset* owner_;
  int index_;
  const EngineColumn* column_;
};

class Fields {
 public:
  int Count() const { return layout_ ? int(layout_->columns().size()) : 0; }
  // By position from 0; raises adErrItemNotFound when out of range.
  Field& Item(int index);
  // By name, ignoring case; raises adErrItemNotFound when there is none.
  Field& Item(const QString& name);
  Field& Item(QLatin1StringView name);
  Field& operator()(int index) { return Item(index); }
  Field& operator()(const QString& name) { return Item(name); }
  Field& operator()(QLatin1StringView name) { return Item(name); }
  Field& operator[](int index) { return Item(index); }
  Field& operator[](const QString& name) { return Item(name); }
  Field& operator[](QLatin1StringView name) { return Item(name); }
  int indexOf(const QString& name) const {  // -1 when missing; the first of twins
    return layout_ ? layout_->indexOf(QStringView(name)) : -1;
  }
  int indexOf(QLatin1StringView name) const { return layout_ ? layout_->indexOf(name) : -1; }

  Field* begin();
  Field* end() { return begin() + Count(); }

 private:
  friend class Recordset;
  void assign(Recordset* owner, FieldLayoutPtr layout);
  void clear();
  Field& at(size_t index);  // set up on first ask: most reads ask a few of many columns

  Recordset* owner_ = nullptr;
  FieldLayoutPtr layout_;
  std::unique_ptr<Field[]> items_;  // Count() places, allocated on the first ask
};

}  // namespace ado
