#pragma once
// ADO's view of the embedded engine's columns and values, as SQL Server's provider gives
// them: types, sizes and precisions from the declared types, values in the column's type.

#include "platform/ado/Engine.h"
#include "platform/tsql/Session.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace ado::sqlite {

struct TypeInfo {
  int type = adVarChar;
  long size = 0;
  int precision = 255;
  int scale = 255;
};

// A declared column type ("VARCHAR(25)", "NUMERIC(18,4)", "MONEY").
TypeInfo typeOfDecl(const QString& decl);
// A column without a declared type (an expression): from what the translation knew, else
// from the values it gave.
TypeInfo typeOfExpression(tsql::ColumnKind kind, const std::vector<std::vector<QVariant>>& rows,
                          size_t col);
// A value as the provider hands it for the column's type, changed in place.
void convertValue(QVariant& v, const EngineColumn& c);
// False when convertValue gives every value of the column as it stands.
bool convertsValues(const EngineColumn& c);
// convertValue as the session applies it while it reads the rows.
tsql::ValueForm valueForm(const EngineColumn& c);
// The types whose NUMERIC_PRECISION the schema rowset gives.
bool isPrecisionType(int type);

}  // namespace ado::sqlite
