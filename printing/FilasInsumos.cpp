// The inputs section: one "IN" row per line of the voucher with its lots, series, dispatch,
// amounts and units, the dispatch rows of its lots, and the voucher's lot row.

#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/Regional.h"
#include "printing/UtilesImpresion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "ui/common/Formatos.h"

#include <QCoreApplication>

#include <bit>

namespace impresion {

namespace {

QString Texto(ado::Recordset& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs(QString::fromLatin1(campo)));
}

// The columns a line's row is made from, each read once.
const char* const kCampos[] = {"IdArticulo",   "Descripcion",   "EntregadoMOstrador",
                               "IdUnidad",     "Cantidad",      "TC",
                               "CondicionIva", "Importe",       "Importe_S_IVA",
                               "AlicIVA",      "Total",         "IdComprobante",
                               "Nro_Lote",     "Nro_Serie",     "PorcDto",
                               "Impuestos",    "ControladoPor", "CantidadUd",
                               "IdUnidadBase", "Equiv_UDBase",  "CANTIDAD_ORIGEN",
                               "Ud_Pr",        "Importe_Ud"};
enum Campo {
  cArticulo,
  cDescripcion,
  cEntregado,
  cUnidad,
  cCantidad,
  cTC,
  cCondicionIva,
  cImporte,
  cImporteSinIva,
  cAlicuota,
  cTotal,
  cIdComprobante,
  cLote,
  cSerie,
  cDescuento,
  cImpuestos,
  cControladoPor,
  cCantidadUd,
  cUnidadBase,
  cEquivalencia,
  cCantidadOrigen,
  cUnidadPrecio,
  cImporteUnidad,
  kCantidadCampos
};

QString ColumnasLinea() {
  QStringList c{QStringLiteral("ID")};
  for (const char* campo : kCampos) c << QString::fromLatin1(campo);
  return c.join(QLatin1Char(','));
}

// The fields read as numbers only; the others are also wanted as their text.
constexpr bool SoloNumero(int campo) {
  switch (campo) {
    case cImporte:
    case cImporteSinIva:
    case cAlicuota:
    case cTotal:
    case cControladoPor:
    case cCantidadOrigen:
    case cImporteUnidad:
    case cEntregado:
      return true;
    default:
      return false;
  }
}

// An amount as Dll_Utiles.ConvierteMoneda reads the field's text, without making the text
// where the value is a double that its text shows exactly.
vb::Currency Moneda(const QVariant& valor) {
  vb::Currency c;
  if (valor.typeId() == QMetaType::Double && vb::Currency::fromShownDouble(valor.toDouble(), &c))
    return c;
  return gUtiles().ConvierteMoneda(valor);
}

// ObtieneValorCampo of a field, or the text the line before had for the same double.
QString TextoCampo(const QVariant& valor, DatosImpresion::TextoNumero& anterior) {
  const int tipo = valor.typeId();
  if (tipo != QMetaType::Double) return gUtiles().ObtieneValorCampo(valor, tipo);
  const quint64 bits = std::bit_cast<quint64>(*static_cast<const double*>(valor.constData()));
  if (!anterior.hay || anterior.bits != bits)
    anterior = {bits, true, gUtiles().ObtieneValorCampo(valor)};
  return anterior.texto;
}

// The current line's values by their place among kCampos, as the recordset holds them: the
// row at once where it has every field; otherwise each field, which tells the missing.
class CamposLinea {
 public:
  explicit CamposLinea(ado::Recordset& rs)
      : rs_(rs), fila_(rs.Fields().Count() > kCantidadCampos ? &rs.heldRow() : nullptr) {}
  const QVariant& operator[](int campo) const {
    return fila_ ? (*fila_)[size_t(campo) + 1] : rs_.Fields(campo + 1).heldValue();
  }

 private:
  ado::Recordset& rs_;
  const std::vector<QVariant>* fila_;
};

// One input line, each field read once by its place (the query names ID and then kCampos):
// its value, and its text (Null as empty) where a column prints it.
struct Linea {
  Linea(ado::Recordset& rs, std::vector<DatosImpresion::TextoNumero>& anteriores) {
    const CamposLinea campos(rs);
    anteriores.resize(kCantidadCampos);
    for (int i = 0; i < kCantidadCampos; ++i) {
      const QVariant& valor = campos[i];
      v[i] = &valor;
      if (!SoloNumero(i)) t[i] = TextoCampo(valor, anteriores[size_t(i)]);
    }
    importe = Moneda(*v[cImporte]);
    sinIva = Moneda(*v[cImporteSinIva]);
    alicuota = Moneda(*v[cAlicuota]);
  }
  const QString& operator[](Campo c) const { return t[c]; }
  QString texto(Campo c) const { return gUtiles().ObtieneValorCampo(*v[c]); }
  const QVariant& valor(Campo c) const { return *v[c]; }
  // The values as the recordset holds them: a line lives while its row is the current one.
  const QVariant* v[kCantidadCampos];
  QString t[kCantidadCampos];
  vb::Currency importe, sinIva, alicuota;
};

// A number bound as such (point as decimal separator on the wire); empty gives 0.
QVariant Numero(const QVariant& valor) { return Moneda(valor).toDouble(); }

// The line's amounts take the VAT where the voucher's kind shows prices with it.
bool SumaIva(const Linea& l, bool robaIvaProforma) {
  const bool netoIgual = l.importe == l.sinIva && l.alicuota.scaled() > 0;
  bool suma = robaIvaProforma;
  if (suma) suma = EsUno(l[cTC], {"FP", "NCFP", "NDFP"});
  if (suma) suma = l[cCondicionIva].trimmed() == QLatin1String("1");
  if (suma) suma = netoIgual;
  if (!suma) suma = EsUno(l[cTC], {"FC", "NC"}) && Es(l[cIdComprobante].right(1), "B") && netoIgual;
  return suma;
}

vb::Currency ConIva(const Linea& l, const vb::Currency& valor) {
  return valor + valor * l.alicuota / vb::Currency(100);
}

// The decimals FmtMoneda gives an amount (the session's, or the currency's digits).
int DecimalesDinero() {
  const QString cero = FmtMoneda(QStringLiteral("0"), -1, false, 0);
  const qsizetype coma = cero.indexOf(vb::Regional::current().decimalSeparator);
  return coma < 0 ? 0 : int(cero.size() - coma - 1);
}

// A quantity's text without its minus sign, as it stands otherwise.
QString SinSigno(const QString& cantidad) {
  const qsizetype i = cantidad.indexOf(QLatin1Char('-'));
  if (i < 0 || !cantidad.left(i).trimmed().isEmpty()) return cantidad;
  return cantidad.left(i) + cantidad.mid(i + 1);
}

// The line's description trimmed and without apostrophes.
QString DescripcionLimpia(const Linea& l) {
  return l[cDescripcion].trimmed().remove(QLatin1Char('\''));
}

// The clean description with what the counter delivered, where it is told.
QString Descripcion(const Linea& l, const QString& limpia, bool entregadoMostrador) {
  if (!entregadoMostrador || Moneda(l.valor(cEntregado)).scaled() <= 0) return limpia;
  QString entregado = QStringLiteral(" *** ENTREGADO : ") +
                      gDB().SQLValue(l.texto(cEntregado), QStringLiteral("@")) +
                      QStringLiteral(" ***");
  return limpia + entregado.remove(QLatin1Char('\''));
}

}  // namespace

// FmtMoneda of the amount's text, on the integer path where the amount is well inside the range.
QString DatosImpresion::DineroFijo(const vb::Currency& importe) {
  constexpr size_t kGuardados = 4;
  for (const TextoDinero& t : textosDinero_)
    if (t.scaled == importe.scaled()) return t.texto;
  const QString texto =
      qAbs(importe.scaled()) >= 1'000'000'000'000'000LL
          ? FmtMoneda(importe.toString(), -1, false, 0)
          : vb::FormatFixed(vb::Round(importe, qMin(decimalesDinero_, 4)), decimalesDinero_);
  if (textosDinero_.size() < kGuardados)
    textosDinero_.push_back({importe.scaled(), texto});
  else
    textosDinero_[siguienteDinero_++ % kGuardados] = {importe.scaled(), texto};
  return texto;
}

// What every line needs and the voucher can give in one query each: the VAT setting, the
// supplier's codes of its articles and the dispatches of its lots.
void DatosImpresion::preparaLineas(ado::Recordset& lineas) {
  precargaDespachos(lineas);
  textosNumeros_.clear();
  robaIvaProforma_ = Es(Cfg(QStringLiteral("RobaIvaProforma")), "SI");
  decimalesDinero_ = DecimalesDinero();
  textosDinero_.clear();
  // Every row of the section has the same columns: the names are made once.
  claveInsumo_.clear();
  nombresInsumo_.clear();
  for (const auto& [nombre, valor] : clave(QStringLiteral("IN")))
    nombresInsumo_ << nombre, claveInsumo_ << valor;
  for (int i = 1; i <= 15; ++i) nombresInsumo_ << QStringLiteral("Columna%1").arg(i);
  nombresInsumo_ << QStringLiteral("CANTIDAD_ORIGEN");
  if (gMaderera)
    nombresInsumo_ << QStringLiteral("COLUMNA16") << QStringLiteral("COLUMNA17");
  else
    nombresInsumo_ << QStringLiteral("COLUMNA17") << QStringLiteral("Columna16")
                   << QStringLiteral("PiedePagina");
  QVariantList textos;
  agregaTextos(&nombresInsumo_, textos);
  leeCodigosProveedor();
}

// A stock issue's lines are its stock rows, which take the stock out with the quantities
// negative; no issue is typed with a negative quantity, so the line's own is the magnitude.
// A delivery note's lines are its own, not its stock rows.
bool DatosImpresion::salidaStock(const QString& tc) {
  if (!ultimoTipo_.isNull() && tc == ultimoTipo_) return ultimaSalida_;
  ultimaSalida_ = salidaStockDe(tc);
  ultimoTipo_ = tc;
  return ultimaSalida_;
}

bool DatosImpresion::salidaStockDe(const QString& tc) {
  const QString clave = tc.trimmed().toUpper();
  const auto it = salidasStock_.constFind(clave);
  if (it != salidasStock_.cend()) return *it;
  const bool salida =
      clave != QLatin1String("RM") &&
      Es(gUtiles()
             .ObtieneValorCampo(sql_.valor(
                 QStringLiteral("AgregaFilasInsumos"),
                 QStringLiteral("SELECT ES FROM V_TA_CPTE WHERE LTRIM(RTRIM(CODIGO)) = ? "
                                "AND Sistema = 'STOCK'"),
                 {clave}))
             .trimmed(),
         "S");
  salidasStock_.insert(clave, salida);
  return salida;
}

// The supplier's codes of the voucher's articles, by their trimmed code in capitals: the first
// row of a key in the articles' order counts. Each line finds its article by the key, as the
// view reads the lines by theirs: neither the articles bound one by one nor a list of them
// built first.
void DatosImpresion::leeCodigosProveedor() {
  codigosProveedor_.clear();
  ado::RecordsetPtr codigos = sql_.abre(
      QStringLiteral("AgregaFilasInsumos"),
      QStringLiteral("SELECT a.IDARTICULO, a.CodigoArtProveedor FROM V_MV_CPTEINSUMOS i JOIN "
                     "V_MA_ARTICULOS a ON a.IDARTICULO = i.IDARTICULO WHERE i.TC = ? AND "
                     "i.IDCOMPROBANTE = ? AND i.IDCOMPLEMENTO = ? ORDER BY a.IDARTICULO"),
      valoresFiltro());
  for (; codigos->State() == ado::adStateOpen && !codigos->EOF(); codigos->MoveNext()) {
    const QString articulo = Texto(*codigos, "IDARTICULO").trimmed().toUpper();
    if (!codigosProveedor_.contains(articulo))
      codigosProveedor_.insert(articulo, Texto(*codigos, "CodigoArtProveedor").trimmed());
  }
}

void DatosImpresion::AgregaFilasInsumos() {
  if (!idTarea_.isEmpty()) return;
  QString lotesComprobante;
  ado::RecordsetPtr rs = sql_.abre(QStringLiteral("AgregaFilasInsumos"),
                                   QStringLiteral("SELECT ") + ColumnasLinea() +
                                       QStringLiteral(" FROM V_MV_CPTEINSUMOS") + filtro() +
                                       QStringLiteral(" ORDER BY ID"),
                                   valoresFiltro());
  if (rs->State() == ado::adStateOpen && !rs->EOF()) {
    preparaLineas(*rs);
    AgregaTituloSeccion(EsUno(tc_.trimmed(), {"PR", "OT"})
                            ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                            : QStringLiteral("Insumos - Materiales Utilizados - Productos"));
    for (qsizetype linea = 0; !rs->EOF(); rs->MoveNext(), ++linea)
      if (!pasadaDestino_.value(linea))
        corre(QStringLiteral("AgregaFilasInsumos"),
              [&] { AgregaFilaInsumo(*rs, linea, lotesComprobante); });
  }
  lotesComprobante = lotesComprobante.trimmed();
  if (lotesComprobante.isEmpty()) return;
  Columnas fila = clave(QStringLiteral("ZZ"));
  fila << qMakePair(QStringLiteral("Seccion"), QVariant(lotesComprobante));
  agrega(QStringLiteral("AgregaFilaLotesComprobante"), fila);
}

void DatosImpresion::AgregaFilaInsumo(ado::Recordset& rs, qsizetype linea,
                                      QString& lotesComprobante) {
  const Dll_Utiles& u = gUtiles();
  const Linea l(rs, textosNumeros_);
  const bool iva = SumaIva(l, robaIvaProforma_);
  const vb::Currency total = Moneda(l.valor(cTotal));
  QVariantList fila = claveInsumo_;
  fila.reserve(nombresInsumo_.size());
  const bool salida = salidaStock(l[cTC]);
  const QString articulo = l[cArticulo].trimmed();
  const QString descripcion = DescripcionLimpia(l);
  fila << articulo << Descripcion(l, descripcion, entregadoMostrador_) << l[cUnidad]
       << (salida ? SinSigno(l[cCantidad]) : l[cCantidad])
       << DineroFijo(iva ? ConIva(l, l.importe) : l.importe)
       << DineroFijo(iva ? ConIva(l, total) : total) << DineroFijo(l.sinIva);

  QString lotes = l[cLote];
  QString textoLotes = this->textoLotes(linea, lotes, l[cSerie]);
  QString textoColumna8 = textoLotes;
  if (Es(tc_, "nc"))
    textoLotes = u.QuitaCaracteres(l[cLote], QString(QChar(0xFF)), QStringLiteral("|"));
  textoLotes = textoLotes.trimmed();
  if (textoLotes.size() > 50) textoLotes = textoLotes.left(50).trimmed();

  if (!textoColumna8.trimmed().isEmpty())
    AgregaDespachoALote(textoColumna8);
  else
    textoColumna8 = l[cLote];
  fila << textoColumna8.trimmed().left(50);
  lotesComprobante += QLatin1Char(' ') + textoLotes;

  fila << u.DepuraTexto(u.QuitaCaracteres(l[cSerie], QStringLiteral("|"))) << l[cDescuento]
       << l[cImpuestos] << Moneda(l.valor(cControladoPor)).toString()
       << (salida ? SinSigno(l[cCantidadUd]) : l[cCantidadUd]) << l[cUnidadBase] << l[cEquivalencia]
       << Numero(l.valor(cCantidadOrigen));
  if (gMaderera) {
    fila << l[cUnidadPrecio] << Numero(l.valor(cImporteUnidad));
  } else {
    fila << l.alicuota.toDouble() << descripcion.left(50)
         << codigosProveedor_.value(articulo.toUpper());
  }
  agregaTextos(nullptr, fila);
  sql_.insertaFila(QStringLiteral("AgregaFilasInsumos"), QStringLiteral("AUX_MV_CPTE"),
                   nombresInsumo_, fila, true);
  const QString columna8 = textoColumna8.trimmed();
  if (!columna8.isEmpty() && columna8 != QLatin1String("|")) AgregaFilaDespacho(textoColumna8);
}

namespace {

const QString kDespacho = QStringLiteral(
    "SELECT NroLote, ControladoPor, Descripcion FROM stk_despachos WHERE LTRIM(RTRIM(NroLote))");

QString ClaveLote(const QString& texto) { return texto.trimmed().toUpper(); }

}  // namespace

QString DatosImpresion::textoLotes(qsizetype linea, QString& lotes, const QString& serie) {
  pistaTexto_ = QString();
  if (linea < lotesLineas_.size()) {
    const LotesLinea& e = lotesLineas_[linea];
    if (e.lote == lotes && e.serie == serie) {
      lotes = e.lotes;
      if (!e.clave.isNull()) pistaTexto_ = e.texto, pistaClave_ = e.clave;
      return e.texto;
    }
  }
  return ArmaTextoLotes(lotes, serie);
}

// The dispatches the voucher's lines can name, in one query: the first lookup of every line.
// The lines are read from the start and left there again.
void DatosImpresion::precargaDespachos(ado::Recordset& lineas) {
  despachos_.clear();
  ultimoLote_ = QString();
  lotesLineas_.clear();
  pasadaDestino_.clear();
  QStringList claves;
  // A transfer's stock rows take each line out of its deposit (negative) and then into the
  // destination (positive): the voucher's lines are the first pass, as the window loads them.
  const bool transferencia = Es(tc_.trimmed(), "TR");
  bool conSalida = false;
  for (; !lineas.EOF(); lineas.MoveNext()) {
    const CamposLinea campos(lineas);
    if (transferencia) {
      const bool salida = Moneda(campos[cCantidad]).scaled() < 0;
      pasadaDestino_ << !salida;
      conSalida = conSalida || salida;
    }
    LotesLinea e;
    e.lote = gUtiles().ObtieneValorCampo(campos[cLote]);
    e.serie = gUtiles().ObtieneValorCampo(campos[cSerie]);
    e.lotes = e.lote;
    e.texto = ArmaTextoLotes(e.lotes, e.serie);
    QString texto = e.texto.trimmed();
    const bool deTexto = !texto.isEmpty();
    if (!deTexto) texto = e.lote.trimmed();
    const QString clave = ClaveLote(texto);
    if (deTexto) e.clave = clave;
    lotesLineas_ << std::move(e);
    // Every dispatch is still a blank one here: inserting a key again changes nothing.
    const qsizetype antes = despachos_.size();
    if (!clave.isEmpty() && (despachos_.insert(clave, Despacho()), despachos_.size() != antes))
      claves << texto;
  }
  lineas.MoveFirst();
  // Lines kept only in the voucher's own table are all its lines.
  if (!conSalida) pasadaDestino_.clear();
  // Without a dispatch in the table no lot names one: the lots are not bound to find none.
  if (claves.isEmpty() || sql_.valor(QStringLiteral("AgregaFilasInsumos"),
                                     QStringLiteral("SELECT TOP 1 1 FROM stk_despachos"))
                              .isNull())
    return;
  for (qsizetype desde = 0; desde < claves.size(); desde += 500) {
    const QStringList parte = claves.mid(desde, 500);
    QVariantList valores;
    for (const QString& c : parte) valores << c;
    ado::RecordsetPtr d = sql_.abre(
        QStringLiteral("AgregaFilasInsumos"),
        kDespacho + QStringLiteral(" IN (") + Marcas(parte.size()) + QStringLiteral(")"), valores);
    for (; d->State() == ado::adStateOpen && !d->EOF(); d->MoveNext()) {
      Despacho& e = despachos_[ClaveLote(Texto(*d, "NroLote"))];
      if (e.hallado) continue;  // the first row of a lot counts
      e = {true, Texto(*d, "ControladoPor"), Texto(*d, "Descripcion")};
    }
  }
}

DatosImpresion::Despacho DatosImpresion::buscaDespacho(const QString& paso, const QString& texto) {
  if (!ultimoLote_.isNull() && texto == ultimoLote_) return ultimoDespacho_;
  ultimoDespacho_ = despachoDe(paso, texto);
  ultimoLote_ = texto;
  return ultimoDespacho_;
}

DatosImpresion::Despacho DatosImpresion::despachoDe(const QString& paso, const QString& texto) {
  const QString clave =
      !pistaTexto_.isNull() && texto == pistaTexto_ ? pistaClave_ : ClaveLote(texto);
  const auto it = despachos_.constFind(clave);
  if (it != despachos_.constEnd()) return *it;
  Despacho e;
  ado::RecordsetPtr rs = sql_.abre(paso, kDespacho + QStringLiteral(" = ?"), {texto.trimmed()});
  if (rs->State() == ado::adStateOpen && !rs->EOF())
    e = {true, Texto(*rs, "ControladoPor"), Texto(*rs, "Descripcion")};
  despachos_.insert(clave, e);
  return e;
}

void DatosImpresion::AgregaDespachoALote(QString& TextoColumna8) {
  const Dll_Utiles& u = gUtiles();
  const Despacho d = buscaDespacho(QStringLiteral("AgregaDespachoALote"), TextoColumna8);
  if (!d.hallado) return;
  TextoColumna8 = TextoColumna8.trimmed();
  if (!d.controladoPor.trimmed().isEmpty())
    TextoColumna8 = TextoColumna8.trimmed() + QStringLiteral(" /") + d.controladoPor.trimmed();
  if (!d.descripcion.trimmed().isEmpty())
    TextoColumna8 = TextoColumna8.trimmed() + QStringLiteral("/Orig.") +
                    u.DepuraDescripcion(d.descripcion).trimmed();
  TextoColumna8 = u.DepuraTexto(TextoColumna8);
}

void DatosImpresion::AgregaFilaDespacho(QString& TextoColumna8) {
  const Dll_Utiles& u = gUtiles();
  const Despacho d = buscaDespacho(QStringLiteral("AgregaFilaDespacho"), TextoColumna8);
  if (!d.hallado) return;
  TextoColumna8 = TextoColumna8 + QStringLiteral(" - ") +
                  u.DepuraDescripcion(d.controladoPor).trimmed() + QStringLiteral(" Orig.") +
                  d.descripcion.trimmed();
  TextoColumna8 = u.DepuraTexto(TextoColumna8);
  // One statement: the row goes in only when the voucher has no dispatch row of that text.
  QStringList nombres{QStringLiteral("Tipo"), QStringLiteral("SECCION")};
  QVariantList valores{estacion_.clave,      tc_,          identificador(), complemento_.toInt(),
                       QStringLiteral("XX"), TextoColumna8};
  agregaTextos(&nombres, valores);
  const QString marcas = Marcas(valores.size());
  valores << estacion_.clave << tc_ << identificador() << complemento_.toInt() << TextoColumna8;
  sql_.ejecuta(QStringLiteral("AgregaFilaDespacho"),
               QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,") +
                   nombres.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") + marcas +
                   QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Aux_MV_Cpte WHERE Usuario = "
                                  "? AND TC = ? AND IdComprobante = ? AND IdComplemento = ? AND "
                                  "Tipo = 'XX' AND SECCION = ?)"),
               valores);
}

}  // namespace impresion
