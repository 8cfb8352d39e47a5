/*
 * Reads stock balances, each as one SUM over the table that fits the question: units, packages, or
 * lots and series. ObtieneStock passes to ControlStock when lot and series are both to be ignored,
 * and otherwise builds its own condition over STK_SERIES_Y_LOTES. ObtieneStockxEquiv takes the
 * balance of ControlStock and converts it to another unit. The sums are read through Saldo, inside
 * ConReintento.
 */
#include "stock/SaldosStock.h"

#include "data/DB_Dll.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/Equivalencias.h"
#include "stock/LiteralStock.h"

using namespace stock;

namespace {

bool EsIgnorar(const QString& v) { return Igual(v.trimmed(), QStringLiteral("Ignorar")); }

vb::Currency Saldo(const QString& sql, const QString& rutina) {
  vb::Currency r;
  ConReintento(rutina, [&] { r = Moneda(PrimerValor(sql)); });
  return r;
}

// This supplies the WHERE, so whatever a caller appends has to begin with AND.
QString CondicionArticulo(const QString& IdArticulo) {
  return QStringLiteral(" WHERE IDARTICULO = ") + Texto(Codigo(IdArticulo.trimmed(), 25));
}

}  // namespace

void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad,
                  vb::Currency& Stock) {
  // A blank article leaves Stock as it came in, so the caller must give it a starting value, as
  // ObtieneStock does.
  if (EsBlanco(IdArticulo)) return;
  const QString articulo = Texto(Codigo(IdArticulo, 25));
  const bool conDeposito = !EsBlanco(IdDeposito);
  QString sql;
  // The unit matters only in the second source. STK_STOCK_UDKG is asked by article and warehouse,
  // and IdUnidad has no effect there.
  if (gUsaStockUdKg) {
    // Without a warehouse, every warehouse added up (not the blank one).
    sql = QStringLiteral(
              "SELECT SUM(CantidadUd) AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE "
              "IDARTICULO = ") +
          articulo;
    if (conDeposito) sql += QStringLiteral(" AND IDDEPOSITO = ") + Texto(Codigo(IdDeposito));
  } else {
    sql = QStringLiteral(
              "SELECT SUM(STOCK) AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE "
              "IDARTICULO = ") +
          articulo + QStringLiteral(" AND EQUIVALENCIA = ") + Texto(Codigo(IdUnidad));
    if (conDeposito) sql += QStringLiteral(" AND IDDEPOSITO = ") + Texto(Codigo(IdDeposito));
  }
  Stock = Saldo(sql, QStringLiteral("ControlStock"));
}

qint32 ObtieneCantidadBultos(const QString& IdArticulo, const QString& IdDeposito) {
  // NULL is tested by name because in SQL a comparison of NULL with 0 is not true, and rows with
  // no Anulado value would drop out of the sum.
  const vb::Currency bultos = Saldo(
      QStringLiteral("SELECT SUM(CANT_BL) FROM ZX_ALMACEN WHERE (Anulado = 0 OR Anulado IS NULL) "
                     "AND IdArticulo = ") +
          Texto(Codigo(IdArticulo, 25)) + QStringLiteral(" AND IdDeposito = ") +
          Texto(Codigo(IdDeposito)),
      QStringLiteral("ObtieneCantidadBultos"));
  return gUtiles().ConvierteEntero(QVariant::fromValue(bultos));
}

vb::Currency ClsCmnCptes::ObtieneStock(const QString& IdArticulo, QString& IdDeposito,
                                       const QString& NroLote, const QString& NroSerie,
                                       const QString& IdPosicion, QString* IdUnidad) {
  // Both must say "Ignorar" to go this way. A blank lot or series goes on to the query below,
  // where it simply adds no filter.
  if (EsIgnorar(NroLote) && EsIgnorar(NroSerie)) {
    if (EsIgnorar(IdDeposito))
      IdDeposito = Codigo(Cfg(QStringLiteral("DepositoDefault")).trimmed());
    // IdDeposito and IdUnidad are outputs too: "Ignorar" is replaced in the caller's variable by
    // the value used. A null IdUnidad gives an empty unit, which is not "Ignorar", so no lookup is
    // made.
    QString unidad = IdUnidad ? *IdUnidad : QString();
    if (EsIgnorar(unidad)) {
      // The one-value lookup: an article the master lacks has no unit, hence no balance.
      ConReintento(QStringLiteral("ObtieneStock"), [&] {
        unidad = Codigo(gDB()
                            .DatosTabla(QStringLiteral("v_ma_articulos"), IdArticulo,
                                        QStringLiteral("IdUnidad"), QStringLiteral("IdArticulo"))
                            .trimmed());
      });
      if (IdUnidad) *IdUnidad = unidad;
    }
    vb::Currency stock;
    ControlStock(IdDeposito, IdArticulo, unidad, stock);
    return stock;
  }
  bool usaSerie = false, usaLote = false;
  ConReintento(QStringLiteral("ObtieneStock"), [&] {
    ado::RecordsetPtr rs = Consulta(QStringLiteral("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS") +
                                    CondicionArticulo(IdArticulo));
    // On this way an article missing from the master is an error, since its two flags decide the
    // filter on lot and series.
    if (rs->EOF())
      throw vb::RuntimeError(3021, QStringLiteral("El artículo ") + IdArticulo.trimmed() +
                                       QStringLiteral(" no existe."));
    usaSerie = Bandera(gUtiles().ObtieneValorCampo(rs->Fields(0)));
    usaLote = Bandera(gUtiles().ObtieneValorCampo(rs->Fields(1)));
  });
  QString cond = CondicionArticulo(IdArticulo);
  // A blank value or "Ignorar" means no restriction, so the sum then runs over all values of that
  // field. The warehouse is the one value passed with its spaces as given.
  auto filtra = [&](const QString& valor, const QString& campo, int ancho, bool recorta) {
    if (EsBlanco(valor) || EsIgnorar(valor)) return;
    cond += QStringLiteral(" AND ") + campo + QStringLiteral(" = ") +
            Texto(Codigo(recorta ? valor.trimmed() : valor, ancho)) + QStringLiteral(" ");
  };
  filtra(IdDeposito, QStringLiteral("IdDeposito"), 4, false);
  filtra(NroLote, QStringLiteral("NroLote"), 25, true);
  filtra(NroSerie, QStringLiteral("NroSerie"), 25, true);
  filtra(IdPosicion, QStringLiteral("IdPosicion"), 15, true);
  // An article with series only counts just the rows without lot, and one with lots only just
  // those without series. Naming a lot for an article with series only therefore matches no row,
  // as NroLote cannot equal a value and be null. With both flags or neither, nothing is added.
  if (usaSerie && !usaLote) cond += QStringLiteral(" AND NroLote is NULL ");
  if (usaLote && !usaSerie) cond += QStringLiteral(" AND NroSerie is NULL ");
  return Saldo(
      QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES ") + cond,
      QStringLiteral("ObtieneStock"));
}

vb::Currency ClsCmnCptes::ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito,
                                           const QString& NroLote) {
  QString cond = CondicionArticulo(IdArticulo) + QStringLiteral(" AND IdDeposito = ") +
                 Texto(Codigo(IdDeposito)) + QStringLiteral(" ");
  // Here an empty lot asks for the stock held without lot, whether stored as empty text or as
  // null. In ObtieneStock an empty lot would add up all lots instead.
  if (NroLote.isEmpty())
    cond += QStringLiteral(" AND (NroLote = '' OR NROLOTE IS NULL)");
  else
    cond += QStringLiteral(" AND NroLote = ") + Texto(Codigo(NroLote.trimmed(), 25)) +
            QStringLiteral(" ");
  return Saldo(
      QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES ") + cond,
      QStringLiteral("ObtieneStock"));
}

void ClsCmnCptes::ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo,
                                     const QString& UdBase, const QString& udEquivBuscada,
                                     vb::Currency& StockUdBase, vb::Currency& StockEquiv) {
  // The base balance has to be read first, because the conversion starts from it. With no unit
  // sought, StockEquiv becomes 0 instead of keeping what the caller had in it.
  ControlStock(IdDeposito, IdArticulo, UdBase, StockUdBase);
  StockEquiv = udEquivBuscada.isEmpty()
                   ? vb::Currency()
                   : ConvierteAUnidad(IdArticulo, UdBase, StockUdBase, udEquivBuscada);
}
