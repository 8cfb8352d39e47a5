#pragma once
// Record-selection formulas in the report engine's notation, the subset the program sends:
// {TABLE.FIELD} compared with a text or number literal (=, <>, <, >, <=, >=), joined by AND,
// OR, NOT and parentheses. The formula becomes a condition whose values travel as bound
// parameters; nothing of its text is pasted into SQL.

#include <QString>
#include <QStringList>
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
  QString tablaDerecha, campoDerecha;              // a join's term compares two fields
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

// Parses the terms that join two tables: as a selection, and a term may also compare two
// fields ({A.X} = {B.Y}); "Y" joins terms as AND does.
Seleccion AnalizaEnlace(const QString& terminos);

// The condition as SQL over the columns of one table, with "?" for each value in order.
// Column names are bracketed; a name that is no plain column name is refused. Given the
// tables of a join, each column is written after its table's alias (kAlias and its index:
// t0.[TC], t1.[TC]); a table that is not among them is refused.
struct CondicionSql {
  QString texto;
  QVariantList valores;
  QString error;
};
inline constexpr const char* kAlias = "t";
CondicionSql ComoSql(const Condicion& condicion, const QStringList& tablas = {});

// A name that can be bracketed as a table or column: letters, digits, "_", "-", blanks.
bool EsNombreSimple(const QString& nombre);

// Every {TABLE.FIELD} of the condition, for checks against the report's table.
void CamposDe(const Condicion& condicion, std::vector<const Condicion*>& salida);

}  // namespace printing
