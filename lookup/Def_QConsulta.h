#pragma once
// The one-call lookup of a field whose tag names a table: the table's description, key and
// extra columns from the suite's built-in definitions, then the lookup through gConsulta.

#include <QString>

struct DefinicionTabla {
  QString descripcion;
  QString clave;
  QString extra;
};

// The definition of a table name (tabla may change: "TA_COMPROBANTES" and "V_TA_Cpte" become
// "VT_TA_Cpte"). Names no row defines keep the caller's columns.
DefinicionTabla DefinicionDeTabla(QString& tabla, const DefinicionTabla& delLlamador);

// tabla, campo_descripcion, campo_devuelto and item in and out; where carries its own WHERE.
void ConsultaTabla(QString& tabla, QString& campo_descripcion, QString& campo_devuelto,
                   QString& item, bool permite_sin_definicion, QString& where);
