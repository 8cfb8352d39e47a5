#pragma once
// The package quantity of a voucher line: the proposal from the article's unit equivalences
// and the prompt that the line validation opens.

#include "platform/vb/Currency.h"

#include <QString>

namespace grid {
class FlexGrid;
}

// The quantity in the package unit: times the coefficient that leads from the line's unit to
// the package unit, else divided by the one that leads back; the quantity itself without
// either (or with a coefficient of 0). Coefficients are used exactly as stored.
vb::Currency PropuestaEquivalencia(const QString& articulo, const QString& unidadLinea,
                                   const QString& unidadPaquete, vb::Currency cantidad);

// For the line of the grid whose equivalence flag is set: the packages column gets the
// quantity when the line already is in the package unit, else what the user confirms in the
// prompt (a cancel leaves it as it was); then the line's unit and quantity are copied to
// their equivalence columns.
void PideEquivalenciaLinea(grid::FlexGrid& grilla, long fila);
