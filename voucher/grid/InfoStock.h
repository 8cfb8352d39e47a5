#pragma once
// The stock information of the current line: the four texts of the bar under the grid,
// the warehouse minimum and maximum with the colour of the line's cell by stock level,
// the quantity in the article's stock unit and the total stock of an article.

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>

namespace grid {
class FlexGrid;
}

namespace vgrid {

struct InfoStock {
  QString presentacion;  // label 0
  QString marca;         // label 1
  QString stock;         // label 2
  QString mensaje;       // label 3
};

// The colours of levels 1 to 4 (settings Stk_Nivel1..4); 0 paints white.
struct ColoresStock {
  qint64 nivel[4] = {0, 0, 0, 0};
  static ColoresStock Lee();
  qint64 De(int nivel) const;
};

// The cells of a row that the bar shows, as they were when read.
struct FilaInfoStock {
  bool valida = false;  // a line row of a grid with all the columns
  bool usaStockUdKg = false;
  QString presentacion, marca, puntoPedido, puntoMaximo, disponible, unidadBase, unidad,
      coeficiente, cantidadUD, bultosDeposito;
};
FilaInfoStock LeeFilaInfoStock(const grid::FlexGrid& g, bool usaStockUdKg);
InfoStock MuestraInfoStock(const FilaInfoStock& fila);
// Of the current row.
InfoStock MuestraInfoStock(const grid::FlexGrid& g, bool usaStockUdKg);
// The level of an available stock d against a minimum m.
int NivelStock(vb::Currency m, vb::Currency d);
// Minimum and maximum of the warehouse (skipped with saltaConsulta), the quantity in the
// stock unit and the colour of the current cell. depositoCabecera: the header's warehouse.
void CargaMinimoMaximo(grid::FlexGrid& g, bool saltaConsulta, const QString& depositoCabecera,
                       const ColoresStock& colores);
// While a pass (ado::ReadMemory) lives and writes nothing: the warehouse's minimum and
// maximum of these articles read with one query, for CargaMinimoMaximo's lines.
void AnticipaMinimoMaximo(const QString& deposito, const QStringList& articulos);
// Column 77: the line's quantity in the article's stock unit.
void MuestraMarca(grid::FlexGrid& g);
// Colours the current cell by the reorder point of STK_MA_ARTICULOS.
void PintaPuntoPedido(grid::FlexGrid& g, const ColoresStock& colores);
// Stock of the article in the warehouse, or in all of them when it is blank.
double obtnerStock(const QString& codigo, const QString& Deposito);

}  // namespace vgrid
