#pragma once
// The article query window's cart handed over to the voucher: each cart row becomes a
// line entered as if typed (article code, then quantity), every field validated.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"

// The cart is laid out like the line grid (code in column 0, quantity in column 8) and is
// cleared at the end. A refused article leaves no line; a refused quantity is not written.
// A line is never written over: with reader mode the next article still gets a row.
void ObtieneBorrador(stock::Grilla& grilla, ValidacionCampos& validacion, stock::Grilla& carrito,
                     bool modoLector);
