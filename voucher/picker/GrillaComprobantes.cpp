// The picker's list model shown in its grid: row 0 holds the headers; with ticks, column 0
// holds each row's box.
#include "voucher/picker/FrmConsComprobantes.h"

#include "platform/grid/FlexGridView.h"

namespace {

const QString kTildada = QStringLiteral("\u2611");
const QString kSinTilde = QStringLiteral("\u2610");
constexpr qint64 kNaranja = 33023;  // RGB(255, 128, 0)

}  // namespace

void FrmConsComprobantes::VuelcaFilas(int desde) {
  grid::FlexGrid& g = ListView1->model();
  const int extra = lista_.ConTildes() ? 1 : 0;
  const int columnas = int(g.Cols()) - extra;
  pintando_ = true;
  g.SetRedraw(false);
  g.SetRows(long(lista_.Filas()) + 1);
  for (int r = desde; r < lista_.Filas(); ++r) {
    const vpick::FilaComprobante& f = lista_.Fila(r);
    if (extra) g.SetTextMatrix(r + 1, 0, f.tildada ? kTildada : kSinTilde);
    for (int c = 0; c < columnas && c < vpick::kColumnas; ++c)
      g.SetTextMatrix(r + 1, c + extra, f.celdas[c]);
    if (f.resaltada && 4 < columnas) {
      g.SetCurrentCell(r + 1, 4 + extra);
      g.SetCellForeColor(kNaranja);
      g.SetCellFontBold(true);
    }
  }
  mostradas_ = lista_.Filas();
  g.SetRedraw(true);
  pintando_ = false;
}

void FrmConsComprobantes::MuestraFilas() {
  grid::FlexGrid& g = ListView1->model();
  pintando_ = true;
  g.SetRedraw(false);
  // formats of the old order go with their rows: the grid is written anew
  g.Clear();
  const int extra = lista_.ConTildes() ? 1 : 0;
  const QVector<vpick::ColumnaLista>& cols = lista_.Columnas();
  for (int c = 0; c < cols.size() && c + extra < g.Cols(); ++c)
    g.SetTextMatrix(0, c + extra, cols[c].titulo);
  g.SetRedraw(true);
  VuelcaFilas(0);
  MuestraSeleccion();
}

void FrmConsComprobantes::MuestraSeleccion() {
  grid::FlexGrid& g = ListView1->model();
  if (lista_.Seleccion() < 0 || lista_.Seleccion() + 1 >= g.Rows()) return;
  pintando_ = true;
  g.SetCurrentCell(lista_.Seleccion() + 1, lista_.ConTildes() ? 1 : 0);
  FilaEntera();
  ListView1->ShowCurrentCell();
  pintando_ = false;
}

void FrmConsComprobantes::FilaEntera() {
  if (!tactil_) return;
  grid::FlexGrid& g = ListView1->model();
  if (g.Row() < g.FixedRows()) return;
  // the row is drawn from its first column to its last whichever cell was clicked
  const long primera = lista_.ConTildes() ? 1 : 0;
  if (g.Col() != primera) g.SetCurrentCell(g.Row(), primera);
  g.SetRowSel(g.Row());
  g.SetColSel(g.Cols() - 1);
}
