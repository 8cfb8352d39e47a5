// The checks of the line's cells: article (with the line fill), unit, deposit and quantity.
#include "voucher/entry/CampoValida.h"

#include "data/DB_Dll.h"
#include "platform/ado/ReadMemory.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Numeric.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/Equivalencias.h"
#include "stock/Importacion.h"
#include "stock/LiteralStock.h"
#include "stock/SaldosStock.h"
#include "ui/common/EntornoComun.h"
#include "ui/common/Formatos.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/entry/LineaArticulo.h"
#include "voucher/entry/SaldosAnticipados.h"
#include "voucher/grid/InfoStock.h"

#include <QDate>

namespace col = stock::col;

namespace {

constexpr int kColBultosDeposito = 61;
constexpr int kColMarca = 62;
constexpr int kColPresentacion = 63;
// Written by llenaLinea only when the article lookup answered a unit of its own.
constexpr int kColUnidadArticulo = 70;
constexpr int kColPuntoPedido = 74;
constexpr int kColPuntoMaximo = 75;
// Copy of the line's deposit taken by llenaLinea; depositoLinea does not touch it.
constexpr int kColDepositoStock = 76;
constexpr int kColCodigoProveedor = 78;
// On a perishable line, the days until expiry: llenaLinea copies the article's Largo here and
// vencimiento adds it to the voucher's date.
constexpr int kColLargoAnt = 87;
// The open quantity that cantidad lets a DVPE line reach but not exceed.
constexpr int kColRestoPorAplicar = 26;
// Balance shown in the line, written by articulo, depositoLinea and cantidad.
constexpr int kColStockDisponible = 34;
// Gets the same CodigoArtProveedor text as column 78.
constexpr int kColCodProveedor = 100;

QString Importe(vb::Currency c) { return FmtMoneda(c.toString(), -1, false, 0); }

// From column 1 the first column keeps its content, from 0 the whole row is blanked; the row
// itself stays in the grid.
void LimpiaDesde(stock::Grilla& g, long f, int desde) {
  for (long c = desde; c < g.Cols(); ++c) g.SetTextMatrix(f, c, QString());
}

// Only "-1" counts as set: "0", "-0" and an empty cell all read as not set.
bool Marca(const stock::Grilla& g, long f, int c) {
  return g.TextMatrix(f, c).trimmed() == QLatin1String("-1");
}

// The line's cost in the article's stock unit.
vb::Currency CostoBase(const stock::Grilla& g, long f) {
  const vb::Currency costo = gUtiles().ConvierteMoneda(g.TextMatrix(f, col::Costo));
  const QString articulo = g.TextMatrix(f, col::Articulo).trimmed();
  QString base = g.TextMatrix(f, col::IdUnidadBase).trimmed();
  // A line without a stored base unit asks for the article's, so the comparison below has
  // something to compare with.
  if (base.isEmpty()) base = ObtieneUnidadBase(articulo).trimmed();
  const QString unidad = g.TextMatrix(f, col::Unidad).trimmed();
  const double coeficiente = gUtiles().ConvierteDoble(g.TextMatrix(f, col::Coeficiente));
  // The unit is compared before the coefficient counts: recalculaEquivalencia leaves an earlier
  // coefficient in the line when the unit goes back to the base, and applying it then would
  // convert a base cost a second time.
  if (unidad.isEmpty() || stock::Igual(stock::Codigo(unidad, 4), stock::Codigo(base, 4)) ||
      coeficiente <= 0)
    return costo;
  // The line's unit took the cost through its equivalence: the other way back.
  const QString operador = g.TextMatrix(f, col::TipoCoeficiente).trimmed();
  // A cost that was taken to the line's unit with "*" and 12 comes back with "/" and 12: 120
  // becomes 10.
  if (operador == QLatin1String("*")) return AplicaEquivalencia(costo, "/", coeficiente);
  if (operador == QLatin1String("/")) return AplicaEquivalencia(costo, "*", coeficiente);
  return costo;
}

}  // namespace

// Works on the grid's current row and answers an empty text when the code is accepted, otherwise
// the message for the operator. valor goes in as typed or scanned and comes out as the code found
// in the article record. An empty code is accepted and blanks the row from column 1 on.
QString ValidadorCampos::articulo(QString& valor) {
  stock::Grilla& g = v_.Grilla();
  const long f = g.Row();
  if (valor.isEmpty()) {
    LimpiaDesde(g, f, 1);
    cierraArticulo(false);
    return QString();
  }
  QString codigo = valor, descripcion, udBase, lote;
  ado::RecordsetPtr rs;
  vb::Currency cantidad, importe;
  // Each failed lookup may lead to a new article, whose code is then looked up in turn. Rounds 0
  // to 4 may call AltaArticulo, so after five creations without a valid article the sixth failure
  // ends in the message.
  for (int intento = 0;; ++intento) {
    bool lector = v_.ModoLector();
    int estado = 0;
    // Set back to zero in each round, so that amounts left by a failed lookup do not reach the
    // line of the code found later.
    cantidad = importe = vb::Currency();
    if (ExisteArticulo(codigo, rs, true, lector, descripcion, QString(), udBase, QString(),
                       cantidad, importe, lote, QString(), estado))
      break;
    // what nobody has never stays in the line
    LimpiaDesde(g, f, 0);
    // Creation is offered only when the setting allows it and the voucher is of type SI.
    const bool alta =
        stock::Igual(Cfg(QStringLiteral("ArticulosPermitealtaAutomatica")).trimmed(), "SI") &&
        stock::Igual(v_.TipoComprobante(), QStringLiteral("SI"));
    const QString nuevo = alta && intento < 5 ? v_.AltaArticulo(codigo) : QString();
    if (nuevo.trimmed().isEmpty()) return QStringLiteral("El Código Informado no es Correcto");
    codigo = nuevo.trimmed();
  }
  const QString hallado = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("IdArticulo")));
  // A suspended article is refused like an unknown one, and the whole row is blanked, column 0
  // included.
  if (stock::Bandera(gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Suspendido"))))) {
    LimpiaDesde(g, f, 0);
    return QStringLiteral("El Artículo fue dado de baja o esta suspendido!!!");
  }
  g.SetTextMatrix(f, col::Articulo, hallado.trimmed());
  valor = hallado;
  v_.MostrarImagen(hallado.trimmed());
  // Amounts answered by the lookup go in before llenaLinea, which puts 1 into a quantity cell that
  // is still empty. Zero means none was answered and leaves the cell as it is.
  if (cantidad != vb::Currency()) g.SetTextMatrix(f, col::Cantidad, cantidad.toString());
  if (importe != vb::Currency()) g.SetTextMatrix(f, col::Importe, Importe(importe));
  // While the voucher is being saved the line is not filled again: the fill would overwrite its
  // cost with the article's and could replace its deposit.
  if (!v_.GrabandoComprobante()) {
    const QString m = llenaLinea(f, rs, udBase);
    if (!m.isEmpty()) return m;
  }
  if (!lote.trimmed().isEmpty()) {
    // the line's whole quantity is of the scanned lot
    g.SetTextMatrix(f, col::NroLote,
                    QLatin1Char('|') + lote.trimmed() + QChar(0xFF) + QLatin1Char('|'));
    // Read after the fill, so a quantity proposed there counts too. Lot A1 with quantity 3 leaves
    // "|A1", character 255 and "|" in NroLote, and "|3|" in NroSerie.
    const QString q = g.TextMatrix(f, col::Cantidad).trimmed();
    g.SetTextMatrix(f, col::NroSerie,
                    QLatin1Char('|') + (q.isEmpty() ? QStringLiteral("1") : q) + QLatin1Char('|'));
  }
  vb::Currency stockArt;
  // Asked after the fill, because llenaLinea may have just put the header's deposit into the line,
  // and the balance depends on deposit and unit.
  SaldoLinea(g.TextMatrix(f, col::Deposito), hallado.trimmed(),
             g.TextMatrix(f, col::Unidad).trimmed(), stockArt);
  g.SetTextMatrix(f, kColStockDisponible, importeMostrado(stockArt));
  if (g.TextMatrix(f, col::PideEquivalencia) == QLatin1String("-1"))
    g.SetTextMatrix(
        f, kColBultosDeposito,
        QString::number(ObtieneCantidadBultos(hallado.trimmed(), g.TextMatrix(f, col::Deposito))));
  cierraArticulo(true);
  return QString();
}

// Keeps the colours while a read pass is active and reads them again when the pass's generation
// has changed; outside a pass they are read on each call and nothing is kept.
vgrid::ColoresStock ValidadorCampos::colores() {
  if (!ado::ReadMemory::Active()) return v_.Colores();
  // settings: within a pass the same for every line, until the pass writes them
  const quint64 generacion = ado::ReadMemory::Generation();
  if (!colores_ || generacionColores_ != generacion)
    colores_ = v_.Colores(), generacionColores_ = generacion;
  return *colores_;
}

// Remembers one formatted amount, the last one, which pays off when many lines in a row show the
// same balance. Outside a pass it formats each time.
QString ValidadorCampos::importeMostrado(vb::Currency c) {
  if (!ado::ReadMemory::Active()) return Importe(c);
  // the format follows the session's decimals, which a pass does not change
  const quint64 generacion = ado::ReadMemory::Generation();
  const int digitos = gEntornoComun().digitosMoneda;
  const ImporteMostrado* m = importe_ ? &*importe_ : nullptr;
  // Everything the text depends on is part of the key: the amount, the generation and both decimal
  // settings. A new input to the format has to be added here, or an old text would be shown.
  if (!m || m->valor != c.scaled() || m->generacion != generacion || m->digitos != digitos ||
      m->decimales != gCantidadDecimales)
    importe_ = ImporteMostrado{c.scaled(), gCantidadDecimales, digitos, generacion, Importe(c)};
  return importe_->texto;
}

// Common end of articulo. An emptied line passes false and so skips the stock panel and the
// auto-save; the minimum and maximum and the line's marks are refreshed in both cases.
void ValidadorCampos::cierraArticulo(bool infoStock) {
  stock::Grilla& g = v_.Grilla();
  if (infoStock) {
    v_.MuestraInfoStock(vgrid::MuestraInfoStock(g, gUsaStockUdKg));
    v_.GrabaAutosave();
  }
  if (v_.MostrarStockenConsultas())
    vgrid::CargaMinimoMaximo(g, false, v_.Campo(QStringLiteral("IdDeposito")), colores());
  vgrid::MuestraMarca(g);
}

// Fills row f from the article record. The order matters: base unit and cost have to be in their
// cells before recalculaEquivalencia, which converts the cost in place, and the deposit has to be
// set before it is copied to kColDepositoStock. A message from the conversion ends the fill before
// deposit and reorder points are written.
QString ValidadorCampos::llenaLinea(long f, const ado::RecordsetPtr& a, const QString& udBase) {
  stock::Grilla& g = v_.Grilla();
  // the names as literals: no text is built per field
  auto leido = [&](const QString& c) { return gUtiles().ObtieneValorCampo(a->Fields(c)); };
  auto valor = [&](const QString& c) { return leido(c).trimmed(); };
  const QString descripcion = valor(QStringLiteral("Descripcion"));
  g.SetTextMatrix(f, col::Descripcion, descripcion);
  const QString presentacion = valor(QStringLiteral("Presentacion"));
  g.SetTextMatrix(f, kColPresentacion, presentacion);
  const QString marca = DescripcionTipoArticulo(valor(QStringLiteral("idTipo")));
  g.SetTextMatrix(f, kColMarca, marca);
  const QString proveedor = leido(QStringLiteral("CodigoArtProveedor"));
  g.SetTextMatrix(f, kColCodProveedor, proveedor);
  // Replaces the plain description written above: "Tornillo" of type "Acero" in presentation
  // "Caja" shows as "Tornillo (Acero) Caja".
  if (usaTipoArt_)
    g.SetTextMatrix(
        f, col::Descripcion,
        (descripcion + QStringLiteral(" (") + marca.trimmed() + QStringLiteral(") ") + presentacion)
            .trimmed());
  g.SetTextMatrix(f, col::PideEquivalencia, BanderaArticulo(a, "PIDEEQUIVALENCIA"));
  // A base unit answered by the lookup wins over the record's IdUnidad.
  if (udBase.trimmed().isEmpty()) {
    g.SetTextMatrix(f, col::IdUnidadBase, leido(QStringLiteral("IdUnidad")));
  } else {
    g.SetTextMatrix(f, col::IdUnidadBase, udBase);
    g.SetTextMatrix(f, kColUnidadArticulo, udBase);
  }
  g.SetTextMatrix(f, col::Costo, valor(QStringLiteral("Costo")));
  EscribeDatosArticulo(g, f, a);
  // With automatic lots on, cantidad treats a "0" here as a line with lots. The text "-0" is
  // neither "0" nor "-1", so an article without stock control stays out of the lot handling.
  if (gAsignaLoteAutomaticoIng && stock::Bandera(leido(QStringLiteral("NO_CONTROLA_STOCK"))))
    g.SetTextMatrix(f, col::PideLote, QStringLiteral("-0"));
  if (Marca(g, f, col::EsPerecedero)) {
    g.SetTextMatrix(f, kColLargoAnt, leido(QStringLiteral("Largo")));
    // Without a shelf life in the record, two days are taken; with zero, vencimiento would propose
    // no expiry date.
    if (gUtiles().ConvierteMoneda(g.TextMatrix(f, kColLargoAnt)) == vb::Currency())
      g.SetTextMatrix(f, kColLargoAnt, QStringLiteral("2"));
  }
  g.SetTextMatrix(f, kColCodigoProveedor, proveedor);
  // A quantity already in the line, typed or answered by the lookup, is kept; only an empty cell
  // gets 1.
  if (g.TextMatrix(f, col::Cantidad).trimmed().isEmpty())
    g.SetTextMatrix(f, col::Cantidad, QStringLiteral("1"));
  g.SetTextMatrix(f, col::CantidadUD, g.TextMatrix(f, col::Cantidad));
  const QString m = recalculaEquivalencia(f, udBase);
  if (!m.isEmpty()) return m;
  const QString cabecera = v_.Campo(QStringLiteral("IdDeposito"));
  // In a transfer the header's deposit replaces whatever the line had; elsewhere a deposit already
  // in the line stays.
  if (v_.EsTransferencia() || g.TextMatrix(f, col::Deposito).trimmed().isEmpty())
    g.SetTextMatrix(f, col::Deposito, cabecera);
  g.SetTextMatrix(f, kColPuntoMaximo,
                  gUtiles().ConvierteMoneda(valor(QStringLiteral("PuntoMaximo"))).toString());
  g.SetTextMatrix(f, kColPuntoPedido,
                  gUtiles().ConvierteMoneda(valor(QStringLiteral("PuntoPedido"))).toString());
  g.SetTextMatrix(f, kColDepositoStock, g.TextMatrix(f, col::Deposito));
  return QString();
}

// Checks the line's unit against the base unit and, when they differ, stores the equivalence and
// converts the cost cell in place. The cell must therefore hold the base unit's cost on entry: a
// second call on a converted cost would apply the coefficient again. Equal units leave coefficient
// and cost as they are.
QString ValidadorCampos::recalculaEquivalencia(long f, const QString& baseLeida) {
  stock::Grilla& g = v_.Grilla();
  const QString articulo = g.TextMatrix(f, col::Articulo).trimmed();
  // A base unit the caller already knows saves the lookup.
  const QString base = baseLeida.trimmed().isEmpty() ? ObtieneUnidadBase(articulo) : baseLeida;
  if (base.trimmed().isEmpty())
    return QStringLiteral("El Articulo Informado no Tiene Informada una Unidad Base");
  const QString unidad = g.TextMatrix(f, col::Unidad).trimmed();
  // the same text is the same code: the common line needs no formatting
  if (stock::Igual(unidad, base.trimmed()) ||
      stock::Igual(stock::Codigo(unidad, 4), stock::Codigo(base, 4)))
    return QString();
  QString operador, unidadBase;
  double coeficiente = 0;
  bool sinBase = false;
  if (!IdArticuloTieneEquivalencias(articulo, unidad, operador, unidadBase, coeficiente, sinBase)) {
    g.SetTextMatrix(f, col::Coeficiente, QStringLiteral("*"));
    g.SetTextMatrix(f, col::TipoCoeficiente, QStringLiteral("0.00"));
    return QStringLiteral("La Unidad Informada no Tiene Equivalencias con la unidad Base");
  }
  g.SetTextMatrix(f, col::Coeficiente, vb::CStr(coeficiente));
  g.SetTextMatrix(f, col::TipoCoeficiente, operador);
  g.SetTextMatrix(f, col::Costo,
                  AplicaEquivalencia(gUtiles().ConvierteMoneda(g.TextMatrix(f, col::Costo)),
                                     operador, coeficiente)
                      .toString());
  return QString();
}

// Changes the unit of the current line and carries its cost along; a message means that nothing in
// the line has changed.
QString ValidadorCampos::unidad(const QString& valor) {
  if (!ExisteCodigo("V_TA_UNIDAD", "IdUnidad", valor))
    return QStringLiteral("La Unidad informada no existe!!!");
  stock::Grilla& g = v_.Grilla();
  const long f = g.Row();
  // Copied before the first write, since both CostoBase's result and recalculaEquivalencia
  // overwrite these cells.
  const QString antes[] = {g.TextMatrix(f, col::Unidad), g.TextMatrix(f, col::Coeficiente),
                           g.TextMatrix(f, col::TipoCoeficiente), g.TextMatrix(f, col::Costo)};
  // The cost is converted from the stock unit's, never again from the last unit's.
  g.SetTextMatrix(f, col::Costo, CostoBase(g, f).toString());
  // Written only after CostoBase has run, which needs the old unit and its coefficient.
  g.SetTextMatrix(f, col::Unidad, valor);
  // From a box of 12 at 120 to a pack of 6, both with "*": CostoBase has put 10 back into the
  // cell, and the new equivalence makes it 60.
  const QString m = recalculaEquivalencia(f);
  if (!m.isEmpty()) {
    // a refused unit leaves the line as it was
    g.SetTextMatrix(f, col::Unidad, antes[0]);
    g.SetTextMatrix(f, col::Coeficiente, antes[1]);
    g.SetTextMatrix(f, col::TipoCoeficiente, antes[2]);
    g.SetTextMatrix(f, col::Costo, antes[3]);
    return m;
  }
  // The stock-unit quantity follows the new unit: the posting reads it.
  vgrid::MuestraMarca(g);
  return QString();
}

// Shows the balance for the deposit passed in. The line's deposit cell is neither read nor written
// here.
QString ValidadorCampos::depositoLinea(const QString& valor) {
  if (!ExisteCodigo("V_TA_Deposito", "IdDeposito", valor))
    return QStringLiteral("El Deposito Informado es Inexistente");
  stock::Grilla& g = v_.Grilla();
  const long f = g.Row();
  vb::Currency s;
  ControlStock(valor, g.TextMatrix(f, col::Articulo).trimmed(),
               g.TextMatrix(f, col::Unidad).trimmed(), s);
  g.SetTextMatrix(f, kColStockDisponible, s.toString());
  return QString();
}

// Checks the typed quantity, writes it to the current line, then runs what depends on it:
// variants, lots and series, available stock, the DVPE limit and the equivalence. Several of these
// steps can change the quantity, so q is read back from the cell after them. An empty text is
// accepted.
QString ValidadorCampos::cantidad(const QString& valor) {
  if (!valor.isEmpty() && !gUtiles().EsNumerico(valor))
    return QStringLiteral("La cantidad informada no es un número");
  const QString tipo = v_.TipoComprobante();
  // Only the types SI and AJP take quantities below zero; zero passes for all types.
  const bool negativos =
      stock::Igual(tipo, QStringLiteral("SI")) || stock::Igual(tipo, QStringLiteral("AJP"));
  if (!negativos && CantidadTecleada(valor) < vb::Currency())
    return QStringLiteral("La cantidad debe ser mayor a cero");
  stock::Grilla& g = v_.Grilla();
  long f = g.Row();
  const int signo = this->signo(tipo);
  // True when verificaTalle has spread the article over its variants; the quantity cell is then
  // left as that call set it. Without variantes_ nothing is expanded.
  const bool expandido = variantes_ && lineas_.verificaTalle(g.TextMatrix(f, col::Articulo),
                                                             v_.Campo(QStringLiteral("IdDeposito")),
                                                             valor, *variantes_);
  // Read again, because the current row may be another one after an expansion.
  f = g.Row();
  if (!expandido) g.SetTextMatrix(f, col::Cantidad, CantidadTecleada(valor).toString());
  vb::Currency q = CantidadTecleada(g.TextMatrix(f, col::Cantidad));
  // "-1" asks for lots in any case, "0" only with automatic lots on; the "-0" written by
  // llenaLinea does neither.
  const bool lotes =
      Marca(g, f, col::PideLote) ||
      (g.TextMatrix(f, col::PideLote).trimmed() == QLatin1String("0") && gAsignaLoteAutomaticoIng);
  // The expiry date of a perishable matters only for incoming goods, hence the test on the sign.
  const bool pide = lotes || Marca(g, f, col::PideSerie) || Marca(g, f, col::PideTalle) ||
                    (Marca(g, f, col::EsPerecedero) && signo == 1);
  // DVPE lines skip the lot and series dialogs; their limit is the open quantity tested further
  // down.
  if (!stock::Igual(tipo, QStringLiteral("DVPE")) && pide) {
    const QString m = lotesYSeries(f, q, signo, lotes);
    if (!m.isEmpty()) return m;
    // The dialogs may have settled on another quantity, and the stock and limit checks below must
    // use that one.
    q = CantidadTecleada(g.TextMatrix(f, col::Cantidad));
  }
  if (signo == -1) {
    vb::Currency s;
    SaldoLinea(g.TextMatrix(f, col::Deposito).trimmed(), g.TextMatrix(f, col::Articulo).trimmed(),
               g.TextMatrix(f, col::Unidad).trimmed(), s);
    g.SetTextMatrix(f, kColStockDisponible, s.toString());
    // The colour goes to the current cell, so the quantity cell is selected first.
    g.SetCurrentCell(f, col::Cantidad);
    // Short stock is a warning and not a refusal: a balance of 3 against a quantity of 5 turns the
    // cell yellow, and a later quantity that fits sets the normal background again.
    g.SetCellBackColor(q != vb::Currency() && s < q ? grid::RGB(255, 255, 0)
                                                    : grid::vbWindowBackground);
  }
  const vb::Currency abierto = CantidadTecleada(g.TextMatrix(f, kColRestoPorAplicar));
  if (stock::Igual(tipo, QStringLiteral("DVPE")) && q > abierto)
    return QStringLiteral("No puede Superar la Cantidad Original  (") + abierto.toString() +
           QStringLiteral(") del Parte de Egreso");
  // During saving the reference quantities stay as they were and the operator is not asked for an
  // equivalence.
  if (!v_.GrabandoComprobante()) {
    CalculaCantidadesReferencia(g, f);
    if (g.TextMatrix(f, col::PideEquivalencia) == QLatin1String("-1")) PideEquivalenciaLinea();
  }
  vgrid::MuestraMarca(g);
  return QString();
}

// Fills Bultos for the current line, from the quantity itself when the line is already in the
// package unit, otherwise from an equivalence the operator can confirm or change.
void ValidadorCampos::PideEquivalenciaLinea() {
  stock::Grilla& g = v_.Grilla();
  const long f = g.Row();
  if (g.TextMatrix(f, col::PideEquivalencia) != QLatin1String("-1")) return;
  const QString unidad = g.TextMatrix(f, col::Unidad).trimmed();
  const QString bulto = gUnidadMedidaBL.trimmed();
  if (stock::Igual(unidad, bulto)) {
    g.SetTextMatrix(f, col::Bultos, g.TextMatrix(f, col::Cantidad));
  } else {
    const QString articulo = stock::Codigo(g.TextMatrix(f, col::Articulo), 25);
    auto coeficiente = [&](const QString& de, const QString& a) {
      return stock::PrimerValor(
          QStringLiteral("SELECT Coeficiente FROM s_ta_equiv with(nolock) WHERE idarticulo = ") +
          stock::Texto(articulo) + QStringLiteral(" AND idunidad = ") +
          stock::Texto(stock::Codigo(de, 4)) + QStringLiteral(" AND idunidad_equiv = ") +
          stock::Texto(stock::Codigo(a, 4)));
    };
    QString texto = coeficiente(unidad, bulto);
    // The pair is looked up from line unit to package first and the other way round only if that
    // gives nothing. The second query also replaces texto, so the coefficient used below belongs
    // to the direction flagged here.
    const bool inversa =
        texto.trimmed().isEmpty() && !(texto = coeficiente(bulto, unidad)).isEmpty();
    // The coefficient is used as a whole number. With no row in either direction it comes out as 0
    // and is raised to 1, which keeps the quantity unchanged and the division possible.
    qint64 c = vb::Round(gUtiles().ConvierteMoneda(texto)).scaled() / vb::Currency::Scale;
    if (c == 0) c = 1;
    const vb::Currency cantidad = gUtiles().ConvierteMoneda(g.TextMatrix(f, col::Cantidad));
    const vb::Currency k = vb::Currency::fromLongLong(c);
    // A coefficient of 12 found only from package to unit turns 24 units into 2 packages; one
    // found from unit to package multiplies instead.
    QString equivalente = (inversa ? cantidad / k : cantidad * k).toString();
    // When the operator does not confirm, Bultos is left empty instead of holding the proposal.
    if (!v_.PideEquivalencia(g.TextMatrix(f, col::Articulo) + QStringLiteral(" - ") +
                                 g.TextMatrix(f, col::Descripcion),
                             bulto, equivalente))
      equivalente.clear();
    g.SetTextMatrix(f, col::Bultos, equivalente);
  }
  // Unit and quantity are kept beside Bultos to record what the package count was worked out from.
  g.SetTextMatrix(f, col::UDEquiv, g.TextMatrix(f, col::Unidad));
  g.SetTextMatrix(f, col::CantEquiv, g.TextMatrix(f, col::Cantidad));
}

// Gathers lots, series, sizes and expiry for row f. Outgoing lines (signo -1) choose from existing
// stock and return early; incoming lines go on to the dialogs that describe the new goods. Results
// go to the cells, where cantidad picks up the final quantity.
QString ValidadorCampos::lotesYSeries(long f, vb::Currency q, int signo, bool lotes) {
  stock::Grilla& g = v_.Grilla();
  const bool series = Marca(g, f, col::PideSerie), talles = Marca(g, f, col::PideTalle);
  if (signo == -1) {
    // Skipped while the variants' own lines are being validated again.
    if (!lineas_.RevalidandoVariantes()) lineas_.VerificaTalleColorLoteSalida();
    const bool usaLote = ValorBooleano(
        gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), g.TextMatrix(f, col::Articulo).trimmed(),
                         QStringLiteral("UsaLote"), QStringLiteral("idarticulo")));
    // Nothing to take from stock: the lots of an earlier quantity must not stay and be posted.
    QString l, c;
    if (q != vb::Currency()) {
      l = g.TextMatrix(f, col::NroLote), c = g.TextMatrix(f, col::NroSerie);
      v_.PideSerieLoteSalidas(f, q, l, c, usaLote || series);
    }
    g.SetTextMatrix(f, col::NroLote, l);
    g.SetTextMatrix(f, col::NroSerie, c);
    // q is written back after the dialog, so both quantity cells agree with the lots chosen.
    g.SetTextMatrix(f, col::Cantidad, q.toString());
    g.SetTextMatrix(f, col::CantidadUD, q.toString());
    return QString();
  }
  QString lote;
  if (series) {
    QString s = g.TextMatrix(f, col::NroSerie);
    v_.PideSerieLote(f, q, s);
    g.SetTextMatrix(f, col::NroSerie, s);
  }
  // The expiry date is the lot of a perishable line: no dispatch number is asked over it.
  if (Marca(g, f, col::EsPerecedero)) {
    const QString m = vencimiento(f, lote);
    if (!m.isEmpty()) return m;
  } else if (lotes) {
    if (gAsignaLoteAutomaticoIng) {
      // No lot is asked here: lote stays empty, and the last write of the method blanks NroLote
      // unless sizes fill it.
      DespachoComprobante.clear();
    } else {
      QString origen, aduana;
      // Origin and customs are replaced only when the dialog is accepted; otherwise the earlier
      // ones remain.
      if (v_.PideDespacho(lote, origen, aduana)) OrigenDespacho = origen, AduanaDespacho = aduana;
      g.SetTextMatrix(f, col::NroLote, lote);
      lineas_.VerificaTalleColorLote();
    }
  }
  if (talles) {
    // Sizes travel in the lot column and their quantities in the series column. What the dialog
    // leaves in t takes the place of any lot found above, and its total becomes the line's
    // quantity.
    QString t = g.TextMatrix(f, col::NroLote), c = g.TextMatrix(f, col::NroSerie);
    vb::Currency pedida = q;
    v_.PideTalles(f, t, c, pedida);
    g.SetTextMatrix(f, col::NroSerie, c);
    lote = t;
    g.SetTextMatrix(f, col::Cantidad, pedida.toString());
    g.SetTextMatrix(f, col::CantidadUD, pedida.toString());
  }
  g.SetTextMatrix(f, col::NroLote, lote);
  return QString();
}

// Settles the expiry date of a perishable line and hands it back in lote as yyyyMMdd, the form in
// which the lot column holds it.
QString ValidadorCampos::vencimiento(long f, QString& lote) {
  stock::Grilla& g = v_.Grilla();
  const int dias = CantidadTecleada(g.TextMatrix(f, kColLargoAnt)).toDouble();
  // Dates as the system reads them: "10/3/2024" is as good as "10/03/2024".
  const QString cabecera = v_.Campo(QStringLiteral("fecha")).trimmed();
  // A date is proposed only for a line that has none: a voucher of 28 February 2024 with 2 days
  // gives "20240301".
  if (dias > 0 && g.TextMatrix(f, col::NroLote).trimmed().isEmpty() && vb::IsDate(cabecera))
    g.SetTextMatrix(f, col::NroLote,
                    vb::CDate(cabecera).date().addDays(dias).toString(QStringLiteral("yyyyMMdd")));
  const QString l = g.TextMatrix(f, col::NroLote).trimmed();
  // Eight characters are turned from the stored into the readable form, "20240301" into
  // "01/03/2024"; any other length passes as it is and is judged by IsDate below.
  QString despacho =
      l.size() == 8 ? l.mid(6, 2) + QLatin1Char('/') + l.mid(4, 2) + QLatin1Char('/') + l.left(4)
                    : l;
  // The operator is asked only when there is no date yet or when the setting demands it each time.
  if (despacho.isEmpty() || PideVencimientoSiempre) v_.PideVencimiento(despacho);
  // A date left empty in the dialog ends here too, so a perishable line is not accepted without an
  // expiry.
  if (!vb::IsDate(despacho.trimmed())) return QStringLiteral("Fecha de Vencimiento incorrecta");
  lote = vb::CDate(despacho.trimmed()).date().toString(QStringLiteral("yyyyMMdd"));
  return QString();
}
