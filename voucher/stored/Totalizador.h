#pragma once
// The totals of a voucher by section (tasks, articles, other concepts), the articles also
// by category or by type, into a small coloured totals grid.

#include <QtGlobal>

namespace grid {
class FlexGrid;
}
namespace forms {
class TabStrip;
}

namespace guardados {

// Sections whose tab (0 tasks, 1 articles, 2 other concepts) is hidden are left out.
// Rebuilds gListaTotales with the article breakdown.
void TotalizadorControl(const grid::FlexGrid* MSFlexGrid1, const grid::FlexGrid* MSFlexGrid2,
                        const grid::FlexGrid* MSFlexGrid3, grid::FlexGrid& MSFlexGrid4,
                        const forms::TabStrip& SSTab1, bool AbiertoPorRubro = false,
                        bool AbiertoPorTipo = false);

// Every cell of the row in the colour; the current column stays, the current row is Fila.
void PintarFila(long Fila, grid::FlexGrid& MsFlexGrid, qint64 Color = 65535);

}  // namespace guardados
