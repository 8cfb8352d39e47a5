/*
 * Builds the file pattern and filter for archived entries, and puts recovered grid lines through
 * the field validator one row at a time, so a line gets the same checks and fills as a typed one.
 */
#include "voucher/entry/CargasGuardadas.h"

#include "stock/ColumnasGrilla.h"

namespace col = stock::col;

QString PatronCargasGuardadas(const QString& baseDatos, const QString& ejecutable) {
  QString db = baseDatos.trimmed();
  // A database "Mi Base" with executable "Ventas" gives "*Mi_Base_Ventas*.asv".
  db.replace(QLatin1Char(' '), QLatin1Char('_'));
  return QLatin1Char('*') + db + QLatin1Char('_') + ejecutable + QStringLiteral("*.asv");
}

QString FiltroCargasGuardadas(const QString& baseDatos, const QString& ejecutable) {
  return QStringLiteral("Cargas de este sistema (") + ejecutable + QStringLiteral(")|") +
         PatronCargasGuardadas(baseDatos, ejecutable) +
         QStringLiteral("|Todas las cargas (*.asv)|*.asv|Todos los archivos (*.*)|*.*");
}

QStringList RevalidaLineas(stock::Grilla& g, ValidacionCampos& v) {
  QStringList rechazados;
  for (long f = 1; f < g.Rows(); ++f) {
    const QString codigo = g.TextMatrix(f, col::Articulo).trimmed();
    if (codigo.isEmpty()) continue;
    const QString cantidad = g.TextMatrix(f, col::Cantidad).trimmed();
    // The row is made current before each check, since the checks work on the grid's current row.
    g.SetCurrentCell(f, col::Articulo);
    if (!v.CampoValida(QStringLiteral("IdArticulo"), codigo, true)) {
      rechazados << codigo;
      // Stepping back lets the loop's ++f land on the row that moved up into the gap.
      g.RemoveItem(f--);
      continue;
    }
    // the saved quantity, not the one the article's fill proposes
    g.SetTextMatrix(f, col::Cantidad, cantidad);
    g.SetCurrentCell(f, col::Cantidad);
    if (!v.CampoValida(QStringLiteral("Cantidad"), cantidad, true))
      g.SetTextMatrix(f, col::Cantidad, QString());
  }
  return rechazados;
}
