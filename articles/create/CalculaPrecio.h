#pragma once
// Cost, margin and sale price of the quick creation form follow each other: a margin gives
// the price, a new cost with a margin gives the price, a typed price gives the margin. Sale
// prices carry VAT when the installation says so and the article is not exempt.

#include "platform/vb/Currency.h"

#include <QString>

// The boxes the arithmetic reads and may rewrite (texts as typed).
struct BoxesPrecio {
  QString costo, precio, tasa, margen;
  bool exento = false;
};

// Campo: "Costo", "Precio" or "Utl_P1" (any case); "Utl_P1" becomes "Precio". PorUtilidad:
// the margin changed. piva: the installation's rate, used when the rate box reads 0.
// UltimoPrecio receives the computed price (four decimals) when the price is computed.
void CalculaPrecioUtilidad(QString& Campo, bool PorUtilidad, BoxesPrecio& b, bool PreciosConIVA,
                           const QString& piva, vb::Currency& UltimoPrecio);
