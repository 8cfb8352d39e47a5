#pragma once
// The voucher numbering and ledger services that the stock posting calls. They belong to a
// higher layer, which installs its implementation at start-up; tests install fakes.

#include "stock/GrillaStock.h"

#include <QString>

#include <memory>

namespace stock {

class ServiciosComprobante {
 public:
  virtual ~ServiciosComprobante() = default;
  // The next free number of the type for the branch and letter, 8 digits.
  virtual QString Obtener_Nro_Comprobante(const QString& tc, const QString& sucursal,
                                          const QString& letra) = 0;
  // The statement that records numero as the last number of the letter in the type's book.
  virtual QString ActualizaTalonario(const QString& tc, const QString& sistema,
                                     const QString& sucursal, const QString& numero,
                                     const QString& letra) = 0;
  // The voucher's ledger statements; tipoMovimiento 0 to 5; soloRegistro 0 for every line,
  // else the one grid row to book.
  virtual QString GeneraAsientoStock(Grilla& grilla, const QString& motivo, const QString& tc,
                                     const QString& sucursal, const QString& numero,
                                     const QString& letra, const QString& fecha, int tipoMovimiento,
                                     long soloRegistro) = 0;
  // Why the last GeneraAsientoStock gave no entry although one was due; empty when it gave
  // one or none was due.
  virtual QString FalloAsiento() const { return QString(); }
};

void InstalaServiciosComprobante(std::unique_ptr<ServiciosComprobante> servicios);
// Raises an error when nothing was installed, so that a posting cannot go on without them.
ServiciosComprobante& Servicios();

}  // namespace stock
