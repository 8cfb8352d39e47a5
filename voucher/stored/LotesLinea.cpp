// An article line's lots and series, its own exemption, taxes and totals, the quantity
// left to apply, the voucher number and the timber measures.

#include "voucher/stored/Carga.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "session/ModSesion.h"
#include "stock/LiteralStock.h"
#include "ui/common/UtilArchivos.h"

namespace guardados {

namespace {

// Blanco uses this as the text colour of measure cells that do not apply to an article.
constexpr qint64 kBlanco = 0xFFFFFF;

// The lot stored on the line comes first. The stock table is asked only for a purchase whose
// article is perishable and whose line has no lot of its own.
void Lotes(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  g.SetTextMatrix(f, 24, T(l, "Nro_Lote"));
  // Column 49 is the perishable flag that ColumnasArticulo writes as "-1" or "0", so the article
  // columns must already be in the row when this test runs.
  if (c.compras && g.TextMatrix(f, 49) == QStringLiteral("-1") &&
      g.TextMatrix(f, 24).trimmed().isEmpty())
    Paso([&] {
      // The article alone could match stock rows of other vouchers, so type and number narrow the
      // search to this one.
      const QString condicion =
          QStringLiteral("TC = ") + stock::Texto(gUtiles().FormateaCodigo(c.a.TC.trimmed(), 4)) +
          QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(c.a.SucNroLetra);
      g.SetTextMatrix(f, 24,
                      gDB().DatosTabla(QStringLiteral("ZX_ALMACEN"),
                                       gUtiles().FormateaCodigo(g.TextMatrix(f, 0).trimmed(), 25),
                                       QStringLiteral("NROLOTE"), QStringLiteral("idarticulo"), 8,
                                       condicion, false, false));
    });
  g.SetTextMatrix(f, 25, T(l, "Nro_Serie"));
  g.SetTextMatrix(f, 40, T(l, "ControladoPor"));
  g.SetTextMatrix(f, 39, T(l, "IdOrigen"));
}

// Column 18 plus the internal and fuel taxes per unit times the quantity, the quantity as
// written (not cut to four decimals) and the sum unrounded.
double TotalConImpuestos(grid::FlexGrid& g, long f) {
  // With 100 in column 18, 2 in column 43, 1 in column 96 and a quantity of 3, the result is 100 +
  // 6 + 3 = 109.
  const double q = gUtiles().ConvierteDoble(g.TextMatrix(f, 8));
  return Moneda(g.TextMatrix(f, 18)).toDouble() + Moneda(g.TextMatrix(f, 43)).toDouble() * q +
         Moneda(g.TextMatrix(f, 96)).toDouble() * q;
}

void Ventas(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  if (c.cmn.EntregadoMostrador) g.SetTextMatrix(f, 9, V(l, "EntregadoMOstrador"));
  // A rate of zero or less does not replace what column 36 already holds, which may be the general
  // rate put there by ColumnasArticulo.
  if (Moneda(T(l, "AlicIVA")) > vb::Currency()) g.SetTextMatrix(f, 36, T(l, "AlicIVA"));
  // With final prices column 18 is taken as it stands; adding columns 43 and 96 would charge the
  // taxes again.
  g.SetTextMatrix(f, 21,
                  c.ajustes.PreciosFinales ? Texto(Moneda(g.TextMatrix(f, 18)))
                                           : Texto(TotalConImpuestos(g, f)));
}

void Compras(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  // A Null list price leaves column 82 untouched, and only a real one is multiplied by the
  // exchange rate.
  if (!EsNulo(l, "Precio_Lista")) {
    vb::Currency lista = vb::Currency::fromVariant(R(l, "Precio_Lista"));
    if (c.a.ConvertirMoneda) lista *= Cotizacion(c);
    g.SetTextMatrix(f, 82, Texto(lista));
  }
  g.SetTextMatrix(
      f, 21,
      IgualTexto(c.a.TC, QStringLiteral("FCC")) ? V(l, "Total") : Texto(TotalConImpuestos(g, f)));
  g.SetTextMatrix(f, 78, V(l, "CodigoArtProveedor"));
  // Column 118 is what remains of column 21 after column 117, so the three must be written in this
  // order. With 109 in column 21, 2 in column 43 and a quantity of 3, they give 6 and 103.
  g.SetTextMatrix(f, 117, Texto(Moneda(g.TextMatrix(f, 43)) * Moneda(g.TextMatrix(f, 8))));
  g.SetTextMatrix(f, 118, Texto(Moneda(g.TextMatrix(f, 21)) - Moneda(g.TextMatrix(f, 117))));
}

// The colour goes to the current cell, so the grid's current row and column move here and are not
// put back.
void Blanco(grid::FlexGrid& g, long f, long col) {
  g.SetCol(col);
  g.SetRow(f);
  g.SetCellForeColor(kBlanco);
}

void Medidas(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  QString bandera = gDB()
                        .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), vb::CStr(R(l, "IdArticulo")),
                                    QStringLiteral("PIDEMEDIDAS"), QStringLiteral("IDARTICULO"), 8,
                                    QString(), true, false)
                        .trimmed();
  // An article without a flag counts as one that does not ask for measures.
  if (bandera.isEmpty()) bandera = QStringLiteral("FALSO");
  const bool pide = ValorBooleano(bandera, true);
  g.SetTextMatrix(f, 86, pide ? QStringLiteral("1") : QStringLiteral("0"));
  if (!pide) {
    for (long col : {3L, 4L, 10L}) Blanco(g, f, col);
    return;
  }
  g.SetTextMatrix(f, 3, T(l, "Espesor"));
  g.SetTextMatrix(f, 4, T(l, "Ancho"));
  g.SetTextMatrix(f, 70, T(l, "IdUnidad"));
  // Column 10 takes the line's equivalence only when the unit in column 5 is the one in gMadTiras.
  // For other units its text stays and only its colour changes.
  if (IgualTexto(g.TextMatrix(f, 5), gMadTiras.trimmed()))
    g.SetTextMatrix(f, 10, T(l, "Equiv_UDBase"));
  else
    Blanco(g, f, 10);
}

}  // namespace

// Works on the last row of the grid, the same one PreciosLinea fills, and reads back quantity, net
// total and unit taxes from its cells instead of from the recordset.
void LotesLinea(Carga& c) {
  grid::FlexGrid& g = *c.a.MSFlexGrid2;
  ado::Recordset& l = *c.lineas;
  const long f = g.Rows() - 1;
  if (!IgualTexto(c.a.TC.trimmed(), QStringLiteral("NP"))) Paso([&] { Lotes(c, g, f); });
  // ColumnasArticulo writes the article's exemption in this same column; here the line's own value
  // takes its place, and Null counts as not exempt.
  g.SetTextMatrix(f, 19,
                  !EsNulo(l, "Exento") && vb::CBool(R(l, "Exento")) ? QStringLiteral("-1")
                                                                    : QStringLiteral("0"));
  Paso([&] {
    if (c.compras)
      Compras(c, g, f);
    else
      Ventas(c, g, f);
  });
  // A line of 10 with 4 already applied leaves 6.
  Paso([&] { g.SetTextMatrix(f, 26, Texto(vb::CDbl(R(l, "Cantidad")) - c.aplicado).trimmed()); });
  g.SetTextMatrix(f, 72, c.a.SucNroLetra.trimmed());
  if (!c.compras && gMaderera) Paso([&] { Medidas(c, g, f); });
}

}  // namespace guardados
