/*
 * Adds up grid columns as vb::Currency for the voucher totals and asks for confirmation before
 * saving. The quantity and amount totals share SumaColumna, and the confirmation recomputes its
 * figures from the grid on each call.
 */
#include "voucher/grid/Totales.h"

#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/grid/Columnas.h"

namespace vgrid {

namespace {

// Sums from row 1, skipping empty cells. A null items turns counting off. Quantities 3, 0 and -1
// give a sum of 2 and 2 items, since negatives count and zeros do not.
vb::Currency SumaColumna(const grid::FlexGrid& g, long col, vb::Currency* items) {
  const Dll_Utiles& u = gUtiles();
  vb::Currency suma;
  for (long r = 1; r < g.Rows(); ++r) {
    const QString texto = g.TextMatrix(r, col);
    if (texto.isEmpty()) continue;
    const vb::Currency q = u.ConvierteMoneda(texto);
    suma += q;
    if (items && q != vb::Currency(0)) *items += vb::Currency(1);
  }
  return suma;
}

}  // namespace

void ObtieneTotales(const grid::FlexGrid& g, vb::Currency& Items, vb::Currency& TotCantidades) {
  // Reset first, because SumaColumna adds to the count it is given.
  Items = vb::Currency();
  TotCantidades = SumaColumna(g, col::Cantidad, &Items);
}

void ObtieneImporte(const grid::FlexGrid& g, vb::Currency& total) {
  total = SumaColumna(g, col::Total, nullptr);
}

QString TextoConfirmaGrabacion(vb::Currency Items, vb::Currency TotCantidades) {
  return QStringLiteral("Total de Items:") + Items.toString() +
         QStringLiteral("\r\nTotal Cantidades: ") + TotCantidades.toString() +
         QStringLiteral("\r\n\r\nConfirma la Grabación? ");
}

bool ConfirmaGrabacion(const grid::FlexGrid& g) {
  vb::Currency items, total;
  ObtieneTotales(g, items, total);
  return dialogs::MsgBox(TextoConfirmaGrabacion(items, total), dialogs::vbYesNo,
                         QStringLiteral("Atención")) == dialogs::vbYes;
}

}  // namespace vgrid
