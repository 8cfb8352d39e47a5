#pragma once
// The size dialog as the line validation opens it on the quantity of an incoming line of an
// article entered by variant (size flag "-1").

#include <QString>

namespace grid {
class FlexGrid;
}

// Opens FrmTalle for the line: its variant list (column 24), quantity list (column 25) and the
// quantity typed. On acceptance the lists go back to their columns and the quantity, which
// then equals the sum of the variants, to the line's quantity column and to cantidad; a
// cancel changes nothing. True when the user accepted.
bool PideTallesLinea(grid::FlexGrid& grilla, long fila, QString& cantidad);
