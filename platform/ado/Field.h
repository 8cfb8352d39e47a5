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
  int indexOf(const QString& name) const;  // ignoring case; -1 when missing; the first of twins
  // The one base table all plain columns come from; empty when they come from several.
  const QString& table() const { return table_; }

 private:
  std::vector<EngineColumn> columns_;
  // Open addressing over the case-folded names: a field by name is found without a scan
  // and without building a folded copy of the name. Entries are indexes in columns_, -1 free.
  std::vector<int> slots_;
  QString table_;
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
  Recordset* owner_;
  int index_;
  const EngineColumn* column_;
};

class Fields {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // By position from 0; raises adErrItemNotFound when out of range.
  Field& Item(int index);
  // By name, ignoring case; raises adErrItemNotFound when there is none.
  Field& Item(const QString& name);
  Field& operator()(int index) { return Item(index); }
  Field& operator()(const QString& name) { return Item(name); }
  Field& operator[](int index) { return Item(index); }
  Field& operator[](const QString& name) { return Item(name); }
  int indexOf(const QString& name) const {  // -1 when missing; the first of twins
    return layout_ ? layout_->indexOf(name) : -1;
  }

  std::vector<Field>::iterator begin() { return items_.begin(); }
  std::vector<Field>::iterator end() { return items_.end(); }

 private:
  friend class Recordset;
  void assign(Recordset* owner, FieldLayoutPtr layout);
  void clear();

  FieldLayoutPtr layout_;
  std::vector<Field> items_;
};

}  // namespace ado
