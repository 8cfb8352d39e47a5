/*
 * Turns the posting's calls into calls to the accounting functions of the same names. The
 * arguments are copied into locals first, and only the number or the statement goes back to the
 * caller; other changes to the copies are dropped. The ledger objects are made on the first entry
 * and then kept.
 */
#include "stock/ComprobantesContables.h"

#include "accounting/AsientoStock.h"
#include "accounting/NumeroComprobante.h"
#include "accounting/Talonarios.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"

ComprobantesContables::ComprobantesContables() = default;
// Defined here because the header only declares the two owned classes, and unique_ptr needs them
// complete to delete them.
ComprobantesContables::~ComprobantesContables() = default;

QString ComprobantesContables::Obtener_Nro_Comprobante(const QString& tc, const QString& sucursal,
                                                       const QString& letra) {
  QString suc = sucursal, numero, let = letra;
  bool modifica = false;
  ::Obtener_Nro_Comprobante(tc, suc, numero, let, modifica, true, QString(), gUnidadNegocio, false);
  return numero;
}

QString ComprobantesContables::ActualizaTalonario(const QString& tc, const QString& sistema,
                                                  const QString& sucursal, const QString& numero,
                                                  const QString& letra) {
  QString t = tc, l = letra, sentencia;
  ::ActualizaTalonario(t, sistema, sucursal, numero, l, true, sentencia, false, false);
  return sentencia;
}

QString ComprobantesContables::GeneraAsientoStock(stock::Grilla& grilla, const QString& motivo,
                                                  const QString& tc, const QString& sucursal,
                                                  const QString& numero, const QString& letra,
                                                  const QString& fecha, int tipoMovimiento,
                                                  long soloRegistro) {
  // AsientosXStock is read at this moment and serves all later entries of this object.
  if (!asiento_) {
    comprobantes_ = std::make_unique<ClsCmnCptes>();
    // The callback uses this and comprobantes_, so comprobantes_ is made first and, being declared
    // first, is destroyed after asiento_.
    asiento_ = std::make_unique<AsientoStock>(
        comprobantes_->AsientosXStock,
        [this](const QString& t) { return int(comprobantes_->ObtieneSignoComprobante(t)); });
  }
  QString m = motivo, t = tc, s = sucursal, n = numero, l = letra;
  // Both start afresh on each call; nothing carries over from the previous entry.
  bool esDebito = true;
  int secuencia = 1;
  return asiento_->GeneraAsientoStock(grilla, m, t, s, n, l, fecha, esDebito, tipoMovimiento,
                                      soloRegistro, secuencia);
}

QString ComprobantesContables::FalloAsiento() const {
  // Empty as long as no entry has been asked for.
  return asiento_ ? asiento_->Fallo() : QString();
}
