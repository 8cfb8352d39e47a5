#pragma once
// A counted line of the voucher grid expanded into the lot, series and size items it posts.

#include "platform/vb/Currency.h"
#include "stock/GrillaStock.h"

#include <QList>
#include <QString>

namespace stock {

struct ItemStock {
  QString lote;           // code form of width 25, or empty
  QString serie;          // code form of width 25, or empty
  vb::Currency cantidad;  // unsigned; the row applies the pass sign
};

struct LineaExpandida {
  QList<ItemStock> items;  // the items that get a row, in order
  long cuenta = 0;         // entries of the line's lists
  bool cortada = false;    // a production order with SPNL rows stopped at a negative item
};

// signo: the pass sign; cortaNegativos: a production order that already has SPNL rows.
// Writes "0" into column 64 of an issue line where it is blank.
LineaExpandida ExpandeLinea(Grilla& grilla, long fila, int signo, bool transferencia,
                            const QString& loteFijo, bool cortaNegativos);

}  // namespace stock
