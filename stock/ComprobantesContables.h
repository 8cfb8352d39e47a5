#pragma once
// The numbering and ledger services the stock posting calls, answered by the voucher books
// and the ledger entries of accounting/, which lies below stock/ and cannot implement the
// interface itself; app/ installs it.

#include "stock/ServiciosComprobante.h"

#include <memory>

class AsientoStock;
class ClsCmnCptes;

class ComprobantesContables : public stock::ServiciosComprobante {
 public:
  ComprobantesContables();
  ~ComprobantesContables() override;

  QString Obtener_Nro_Comprobante(const QString& tc, const QString& sucursal,
                                  const QString& letra) override;
  QString ActualizaTalonario(const QString& tc, const QString& sistema, const QString& sucursal,
                             const QString& numero, const QString& letra) override;
  QString GeneraAsientoStock(stock::Grilla& grilla, const QString& motivo, const QString& tc,
                             const QString& sucursal, const QString& numero, const QString& letra,
                             const QString& fecha, int tipoMovimiento, long soloRegistro) override;
  QString FalloAsiento() const override;

 private:
  // Made on the first ledger entry, when the session's database is open: the voucher logic
  // reads its settings when created.
  std::unique_ptr<ClsCmnCptes> comprobantes_;
  std::unique_ptr<AsientoStock> asiento_;
};
