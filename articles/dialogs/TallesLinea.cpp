/*
 * Carries one grid line through the size dialog, using the lot and serial columns for the variant
 * and quantity lists, and writes to the line only after an acceptance.
 */
#include "articles/dialogs/TallesLinea.h"

#include "articles/dialogs/FrmTalle.h"
#include "articles/dialogs/ListasVariantes.h"
#include "platform/grid/FlexGrid.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

bool PideTallesLinea(grid::FlexGrid& g, long fila, QString& cantidad) {
  using namespace stock;
  FrmTalle frm;
  frm.eIdArticulo = g.TextMatrix(fila, col::Articulo);
  frm.TalleColorSexo = g.TextMatrix(fila, col::NroLote);
  frm.Cantidades = g.TextMatrix(fila, col::NroSerie);
  frm.CantidadPedida = Moneda(cantidad).toDouble();
  frm.ePermiteModificarCantidades = true;
  frm.Mostrar();
  if (!frm.Aceptado) return false;
  g.SetTextMatrix(fila, col::NroLote, frm.TalleColorSexo);
  g.SetTextMatrix(fila, col::NroSerie, frm.Cantidades);
  // Read back from the dialog, which replaces it with the variants' total when the user agrees to
  // change it.
  cantidad = TextoCantidad(frm.CantidadPedida);
  g.SetTextMatrix(fila, col::Cantidad, cantidad);
  return true;
}
