/*
 * Finds articles by brand description and supplier code, and adds the chosen one to the voucher
 * grid. The lookups are plain queries that give empty results when nothing matches.
 * AgregaCodigoMarca takes the article code they yield and runs it, then the quantity, through
 * ValidacionCampos on the grid's last row.
 */
#include "voucher/entry/MarcaRapida.h"

#include "data/DB_Dll.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/VariantesLinea.h"

namespace col = stock::col;

namespace {

QString Valor(const ado::RecordsetPtr& rs, const char* c) {
  return gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(c)));
}

}  // namespace

// The "%" put in front of the pattern lets the text match anywhere in the description.
QList<QPair<QString, QString>> BuscaMarcas(const QString& texto) {
  QList<QPair<QString, QString>> r;
  if (texto.size() < 2) return r;
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT Descripcion, idTipo FROM v_ta_tipoarticulo WHERE descripcion LIKE ") +
      stock::Texto(QLatin1Char('%') + PatronComienzaCon(texto.trimmed())) +
      QStringLiteral(" ESCAPE '!' ORDER BY descripcion"));
  for (; !rs->EOF(); rs->MoveNext())
    r.append({Valor(rs, "idTipo").trimmed(), Valor(rs, "Descripcion").trimmed()});
  return r;
}

// The first row is taken when several articles match. descripcion is written only on a match, so
// the caller must start it empty.
QString ValidaMarca_CodArtProv(const QString& marca, const QString& codigoProveedor,
                               QString* descripcion) {
  if (marca.trimmed().isEmpty() || codigoProveedor.trimmed().isEmpty()) return QString();
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT a.Descripcion, a.idarticulo FROM v_ma_articulos a INNER JOIN "
                     "V_TA_TipoArticulo b ON a.IDTIPO = b.IdTipo WHERE b.descripcion = ") +
      stock::Texto(marca) + QStringLiteral(" AND a.CodigoArtProveedor = ") +
      stock::Texto(stock::Codigo(codigoProveedor.trimmed(), 25)));
  if (rs->EOF()) return QString();
  if (descripcion) *descripcion = Valor(rs, "Descripcion");
  return Valor(rs, "idarticulo");
}

// The three outputs are set in either case: an unknown article empties them, so no values of an
// earlier article remain.
bool MostrarMarcaCodArtProv(const QString& IdArticulo, QString& marca, QString& codigoProveedor,
                            QString& descripcion) {
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT a.CodigoArtProveedor, a.Descripcion, b.Descripcion AS "
                     "DescripcionMarca FROM v_ma_articulos a INNER JOIN v_ta_tipoarticulo b ON "
                     "a.idtipo = b.idtipo WHERE a.idarticulo = ") +
      stock::Texto(stock::Codigo(IdArticulo.trimmed(), 25)));
  const bool hay = !rs->EOF();
  marca = hay ? Valor(rs, "DescripcionMarca") : QString();
  codigoProveedor = hay ? Valor(rs, "CodigoArtProveedor") : QString();
  descripcion = hay ? Valor(rs, "Descripcion") : QString();
  return hay;
}

// With 5 rows and an article in row 4, the grid grows to 6 and the line goes into row 5; on
// success a blank row 6 follows and becomes current. With row 4 blank, the line goes into row 4
// itself.
bool AgregaCodigoMarca(stock::Grilla& g, ValidacionCampos& v, const QString& IdArticulo,
                       const QString& cantidad) {
  if (IdArticulo.trimmed().isEmpty()) return false;
  if (!g.TextMatrix(g.Rows() - 1, col::Articulo).trimmed().isEmpty()) g.SetRows(g.Rows() + 1);
  const long f = g.Rows() - 1;
  // CampoValida is given no row, so the current cell must be on the new line before each call.
  g.SetCurrentCell(f, col::Articulo);
  // Empties the cells but keeps the row: its blank article cell makes the next call use it again.
  auto vacia = [&] {
    for (long c = 0; c < g.Cols(); ++c) g.SetTextMatrix(f, c, QString());
    return false;
  };
  if (!v.CampoValida(QStringLiteral("IdArticulo"), IdArticulo.trimmed(), false)) return vacia();
  g.SetCurrentCell(f, col::Cantidad);
  // a refused quantity leaves no line either, so that the corrected one is not added twice
  if (!v.CampoValida(QStringLiteral("Cantidad"), cantidad, false)) return vacia();
  g.SetRows(g.Rows() + 1);
  g.SetCurrentCell(g.Rows() - 1, col::Articulo);
  return true;
}
