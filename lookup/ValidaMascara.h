#pragma once
// What a mask file may put into a lookup's SQL: column lists and conditions are checked
// against the real columns of the table before they reach a statement, since the file is
// plain text in the program folder that anyone may edit.

#include <QString>
#include <QStringList>

namespace consultas {

// A plain or dotted SQL name (dbo.TABLA, [MA CUENTAS]); nothing else may stand for a table.
bool EsNombreSQL(const QString& nombre);
// The columns of a table or view on gDB's connection, as the database names them; none
// when the name is no SQL name or the table cannot be read.
QStringList ColumnasTabla(const QString& tabla);

// Every item of a comma-separated column list is "*" or a column of columnas, optionally
// prefixed by a table name and a point. motivo names the first item refused.
bool CamposValidos(const QString& campos, const QStringList& columnas, QString* motivo = nullptr);
// A condition made only of columns of columnas, literals (numbers and quoted texts),
// comparison and arithmetic operators, brackets and the words AND, OR, NOT, IS, NULL, LIKE,
// IN, BETWEEN and ESCAPE. No statement separator, comment, sub-query or function.
bool CondicionValida(const QString& condicion, const QStringList& columnas,
                     QString* motivo = nullptr);

// Both checks for a mask of tabla; false after telling the operator why (one message box).
bool MascaraUtilizable(const QString& tabla, const QString& campos, const QString& condicion);

}  // namespace consultas
