#pragma once
// The item count and total quantity of the voucher, and the save confirmation.

#include "platform/vb/Currency.h"

#include <QString>

namespace grid {
class FlexGrid;
}

namespace vgrid {

// Items: lines whose quantity is not 0; TotCantidades: the sum of every line's quantity.
void ObtieneTotales(const grid::FlexGrid& g, vb::Currency& Items, vb::Currency& TotCantidades);
// The sum of the line totals (column 18).
void ObtieneImporte(const grid::FlexGrid& g, vb::Currency& total);
QString TextoConfirmaGrabacion(vb::Currency Items, vb::Currency TotCantidades);
// Asks the question of the save; false when the operator answers No.
bool ConfirmaGrabacion(const grid::FlexGrid& g);

}  // namespace vgrid
