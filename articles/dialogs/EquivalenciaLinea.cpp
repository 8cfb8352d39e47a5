/*
 * Fills the packages column and the two equivalence columns of one voucher line.
 * PropuestaEquivalencia looks for a coefficient in S_TA_EQUIV, first from the line's unit to the
 * package unit and then the other way round. Its result is only the text that the prompt opens
 * with; the cell receives what the prompt hands back in Equiv.
 */
#include "articles/dialogs/EquivalenciaLinea.h"

#include "articles/dialogs/FrmPideEquivalencia.h"
#include "articles/dialogs/ListasVariantes.h"
#include "data/Dll_Utiles.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace {

// The coefficient of the article's row from one unit to the other; false without a row.
bool Coeficiente(const QString& articulo, const QString& desde, const QString& hacia,
                 vb::Currency& coeficiente) {
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT Coeficiente FROM S_TA_EQUIV WHERE idarticulo = ") +
      stock::Texto(stock::Codigo(articulo.trimmed(), 25)) + QStringLiteral(" AND idunidad = ") +
      stock::Texto(stock::Codigo(desde.trimmed())) + QStringLiteral(" AND idunidad_equiv = ") +
      stock::Texto(stock::Codigo(hacia.trimmed())));
  // Only a missing row gives false; a stored 0 comes back as found, so callers must test for it
  // before dividing.
  if (rs->EOF()) return false;
  coeficiente = stock::Moneda(gUtiles().ObtieneValorCampo(rs->Fields(0)));
  return true;
}

}  // namespace

// For a quantity of 24, a row from the line's unit to the package unit with 0.5 gives 24 * 0.5 =
// 12. Without that row, one from the package unit to the line's unit with 12 gives 24 / 12 = 2.
vb::Currency PropuestaEquivalencia(const QString& articulo, const QString& unidadLinea,
                                   const QString& unidadPaquete, vb::Currency cantidad) {
  vb::Currency c;
  if (Coeficiente(articulo, unidadLinea, unidadPaquete, c) && c != vb::Currency())
    return cantidad * c;
  if (Coeficiente(articulo, unidadPaquete, unidadLinea, c) && c != vb::Currency())
    return cantidad / c;
  return cantidad;
}

void PideEquivalenciaLinea(grid::FlexGrid& g, long fila) {
  using namespace stock;
  const QString unidad = g.TextMatrix(fila, col::Unidad);
  if (unidad.trimmed() == gUnidadMedidaBL.trimmed()) {
    g.SetTextMatrix(fila, col::Bultos, g.TextMatrix(fila, col::Cantidad));
  } else {
    FrmPideEquivalencia frm;
    frm.lblArticulo->SetCaption(g.TextMatrix(fila, col::Articulo) + QStringLiteral(" - ") +
                                g.TextMatrix(fila, col::Descripcion));
    frm.txtUD->SetText(gUnidadMedidaBL);
    frm.txtEquiv->SetText(TextoCantidad(
        PropuestaEquivalencia(g.TextMatrix(fila, col::Articulo), unidad, gUnidadMedidaBL,
                              Moneda(g.TextMatrix(fila, col::Cantidad)))));
    frm.ShowModal();
    if (!frm.Equiv.isEmpty()) g.SetTextMatrix(fila, col::Bultos, frm.Equiv);
  }
  // Both branches come here, so these two columns are filled even when the prompt left the
  // packages untouched.
  g.SetTextMatrix(fila, col::UDEquiv, unidad);
  g.SetTextMatrix(fila, col::CantEquiv, g.TextMatrix(fila, col::Cantidad));
}
