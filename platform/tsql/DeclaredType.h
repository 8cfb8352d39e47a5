#pragma once
// A declared SQL column type ("NVARCHAR(50) COLLATE TSQL", "NUMERIC(18,4)", "MONEY") read once
// for the whole engine: the translator wants its kind and scale, ADO its type, size and
// precision.

#include <QString>

#include "platform/tsql/Session.h"

namespace tsql {

struct DeclaredType {
  QString name;       // base type name in upper case ("NVARCHAR", "DOUBLE"); empty if none
  qint64 length = 0;  // first argument ("VARCHAR(25)": 25); 0 when absent or MAX
  bool max = false;   // "(MAX)"
  int precision = 0;  // NUMERIC/DECIMAL: the declared digits; 0 when not declared
  int scale = 0;      // NUMERIC/DECIMAL: the declared decimals; MONEY, SMALLMONEY: 4
  ColumnKind kind = ColumnKind::Unknown;
};

DeclaredType parseDeclaredType(const QString& decl);

// The kind alone (no need to read the arguments).
ColumnKind kindOfDeclaredType(const QString& decl);

}  // namespace tsql
