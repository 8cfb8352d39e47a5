// An article line's units, prices, sales columns and the columns of its article.

#include "voucher/stored/Carga.h"

#include "accounting/NumeroComprobante.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

namespace guardados {

namespace {

// "-1" is the text of a Visual Basic True, and other steps compare cells with exactly that text.
// Null counts as false.
QString Bandera(ado::Recordset& rs, const char* campo) {
  const QVariant v = R(rs, campo);
  return !vb::IsNull(v) && vb::CBool(v) ? QStringLiteral("-1") : QStringLiteral("0");
}

// usaTrim decides both how the type code is read and the flag handed to the lookup, so the two
// stay in step.
QString Marca(Carga& c, bool usaTrim) {
  const QString tipo = usaTrim ? T(*c.articulo, "idTipo") : V(*c.articulo, "idTipo");
  return gDB().DatosTabla(QStringLiteral("V_TA_TipoArticulo"), tipo, QStringLiteral("Descripcion"),
                          QStringLiteral("IdTipo"), 8, QString(), usaTrim, false);
}

// A difference or product with a Null field has no value: the cell is left empty.
QString Diferencia(ado::Recordset& rs, const char* a, const char* b) {
  if (EsNulo(rs, a) || EsNulo(rs, b)) return QString();
  return Texto(vb::Currency::fromVariant(R(rs, a)) - vb::Currency::fromVariant(R(rs, b)));
}
QString Producto(ado::Recordset& rs, const char* a, const char* b) {
  if (EsNulo(rs, a) || EsNulo(rs, b)) return QString();
  return Texto(vb::Currency::fromVariant(R(rs, a)) * vb::Currency::fromVariant(R(rs, b)));
}

// The letter depends on both sides of the sale: CONDIVA from the configuration and the
// CondicionIva in the voucher's header.
QString Letra(Carga& c) {
  return ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")), V(*c.cab, "CondicionIva"));
}

// Column 17 has three sources, tried in order: the converted amount, the amount without VAT, and
// the amount as stored.
void PrecioUnitario(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  double imp = 0, sin = 0;
  // The comparison of the two amounts counts only when both could be read as numbers; otherwise
  // the zeros they start with would be compared.
  const bool conImportes = Numero(l, "Importe", imp) && Numero(l, "Importe_S_IVA", sin);
  // Conversion comes first, so a converted line starts from Importe even where the net price would
  // apply. Without it, 121 against 100 under condition "1" gives 100, unless final prices are in
  // use.
  if (c.a.ConvertirMoneda)
    g.SetTextMatrix(f, 17, Texto(Convertido(c, l, "Importe")));
  else if (T(*c.cab, "CondicionIva") == QStringLiteral("1") && conImportes && imp > sin &&
           !c.ajustes.PreciosFinales)
    g.SetTextMatrix(f, 17, T(l, "Importe_S_IVA"));
  else
    g.SetTextMatrix(f, 17, T(l, "Importe"));
}

// Column 30 is filled only for lines known not to be exempt, and then only for letter B or final
// prices. In other cases the cell keeps what it had.
void PrecioConIva(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  const QVariant exento = R(l, "Exento");
  // Null is tested first because it has no truth value; an unknown exemption is treated here like
  // an exempt line.
  if (vb::IsNull(exento) || vb::CBool(exento)) return;
  if (!(IgualTexto(Letra(c), QStringLiteral("B")) || c.ajustes.PreciosFinales)) return;
  // With final prices and no conversion the taxes are taken off: 121 with taxes of 21 gives 100. A
  // Null in either field empties the cell.
  if (c.a.ConvertirMoneda)
    g.SetTextMatrix(f, 30, Texto(Convertido(c, l, "Importe")));
  else if (c.ajustes.PreciosFinales)
    g.SetTextMatrix(f, 30, Diferencia(l, "Importe", "Impuestos"));
  else
    g.SetTextMatrix(f, 30, T(l, "Importe"));
}

void ColumnasArticulo(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& a = *c.articulo;
  ado::Recordset& l = *c.lineas;
  g.SetTextMatrix(f, 62, Marca(c, false));
  g.SetTextMatrix(f, 63, T(a, "Presentacion"));
  g.SetTextMatrix(f, 19, Bandera(a, "Exento"));
  g.SetTextMatrix(f, 22, Bandera(a, "UsaSerie"));
  g.SetTextMatrix(f, 23, Bandera(a, "UsaLote"));
  // Either automatic lot setting marks the row as using lots, whatever the article says.
  if (gAsignaLoteAutomaticoIng || gAsignaLoteAutomaticoIngOP)
    g.SetTextMatrix(f, 23, QStringLiteral("-1"));
  g.SetTextMatrix(f, 49, Bandera(a, "Perecedero"));
  // This is the starting coefficient. Coeficiente replaces it later when the line's units differ,
  // so it has to run after this method.
  g.SetTextMatrix(f, 10, QStringLiteral("1"));
  g.SetTextMatrix(f, 33, QStringLiteral("*"));
  g.SetTextMatrix(f, 64, Bandera(a, "UsaTalle"));
  g.SetTextMatrix(f, 97, Bandera(a, "PIDEEQUIVALENCIA"));
  g.SetTextMatrix(f, 79, Bandera(a, "pesable"));
  g.SetTextMatrix(f, 80, T(a, "codigobarra"));
  g.SetTextMatrix(f, 62, Marca(c, true));
  g.SetTextMatrix(f, 42, T(a, "CuentaContable"));
  g.SetTextMatrix(f, 100, T(a, "CodigoArtProveedor"));
  // The line's rate is written first so that the test below can read it back as a number; empty or
  // zero then gives way to the general rate.
  g.SetTextMatrix(f, 36, V(l, "AlicIVA"));
  // The general rate written in the grid's own number form.
  if (gUtiles().ConvierteDoble(g.TextMatrix(f, 36)) == 0) g.SetTextMatrix(f, 36, Texto(c.cmn.PIVA));
  // When an FP becomes an NCFP the line's own rate is put back, even if it is zero, which undoes
  // the general rate chosen just above.
  if (IgualTexto(c.a.TC.trimmed(), QStringLiteral("FP")) &&
      IgualTexto(c.a.CpteDestino.trimmed(), QStringLiteral("NCFP")))
    g.SetTextMatrix(f, 36, V(l, "AlicIVA"));
  g.SetTextMatrix(f, 81, T(l, "Importe_S_IVA"));
}

// A Null unit differs from nothing.
bool UnidadesDistintas(ado::Recordset& l) {
  return !EsNulo(l, "IdUnidadBase") && !EsNulo(l, "IdUnidad") &&
         !IgualTexto(V(l, "IdUnidadBase"), V(l, "IdUnidad"));
}

// Purchases read the equivalence from Equiv_UDBase and sales from CantidadUd. In both, a Null
// gives 1, and equal or unknown units leave column 10 as it was.
void Coeficiente(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  if (c.compras) {
    if (!EsNulo(l, "PorcDto")) g.SetTextMatrix(f, 14, T(l, "PorcDto"));
    if (EsNulo(l, "Equiv_UDBase"))
      g.SetTextMatrix(f, 10, QStringLiteral("1"));
    else if (UnidadesDistintas(l))
      g.SetTextMatrix(f, 10, T(l, "Equiv_UDBase"));
    return;
  }
  if (EsNulo(l, "CantidadUd")) {
    g.SetTextMatrix(f, 10, QStringLiteral("1"));
  } else if (UnidadesDistintas(l)) {
    g.SetTextMatrix(f, 10, T(l, "CantidadUd"));
    // Twelve per unit and a quantity of 2 put 24 in column 77.
    g.SetTextMatrix(f, 77, Producto(l, "CantidadUd", "Cantidad"));
  }
}

}  // namespace

// The steps depend on each other through the cells of the last row, so their order matters: base
// unit, prices, article columns, coefficient, and last the line's own values that override the
// article's.
void PreciosLinea(Carga& c) {
  grid::FlexGrid& g = *c.a.MSFlexGrid2;
  ado::Recordset& l = *c.lineas;
  const long f = g.Rows() - 1;
  g.SetTextMatrix(f, 11, T(l, "IdUnidadBase"));
  // A quantity already in column 12 is kept. Otherwise a line measured in its base unit takes
  // Cantidad and any other takes CantidadUd, which is why column 11 is written before this.
  if (Moneda(g.TextMatrix(f, 12)) == vb::Currency())
    g.SetTextMatrix(f, 12,
                    IgualTexto(g.TextMatrix(f, 5).trimmed(), g.TextMatrix(f, 11).trimmed())
                        ? T(l, "Cantidad")
                        : T(l, "CantidadUd"));
  Paso([&] { PrecioUnitario(c, g, f); });
  Paso([&] { PrecioConIva(c, g, f); });
  // Sales take the discount as it comes, while for purchases Coeficiente writes it only when it is
  // not Null.
  if (!c.compras) {
    g.SetTextMatrix(f, 14, T(l, "PorcDto"));
    g.SetTextMatrix(f, 2, T(l, "idLista"));
    g.SetTextMatrix(
        f, 91,
        V(*c.cab, "EnComodato") == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0"));
    if (c.pideDeposito) g.SetTextMatrix(f, 6, T(l, "IdDeposito"));
  }
  // Without an open article recordset standing on a record, the article's columns are skipped and
  // the line keeps only its own data.
  if (c.hayArticulo && c.articulo && c.articulo->State() == ado::adStateOpen && !c.articulo->EOF())
    Paso([&] { ColumnasArticulo(c, g, f); });
  Paso([&] { Coeficiente(c, g, f); });
  // A line without a base unit is treated as measured in its own unit, from column 5.
  g.SetTextMatrix(f, 44, EsNulo(l, "IdUnidadBase") ? g.TextMatrix(f, 5) : T(l, "IdUnidadBase"));
  // This comes after ColumnasArticulo so that a presentation stored on the line wins over the
  // article's.
  if (!EsNulo(l, "Presentacion")) g.SetTextMatrix(f, 63, T(l, "Presentacion"));
}

}  // namespace guardados
