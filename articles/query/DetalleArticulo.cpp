/*
 * Reads what the query window shows about one article and hands it back as plain structs: its
 * texts, its balance per warehouse and its similar articles. The three entry functions are
 * independent of each other and keep no state between calls. Each runs its statements through
 * AbreConsulta with bound values, tests the result with hayFila and turns fields into text through
 * v. The similar articles take one more step: a statement is chosen for the connected engine, and
 * its rows are then priced one by one.
 */
#include "articles/query/DetalleArticulo.h"

#include "articles/query/AbreConsulta.h"
#include "articles/query/ListaArticulos.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "stock/ClsCmnCptes.h"
#include "ui/codelookup/ComandoPropio.h"

namespace consulta {

namespace {

// The state is tested first, so a recordset that did not open counts as having no row and is not
// asked for EOF.
bool hayFila(const ado::RecordsetPtr& rs) { return rs->State() != 0 && !rs->EOF(); }

QString v(ado::Recordset& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs.Fields(QLatin1String(campo)).Value());
}

// The first column of the first row, empty when none.
QString uno(const QString& sql, const QVariantList& valores) {
  ado::RecordsetPtr rs = AbreConsulta(sql, valores);
  return hayFila(rs) ? gUtiles().ObtieneValorCampo(rs->Fields(0).Value()) : QString();
}

// Accepts a flag as a word in English or Spanish or as a number: "True", "verdadero", "1" and "-1"
// are true, while "0" and an empty text are false.
bool verdadero(const QString& s) {
  return s.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         s.trimmed().compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0 ||
         vb::Val(s) != 0;
}

// Only a null in the purpose's own column falls back to IdUnidad; a blank text there is kept as a
// blank unit. That is why the raw value is tested before it becomes text.
QString unidadDe(ado::Recordset& rs, const char* propia) {
  const QVariant u = rs.Fields(QLatin1String(propia)).Value();
  return u.isNull() ? v(rs, "IdUnidad").trimmed() : u.toString().trimmed();
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kRegla = QString(52, QLatin1Char('-'));

}  // namespace

DetalleArticulo MuestraDatosArticulo(const QString& codigo, ModoUnidad modo, bool catalogo,
                                     const QString& carpetaImagenes) {
  DetalleArticulo d;
  ado::RecordsetPtr rs =
      AbreConsulta(QStringLiteral("select * from v_ma_articulos where idarticulo = ?"),
                   {gUtiles().FormateaCodigo(codigo, 25)});
  // An unknown code returns the struct as built: encontrado false and every text empty, the code
  // included.
  if (!hayFila(rs)) return d;
  ado::Recordset& r = *rs;
  d.encontrado = true;
  d.codigo = codigo;
  // RutaImagen only tells whether there is a picture; the path is built from the code. In
  // catalogue mode, folder "img/" and code " 12" give "img/thumbs4/12.bmp". The folder must end in
  // a separator, since none is added here.
  if (!v(r, "RutaImagen").isEmpty())
    d.imagen = carpetaImagenes +
               (catalogo ? QStringLiteral("thumbs4/") : QStringLiteral("thumbs3/")) +
               codigo.trimmed() + QStringLiteral(".bmp");
  d.descripcion = v(r, "Descripcion");
  d.unidad = modo == ModoUnidad::Compras ? unidadDe(r, "UD_CPRA")
             : modo == ModoUnidad::Stock ? unidadDe(r, "UD_STOCK")
                                         : v(r, "IdUnidad").trimmed();
  // Each part ends its own line even when the field is empty, so the rules keep their places
  // between the sections.
  for (const QString& linea : {v(r, "Descripcion"), v(r, "Descripabrev"), kRegla, v(r, "notas"),
                               kRegla, v(r, "Observaciones"), kRegla})
    d.notas += linea + kCrLf;
  const QString marca =
      uno(QStringLiteral("SELECT Descripcion FROM v_ta_tipoarticulo WHERE idTipo = ?"),
          {gUtiles().FormateaCodigo(v(r, "idTipo").trimmed(), 4)});
  d.datos = QStringLiteral("Presentación: ") + v(r, "Presentacion") + kCrLf +
            QStringLiteral("Marca...........: ") + marca + kCrLf +
            QStringLiteral("Cod. Barra....: ") + v(r, "codigobarra").trimmed();
  // Kept untrimmed because it is also the key of the two supplier lookups below.
  const QString cuenta = v(r, "CuentaProveedor");
  const QString proveedor =
      uno(QStringLiteral("SELECT Descripcion FROM ma_cuentas WHERE codigo = ?"), {cuenta});
  d.masDatos = QStringLiteral("Cod. Prov......: ") + cuenta + kCrLf +
               QStringLiteral("Nombre Prov.: ") + proveedor.left(18) + kCrLf +
               QStringLiteral("Art. Prov........: ") + v(r, "CodigoArtProveedor").trimmed();
  // A supplier with no row in ma_cuentasAdic gives an empty text, which reads as false and shows
  // "NO".
  const bool compartido = verdadero(uno(
      QStringLiteral("SELECT ProveedorCompartido FROM ma_cuentasAdic WHERE codigo = ?"), {cuenta}));
  d.masDatos2 = QStringLiteral("Ud. Medida...: ") + v(r, "IdUnidad").trimmed() + kCrLf +
                QStringLiteral("Compartido....: ") +
                (compartido ? QStringLiteral("SI") : QStringLiteral("NO")) + kCrLf +
                QStringLiteral("Ubicacion...: ") + v(r, "ubicacion_habitual").trimmed();
  return d;
}

std::vector<StockDeposito> CargarDepositos(const QString& IdArticulo, ClsCmnCptes& cptes) {
  const QString ignorar = QStringLiteral("Ignorar");
  // The article's own unit, read once; a code no article has has no balance anywhere.
  ado::RecordsetPtr articulo = AbreConsulta(
      QStringLiteral("SELECT IdUnidad FROM v_ma_articulos WHERE idarticulo = ?"), {IdArticulo});
  // Checked once before the loop: for an unknown article every warehouse is still listed, but with
  // a zero balance and without calling ObtieneStock.
  const bool existe = hayFila(articulo);
  const QString unidadArticulo =
      existe ? gUtiles().FormateaCodigo(v(*articulo, "IdUnidad").trimmed(), 4) : QString();
  std::vector<StockDeposito> r;
  ado::RecordsetPtr rs = AbreConsulta(
      QStringLiteral("SELECT IdDeposito,Descripcion FROM V_TA_DEPOSITO order by iddeposito"));
  while (hayFila(rs)) {
    const QString dep = v(*rs, "IdDeposito").trimmed();
    QString deposito = dep;
    // The unit goes to ObtieneStock by pointer, so each warehouse starts from a fresh copy and
    // nothing written during one call reaches the next. The label likewise uses dep, not the
    // variable handed over.
    QString unidad = unidadArticulo;
    const vb::Currency saldo =
        existe ? cptes.ObtieneStock(IdArticulo, deposito, ignorar, ignorar, ignorar, &unidad)
               : vb::Currency();
    r.push_back({dep + QLatin1Char('-') + v(*rs, "Descripcion").trimmed(), saldo.toString()});
    rs->MoveNext();
  }
  return r;
}

// One row per similar article: its stock is summed over the warehouses (a join with the
// balances gave a row per warehouse), and a pair written both ways lists it once.
const QString kStockSumado = QStringLiteral(
    "(SELECT SUM(s.CantidadUD) FROM dbo.Stk_Stock_UDKG AS s WHERE m.IDARTICULO COLLATE "
    "Latin1_General_CI_AI = s.IDArticulo COLLATE Latin1_General_CI_AI) AS CantidadUD");

// P is a column name, which cannot be bound, so it is written into the text and must name a price
// column of the view; the alias PRECIO lets the caller read it under one name. The join matches
// either member of a pair, so the article itself comes back too and the outer condition removes
// it. That condition also drops pairs whose codes match no article, as a null fails the
// comparison. TOP 50 applies before this removal, so fewer than 50 rows may remain.
Sentencia SentenciaSimilares(const QString& P, const QString& codigo) {
  const QString C = gUtiles().FormateaCodigo(codigo, 25);
  return {
      QStringLiteral("SELECT IDARTICULO,DESCRIPCION,DescripAbrev,CANTIDADUD,") + P +
          QStringLiteral(" AS PRECIO FROM( SELECT DISTINCT TOP 50 m.IDARTICULO, m.DESCRIPCION, "
                         "m.DescripAbrev, ") +
          kStockSumado + QStringLiteral(", dbo.VT_RubroTipoArtDesc.") + P +
          QStringLiteral(
              " FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN dbo.V_MA_ARTICULOS AS m ON "
              "dbo.VT_RubroTipoArtDesc.IDARTICULO  COLLATE Latin1_General_CI_AI = m.IDARTICULO  "
              "COLLATE Latin1_General_CI_AI  RIGHT OUTER JOIN dbo.b_articulos_equivalencias AS e "
              "ON e.IdArticulo1  COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE "
              "Latin1_General_CI_AI OR e.IdArticulo2  COLLATE Latin1_General_CI_AI = m.IDARTICULO  "
              "COLLATE Latin1_General_CI_AI WHERE "
              "(e.IdArticulo1 = ?) OR (e.IdArticulo2 = ?) ) AS A WHERE IDARTICULO <> ?"),
      {C, C, C}};
}

// The same rows for the embedded engine, which keeps the order of RIGHT JOINs: the pairs of
// the article lead (through their keys), each code then found through its accent-blind index.
// The category view holds one row per article with the article's own columns (the price
// column, PrecioN or Costo, among them), so the price is read from the article table: as the
// right side of a join the view would be built whole.
Sentencia SentenciaSimilaresEmbebida(const QString& P, const QString& codigo) {
  // The column names, the aliases and the three values in their order must stay equal to those of
  // SentenciaSimilares, because the caller reads both results with the same code.
  const QString C = gUtiles().FormateaCodigo(codigo, 25);
  return {
      QStringLiteral("SELECT IDARTICULO,DESCRIPCION,DescripAbrev,CANTIDADUD,") + P +
          QStringLiteral(" AS PRECIO FROM( SELECT DISTINCT TOP 50 m.IDARTICULO, m.DESCRIPCION, "
                         "m.DescripAbrev, ") +
          kStockSumado + QStringLiteral(", d.") + P +
          QStringLiteral(
              " FROM dbo.b_articulos_equivalencias AS e LEFT OUTER JOIN dbo.V_MA_ARTICULOS AS m "
              "ON e.IdArticulo1 COLLATE Latin1_General_CI_AI = m.IDARTICULO COLLATE "
              "Latin1_General_CI_AI OR e.IdArticulo2 COLLATE Latin1_General_CI_AI = m.IDARTICULO "
              "COLLATE Latin1_General_CI_AI LEFT OUTER JOIN dbo.V_MA_ARTICULOS AS d ON "
              "d.IDARTICULO COLLATE Latin1_General_CI_AI = m.IDARTICULO COLLATE "
              "Latin1_General_CI_AI WHERE "
              "(e.IdArticulo1 = ?) OR (e.IdArticulo2 = ?) ) AS A WHERE IDARTICULO <> ?"),
      {C, C, C}};
}

// Loads the rows of the chosen statement in the order they come. jPrecio is both input and output:
// an empty one is set to "Precio1" for the caller as well, except when the code is empty, since
// that returns first and leaves it untouched.
std::vector<ArticuloSimilar> CargaArticulosSimilares(const QString& codigo, QString& jPrecio,
                                                     vb::Currency recargo, const QString& lista) {
  std::vector<ArticuloSimilar> r;
  if (codigo.isEmpty()) return r;
  if (jPrecio.isEmpty()) jPrecio = QStringLiteral("Precio1");
  const Sentencia s = gDB().gCnn->embedded() ? SentenciaSimilaresEmbebida(jPrecio, codigo)
                                             : SentenciaSimilares(jPrecio, codigo);
  QVariantList valores;
  for (const QString& x : s.valores) valores << x;
  ado::RecordsetPtr rs = AbreConsulta(s.texto, valores);
  while (hayFila(rs)) {
    ArticuloSimilar a;
    const QString almacenado = v(*rs, "IdArticulo");
    a.codigo = almacenado.trimmed();
    a.descripcion = v(*rs, "Descripcion");
    const QVariant p = rs->Fields(QStringLiteral("PRECIO")).Value();
    // A null price is taken as zero before the surcharge is applied, so CCur does not receive a
    // null.
    a.precio = TextoPrecio(p.isNull() ? vb::Currency() : vb::CCur(p), recargo, false);
    // Only whether the box holds text matters here. When it does, each similar article costs one
    // more query: no price row clears the price, a true ConIva turns "10" into "10 c/iva", and
    // otherwise the price stays as it was.
    if (!lista.isEmpty()) {
      // The code as stored: a right-aligned code trimmed finds no price row.
      ado::RecordsetPtr iva = AbreConsulta(
          QStringLiteral("SELECT ConIva FROM V_MA_PRECIOS WHERE IDArticulo = ?"), {almacenado});
      if (!hayFila(iva))
        a.precio.clear();
      else if (verdadero(gUtiles().ObtieneValorCampo(iva->Fields(0).Value())))
        a.precio += QStringLiteral(" c/iva");
    }
    a.stock = v(*rs, "CantidadUd");
    r.push_back(a);
    rs->MoveNext();
  }
  return r;
}

}  // namespace consulta
