/*
 * Builds and runs the statements that store one article: its category, brand and unit rows, the
 * article row, its price-list row and the unit equivalences it shares. FilasReferencia completes
 * the codes in DatosArticulo, so it has to run before the functions that write them into the
 * article and price rows. Columnas gathers names and values once for either an INSERT or an
 * UPDATE. The functions that receive a FilasEscritas note in it the rows they write. Transactions
 * are not opened or closed here; a failure has to reach the caller that owns the transaction.
 */
#include "articles/create/FilasArticulo.h"

#include "articles/create/ElCodigo.h"
#include "articles/create/SentenciaAlta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "session/ModServidor.h"

namespace alta {

namespace {

// Trimming first lets a code that is already padded go through again with the same result, which
// happens when FilasReferencia has prepared it.
QString Cuatro(const QString& codigo) { return gUtiles().FormateaCodigo(codigo.trimmed(), 4); }
QString Veinticinco(const QString& codigo) {
  return gUtiles().FormateaCodigo(codigo.trimmed(), 25);
}
// Reads an amount from a box text. It is a different overload from the two-argument alta::Numero,
// which accepts plain digits only.
double Numero(const QString& texto) { return gUtiles().ConvierteMoneda(texto).toDouble(); }
int Marca(bool on) { return on ? 1 : 0; }

// porDefecto: the description of a row added without one.
void Referencia(const QString& tabla, const QString& campo, const QString& codigo,
                const QString& descripcion, FilasEscritas& escritas,
                const QString& porDefecto = QString()) {
  if (codigo.trimmed().isEmpty()) return;
  const bool existe =
      !Valor(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(campo, tabla), {codigo}).isNull();
  if (!existe)
    Ejecuta(QStringLiteral("INSERT INTO %1 (%2, descripcion) VALUES (?, ?)").arg(tabla, campo),
            {codigo, descripcion.trimmed().isEmpty() ? porDefecto : descripcion});
  else if (!descripcion.trimmed().isEmpty())
    Ejecuta(QStringLiteral("UPDATE %1 SET descripcion = ? WHERE %2 = ?").arg(tabla, campo),
            {descripcion, codigo});
  else
    return;
  // Reached only after a write: a stored row that gets no new description has returned above and
  // is not replayed.
  escritas.Anota(tabla, {codigo});
}

// Names and values run in parallel, so each add gives one column and its bound value. Values for a
// WHERE are appended straight to valores afterwards, without a name, and must follow the order of
// its placeholders.
struct Columnas {
  QStringList nombres;
  QVariantList valores;
  void add(const QString& n, const QVariant& v) { nombres << n, valores << v; }
  QString insert(const QString& tabla) const {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabla, nombres.join(QStringLiteral(", ")),
             QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  }
  // The join puts " = ?" after each name but the last, and the pattern supplies that one: A and B
  // give "SET A = ?, B = ? WHERE".
  QString update(const QString& tabla, const QString& donde) const {
    return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
        .arg(tabla, nombres.join(QStringLiteral(" = ?, ")), donde);
  }
};

// The price columns of the article row: the sale class, and the cost as the supplier-list
// price in retail mode (once, when both classes are the same column).
void Precios(Columnas& c, const DatosArticulo& w, const Clases& k, const char* nombre) {
  c.add(QLatin1String(nombre) + k.venta, Numero(w.precio));
  // Sale class 1 and supplier class 4 put the price in Precio1 and the cost in Precio4. With equal
  // classes the column must not be named twice in one statement, so the sale price keeps it.
  if (!k.proveedor.isEmpty() && k.proveedor != k.venta)
    c.add(QLatin1String(nombre) + k.proveedor, Numero(w.costo));
}

// The columns an insert and an update have in common. A new column added here reaches both; one
// that must not change on an update, such as the creation date, belongs in InsertaArticulo.
void Comunes(Columnas& c, const DatosArticulo& w, const Clases& k) {
  c.add(QStringLiteral("Descripcion"), w.descripcion.trimmed());
  Precios(c, w, k, "Precio");
  c.add(QStringLiteral("IdUnidad"), Cuatro(w.idUnidad));
  c.add(QStringLiteral("IdRubro"), Cuatro(w.idRubro));
  c.add(QStringLiteral("IdTipo"), Cuatro(w.idTipo));
  c.add(QStringLiteral("IdFamilia"), w.idFamilia.trimmed());
  c.add(QStringLiteral("Costo"), Numero(w.costo));
  // A blank barcode goes as an empty text and is not padded to 25 characters; the supplier's code
  // below follows the same rule.
  c.add(QStringLiteral("CodigoBarra"),
        w.codigoBarra.trimmed().isEmpty() ? QString() : Veinticinco(w.codigoBarra));
  c.add(QStringLiteral("TasaIVA"), Numero(w.tasaIVA));
  c.add(QStringLiteral("CodigoArtProveedor"),
        w.codigoArtProveedor.trimmed().isEmpty() ? QString() : Veinticinco(w.codigoArtProveedor));
  c.add(QStringLiteral("CuentaProveedor"), w.cuentaProveedor.trimmed());
  c.add(QStringLiteral("RutaImagen"), w.rutaImagen.trimmed());
  c.add(QStringLiteral("Exento"), Marca(w.exento));
  c.add(QStringLiteral("Pesable"), Marca(w.pesable));
  c.add(QStringLiteral("DESDETRIGGER"), 0);
}

QString NombreLista(const QString& lista) {
  const QVariant n =
      Valor(QStringLiteral("SELECT Nombre FROM V_MA_PRECIOSCAB WHERE LTRIM(RTRIM(IdLista)) = ?"),
            {lista.trimmed()});
  return n.isNull() ? QString() : n.toString().trimmed();
}

}  // namespace

// Keys are kept as SQL literals, and a null key as an empty text that stands for any value. The
// table name is compared without case, since callers spell the same table in different ways.
void FilasEscritas::Anota(const QString& tabla, const QVariantList& claves) {
  Fila f{tabla, {}};
  for (const QVariant& v : claves)
    f.claves << (v.isNull() ? QString() : gDB().SQLValue(v, QStringLiteral("'")));
  for (const Fila& e : filas)
    if (e.tabla.compare(f.tabla, Qt::CaseInsensitive) == 0 && e.claves == f.claves) return;
  filas << f;
}

void FilasReferencia(DatosArticulo& w, FilasEscritas& escritas) {
  struct Caso {
    const char* tipo;
    QString* codigo;
    QString* descripcion;
  };
  for (const Caso& c : {Caso{"v_ta_rubros", &w.idRubro, &w.descRubro},
                        Caso{"V_TA_TipoArticulo", &w.idTipo, &w.descTipo},
                        Caso{"v_ta_unidad", &w.idUnidad, &w.descUnidad}})
    if (c.codigo->trimmed().isEmpty() && !c.descripcion->trimmed().isEmpty())
      *c.codigo = ElCodigoEnLaGrabacion(QLatin1String(c.tipo), *c.descripcion);
  // The default comes after the lookup by description, so a unit typed as "Caja" without a code
  // gets its own code and not UD.
  if (w.idUnidad.trimmed().isEmpty()) w.idUnidad = QStringLiteral("UD");
  // A blank code is left blank here, because Referencia skips the row on that.
  w.idRubro = w.idRubro.trimmed().isEmpty() ? QString() : Cuatro(w.idRubro);
  w.idTipo = w.idTipo.trimmed().isEmpty() ? QString() : Cuatro(w.idTipo);
  w.idUnidad = Cuatro(w.idUnidad);
  // A row that ElCodigoEnLaGrabacion has just added is found again here and updated with its own
  // description, which is how it comes to be noted in escritas.
  Referencia(QStringLiteral("v_ta_rubros"), QStringLiteral("idrubro"), w.idRubro, w.descRubro,
             escritas);
  Referencia(QStringLiteral("v_ta_TipoArticulo"), QStringLiteral("idTipo"), w.idTipo, w.descTipo,
             escritas);
  // a unit without a description is "UNIDAD" when it is added; a stored one keeps its own
  Referencia(QStringLiteral("v_ta_unidad"), QStringLiteral("idunidad"), w.idUnidad, w.descUnidad,
             escritas, QStringLiteral("UNIDAD"));
}

void InsertaArticulo(const DatosArticulo& w, const QString& codigo25, const Clases& k) {
  Columnas c;
  c.add(QStringLiteral("IdArticulo"), codigo25);
  c.add(QStringLiteral("UsaSerie"), 0);
  c.add(QStringLiteral("UsaLote"), 0);
  c.add(QStringLiteral("Suspendido"), 0);
  // One reading of the server's clock, so both dates of a new article are equal.
  const QDateTime ahora = ObtieneFechaServidor();
  c.add(QStringLiteral("fhultimocosto"), ahora);
  c.add(QStringLiteral("fhalta"), ahora);
  Comunes(c, w, k);
  Ejecuta(c.insert(QStringLiteral("V_MA_ARTICULOS")), c.valores);
}

void ActualizaArticulo(const DatosArticulo& w, const QString& codigo25, const Clases& k) {
  Columnas c;
  Comunes(c, w, k);
  // Bound after the columns because the WHERE placeholder is the last in the statement.
  c.valores << codigo25;
  Ejecuta(c.update(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IdArticulo = ?")), c.valores);
}

// Writes the sale price, cost and margin of the article in one list, updating the row when list
// and article already have one. nuevo speaks of the article, not of this row: an existing article
// may still lack a row in the list.
void FilaPrecio(const DatosArticulo& w, const QString& codigo25, const QString& lista,
                const Clases& k, bool nuevo, FilasEscritas& escritas) {
  // The padded form is used for the note, the lookup and the write alike, so the three agree on
  // the key.
  const QString lista4 = Cuatro(lista);
  // Keys of the group: the list, its type (any) and the article.
  escritas.Anota(QStringLiteral("V_MA_PRECIOS"), {lista4, QVariant(), codigo25});
  Columnas c;
  c.add(QStringLiteral("NOMBRE"), NombreLista(lista4));
  c.add(QStringLiteral("COSTO"), Numero(w.costo));
  c.add(QStringLiteral("PRECIO") + k.venta, Numero(w.precio));
  c.add(QStringLiteral("UTILIDAD"), Numero(w.margen));
  c.add(QStringLiteral("IDMONEDA"), QStringLiteral("   1"));
  c.add(QStringLiteral("DESDETRIGGER"), 0);
  c.add(QStringLiteral("TIPOLISTA"), QStringLiteral("V"));
  c.add(QStringLiteral("DESCRIPCIONARTICULO"), nuevo ? w.descripcion.trimmed() : w.descripcion);
  c.add(QStringLiteral("RUBRO"), Cuatro(w.idRubro));
  c.add(QStringLiteral("Idunidad"), Cuatro(w.idUnidad));
  const bool existe =
      !Valor(
           QStringLiteral("SELECT IdLista FROM V_MA_PRECIOS WHERE IdLista = ? AND IdArticulo = ?"),
           {lista4, codigo25})
           .isNull();
  // The cost as the supplier-list price: on every update, and in a new article's row (there
  // in the class-less column outside retail mode); a row added for an existing article has
  // none.
  const bool proveedor = !k.proveedor.isEmpty() && k.proveedor != k.venta;
  // With sale class 1 and supplier class 4, an update or a new article writes the cost to Precio4.
  // With no supplier class, only the inserted row of a new article gets it, in Precio. Equal
  // classes write no cost price, as the sale price holds that column.
  if (proveedor && (existe || nuevo))
    c.add(QStringLiteral("Precio") + k.proveedor, Numero(w.costo));
  else if (nuevo && !existe && k.proveedor.isEmpty())
    c.add(QStringLiteral("Precio"), Numero(w.costo));
  if (existe) {
    // Article first and list second, the order of the WHERE below.
    c.valores << codigo25 << lista4;
    Ejecuta(
        c.update(QStringLiteral("V_MA_PRECIOS"), QStringLiteral("IdArticulo = ? AND IDLISTA = ?")),
        c.valores);
    return;
  }
  c.add(QStringLiteral("IDLISTA"), lista4);
  c.add(QStringLiteral("IDARTICULO"), codigo25);
  if (nuevo) c.add(QStringLiteral("ConIVA"), 1);
  Ejecuta(c.insert(QStringLiteral("V_MA_PRECIOS")), c.valores);
}

void CopiaEquivalencias(const DatosArticulo& w, const QString& codigo25, FilasEscritas& escritas) {
  const QString unidad = Cuatro(w.idUnidad);
  ado::RecordsetPtr rs = Consulta(
      QStringLiteral("SELECT DISTINCT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV "
                     "WHERE IDARTICULO <> ? AND PARATODOS = 1 AND (IDUNIDAD = ? OR "
                     "IDUNIDAD_EQUIV = ?)"),
      {codigo25, unidad, unidad});
  // The rows are read to the end before the first write, because the loop below changes the same
  // table the recordset reads.
  QList<QVariantList> filas;
  for (; !rs->EOF(); rs->MoveNext())
    filas << QVariantList{rs->Fields(0).Value(), rs->Fields(1).Value(), rs->Fields(2).Value()};
  for (const QVariantList& f : filas) {
    // Deleting first leaves one row per pair of units. If two articles share the pair with
    // different coefficients, both rows come through the DISTINCT and the later one stays.
    Ejecuta(QStringLiteral("DELETE FROM S_TA_EQUIV WHERE IdArticulo = ? AND idunidad = ? AND "
                           "IDUNIDAD_EQUIV = ?"),
            {codigo25, f[0], f[1]});
    Ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IdUnidad, IDUNIDAD_EQUIV, "
                           "Coeficiente, PARATODOS) VALUES (?, ?, ?, ?, 1)"),
            {codigo25, f[0], f[1], f[2]});
    escritas.Anota(QStringLiteral("S_TA_EQUIV"), {codigo25, f[0], f[1]});
  }
}

// The id comes from the stored row, so this has to run after InsertaArticulo. When the article is
// not found nothing is written and no error is raised.
void CodigoBarraAutomatico(const QString& codigo25) {
  const QVariant id =
      Valor(QStringLiteral("SELECT id FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"), {codigo25});
  if (id.isNull()) return;
  Ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET desdetrigger = 1, codigobarra = ? WHERE "
                         "IDARTICULO = ?"),
          {Veinticinco(id.toString()), codigo25});
}

}  // namespace alta
