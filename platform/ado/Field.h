#pragma once
// One column of a recordset; Value reads and writes the current row.

#include "platform/ado/Ado.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace ado {

class Recordset;

class Field {
 public:
  Field(Recordset* owner, int index, EngineColumn column);

  QString Name() const { return column_.name; }
  int Type() const { return column_.type; }  // DataTypeEnum
  long DefinedSize() const { return column_.definedSize; }
  long ActualSize()
      const;  // characters of a text, bytes of a blob, DefinedSize otherwise; -1 for Null
  int Precision() const { return column_.precision; }
  int NumericScale() const { return column_.numericScale; }
  const EngineColumn& column() const { return column_; }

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
  EngineColumn column_;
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
  int indexOf(const QString& name) const;  // -1 when missing; the first of twins

  std::vector<Field>::iterator begin() { return items_.begin(); }
  std::vector<Field>::iterator end() { return items_.end(); }

 private:
  friend class Recordset;
  void assign(std::vector<Field> items);
  void clear() { assign({}); }

  std::vector<Field> items_;
  // Open addressing over the case-folded names: a field by name is found without a scan
  // and without building a folded copy of the name. Entries are indexes in items_, -1 free.
  std::vector<int> slots_;
};

}  // namespace ado
