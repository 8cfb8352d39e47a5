#pragma once
// The selection lines of the article query window, each a voucher line in the making laid
// out as the line grid of type "IR": adding an article picked from a list, filling a line
// from a typed code, and keeping the lines across the choice of a draft.

#include "platform/grid/FlexGrid.h"

#include <QString>

#include <vector>

namespace consulta {

// Adds the article (code as the user has it) with the quantity text and the unit text of the
// panel; an unknown or blank code adds nothing. The grid ends with one empty line and the
// current row is the line added. False when nothing was added.
bool InsertaEnSeleccion(grid::FlexGrid& g, const QString& codigo, const QString& cantidad,
                        const QString& unidad);

// The code typed into column 0 of row fila: the line filled from the article, as the query
// window validates it. codigo becomes the article's own code; the message of a refusal is
// returned (empty when accepted).
QString LlenaLineaTipeada(grid::FlexGrid& g, long fila, QString& codigo);

// The stock of the line's article in its deposit and unit (all deposits when it has none);
// 0 for a line without a code.
QString StockDeLinea(const grid::FlexGrid& g, long fila, bool formateado);

// A quantity carried by a code, written into column 8 of the current row (0 changes nothing).
void EspecialPDV(grid::FlexGrid& g, double CantidadEsp);

// The lines kept around a draft choice: code, quantity and unit of every line with a code.
struct LineaGuardada {
  QString codigo, cantidad, unidad;
};
using Guardadas = std::vector<LineaGuardada>;
Guardadas GuardaSeleccion(const grid::FlexGrid& g);
// Adds the kept lines back after the present ones, each with its own quantity.
void ReinsertaSeleccion(grid::FlexGrid& g, const Guardadas& guardadas);

}  // namespace consulta
