#pragma once
// Checks and utilities over the three voucher grids (tasks, article lines, other concepts):
// the line limit of a voucher type and letter, the counts of lines and units, the detail
// of the current row in a status bar, searches for a repeated line and cell colours.

#include <QString>
#include <QVariant>

namespace grid {
class FlexGrid;
}
namespace forms {
class StatusBar;
}

namespace guardados {

// A line is in use when its column 0, trimmed, is not blank.
bool LineaEnUso(const grid::FlexGrid& g, long fila);
// The lines in use of a grid (0 for none given).
long LineasEnUso(const grid::FlexGrid* g);

struct LimiteLineas {
  bool esElectronica = false;  // an electronic voucher has no line limit
  // In: the limit to apply when LineasAnteriores is -1. Out: the limit applied (0: none).
  int CantLineas = 0;
  int CantLineasUsadas = 0;  // out, written only when a limit applies
};

// Whether the lines of the grids given (any may be null), plus Agragarle more, fit in the
// limit of TA_CONFIG_IMP_CPTE for the type and letter (as stored). False after a fault.
bool ValidaCantidadLineasCpte(const QString& TC, const QString& letra,
                              const grid::FlexGrid* MSFlexGrid1, const grid::FlexGrid* MSFlexGrid2,
                              const grid::FlexGrid* MSFlexGrid3, LimiteLineas& limite,
                              long Agragarle = 0, int LineasAnteriores = 0);

struct CuentaDeItems {
  long CantTareas = 0, CantArticulos = 0, CantOtrosConceptos = 0;
  double TotUnidades = 0;  // held with four decimals, as money
};
// The lines of each grid and the total quantity of the article lines; 0 after a fault.
long CuentaItems(const grid::FlexGrid* MSFlexGrid1, const grid::FlexGrid* MSFlexGrid2,
                 const grid::FlexGrid* MSFlexGrid3, CuentaDeItems& cuenta);

// The current row's detail in panel 4 (or Columna) of the status bar; the article grid also
// fills the panel keyed "Stock".
void MuestraDetalleTareas(const grid::FlexGrid& MSFlexGrid1, forms::StatusBar& StatB);
void MuestraDetalleArticulos(const grid::FlexGrid& MSFlexGrid2, forms::StatusBar& StatB,
                             int Columna = 4);
void MuestraDetalleOtrosConceptos(const grid::FlexGrid& MSFlexGrid3, forms::StatusBar& StatB);

// Whether the code stands in a line of the grid (any case, blanks around ignored).
bool ExisteEnGrid(const grid::FlexGrid& MsFlexGrid, const QString& idArt);
// The first line (from row 1, FilaIgnorar left out) whose column 0 equals the text; its row
// goes to FilaEncontrada, which keeps its value when none does.
bool TareaRepetida(const grid::FlexGrid& MSFlexGrid1, const QString& Tarea, long FilaIgnorar = -1,
                   long* FilaEncontrada = nullptr);
bool ArticuloRepetido(const grid::FlexGrid& MSFlexGrid2, const QString& Articulo,
                      long FilaIgnorar = -1, long* FilaEncontrada = nullptr);
bool OtrosConceptosRepetidos(const grid::FlexGrid& MSFlexGrid3, const QString& OtroConcepto,
                             long FilaIgnorar = -1, long* FilaEncontrada = nullptr);
// Paints the column's cells from FilaDesde to FilaHasta (-1: the first and the last row).
void PintarColuma(long Columna, grid::FlexGrid& MsFlexGrid, long FilaDesde = -1,
                  long FilaHasta = -1, qint64 Color = 65535);
// Whether the number (or its regional text) has a fractional part.
bool NumeroEsFraccion(const QVariant& Numero);

}  // namespace guardados
