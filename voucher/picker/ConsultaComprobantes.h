#pragma once
// One run of the voucher picker's query: the caller's key resolved, the columns laid out,
// the statement chosen and built from the filter, the search boxes and the settings, and one
// list row per voucher found. Nothing is written.

#include "voucher/picker/ListaComprobantes.h"
#include "voucher/picker/SentenciasConsulta.h"

#include <QString>

namespace vpick {

// What the window does at the points of a run; the defaults do nothing (tests, no window).
class VistaConsulta {
 public:
  virtual ~VistaConsulta() = default;
  // The list's columns were laid out (the window adds its headers).
  virtual void Encolumnar() {}
  // Rows were added since the last call: the window shows them and lets pending events run.
  virtual void FilasNuevas() {}
};

struct EntradaConsulta {
  QString TC;
  QString nombre, numero;  // the search boxes as they stand
};

struct ResultadoConsulta {
  TipoConsulta tipo;
  Eleccion eleccion;  // zero when the run ended before choosing
  QString sentencia;  // the statement sent, empty when none was
  bool filtroInvalido = false;
};

// Filtro: the caller's filter; for "OC", "FP" and transport the word WHERE is removed from it
// for this run and the runs to come. A filter that is no condition is refused with a message
// and nothing is listed.
ResultadoConsulta ConsultaCptes(const EntradaConsulta& e, QString& Filtro, ListaComprobantes& lista,
                                VistaConsulta& vista);

}  // namespace vpick
