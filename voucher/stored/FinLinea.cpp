// The end of an article line: price unit and amount per unit of the timber trade, the
// merge of a repeated line, packages, weight and volume, exemptions and the reference units.

#include "voucher/stored/Carga.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "session/ModSesion.h"
#include "stock/Importacion.h"

namespace guardados {

namespace {

bool DestinoProforma(const Carga& c) {
  return IgualTexto(c.a.CpteDestino.trimmed(), QStringLiteral("FP")) ||
         IgualTexto(c.a.CpteDestino.trimmed(), QStringLiteral("NCFP"));
}

// True for an order line whose base unit is the kilo but which was entered in another unit.
// FinLinea then takes the packages from Equiv_UDBase instead of Cant_BL.
bool PaquetesEquivalentes(Carga& c) {
  ado::Recordset& l = *c.lineas;
  const QString kg = gUnidadMedidaKG.trimmed();
  return IgualTexto(T(l, "TC"), QStringLiteral("NP")) && IgualTexto(T(l, "IdUnidadBase"), kg) &&
         !IgualTexto(T(l, "IdUnidad"), kg) && !c.a.esModificacion && !c.ajustes.NoConvertirBLaKG;
}

// On a merged line the quantities add to those of the kept row.
QString Cantidad(Carga& c, grid::FlexGrid& g, long f, long col, const QString& valor) {
  // If the kept row shows 3 and the repeated line brings 2, the result is 5; a line with its own
  // row just gives 2. The cell must therefore not yet hold the new line's figure.
  if (!c.fusionada) return valor;
  return Texto(Moneda(g.TextMatrix(f, col)) + Moneda(valor));
}

void Exenciones(Carga& c, grid::FlexGrid& g, long f) {
  const bool hay =
      c.hayArticulo && c.articulo && c.articulo->State() == ado::adStateOpen && !c.articulo->EOF();
  const QString abrev = hay ? T(*c.articulo, "Descripabrev") : QString();
  // An abbreviation that is exactly PROFORMA sets column 19 to 1. A longer one such as PROFORMA10
  // leaves that column alone and puts the remainder, 10, in column 36.
  if (DestinoProforma(c)) {
    if (IgualTexto(abrev, QStringLiteral("PROFORMA")))
      g.SetTextMatrix(f, 19, QStringLiteral("1"));
    else if (IgualTexto(abrev.left(8), QStringLiteral("PROFORMA")) && abrev.size() > 8)
      g.SetTextMatrix(f, 36, abrev.mid(8));
  }
  if (T(*c.cab, "CondicionIva") == QStringLiteral("3") && hay &&
      IgualTexto(T(*c.articulo, "procedencia"), QStringLiteral("EXENTO LEY")))
    g.SetTextMatrix(f, 19, QStringLiteral("1"));
}

}  // namespace

// Expects the line being loaded to be the last row of the grid and c.articulo to be still open, as
// InicioLinea leaves them.
void FinLinea(Carga& c) {
  grid::FlexGrid& g = *c.a.MSFlexGrid2;
  ado::Recordset& l = *c.lineas;
  c.filaLinea = g.Rows() - 1;
  if (!c.compras && gMaderera) {
    const long f = g.Rows() - 1;
    g.SetTextMatrix(f, 15, T(l, "Ud_Pr"));
    // Column 16 has to be filled before the merge, which compares it to decide whether two rows
    // are the same line.
    Paso([&] {
      g.SetTextMatrix(f, 16,
                      c.a.ConvertirMoneda ? Texto(Convertido(c, l, "Importe_Ud")).trimmed()
                                          : T(l, "Importe_Ud"));
    });
    Paso([&] { c.fusionada = FusionaLineaRepetida(g, c.filaLinea); });
  }
  // The row is taken again from c.filaLinea: after a merge the last row is gone and the line lives
  // in an earlier one.
  const long f = c.filaLinea;
  const QString paquetes =
      Cantidad(c, g, f, 66, PaquetesEquivalentes(c) ? V(l, "Equiv_UDBase") : V(l, "Cant_BL"));
  // Both package figures are computed before column 66 is written. On a merged line Cantidad adds
  // to that cell, so computing this one later would count the line twice.
  const QString paquetesLinea = Cantidad(c, g, f, 66, V(l, "Cant_BL"));
  g.SetTextMatrix(f, 66, paquetes);
  g.SetTextMatrix(f, 67, Cantidad(c, g, f, 67, V(l, "CANT_KG")));
  g.SetTextMatrix(f, 65, Cantidad(c, g, f, 65, V(l, "CANT_M3")));
  Paso([&] { Exenciones(c, g, f); });
  g.SetRow(f);
  Paso([&] { CalculaCantidadesReferencia(g, f); });
  // The stored packages replace the equivalent ones only after the reference quantities have been
  // calculated with the latter in the cell.
  if (c.ajustes.PideBultosAPP) g.SetTextMatrix(f, 66, paquetesLinea);
  if (c.articulo) gDB().CierraRecordset(c.articulo);
}

}  // namespace guardados
