#pragma once
// Record-selection formulas in the report engine's notation, the subset the program sends:
// {TABLE.FIELD} compared with a text or number literal (=, <>, <, >, <=, >=), joined by AND,
// OR, NOT and parentheses. The formula becomes a condition whose values travel as bound
// parameters; nothing of its text is pasted into SQL.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace printing {

struct Condicion {
  enum Tipo { Comparacion, Y, O, No } tipo = Comparacion;
  // Comparacion: {tabla.campo} operador valor.
  QString tabla;
  QString campo;
  QString operador;                                // "=", "<>", "<", ">", "<=", ">="
  QVariant valor;                                  // QString or double
  std::vector<std::shared_ptr<Condicion>> partes;  // Y, O: two or more; No: one
};
using CondicionPtr = std::shared_ptr<Condicion>;

struct Seleccion {
  CondicionPtr condicion;  // nullptr: every row
  QString error;           // not empty: the formula is refused, and why
  bool valida() const { return error.isEmpty(); }
};

// Parses a selection formula; an empty one selects every row.
Seleccion AnalizaSeleccion(const QString& formula);

// The condition as SQL over the columns of one table, with "?" for each value in order.
// Column names are bracketed; a name that is no plain column name is refused.
struct CondicionSql {
  QString texto;
  QVariantList valores;
  QString error;
};
CondicionSql ComoSql(const Condicion& condicion);

// A name that can be bracketed as a table or column: letters, digits, "_", "-", blanks.
bool EsNombreSimple(const QString& nombre);

// Every {TABLE.FIELD} of the condition, for checks against the report's table.
void CamposDe(const Condicion& condicion, std::vector<const Condicion*>& salida);

}  // namespace printing
