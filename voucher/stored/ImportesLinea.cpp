// An article line's cost, price without VAT, taxes, total and final prices.

#include "voucher/stored/Carga.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "stock/LiteralStock.h"
#include "ui/common/Formatos.h"

#include <cmath>

namespace guardados {

namespace {

QString Formato(vb::Currency importe) { return FmtMoneda(Texto(importe).trimmed(), -1, false, 0); }

vb::Currency Raw(ado::Recordset& rs, const char* campo) {
  return vb::Currency::fromVariant(R(rs, campo));
}

// Quantity times the price with VAT, when the row holds one, unrounded.
bool TotalConIva(grid::FlexGrid& g, long f) {
  // Returning false tells the caller to write the stored total itself. With quantity 3 in column 8
  // and 12.1 in column 30, column 18 gets 36.3.
  if (g.TextMatrix(f, 30).trimmed().isEmpty()) return false;
  g.SetTextMatrix(f, 18,
                  Texto(gUtiles().ConvierteDoble(g.TextMatrix(f, 8)) *
                        gUtiles().ConvierteDoble(g.TextMatrix(f, 30))));
  return true;
}

// A stored amount over the stored quantity, rounded only by the format.
QString Unitario(ado::Recordset& l, const char* importe) {
  // The callers make sure the quantity is not 0. Dividing as doubles lets 100 / 3 reach the format
  // unrounded, where money would already have cut it to 33.3333.
  return FmtMoneda(Texto(vb::CDbl(R(l, importe)) / vb::CDbl(R(l, "Cantidad"))).trimmed(), -1, false,
                   0);
}

void Convertidos(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  const vb::Currency cot = Cotizacion(c);
  auto por = [&](const char* campo) { return Texto(Convertido(c, l, campo)).trimmed(); };
  g.SetTextMatrix(f, 41, por("Costo"));
  g.SetTextMatrix(f, 20, por("Importe_S_IVA"));
  g.SetTextMatrix(f, 43, por("Impuestos"));
  // iTc is multiplied by the quotation directly, while the other amounts go through Convertido.
  g.SetTextMatrix(f, 96, Texto(Moneda(V(l, "iTc")) * cot).trimmed());
  if (!TotalConIva(g, f)) g.SetTextMatrix(f, 18, por("Total"));
}

void ListaConIva(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  gDB().AbrirRecordset(
      QStringLiteral("SELECT CONIVA FROM VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO = ") +
          stock::Texto(vb::CStr(R(l, "IdArticulo"))) + QStringLiteral(" AND IDLISTA = ") +
          stock::Texto(gUtiles().FormateaCodigo(vb::CStr(R(l, "idLista")), 4)) +
          QStringLiteral(" AND TIPOLISTA = 'V'"),
      c.lista);
  const bool hay = c.lista && c.lista->State() == ado::adStateOpen && !c.lista->EOF();
  // An article with no row in that price list is marked 0, the same as a list without VAT.
  g.SetTextMatrix(
      f, 29, hay && vb::CBool(R(*c.lista, "ConIva")) ? QStringLiteral("-1") : QStringLiteral("0"));
  double sin = 0, imp = 0, tf = 0, tot = 0, q = 0;
  // The final total is used only when the stored price is still net and TotalFinal is larger than
  // Total. Absolute values make this work for negative lines too: -121 against -100 qualifies. A
  // credit note made from an invoice is left out.
  const bool bruto = c.ajustes.PreciosFinales &&
                     !(IgualTexto(c.a.CpteDestino.trimmed(), QStringLiteral("NC")) &&
                       IgualTexto(c.a.TC.trimmed(), QStringLiteral("FC"))) &&
                     Numero(l, "Importe_S_IVA", sin) && Numero(l, "Importe", imp) && sin == imp &&
                     Numero(l, "TotalFinal", tf) && Numero(l, "Total", tot) &&
                     std::fabs(tf) > std::fabs(tot);
  if (!bruto) return;
  // Replaces the total that ImportesLinea wrote before calling here.
  g.SetTextMatrix(f, 18, T(l, "TotalFinal"));
  // A zero quantity has no unit price to derive: the row keeps its own.
  if (Numero(l, "Cantidad", q) && q != 0) g.SetTextMatrix(f, 17, Unitario(l, "TotalFinal"));
}

// Handles lines without a price list. The stored TotalFinal goes to column 18 whenever there is
// one, and the price in column 17 depends on which totals and quantity are usable.
void PreciosFinales(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  if (!c.ajustes.PreciosFinales) return;
  double tot = 0, q = 0;
  const bool hayQ = Numero(l, "Cantidad", q);
  if (!T(l, "TotalFinal").isEmpty()) {
    g.SetTextMatrix(f, 18, T(l, "TotalFinal"));
    if (Numero(l, "Total", tot) && tot > 0) {
      // A line with a discount percentage above 0 keeps the price the row already has.
      if (!(Moneda(V(l, "PorcDto")) > vb::Currency()) && hayQ && q != 0)
        g.SetTextMatrix(f, 17, Unitario(l, "Total"));
    } else if (hayQ && q > 0) {
      // Without a positive Total the price comes from TotalFinal: 242 for 2 units gives 121.
      g.SetTextMatrix(f, 17, Unitario(l, "TotalFinal"));
    } else {
      // With no positive quantity to divide by, the whole TotalFinal stands as the price.
      g.SetTextMatrix(f, 17, Formato(Moneda(V(l, "TotalFinal"))));
    }
  } else if (T(l, "Total").isEmpty() && IgualTexto(c.a.TC, QStringLiteral("NP"))) {
    // An order line with neither total gets price times quantity: 12.5 by 5 gives 62.5.
    g.SetTextMatrix(f, 18, Formato(Raw(l, "Importe") * Raw(l, "Cantidad")));
  }
}

}  // namespace

// Works on the last row, whose quantity in column 8 must already be set by InicioLinea because
// TotalConIva multiplies by it.
void ImportesLinea(Carga& c) {
  grid::FlexGrid& g = *c.a.MSFlexGrid2;
  ado::Recordset& l = *c.lineas;
  const long f = g.Rows() - 1;
  // A converted line ends here, so neither the price list flag nor the final prices are applied to
  // it.
  if (c.a.ConvertirMoneda) {
    Paso([&] { Convertidos(c, g, f); });
    return;
  }
  // Purchases take the cost from the article, other vouchers from the stored line.
  Paso([&] {
    g.SetTextMatrix(f, 41,
                    c.compras
                        ? gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"),
                                           vb::CStr(R(l, "IdArticulo")), QStringLiteral("Costo"),
                                           QStringLiteral("IdArticulo"), 8, QString(), true, false)
                        : T(l, "Costo"));
  });
  g.SetTextMatrix(f, 20, T(l, "Importe_S_IVA"));
  g.SetTextMatrix(f, 43, T(l, "Impuestos"));
  g.SetTextMatrix(f, 96, T(l, "iTc"));
  // This has to precede the price steps below, which may overwrite column 18.
  Paso([&] {
    if (!TotalConIva(g, f)) g.SetTextMatrix(f, 18, T(l, "Total"));
  });
  if (c.compras) return;
  // Just one of the two runs: ListaConIva for a line with a price list, PreciosFinales for the
  // rest.
  if (!EsNulo(l, "idLista"))
    Paso([&] { ListaConIva(c, g, f); });
  else
    Paso([&] { PreciosFinales(c, g, f); });
}

}  // namespace guardados
