// A timber line that repeats an earlier row goes into that row.

#include "voucher/stored/Carga.h"

#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"

namespace guardados {

namespace {

bool Igual(const grid::FlexGrid& g, long i, long L, long col) {
  return IgualTexto(g.TextMatrix(i, col).trimmed(), g.TextMatrix(L, col).trimmed());
}

// Rows repeat when columns 0, 3, 4, 5 and 16 match, ignoring case and outer blanks. Code * never
// merges; testing it on L is enough because both codes are already equal.
bool Repite(const grid::FlexGrid& g, long i, long L) {
  return Igual(g, i, L, 0) && Igual(g, i, L, 5) &&
         g.TextMatrix(L, 0).trimmed() != QStringLiteral("*") && Igual(g, i, L, 3) &&
         Igual(g, i, L, 4) && Igual(g, i, L, 16);
}

// Two "|" lists as one: the kept row carries the lots and series of both lines.
QString UneListas(const QString& a, const QString& b) {
  // A lone bar counts as an empty list. Otherwise one bar is left at the join: "A|" and "|B" give
  // "A|B".
  const QString x = a.trimmed(), y = b.trimmed();
  if (y.isEmpty() || y == QStringLiteral("|")) return a;
  if (x.isEmpty() || x == QStringLiteral("|")) return b;
  return (x.endsWith(QLatin1Char('|')) ? x.chopped(1) : x) + QLatin1Char('|') +
         (y.startsWith(QLatin1Char('|')) ? y.mid(1) : y);
}

// Folds row L into row i: unit values become averages weighted by column 8, and totals are summed.
// The two quantities must not add up to 0, which the caller checks. Prices of 10 for 2 units and
// 16 for 4 give 84 / 6 = 14.
void Mezcla(grid::FlexGrid& g, long i, long L) {
  const double qi = gUtiles().ConvierteDoble(g.TextMatrix(i, 8));
  const double ql = gUtiles().ConvierteDoble(g.TextMatrix(L, 8));
  const double largo = (gUtiles().ConvierteDoble(g.TextMatrix(i, 10)) * qi +
                        gUtiles().ConvierteDoble(g.TextMatrix(L, 10)) * ql) /
                       (qi + ql);
  const vb::Currency Qi = Moneda(g.TextMatrix(i, 8)), QL = Moneda(g.TextMatrix(L, 8));
  const vb::Currency Q = Qi + QL;
  auto media = [&](long col) {
    return (Moneda(g.TextMatrix(i, col)) * Qi + Moneda(g.TextMatrix(L, col)) * QL) / Q;
  };
  auto suma = [&](long col) {
    return Texto(Moneda(g.TextMatrix(L, col)) + Moneda(g.TextMatrix(i, col)));
  };
  // The averages and sums are all computed before the first write, since they read cells of row i
  // that are about to be replaced.
  const vb::Currency precio = media(17);
  const QString total = suma(18), totalFinal = suma(21), eq = suma(12);
  const vb::Currency costo = media(41), impuestos = media(43), itc = media(96);
  g.SetTextMatrix(i, 10, Texto(largo));
  // Column 87 gets the same average as column 10, but rounded as money.
  g.SetTextMatrix(i, 87, Texto(vb::Currency::fromDouble(largo)));
  g.SetTextMatrix(i, 12, eq);
  g.SetTextMatrix(i, 8, Texto(Q));
  g.SetTextMatrix(i, 17, Texto(precio));
  g.SetTextMatrix(i, 18, total);
  g.SetTextMatrix(i, 20, Texto(precio));
  g.SetTextMatrix(i, 21, totalFinal);
  g.SetTextMatrix(i, 41, Texto(costo));
  g.SetTextMatrix(i, 43, Texto(impuestos));
  g.SetTextMatrix(i, 96, Texto(itc));
  g.SetTextMatrix(i, 24, UneListas(g.TextMatrix(i, 24), g.TextMatrix(L, 24)));
  g.SetTextMatrix(i, 25, UneListas(g.TextMatrix(i, 25), g.TextMatrix(L, 25)));
}

}  // namespace

// Compares the last row with the earlier ones from row 1, and the first match decides. On true the
// last row has been removed and filaDestino points to the kept one; on false neither the grid nor
// filaDestino has changed.
bool FusionaLineaRepetida(grid::FlexGrid& g, long& filaDestino) {
  const long L = g.Rows() - 1;
  for (long i = 1; i < L; ++i) {
    if (!Repite(g, i, L)) continue;
    // Quantities that cancel out have no average: the line keeps its own row.
    if (Moneda(g.TextMatrix(i, 8)) + Moneda(g.TextMatrix(L, 8)) == vb::Currency()) return false;
    Mezcla(g, i, L);
    // The row can be dropped only now, because Mezcla reads it.
    g.SetRows(g.Rows() - 1);
    filaDestino = i;
    return true;
  }
  return false;
}

}  // namespace guardados
