#pragma once
// The selection (cart) grid as the search side of the article query window reads it:
// laid out as the voucher line grid, the article code in column 0 and the quantity in
// column 8.

#include "platform/grid/FlexGrid.h"

#include <QString>

namespace consulta {

constexpr long kColCodigo = 0;
constexpr long kColDescripcion = 1;
constexpr long kColCantidad = 8;

// True when a row from 1 to the last holds the code (both trimmed, any case).
bool ExisteEnBorrador(const grid::FlexGrid& carrito, const QString& codigo);
// The quantity of the first such row; empty when none.
QString CantidadEnBorrador(const grid::FlexGrid& carrito, const QString& codigo);

}  // namespace consulta
