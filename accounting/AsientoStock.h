#pragma once
// The ledger entry of a saved stock voucher: one line on the stock motive's account for the
// whole value and one line per article stock account on the other side, returned as the
// statements for the caller's save batch.

#include "platform/grid/FlexGrid.h"

#include <QString>

#include <functional>

class AsientoStock {
 public:
  // The movement sign of a voucher type (+1 entry, -1 exit, 0 unknown), from the shared
  // voucher logic of the stock posting.
  using SignoComprobante = std::function<int(const QString& TC)>;

  // asientosXStock: the setting "AsientosXStock" as the voucher logic read it when created.
  AsientoStock(bool asientosXStock, SignoComprobante signo);

  // Whole voucher with SoloRegistro 0; else the grid row to book alone. The result is the
  // statements, each after a line break, or empty when there is nothing to write.
  QString GeneraAsientoStock(grid::FlexGrid& Grid, QString& eMotivoStock, QString& TC, QString& Suc,
                             QString& Nro, QString& letra, const QString& fecha, bool& EsDebito,
                             int TipoMov, long SoloRegistro, int& Secuencia);

  // Why the last call gave no entry although one was due (empty when none was due or it
  // was given): the save refuses to go on without its ledger entry. The caller shows it.
  const QString& Fallo() const { return fallo_; }
  // The entry number of the last entry.
  double UltimoAsiento() const { return memoria_; }

 private:
  struct Contexto;
  bool eligeMovimiento(Contexto& c);
  bool contracuenta(Contexto& c);
  bool numera(Contexto& c);
  bool importes(Contexto& c);
  QString sentencias(Contexto& c);

  bool activo_;
  SignoComprobante signo_;
  double memoria_ = 0;
  QString fallo_;
};

// The movement kind the stock posting passes for a voucher (5 receipts against purchase
// orders, 4 returns of delivery notes, 2 loans, 3 distribution centre, 1 delivery notes).
int TipoMovimientoAsiento(const QString& TC, const QString& TcOrigen, bool hayComodato,
                          const QString& Cuenta);
