// The production inputs of a voucher: for every line whose article has a bill of materials,
// the rows of its inputs under a voucher of type PE of its own.

#include "data/DB_Dll.h"
#include "platform/vb/Conversion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/BuscadorArticulos.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/Equivalencias.h"
#include "stock/LiteralStock.h"
#include "stock/LotesStock.h"
#include "stock/PosteoStock.h"
#include "stock/ProximoComprobante.h"
#include "stock/ServiciosComprobante.h"
#include "ui/common/UtilArchivos.h"

namespace stock {

// One row of the PE voucher before the movement sign is applied; filaInsumo multiplies the
// quantities by it. campoUD is the name of the column that receives cantidadUD.
struct PosteoStock::FilaInsumo {
  long fila = 0;
  bool propia = false;
  QString codigo, descripcion, lote, unidad, unidadBase, cuenta, deposito, motivo;
  QString campoUD = QStringLiteral("CantidadUd");
  vb::Currency cantidad, cantidadUD, coeficiente, costo;
  bool conLote = false;
};

namespace {

QString kPE() { return QStringLiteral("PE"); }

bool EsExcluido(const QString& tc) {
  for (const char* t : {"OP", "SPL", "AJP", "AJN"})
    if (Igual(tc, QLatin1String(t))) return true;
  return false;
}

// The article's code as stored, its description and cost; false when it does not exist.
// The line entry's lookup decides whether the code names an article (a barcode does, an
// article of another business unit does not); description and cost are those of the
// bill's own code.
bool LeeInsumo(const QString& codigo, QString& guardado, QString& descripcion,
               vb::Currency& costo) {
  BuscadorArticulos* buscador = BuscadorInstalado();
  guardado = codigo;
  // The lookup may replace guardado with the stored code, while the query below still searches by
  // codigo.
  if (buscador && !buscador->Existe(guardado)) return false;
  ado::RecordsetPtr rs = Consulta(
      QStringLiteral("SELECT IDARTICULO, DESCRIPCION, Costo FROM V_MA_ARTICULOS with(nolock) WHERE "
                     "IDARTICULO = ") +
      Texto(Codigo(codigo.trimmed(), 25)));
  // With a lookup installed the article is already accepted, so a missing row only leaves
  // description and cost as they came. Without one, this row is the test of existence.
  if (rs->EOF()) return buscador != nullptr;
  if (!buscador) guardado = gUtiles().ObtieneValorCampo(rs->Fields(0));
  descripcion = SinApostrofes(gUtiles().ObtieneValorCampo(rs->Fields(1)).trimmed());
  costo = Moneda(gUtiles().ObtieneValorCampo(rs->Fields(2)));
  return true;
}

}  // namespace

// Goes through the grid from row 1 and lets insumosLinea build the rows. Both early returns leave
// the PE number and the sequence untouched.
void PosteoStock::consumeInsumos(int contadorPasada, int signo) {
  if (EsExcluido(p_.TC)) return;
  if (Igual(Cfg(QStringLiteral("DescargaInsumosProduccion")).trimmed(), QStringLiteral("SI")))
    return;
  // One PE voucher for the whole posting: a transfer's two calls share it.
  const bool numeroPropio = peNumero_.isEmpty();
  // Pass 3 continues the numbering of the rows already made, so that both calls of a transfer can
  // share one voucher without repeating a Secuencia.
  if (contadorPasada != 3) secuencia_ = 0;
  // A transfer takes its inputs out of the lines' deposits and into the destination.
  const bool aDestino = contadorPasada == 3 && (!p_.EsTransferencia || signo > 0);
  for (long fila = 1; fila < g_.Rows(); ++fila) insumosLinea(fila, signo, aDestino);
  if (secuencia_ > 0 && !peNumero_.trimmed().isEmpty() && numeroPropio) {
    // The number is cut by position: 4 characters of branch, 8 of number, 1 of letter. From
    // 000100000123X the book of 0001 and X gets 124. Only the call that began without a number
    // does this, so a second call does not advance the book again.
    const QString siguiente = QString::number(qint64(vb::Val(peNumero_.mid(4, 8))) + 1);
    agregaSentencia(Servicios().ActualizaTalonario(
        kPE(), QStringLiteral("STOCK"), peNumero_.mid(0, 4), siguiente, peNumero_.mid(12, 1)));
  }
}

// Each code is read once per posting object, and an empty list is kept too. The reference points
// into the cache, so copy the list if it must outlive another call.
const QList<InsumoCantidad>& PosteoStock::insumosDe(const QString& codigo) {
  auto it = insumos_.constFind(codigo);
  if (it != insumos_.cend()) return *it;
  QList<InsumoCantidad> insumos;
  const bool produccion =
      Igual(PrimerValor(QStringLiteral("SELECT PROCEDENCIA FROM V_MA_ARTICULOS with(nolock) WHERE "
                                       "IDARTICULO = ") +
                        Texto(Codigo(codigo, 25)))
                .trimmed(),
            QStringLiteral("PRODUCCION"));
  // An article whose PROCEDENCIA is PRODUCCION gets an empty list and so posts no inputs here. A
  // failed bill lookup also discards whatever it had put in the list.
  if (!produccion && !IdArticuloTieneInsumos(codigo, insumos, false)) insumos.clear();
  return *insumos_.insert(codigo, insumos);
}

void PosteoStock::insumosLinea(long fila, int signo, bool aDestino) {
  const QString articuloLinea = g_.TextMatrix(fila, col::Articulo).trimmed();
  vb::Currency q = Moneda(g_.TextMatrix(fila, col::Cantidad));
  if (q == vb::Currency() || articuloLinea.isEmpty()) return;
  const QString unidadLinea = g_.TextMatrix(fila, col::Unidad).trimmed();
  const QString pct = g_.TextMatrix(fila, col::InsumosPorPorcentaje);
  const bool porcentaje = !pct.isEmpty() && ValorBooleano(pct.trimmed(), true);
  // Comes after the zero test on Cantidad. With Cantidad 2 and CantidadUD 50, q becomes 50, and a
  // bill entry of 10 percent then gives 50 * 10 / 100 = 5.
  if (porcentaje && Moneda(g_.TextMatrix(fila, col::CantidadUD)) > vb::Currency())
    q = Moneda(g_.TextMatrix(fila, col::CantidadUD));
  const QList<InsumoCantidad> insumos = insumosDe(articuloLinea);
  if (insumos.isEmpty()) return;
  // The number is drawn only when a line has a bill, so a voucher without inputs takes none.
  if (peNumero_.isEmpty())
    peNumero_ = ObtieneProximoIdComprobante(kPE(), QStringLiteral("0001"), QStringLiteral("X"));
  FilaInsumo base;
  base.fila = fila;
  base.deposito = aDestino ? destino_ : depositoLinea(fila);
  base.motivo = SinApostrofes(motivoLinea(fila)).trimmed();
  const bool porDefecto = Igual(p_.Cuenta.trimmed(), QStringLiteral("PorDefault"));
  // This is the line article's account under PorDefault; outside percentage mode each input found
  // as an article replaces it with its own.
  base.cuenta = porDefecto ? articulo(articuloLinea).cuenta : p_.Cuenta.trimmed();
  // In percentage mode the line's own article is posted first, as one more row of the PE voucher.
  if (porcentaje) {
    FilaInsumo f = base;
    f.propia = true;
    f.codigo = articuloLinea;
    f.descripcion = SinApostrofes(g_.TextMatrix(fila, col::Descripcion).trimmed());
    f.unidad = Codigo(g_.TextMatrix(fila, col::Unidad));
    f.cantidad = q;
    f.costo = Moneda(g_.TextMatrix(fila, col::Costo));
    f.unidadBase = g_.TextMatrix(fila, col::IdUnidadBase);
    // The first match decides the unit quantity: the line's flag, then the setting, then Cantidad.
    // In the last case the two quantities can differ: with Cantidad 2 and CantidadUD 50, the row
    // has 50 as cantidad and 2 as cantidadUD.
    if (Bandera(g_.TextMatrix(fila, col::EnUnidadBase))) {
      f.campoUD = QStringLiteral("CantidadUD");
      f.cantidadUD = Moneda(g_.TextMatrix(fila, col::CantidadUD));
    } else if (Igual(Cfg(QStringLiteral("ConfirmaUDEquiv")).trimmed(), QStringLiteral("SI"))) {
      f.campoUD = QStringLiteral("CantidadUD");
      f.cantidadUD = Moneda(g_.TextMatrix(fila, col::CantEquiv));
      f.unidadBase = g_.TextMatrix(fila, col::UDEquiv);
    } else {
      f.cantidadUD = Moneda(g_.TextMatrix(fila, col::Cantidad));
    }
    filaInsumo(f, signo);
  }
  for (const InsumoCantidad& e : insumos) {
    QString codigo = LimpiaTexto(e.IdArticuloInsumo);
    if (codigo.isEmpty()) continue;
    FilaInsumo f = base;
    // Rounded once, as the row writes it: a bill share of 0.00125 must not become 0.0013 first.
    f.cantidad = vb::Currency::fromDouble(q.toDouble() * e.Cantidad / (porcentaje ? 100 : 1));
    // A leading asterisk marks free text: the rest becomes the description, the code is a bare
    // asterisk, and neither the article lookup nor the lots are used.
    if (codigo.startsWith(QLatin1Char('*'))) {
      f.codigo = QStringLiteral("*");
      f.descripcion = SinApostrofes(codigo.mid(1));
    } else {
      QString guardado;
      // A rejected code drops this input only; the remaining inputs still post and no Secuencia is
      // used up.
      if (!LeeInsumo(codigo, guardado, f.descripcion, f.costo)) continue;
      f.codigo = guardado;
      if (porDefecto && !porcentaje) f.cuenta = articulo(codigo).cuenta;
    }
    const QString unidadInsumo = LimpiaTexto(e.IdUnidadInsumo);
    f.unidad = unidadInsumo.isEmpty() ? QString() : Codigo(unidadInsumo);
    f.unidadBase = unidadLinea;
    // The bill's quantity expressed in the line's unit.
    auto enUnidadLinea = [&](vb::Currency cantidad) {
      // Cleared on each call, so a row whose units are equal, or have no equivalence, is written
      // with a coefficient of 0 and its quantity unconverted.
      f.coeficiente = vb::Currency();
      if (Igual(unidadInsumo, unidadLinea)) return cantidad;
      QString operador, baseEquiv = unidadInsumo;
      double c = 0;
      bool sinBase = false;
      if (!IdArticuloTieneEquivalencias(Codigo(f.codigo, 25), unidadLinea, operador, baseEquiv, c,
                                        sinBase))
        return cantidad;
      f.coeficiente = vb::Currency::fromDouble(c);
      // Division of doubles by zero would give infinity without an error, so the error is raised
      // by hand.
      if (operador == QLatin1String("*") && c == 0)
        throw vb::RuntimeError(11, QStringLiteral("División por cero"));
      // The operator tells how the line's unit relates to the bill's: with c = 12, a quantity of
      // 24 becomes 2 under an asterisk and 288 under any other operator.
      return vb::Currency::fromDouble(operador == QLatin1String("*") ? cantidad.toDouble() / c
                                                                     : cantidad.toDouble() * c);
    };
    QList<LoteAsignado> lotes;
    // When lots are assigned, each one gets its own row with its own quantity, converted
    // separately.
    if (f.codigo != QLatin1String("*") &&
        ArticuloTieneLotes(f.codigo, f.deposito, lotes, f.cantidad)) {
      for (const LoteAsignado& l : lotes) {
        FilaInsumo fl = f;
        // An assignment with a blank lot still makes a row, but without the NroLote column.
        fl.conLote = !EsBlanco(l.NroLote);
        fl.lote = Codigo(gUtiles().DepuraCampoFijo(l.NroLote).trimmed(), 25);
        fl.cantidad = l.Cantidad;
        fl.cantidadUD = enUnidadLinea(l.Cantidad);
        // Must follow the conversion: enUnidadLinea sets the coefficient in f, and fl was copied
        // before that.
        fl.coeficiente = f.coeficiente;
        filaInsumo(fl, signo);
      }
    } else {
      // Converted before the row is written, because the call also sets f.coeficiente.
      f.cantidadUD = enUnidadLinea(f.cantidad);
      filaInsumo(f, signo);
    }
  }
}

void PosteoStock::filaInsumo(const FilaInsumo& f, int signo) {
  // Counted up before use, so the first row of a voucher has Secuencia 1.
  ++secuencia_;
  const vb::Currency s(signo);
  Campos c;
  c.agrega(QStringLiteral("TC"), Texto(kPE()));
  c.agrega(QStringLiteral("IdComprobante"), Texto(peNumero_));
  if (!compras_)
    c.agrega(QStringLiteral("IdComplemento"), Entero(gUtiles().ConvierteEntero(p_.IdComplemento)));
  c.agrega(QStringLiteral("Secuencia"), Entero(secuencia_));
  c.agrega(QStringLiteral("Fecha"), Texto(fecha_));
  c.agrega(QStringLiteral("IdDeposito"),
           f.deposito.isEmpty() ? QStringLiteral("NULL") : Texto(f.deposito));
  c.agrega(QStringLiteral("IdArticulo"), Texto(Codigo(f.codigo.trimmed(), 25)));
  c.agrega(QStringLiteral("Descripcion"), Texto(f.descripcion));
  if (f.conLote) c.agrega(QStringLiteral("NroLote"), Texto(f.lote));
  c.agrega(QStringLiteral("IdUnidad"),
           f.unidad.isEmpty() ? QStringLiteral("NULL") : Texto(f.unidad));
  // The sign goes into both quantities but not into cost or coefficient: with signo -1, 24 units
  // and a coefficient of 12 under an asterisk are written as -2 here and -24 in Cantidad.
  c.agrega(f.campoUD, Numero(f.cantidadUD * s));
  c.agrega(QStringLiteral("IdUnidadBase"), Texto(Codigo(f.unidadBase.trimmed())));
  c.agrega(QStringLiteral("equiv_udbase"), Numero(f.coeficiente));
  c.agrega(QStringLiteral("Cantidad"), Numero(f.cantidad * s));
  if (!caja_.isEmpty()) c.agrega(QStringLiteral("IdCaja"), Texto(caja_));
  // Without an account the column is left out of the insert, whereas an empty deposit, unit or
  // reason is written as NULL.
  if (!f.cuenta.isEmpty() && !Igual(f.cuenta, QStringLiteral("NULL")))
    c.agrega(QStringLiteral("CuentaProveedor"), Texto(f.cuenta));
  c.agrega(QStringLiteral("IdMotivoStock"),
           f.motivo.isEmpty() ? QStringLiteral("NULL") : Texto(Codigo(f.motivo)));
  c.agrega(QStringLiteral("PrecioVenta"), Numero(vb::Currency()));
  c.agrega(QStringLiteral("Importe_S_iva"), Numero(vb::Currency()));
  c.agrega(QStringLiteral("Costo"), Numero(f.costo));
  c.agrega(QStringLiteral("Tc_Origen"), Texto(tc_));
  c.agrega(QStringLiteral("IdComprobante_Origen"), Texto(p_.SucNroLetra));
  // Holds the article of the voucher line, which ties an input to the article that consumed it;
  // the two columns before it name the voucher.
  c.agrega(QStringLiteral("ControladoPor"), Texto(g_.TextMatrix(f.fila, col::Articulo).trimmed()));
  c.agrega(QStringLiteral("Unegocio"), Igual(gUnidadNegocio.trimmed(), QStringLiteral("Null"))
                                           ? QStringLiteral("NULL")
                                           : Texto(gUnidadNegocio));
  c.agrega(QStringLiteral("ARTMONEDA"), Texto(Codigo(p_.ArtMoneda)));
  c.agrega(QStringLiteral("ARTCOTIZACION"), Numero(p_.ArtCotizacion));
  agregaSentencia(c.insert());
}

}  // namespace stock
