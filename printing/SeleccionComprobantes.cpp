// The selection of the run's vouchers and the keys of the print rows: every value bound.

#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/Dll_Utiles.h"
#include "platform/vb/Conversion.h"
#include "printing/UtilesImpresion.h"

#include <QRegularExpression>

namespace impresion {

namespace {

// "12, 15,3": whole numbers only.
bool LeeIds(const QString& lista, QVariantList& ids) {
  // An empty item fails the conversion, so "12,,15" or a closing comma refuses the whole list
  // instead of selecting fewer vouchers than were asked for.
  for (const QString& item : lista.split(QLatin1Char(','))) {
    bool ok = false;
    const qlonglong id = item.trimmed().toLongLong(&ok);
    if (!ok) return false;
    ids << id;
  }
  return !ids.isEmpty();
}

// "'   100000045A','   100000046A'": quoted identifiers, a doubled apostrophe inside.
bool LeeComprobantes(const QString& lista, QVariantList& ids) {
  // The pattern is tied to the start of the remaining text and takes one item with its comma, so
  // stray text between two items ends in a refusal. A closing comma is accepted, since nothing is
  // left to read after it.
  static const QRegularExpression item(QStringLiteral(R"(^\s*'((?:[^']|'')*)'\s*(?:,|$))"));
  QString resto = lista;
  while (!resto.trimmed().isEmpty()) {
    const QRegularExpressionMatch m = item.match(resto);
    if (!m.hasMatch()) return false;
    // The value is bound and not written into the SQL, so a doubled apostrophe becomes a single
    // one: 'O''B' is searched as O'B. Blanks inside the quotes stay, because they belong to the
    // stored identifier.
    ids << m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    resto = resto.mid(m.capturedLength());
  }
  return !ids.isEmpty();
}

// A branch shorter than its four characters takes its stored form (leading blanks).
QString Identificador(const QString& sucursal, const QString& numero, const QString& letra) {
  // Three empty parts must give an empty text and not four blanks: armaSeleccion reads an empty
  // identifier as "this end of the range was not given".
  if (sucursal.isEmpty() && numero.isEmpty() && letra.isEmpty()) return QString();
  // Branch "1", number "00000045" and letter "A" give "   100000045A". A branch of four or more
  // characters is left as it is.
  return sucursal.rightJustified(4, QLatin1Char(' ')) + numero + letra;
}

int Complemento(const QString& texto) { return int(vb::Val(texto)); }

}  // namespace

// Fills sel from the first source given: the voucher list, then the id list, then the range. The
// result is false only for a list that can't be read, and that failure is noted in sql_. TC is the
// caller's variable and may come back changed.
bool DatosImpresion::armaSeleccion(QString& TC, const QString& Sucursal, const QString& Numero,
                                   const QString& Letra, const QString& IdComplemento,
                                   const QString& SucursalHasta, const QString& NumeroHasta,
                                   const QString& LetraHasta, const QString& IdComplementoHasta,
                                   const QString& ListaIds, const QString& ListaComprobantes,
                                   Seleccion& sel) {
  sel = Seleccion();
  QVariantList ids;
  if (!ListaComprobantes.isEmpty()) {
    if (!LeeComprobantes(ListaComprobantes, ids)) {
      sql_.anota(QStringLiteral("Seleccion"),
                 QStringLiteral("La lista de comprobantes no es válida: ") + ListaComprobantes);
      return false;
    }
    // The markers and the values must keep the same order and count: for two vouchers the text
    // ends in "TC = ? AND IdComprobante IN (?,?)" and the values are TC and the two identifiers.
    sel.where = QStringLiteral(" WHERE TC = ? AND IdComprobante IN (") + Marcas(ids.size()) + ')';
    sel.valores = QVariantList{TC} + ids;
    return true;
  }
  if (!ListaIds.trimmed().isEmpty()) {
    if (!LeeIds(ListaIds, ids)) {
      sql_.anota(QStringLiteral("Seleccion"),
                 QStringLiteral("La lista de identificadores no es válida: ") + ListaIds);
      return false;
    }
    if (Es(TC, "todo")) {
      sel.where = QStringLiteral(" WHERE ID IN (") + Marcas(ids.size()) + ')';
      sel.valores = ids;
      // Several vouchers of one run share its type: the first one's.
      TC = gUtiles().FormateaCodigo(
          sql_.valor(QStringLiteral("Seleccion"),
                     QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE ID = ?"), {ids.first()})
              .toString()
              .trimmed(),
          4);
      return true;
    }
    sel.where = QStringLiteral(" WHERE TC = ? AND ID IN (") + Marcas(ids.size()) + ')';
    sel.valores = QVariantList{TC} + ids;
    return true;
  }
  // A range, bounded as pairs of identifier and complement.
  const QString desde = Identificador(Sucursal, Numero, Letra);
  const QString hasta = Identificador(SucursalHasta, NumeroHasta, LetraHasta);
  const int cDesde = Complemento(IdComplemento);
  // The pair is compared by identifier first and by complement only on a tie. From "   100000045A"
  // with complement 1, complement 0 of that voucher stays out and complement 0 of "   100000046A"
  // comes in.
  sel.where = QStringLiteral(
      " WHERE TC = ? AND (IDCOMPROBANTE > ? OR (IDCOMPROBANTE = ? AND IDCOMPLEMENTO >= ?))");
  sel.valores = {TC, desde, desde, cDesde};
  // With neither end given only the lower bound on an empty identifier remains, so the selection
  // has no upper limit within the type.
  if (desde.isEmpty() && hasta.isEmpty()) return true;
  // Without an end the start closes the range too, with its own complement, which leaves exactly
  // that one voucher.
  const QString tope = hasta.isEmpty() ? desde : hasta;
  const int cTope = hasta.isEmpty() ? cDesde : Complemento(IdComplementoHasta);
  sel.where +=
      QStringLiteral(" AND (IDCOMPROBANTE < ? OR (IDCOMPROBANTE = ? AND IDCOMPLEMENTO <= ?))");
  // The end identifier stands at two markers and is bound twice; with the four values of the lower
  // bound that makes seven.
  sel.valores << tope << tope << cTope;
  return true;
}

// The three markers take the values of valoresFiltro in this order; a change to one needs the same
// change in the other.
QString DatosImpresion::filtro() const {
  return QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
}

QVariantList DatosImpresion::valoresFiltro() const {
  return {tc_, identificador(), Complemento(complemento_)};
}

QString DatosImpresion::filtroFilas() const {
  return QStringLiteral(
      " WHERE USUARIO = ? AND TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
}

// The user goes first because filtroFilas puts its marker before the three of the voucher.
QVariantList DatosImpresion::valoresFiltroFilas() const {
  return QVariantList{estacion_.clave.trimmed()} + valoresFiltro();
}

// The columns each print row starts with; the callers append their own to the returned list before
// passing it to inserta or agrega.
DatosImpresion::Columnas DatosImpresion::clave(const QString& tipo) const {
  return {{QStringLiteral("Usuario"), estacion_.clave},
          {QStringLiteral("TC"), tc_},
          {QStringLiteral("IdComprobante"), identificador()},
          {QStringLiteral("IdComplemento"), Complemento(complemento_)},
          {QStringLiteral("Tipo"), tipo}};
}

// Adds the texts repeated on each row. With nombres null only the values are added and no column
// is checked, so the names must come from an earlier call with the same textos_, and the row must
// not carry these columns itself.
void DatosImpresion::agregaTextos(QStringList* nombres, QVariantList& valores) const {
  if (!textos_.conFilas) return;
  const auto agregaUno = [&](const char* nombre, const QString& valor) {
    if (nombres) {  // a row's values alone go after names made once
      const QString columna = QString::fromLatin1(nombre);
      // Leaving before the value is added keeps names and values the same length. Case is ignored
      // because SQL would take the two spellings as one column named twice.
      if (nombres->contains(columna, Qt::CaseInsensitive)) return;  // the row's own
      *nombres << columna;
    }
    valores << valor;
  };
  agregaUno("IMPORTEENLETRAS", importeEnLetras_);
  if (textos_.conEncabezado) agregaUno("Encabezado", textos_.encabezado);
  if (!textos_.formaDePago.isEmpty()) agregaUno("FormaDePago", textos_.formaDePago);
}

// Runs at once and reports the result, unlike agrega, whose row waits in sql_ and may fail only
// when its batch is sent.
bool DatosImpresion::inserta(const QString& paso, const Columnas& columnas) {
  QStringList nombres;
  QVariantList valores;
  for (const auto& [nombre, valor] : columnas) nombres << nombre, valores << valor;
  agregaTextos(&nombres, valores);
  return sql_.ejecuta(paso, TextoInsert(QStringLiteral("AUX_MV_CPTE"), nombres), valores);
}

void DatosImpresion::agrega(const QString& paso, const Columnas& columnas, bool avisa) {
  QStringList nombres;
  QVariantList valores;
  for (const auto& [nombre, valor] : columnas) nombres << nombre, valores << valor;
  agregaTextos(&nombres, valores);
  sql_.insertaFila(paso, QStringLiteral("AUX_MV_CPTE"), nombres, valores, avisa);
}

// The ID order decides which text counts as the first for callers that read a single row. tipo is
// appended last, as its marker follows those of filtro.
ado::RecordsetPtr DatosImpresion::observaciones(const QString& paso, const QString& tipo) {
  return sql_.abre(paso,
                   QStringLiteral("SELECT * FROM V_MV_CPTE_Observ") + filtro() +
                       QStringLiteral(" AND Tipo_Obs = ? ORDER BY ID"),
                   valoresFiltro() << tipo);
}

void DatosImpresion::AgregaTituloSeccion(const QString& Titulo) {
  // The title goes on the middle row: three lines give the types "3", "M", "3", with the title on
  // the second.
  const int medio = cantLineasSeccion_ / 2;
  int k = 0;
  // The test comes after the first pass, so a section of zero lines still gets its title row:
  // medio and k are both 0.
  do {
    Columnas fila = clave(k == medio ? QStringLiteral("M") : QStringLiteral("3"));
    if (k == medio) fila << qMakePair(QStringLiteral("Seccion"), QVariant(Titulo));
    agrega(QStringLiteral("AgregaTituloSeccion"), fila);
    ++k;
  } while (k < cantLineasSeccion_);
}

}  // namespace impresion
