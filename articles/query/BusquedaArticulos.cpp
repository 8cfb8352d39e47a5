/*
 * Builds the SQL of the article search from the filter boxes, the quick search, a barcode or the
 * node chosen in a tree. Each source yields a Condicion, a text with question marks plus the
 * values for them, and SentenciaArticulos wraps it in the SELECT that fits the list. The values
 * must stay in the order of their marks, so text and values are always extended together. The
 * price class helpers at the end decide which price column is meant.
 */
#include "articles/query/BusquedaArticulos.h"

#include "data/Dll_Utiles.h"
#include "platform/vb/Conversion.h"

namespace consulta {

// Adds a part and its values in one step, which keeps marks and values paired. The first part goes
// in without AND; a blank part is dropped together with its values.
void Condicion::Y(const QString& parte, const QVariantList& v) {
  if (parte.trimmed().isEmpty()) return;
  texto += vacia() ? parte : QStringLiteral(" AND ") + parte;
  valores += v;
}

bool Filtros::algunoConTexto() const {
  for (const QString* s :
       {&codigo, &descripcion, &rubro, &tipo, &familia, &codigoArtProveedor, &nombreProveedor})
    if (!s->isEmpty()) return true;
  return false;
}

Condicion CondicionFiltros(const Filtros& f, ModoBusqueda modo, bool pListasCompras) {
  // The text always matches as a prefix, tor%, and Contiene also opens the front, %tor%.
  const QString inicio = modo == ModoBusqueda::Contiene ? QStringLiteral("%") : QString();
  Condicion c;
  // The column name is a literal of this function and goes into the SQL; what was typed is only
  // ever bound as a value.
  const auto agrega = [&](const QString& caja, const char* columna) {
    const QString t = caja.trimmed();
    if (t.isEmpty()) return;
    c.Y(QStringLiteral("%1 LIKE ?").arg(QLatin1String(columna)),
        {inicio + t + QStringLiteral("%")});
  };
  agrega(f.codigo, "VT_RubroTipoArtDesc.IdArticulo");
  agrega(f.descripcion, "Descripcion");
  agrega(f.rubro, "DescrRubros");
  agrega(f.tipo, "DescrTipo");
  agrega(f.familia, "DescrFamilia");
  agrega(f.codigoArtProveedor, "CodigoArtProveedor");
  // The supplier column depends on the view, so pListasCompras must have the same value here as in
  // the ContextoLista given to SentenciaArticulos.
  agrega(f.nombreProveedor, pListasCompras ? "Razon_Social" : "NombreProveedor");
  return c;
}

// In Contiene mode the spaces become wildcards, so "tuerca 8" gives %tuerca%8% and finds the words
// in that order with anything between them. Otherwise the phrase is kept whole: "tuerca 8%".
Condicion CondicionBusquedaRapida(const QString& texto, ModoBusqueda modo) {
  const QString t = texto.trimmed();
  Condicion c;
  if (t.isEmpty()) return c;
  QString patron = modo == ModoBusqueda::Contiene
                       ? QStringLiteral("%") +
                             QString(t).replace(QLatin1Char(' '), QLatin1Char('%')) +
                             QStringLiteral("%")
                       : t + QStringLiteral("%");
  c.Y(QStringLiteral("Descripcion LIKE ?"), {patron});
  return c;
}

Condicion CondicionCodigoBarra(const QString& texto) {
  const QString t = texto.trimmed();
  Condicion c;
  if (t.isEmpty()) return c;
  // The stored form, and the barcode as read where the master keeps it unpadded.
  const QString guardado = gUtiles().FormateaCodigo(t, 25);
  // When padding changes nothing both forms are the same, and one comparison is enough.
  if (guardado == t)
    c.Y(QStringLiteral("codigobarra = ?"), {t});
  else
    c.Y(QStringLiteral("codigobarra IN (?, ?)"), {guardado, t});
  return c;
}

namespace {

QString numeroEscrito(double v) { return QString::number(v, 'g', 15); }

bool esBlanco(const QString& s) { return s.trimmed().isEmpty(); }
bool esNull(const QString& s) {
  return s.trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Val reads the leading number, so "03" becomes "3" and a text without one becomes "0", the cost.
QString NormalizaClase(const QString& texto) { return numeroEscrito(vb::Val(texto)).trimmed(); }

bool ClaseAdmitida(const QString& texto) {
  // The search offers the cost (0) and the first five prices; a fraction names no price
  // column at all.
  bool entero = false;
  // toInt rejects "2.5", a blank and any text, leaving entero false; "03" passes as 3.
  const int clase = texto.trimmed().toInt(&entero);
  return entero && clase >= 0 && clase <= 5;
}

// Search conditions come first, then one part for each tree field filled in. Later fields
// overwrite nivel: rubro and tipo together leave 3, and a supplier makes it 2. The last step puts
// it back to 5 for a search, or when rubro, tipo and supplier are all blank, so a family alone
// ends with 5 and not 4.
CondicionArbol CondicionesArbol(const PedidoArticulos& p) {
  CondicionArbol r;
  if (p.Busqueda) r.where = p.Where;
  if (!esBlanco(p.Rubro)) {
    // NULL is the text the rubro tree uses for a missing code. It needs IS NULL, because an
    // equality with null matches no row.
    if (esNull(p.Rubro))
      r.where.Y(QStringLiteral(" IdRubro IS NULL"));
    else
      r.where.Y(QStringLiteral("IdRubro = ?"), {gUtiles().FormateaCodigo(p.Rubro.trimmed(), 4)});
    r.nivel = 5;
  }
  if (!esBlanco(p.Tipo)) {
    if (esNull(p.Tipo))
      r.where.Y(QStringLiteral(" IdTipo IS NULL"));
    else
      r.where.Y(QStringLiteral("IdTipo = ?"), {gUtiles().FormateaCodigo(p.Tipo.trimmed(), 4)});
    r.nivel = 3;
  }
  // A family takes in its descendants by prefix: 01 also finds 0101 and 010102.
  if (!esBlanco(p.Familia)) {
    if (esNull(p.Familia))
      r.where.Y(QStringLiteral(" IdFamilia IS NULL"));
    else
      r.where.Y(QStringLiteral("IdFamilia LIKE ?"), {p.Familia + QStringLiteral("%")});
    r.nivel = 4;
  }
  if (!esBlanco(p.Proveedor)) {
    r.where.Y(QStringLiteral("Proveedor = ?"), {p.Proveedor});
    r.nivel = 2;
  }
  if (p.Busqueda || (esBlanco(p.Tipo) && esBlanco(p.Rubro) && esBlanco(p.Proveedor))) r.nivel = 5;
  return r;
}

// The suspension filter is always appended, so the clause never ends in a dangling WHERE or AND.
// Purchases are tested before sales, and pListasCompras takes precedence over a price list. With a
// list, the inner join leaves out articles that have no price row in it.
Condicion SentenciaArticulos(const Condicion& where, const ContextoLista& c) {
  QString clausula = where.vacia()
                         ? QStringLiteral(" where ")
                         : QStringLiteral(" WHERE ") + where.texto + QStringLiteral(" and ");
  clausula += c.esCompras  ? QStringLiteral(" suspendidoc = 0 and suspendido = 0 ")
              : c.esVentas ? QStringLiteral(" suspendidov = 0 and suspendido = 0 ")
                           : QStringLiteral(" suspendido = 0 ");
  Condicion s;
  s.valores = where.valores;
  const QString top = QStringLiteral("SELECT TOP ") + c.top;
  if (c.pListasCompras) {
    s.texto = top + QStringLiteral(" * FROM V_ConsDeRubroTipoProvArt ") + clausula;
  } else if (!c.lista.isEmpty()) {
    QString precios;
    for (int i = 1; i <= 5; ++i)
      precios += QStringLiteral("V_MA_Precios.Precio%1 AS Precio%1, ").arg(i);
    s.texto = top + QStringLiteral(" *, V_MA_Precios.IdLista AS IDLISTA, ") +
              QStringLiteral("V_MA_Precios.ConIVA AS ConIVA, ") + precios +
              QStringLiteral(
                  "V_MA_Precios.PRECIO6 AS Precio6, V_MA_Precios.PRECIO7 AS Precio7, "
                  "V_MA_Precios.PRECIO8 AS Precio8 FROM VT_RubroTipoArtDesc INNER JOIN "
                  "V_MA_Precios ON VT_RubroTipoArtDesc.IdArticulo = V_MA_Precios.IdArticulo ") +
              clausula + QStringLiteral(" AND (V_MA_Precios.IdLista = ?)");
    // Its mark is the last one in the text, so the value goes after those of the search.
    s.valores << gUtiles().FormateaCodigo(c.lista.trimmed(), 4);
  } else {
    s.texto = top + QStringLiteral(" * FROM VT_RubroTipoArtDesc ") + clausula;
  }
  return s;
}

// Classes 1 to 8 name Precio1 to Precio8, and anything from 0 down or from 9 up falls back to
// Costo, as does text with no number. A fraction such as 2.5 returns an empty name, which the
// caller has to expect.
QString CampoPrecio(const QString& clase) {
  const double v = vb::Val(clase.trimmed());
  if (v <= 0 || v >= 9) return QStringLiteral("Costo");
  // "03" is class 3; a fraction names no column of the rows
  return v == int(v) ? QStringLiteral("Precio") + QString::number(int(v)) : QString();
}

}  // namespace consulta
