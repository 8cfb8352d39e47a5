// The ZX_ALMACEN row of one item of a voucher line: its fields in their order, the cases in
// which a field is left out, and the literal form of every value.

#include "data/DB_Dll.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Numeric.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "stock/PosteoStock.h"

#include <QCoreApplication>

namespace stock {

namespace {

// Never returns, so the code after a call can count on the condition it checked: literalDeposito
// goes on with a destino_ that is not empty.
[[noreturn]] void Rechaza(const QString& mensaje) {
  throw vb::RuntimeError(vb::vbObjectError + 1, mensaje, QStringLiteral("ActualizaStock"));
}

// A blank value becomes SQL NULL. The length is measured without outer blanks: 25 characters pass,
// 26 stop the posting with an error.
QString LoteOSerie(const QString& valor) {
  if (EsBlanco(valor)) return QStringLiteral("NULL");
  // A longer text would be cut and merge distinct lots or series.
  if (valor.trimmed().size() > 25)
    Rechaza(QStringLiteral("El lote o serie \"") + valor.trimmed() +
            QStringLiteral("\" supera los 25 caracteres."));
  return Texto(valor);
}

// The order of the candidates is their priority. The winner comes back trimmed, and an empty
// string means that all were blank.
QString Primero(std::initializer_list<QString> candidatos) {
  for (const QString& c : candidatos)
    if (!EsBlanco(c)) return c.trimmed();
  return QString();
}

// Share of a line figure for one item: by the item's part of the line, the last item taking
// what is left so that the items add up to the figure. Packages stay whole.
vb::Currency Parte(vb::Currency total, const LineaExpandida& linea, long indice, bool entero) {
  // The figure is made whole before it is shared out; otherwise the last item's remainder could
  // carry a fraction.
  if (entero) total = vb::Round(total, 0);
  if (linea.items.size() <= 1) return total;
  vb::Currency suma;
  for (const ItemStock& i : linea.items) suma += i.cantidad;
  // Without quantities there is no proportion to go by: the first item takes the whole figure and
  // the others 0, so the sum still holds.
  if (suma == vb::Currency()) return indice == 0 ? total : vb::Currency();
  // Works out again what the earlier items took, with the same rounding they had, since nothing is
  // kept between calls. Both calculations must stay alike or the remainder goes wrong.
  vb::Currency antes;
  for (long k = 0; k < indice; ++k) {
    vb::Currency p = total * linea.items[k].cantidad / suma;
    antes += entero ? vb::Round(p, 0) : p;
  }
  // Ten packages over three items of quantity 1: 3.3333 rounds to 3 for the first two, and the
  // last takes 10 - 6 = 4.
  if (indice == linea.items.size() - 1) return total - antes;
  const vb::Currency p = total * linea.items[indice].cantidad / suma;
  return entero ? vb::Round(p, 0) : p;
}

}  // namespace

// The line's own deposit wins. Without one, a voucher whose deposit comes from the grid is
// rejected, and any other falls back to deposito_.
QString PosteoStock::depositoLinea(long fila) const {
  const QString propio = g_.TextMatrix(fila, col::Deposito).trimmed();
  if (!propio.isEmpty()) return Codigo(propio);
  if (p_.IdDeposito.esDelGrid())
    Rechaza(QStringLiteral("La línea ") + QString::number(fila) +
            QStringLiteral(" no tiene depósito."));
  return deposito_;
}

QString PosteoStock::literalDeposito(long fila, int numeroPasada) {
  if (numeroPasada == 1) {
    // With a fixed deposit and SignoRemota at 1, the deposit written in the line is passed over.
    if (p_.SignoRemota == 1 && !p_.IdDeposito.esDelGrid()) return Texto(deposito_);
    // The literal depends on the row only through its deposit cell, so the text of that cell is
    // enough as a key. If depositoLinea came to read another column, the key would have to include
    // it.
    return recuerdos_.deposito.de(g_.TextAt(fila, col::Deposito),
                                  [&](const QString&) { return Texto(depositoLinea(fila)); });
  }
  // Every pass other than the first posts to the destination, so it cannot go on without one; the
  // first pass of a transfer writes NULL for a missing destination instead.
  if (destino_.isEmpty()) Rechaza(QStringLiteral("Falta el depósito de destino."));
  return Texto(destino_);
}

// When the motive comes from the grid, the cell is taken even if blank; motivo_ serves as a
// fallback only when it does not.
QString PosteoStock::motivoLinea(long fila) const {
  const QString propio = g_.TextMatrix(fila, col::MotivoStock);
  if (p_.IdMotivoStock.esDelGrid()) return Codigo(propio);
  // A line brought back from a voucher stored with motives of its own posts its own again.
  return EsBlanco(propio) ? motivo_ : Codigo(propio.trimmed());
}

// Reads the account and cost of an article once and keeps them under the code cut to 25
// characters, so longer texts that share those characters share the entry.
PosteoStock::Articulo& PosteoStock::articulo(const QString& codigo) {
  const QString clave =
      recuerdos_.claveArticulo.de(codigo, [](const QString& t) { return Codigo(t.trimmed(), 25); });
  Articulo& a = articulos_[clave];
  if (!a.leido) {
    ado::RecordsetPtr rs =
        Consulta(QStringLiteral("SELECT CUENTAPROVEEDOR, Costo FROM V_MA_ARTICULOS with(nolock) "
                                "WHERE IDARTICULO = ") +
                 Texto(clave));
    if (!rs->EOF()) {
      a.cuenta = gUtiles().ObtieneValorCampo(rs->Fields(0)).trimmed();
      a.costo = Moneda(gUtiles().ObtieneValorCampo(rs->Fields(1)));
    }
    // Set even when no row was found: an unknown article keeps its default account and cost and is
    // not asked for again. An exception in the read leaves it unset, so the next call tries again.
    a.leido = true;
  }
  return a;
}

// Keeps one answer per trimmed lot, including the empty one for a lot without a dispatch row. Only
// the first row found counts.
PosteoStock::Despacho PosteoStock::despacho(const QString& lote) {
  const QString clave = lote.trimmed();
  auto it = despachos_.find(clave);
  if (it != despachos_.end()) return *it;
  Despacho d;
  ado::RecordsetPtr rs = Consulta(
      QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ") + Texto(clave));
  if (!rs->EOF()) {
    d.controladoPor = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("ControladoPor")));
    // The origin is taken only when the row has a description; otherwise it stays empty and
    // camposLote ends up with NULL if nothing else supplies one.
    if (!EsBlanco(gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Descripcion")))))
      d.origen = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("IdOrigen")));
  }
  despachos_.insert(clave, d);
  return d;
}

// Literals shared by the rows of the voucher, built at the first call and then reused. Whatever
// they draw on (tc_, fecha_, caja_ and the parameters) must be set before the first row, because a
// later change would not reach them.
const PosteoStock::Constantes& PosteoStock::constantes() {
  if (constantes_) return *constantes_;
  Constantes k;
  k.tc = Texto(tc_);
  k.comprobante = Texto(p_.SucNroLetra);
  if (!compras_) k.complemento = Entero(gUtiles().ConvierteEntero(p_.IdComplemento));
  k.fecha = Texto(fecha_);
  if (!caja_.isEmpty()) k.caja = Texto(caja_);
  // The word NULL leaves the literal empty, which camposExtensiones takes as the sign to leave
  // IdTecnico out of the row.
  if (!Igual(p_.IdTecnico.trimmed(), QStringLiteral("NULL")))
    k.tecnico = Texto(Codigo(p_.IdTecnico));
  k.vendedor = Texto(p_.IdVendedor);
  k.unegocio = Texto(Codigo(gUnidadNegocio.trimmed()));
  k.moneda = Texto(Codigo(p_.ArtMoneda));
  k.cotizacion = Numero(p_.ArtCotizacion);
  return constantes_.emplace(std::move(k));
}

// The conditions on compras_ and caja_ repeat those of constantes(). They must change together, or
// a field would be added with a literal that was never built. The sequence is read afresh for each
// row and is not one of the constants.
void PosteoStock::camposClave(Campos& c) {
  const Constantes& k = constantes();
  c.agrega(QStringLiteral("TC"), k.tc);
  c.agrega(QStringLiteral("IdComprobante"), k.comprobante);
  if (!compras_) c.agrega(QStringLiteral("IdComplemento"), k.complemento);
  c.agrega(QStringLiteral("Secuencia"), Entero(secuencia_));
  c.agrega(QStringLiteral("Fecha"), k.fecha);
  if (!caja_.isEmpty()) c.agrega(QStringLiteral("IdCaja"), k.caja);
}

void PosteoStock::camposLote(Campos& c, long fila, const ItemStock& item) {
  const QString lote = item.lote;
  c.agrega(QStringLiteral("NroLote"), LoteOSerie(lote));
  // A blank lot has no dispatch to look up; the default one adds nothing to the candidates below.
  const Despacho d = EsBlanco(lote) ? Despacho() : despacho(lote);
  // Priority: the line's own value, the customs text of the line, that of the voucher, and last
  // the one stored with the lot's dispatch.
  c.agrega(QStringLiteral("ControladoPor"),
           Texto(Primero({g_.TextMatrix(fila, col::ControladoPor),
                          SinApostrofes(g_.TextMatrix(fila, col::LoteAduana)),
                          SinApostrofes(p_.Aduana), d.controladoPor})));
  const QString origen = Primero({g_.TextMatrix(fila, col::LoteOrigen), p_.LoteOrigen, d.origen});
  c.agrega(QStringLiteral("IdOrigen"),
           origen.isEmpty() ? QStringLiteral("NULL") : Texto(Codigo(origen)));
  const bool serie = Bandera(g_.TextAt(fila, col::PideSerie));
  // In the positive pass of a transfer, a line that does not ask for a series posts NULL even if
  // the item carries one.
  const bool sinSerie = p_.EsTransferencia && signoPasada_ > 0 && !serie;
  c.agrega(QStringLiteral("NroSerie"), sinSerie ? QStringLiteral("NULL") : LoteOSerie(item.serie));
}

// Builds the INSERT of one item in one pass. The helpers also touch shared state: camposCantidad
// and camposExtensiones fill in empty grid cells, and camposValores updates the motive and origin
// type kept for the voucher.
void PosteoStock::filaLinea(long fila, int numeroPasada, const ItemStock& item,
                            const LineaExpandida& linea, long indice) {
  Campos c;
  camposClave(c);
  c.agrega(QStringLiteral("IdDeposito"), literalDeposito(fila, numeroPasada));
  // The two passes of a transfer mirror each other. From deposit 01 to 02, the first writes
  // IdDeposito 01 with destination 02, and the second writes 02 with 01, taking the line's deposit
  // through literalDeposito with pass 1.
  if (p_.EsTransferencia)
    c.agrega(QStringLiteral("IDDEPOSITO_DESTINO"),
             numeroPasada == 1 ? (destino_.isEmpty() ? QStringLiteral("NULL") : Texto(destino_))
                               : literalDeposito(fila, 1));
  c.agrega(QStringLiteral("IdPosicion"),
           recuerdos_.posicion.de(g_.TextAt(fila, col::Posicion), [](const QString& t) {
             return Texto(SinApostrofes(t.trimmed()));
           }));
  const QString articuloLinea = g_.TextMatrix(fila, col::Articulo).trimmed();
  c.agrega(
      QStringLiteral("IdArticulo"),
      recuerdos_.articulo.de(articuloLinea, [](const QString& t) { return Texto(Codigo(t, 25)); }));
  c.agrega(QStringLiteral("Descripcion"),
           recuerdos_.descripcion.de(g_.TextAt(fila, col::Descripcion), [&](const QString& t) {
             return Texto(SinApostrofes(t.trimmed().left(clase_.gLenDesc)));
           }));
  camposLote(c, fila, item);
  c.agrega(QStringLiteral("IdUnidad"),
           recuerdos_.unidad.de(g_.TextAt(fila, col::Unidad), [](const QString& t) {
             const QString unidad = t.trimmed();
             return unidad.isEmpty() ? QStringLiteral("NULL") : Texto(Codigo(unidad));
           }));
  camposCantidad(c, fila, item, linea, indice);
  // "PorDefault" asks for the article's own account. An account of NULL, whether given or
  // resulting from an article without one, leaves CuentaProveedor out of the INSERT altogether.
  QString cuenta = p_.Cuenta.trimmed();
  if (Igual(cuenta, QStringLiteral("PorDefault"))) {
    cuenta = articulo(articuloLinea).cuenta;
    if (cuenta.isEmpty()) cuenta = QStringLiteral("NULL");
  }
  if (!Igual(cuenta, QStringLiteral("NULL")))
    c.agrega(QStringLiteral("CuentaProveedor"), Texto(cuenta));
  camposValores(c, fila, linea, indice);
  if (p_.GeneraSentenciaSQL)
    agregaSentencia(c.insert());
  else
    filaDirecta(fila, c.insert());
}

// The quantity one item posts, without sign. It depends on the pass, so the same item may post
// different figures in the two passes.
vb::Currency PosteoStock::cantidadItem(long fila, const ItemStock& item,
                                       const LineaExpandida& linea) const {
  const vb::Currency cantidadLinea = Moneda(g_.TextAt(fila, col::Cantidad));
  const bool conListas = !item.lote.isEmpty() || !item.serie.isEmpty();
  if (signoPasada_ > 0) {
    const bool serie = Bandera(g_.TextAt(fila, col::PideSerie));
    // A line with series but no sizes, whose item has a lot, counts one unit per item when the
    // line expands to several; a single item takes the whole quantity of the line.
    if (!Bandera(g_.TextAt(fila, col::PideTalle)) && serie && !item.lote.isEmpty())
      return linea.cuenta > 1 ? vb::Currency(1) : cantidadLinea;
  } else if (!(item.cantidad > vb::Currency() || conListas)) {
    // An item with no positive quantity, no lot and no series says nothing of its own, so the
    // line's quantity stands for it.
    return cantidadLinea;
  }
  return item.cantidad;
}

// Shares are worked out without sign and the sign of the pass is applied last, so both passes
// split a line by the same arithmetic.
void PosteoStock::camposCantidad(Campos& c, long fila, const ItemStock& item,
                                 const LineaExpandida& linea, long indice) {
  const vb::Currency cantidadLinea = Moneda(g_.TextAt(fila, col::Cantidad));
  const vb::Currency cantidad = cantidadItem(fila, item, linea);
  const vb::Currency signo(signoPasada_);
  c.agrega(QStringLiteral("Cantidad"), Numero(cantidad * signo));

  // The trimmed and cut code goes back to the grid because the case for confirmaUDEquiv_ below
  // reads its unit from that cell.
  g_.SetTextMatrix(fila, col::UDEquiv, Codigo(g_.TextMatrix(fila, col::UDEquiv).trimmed()));
  if (g_.TextAt(fila, col::EnUnidadBase).isEmpty()) g_.SetTextMatrix(fila, col::EnUnidadBase, "0");
  // The item's own part of the line's stock-unit figures, never the whole line per item.
  // Over several items each takes what its running total reaches less what the items before
  // took, so that the parts add up to the figure.
  auto parte = [&](const QString& figura) {
    const vb::Currency total = Moneda(figura);
    // A figure of 0 counts as not given, and a line quantity of 0 cannot be divided by; both fall
    // back to the item's own quantity.
    if (total == vb::Currency() || cantidadLinea == vb::Currency()) return cantidad;
    if (linea.items.size() <= 1) return cantidad * total / cantidadLinea;
    vb::Currency antes;
    for (long k = 0; k < indice; ++k) antes += cantidadItem(fila, linea.items[k], linea);
    // A line of 4 with a figure of 10 and items of 1 and 3: the first takes 1 * 10 / 4 = 2.5, the
    // second 4 * 10 / 4 - 2.5 = 7.5.
    return (antes + cantidad) * total / cantidadLinea - antes * total / cantidadLinea;
  };
  const QString base = g_.TextMatrix(fila, col::IdUnidadBase).trimmed();
  QString ud, unidadBase;
  if (Bandera(g_.TextAt(fila, col::EnUnidadBase))) {
    // A line already in base units but without a base unit leaves out both CantidadUD and
    // IdUnidadBase.
    if (base.isEmpty()) return;
    // Final figures: a stock-unit quantity of 0 stays 0.
    const QString figura = g_.TextMatrix(fila, col::CantidadUD);
    // The zero has to be caught before the call, because parte would answer a figure of 0 with the
    // item's quantity.
    ud = Numero(Moneda(figura) == vb::Currency() ? vb::Currency() : parte(figura) * signo);
    unidadBase = base;
  } else if (confirmaUDEquiv_) {
    ud = Numero(parte(g_.TextMatrix(fila, col::CantEquiv)) * signo);
    unidadBase = g_.TextMatrix(fila, col::UDEquiv);
  } else if (!base.isEmpty()) {
    ud = Numero(parte(g_.TextMatrix(fila, col::CantidadUD)) * signo), unidadBase = base;
  } else {
    // Without any base unit the row repeats its own quantity and unit, a relation of one to one.
    ud = Numero(cantidad * signo), unidadBase = g_.TextMatrix(fila, col::Unidad);
  }
  c.agrega(QStringLiteral("CantidadUD"), ud);
  c.agrega(QStringLiteral("IdUnidadBase"),
           recuerdos_.unidadBase.de(unidadBase,
                                    [](const QString& t) { return Texto(Codigo(t.trimmed())); }));
}

void PosteoStock::camposValores(Campos& c, long fila, const LineaExpandida& linea, long indice) {
  // Each read is done with before the grid is written again.
  auto celda = [&](int columna) -> const QString& { return g_.TextAt(fila, columna); };
  auto numero = [&](int columna) { return Numero(Moneda(celda(columna))); };
  const QString motivo = SinApostrofes(motivoLinea(fila));
  // With motives taken from the grid, motivo_ follows the line being posted and holds the last
  // one's motive afterwards.
  if (p_.IdMotivoStock.esDelGrid()) motivo_ = motivo;
  c.agrega(QStringLiteral("IdMotivoStock"), recuerdos_.motivo.de(motivo, [](const QString& t) {
    return Texto(Codigo(t.trimmed()));
  }));
  c.agrega(QStringLiteral("PrecioVenta"), numero(col::Importe));
  c.agrega(QStringLiteral("Importe_S_Iva"), numero(col::PrecioSinIVA));
  vb::Currency costo = Moneda(celda(col::Costo));
  // A cost of 0 in the line counts as missing and is replaced by the article's cost, which may
  // itself be 0.
  if (costo == vb::Currency()) costo = articulo(QString(celda(col::Articulo))).costo;
  c.agrega(QStringLiteral("Costo"), Numero(costo));
  c.agrega(QStringLiteral("Impuestos"),
           Numero(Moneda(celda(col::Impuestos)) + Moneda(celda(col::ImpuestoCombustible))));
  c.agrega(QStringLiteral("DtoItem"), numero(col::Dto));
  // A line brought back with an origin of its own (type in 1-4, key in 5-17) posts it again.
  const QString propio = celda(col::CpteOrigen);
  // The line's own origin counts only when the type is not taken from the grid, and it takes
  // precedence over the voucher's origin.
  const bool origenPropio = !p_.TcOrigen.esDelGrid() && !EsBlanco(propio);
  auto textoONulo = [](const QString& t) {
    return t.isEmpty() ? QStringLiteral("NULL") : Texto(t);
  };
  if (p_.TcOrigen.esDelGrid()) {
    // Kept in tcOrigen_ as well, so after the row it holds this line's type. A blank type still
    // goes through Texto here, while the other two ways turn it into NULL.
    tcOrigen_ = SinApostrofes(propio.left(4).trimmed());
    c.agrega(QStringLiteral("Tc_Origen"), Texto(tcOrigen_));
  } else if (origenPropio) {
    c.agrega(QStringLiteral("Tc_Origen"), textoONulo(SinApostrofes(propio.left(4).trimmed())));
  } else {
    c.agrega(QStringLiteral("Tc_Origen"),
             tcOrigen_.isEmpty() ? QStringLiteral("NULL") : Texto(SinApostrofes(tcOrigen_)));
  }
  // Type and key are decided by separate parameters: the key may come from the grid while the type
  // does not, and the other way round.
  if (p_.ComprobanteOrigen.esDelGrid())
    c.agrega(QStringLiteral("IdComprobante_Origen"), Texto(propio.mid(4, 13).trimmed()));
  else if (origenPropio)
    c.agrega(QStringLiteral("IdComprobante_Origen"), textoONulo(propio.mid(4, 13).trimmed()));
  else
    c.agrega(QStringLiteral("IdComprobante_Origen"),
             cpteOrigen_.isEmpty() ? QStringLiteral("NULL") : Texto(cpteOrigen_));
  c.agrega(QStringLiteral("Id_Origen"), numero(col::IdCpteOrigen));
  const vb::Currency iva = Moneda(celda(col::IVA));
  // -1 is how Visual Basic stores True; the cell counts as exempt only when it rounds to exactly
  // that.
  const bool exento = vb::Round(Moneda(celda(col::EsExento)), 0) == vb::Currency(-1);
  // A rate of 0 is taken at its word only on an exempt line; on any other it is replaced by
  // clase_.PIVA.
  c.agrega(QStringLiteral("IVARI"), Numero(iva == vb::Currency() && !exento ? clase_.PIVA : iva));
  c.agrega(QStringLiteral("IVARNI"), numero(col::IVARNI));
  camposExtensiones(c, fila, linea, indice);
}

void PosteoStock::camposExtensiones(Campos& c, long fila, const LineaExpandida& linea,
                                    long indice) {
  // Each read is done with before the grid is written again.
  auto celda = [&](int columna) -> const QString& { return g_.TextAt(fila, columna); };
  auto numero = [&](int columna) { return Numero(Moneda(celda(columna))); };
  const Constantes& k = constantes();
  if (!k.tecnico.isEmpty()) c.agrega(QStringLiteral("IdTecnico"), k.tecnico);
  // Must come before the read below: an empty coefficient means one to one, and the grid keeps the
  // 1 that is posted.
  if (celda(col::Coeficiente).isEmpty()) g_.SetTextMatrix(fila, col::Coeficiente, "1");
  c.agrega(QStringLiteral("EQUIV_UDBASE"), numero(col::Coeficiente));
  c.agrega(QStringLiteral("IDINSERT"), numero(col::IdInsert));
  c.agrega(QStringLiteral("IDCOMPULSA"), numero(col::IdCompulsa));
  c.agrega(QStringLiteral("Oferta"), numero(col::Oferta));
  c.agrega(QStringLiteral("IdVendedor"), k.vendedor);
  c.agrega(QStringLiteral("Importe_Ud"), numero(col::ImporteUd));
  c.agrega(QStringLiteral("Ud_Pr"),
           recuerdos_.udPrecio.de(celda(col::UdPrecio),
                                  [](const QString& t) { return Texto(Codigo(t)); }));
  c.agrega(QStringLiteral("UNEGOCIO"), k.unegocio);
  c.agrega(QStringLiteral("ARTMONEDA"), k.moneda);
  c.agrega(QStringLiteral("ARTCOTIZACION"), k.cotizacion);
  c.agrega(QStringLiteral("EnComodato"), numero(col::EnComodato));
  // One line with a value of 1 is enough to turn comodato_ on, and later lines do not turn it off
  // here.
  if (!comodato_ && !celda(col::EnComodato).isEmpty() && vb::Val(celda(col::EnComodato)) == 1)
    comodato_ = true;
  const vb::Currency signo(signoPasada_);
  // Seven packages over items of 1 and 2 split into 2 and 5, because packages stay whole; seven
  // kilograms split into 2.3333 and 4.6667. The sign comes after the split, so the remainder of
  // the last item is worked out on unsigned figures.
  c.agrega(QStringLiteral("CANT_BL"),
           Numero(Parte(Moneda(celda(col::Bultos)), linea, indice, true) * signo));
  c.agrega(QStringLiteral("CANT_KG"),
           Numero(Parte(Moneda(celda(col::CantKG)), linea, indice, false) * signo));
  c.agrega(QStringLiteral("CANT_M3"),
           Numero(Parte(Moneda(celda(col::CantM3)), linea, indice, false) * signo));
}

}  // namespace stock
