#pragma once
// Unit equivalences of an article (S_TA_EQUIV: a row (U1, U2, c) says one U1 is c of U2).

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>

// The article's base unit, trimmed; an error when the article does not exist.
QString ObtieneUnidadBase(const QString& IdArticulo);
// The relation between Unidad and the base unit (UnidadBase, or the article's when empty):
// a quantity in Unidad times Coeficiente ("*") or divided by it ("/") is the quantity in
// the base unit. UnidadBase receives the base unit used. The coefficient as stored: a
// kilogram per piece of 0.00125 keeps its fifth decimal.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& Unidad,
                                  QString& Operador, QString& UnidadBase, double& Coeficiente,
                                  bool& SinUnidadBase);
// The same with the coefficient rounded to four decimals, for callers that work in amounts.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& Unidad,
                                  QString& Operador, QString& UnidadBase, vb::Currency& Coeficiente,
                                  bool& SinUnidadBase);
// Cantidad (in UnidadOrigen) in UnidadDestino; 0 without an equivalence.
vb::Currency ConvierteAUnidad(const QString& IdArticulo, const QString& UnidadOrigen,
                              vb::Currency Cantidad, const QString& UnidadDestino);
// Cantidad (in UnidadOrigen) in UnidadDestino; unchanged without an equivalence. Not rounded:
// a capacity of 1 over a coefficient of 3 stays 0.333...
double ConvierteDesdeUnidad(const QString& IdArticulo, const QString& UnidadDestino,
                            double Cantidad, const QString& UnidadOrigen);
// While one lives, each article's equivalence rows are read once, with one query, so that a
// run of many lines (an import) does not ask S_TA_EQUIV again for every conversion of every
// line; all is forgotten when the outermost one ends, so that the next run sees the table as
// it is then. The table is not expected to change during the run.
class MemoriaEquivalencias {
 public:
  MemoriaEquivalencias();
  ~MemoriaEquivalencias();
  MemoriaEquivalencias(const MemoriaEquivalencias&) = delete;
  MemoriaEquivalencias& operator=(const MemoriaEquivalencias&) = delete;

 private:
  MemoriaEquivalencias* anterior_;
};

// While a MemoriaEquivalencias lives: the equivalence rows of these articles read with one
// query, as each article's own query would give them.
void AnticipaEquivalencias(const QStringList& articulos);

// Computed in double precision, rounded once to an amount.
vb::Currency AplicaEquivalencia(vb::Currency Cantidad, const QString& Operador, double Coeficiente);
