#pragma once
// The shared voucher logic of the stock posting: the settings it reads when created, the
// movement sign of a voucher type, the automatic lot number, the lot and series lists of
// the grid, the balances by lot and series, and the posting run itself.

#include "platform/vb/Currency.h"
#include "stock/GrillaStock.h"
#include "stock/ParametrosPosteo.h"

#include <QString>

class ClsCmnCptes {
 public:
  // Reads PIVA, AsientosXStock, entregado_mostrador and LenDescripcion (group DATOS).
  ClsCmnCptes();

  vb::Currency PIVA;
  bool AsientosXStock = false;
  bool EntregadoMostrador = false;
  qint16 gLenDesc = 100;
  bool DebitoProveedor = false;

  // +1 receipt, -1 issue; 0 (after its message) when the type does not exist.
  qint16 ObtieneSignoComprobante(const QString& TC, bool LibroIVA = false);
  // Whether a storeroom request (SPNL) was posted against the voucher.
  bool TieneSPNL(const QString& Tcp, const QString& IdCptep);
  // The next automatic lot, reserved: no two callers get the same number.
  QString ObtieneLoteAutomatico();

  // Balances (annulled rows are never counted). "Ignorar" for both lot and series gives the
  // balance per unit; IdDeposito and IdUnidad "Ignorar" are filled in for the caller.
  vb::Currency ObtieneStock(const QString& IdArticulo, QString& IdDeposito,
                            const QString& NroLote = QString(), const QString& NroSerie = QString(),
                            const QString& IdPosicion = QString(), QString* IdUnidad = nullptr);
  // An empty lot (exactly empty) is the stock without lot.
  vb::Currency ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito,
                                const QString& NroLote);
  void ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo,
                          const QString& UdBase, const QString& udEquivBuscada,
                          vb::Currency& StockUdBase, vb::Currency& StockEquiv);

  // The number of entries to post for the two "|" lists.
  static long Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes,
                                  bool SinConsolidar);
  // The QuePosicion-th entry (from 1), untrimmed; empty past the end.
  static QString ExtraeSerieLote(const QString& Serie_Lote, long QuePosicion);

  // The posting run: appends the voucher's statements to p.SqlTemp, or sets p.HayError and
  // leaves SqlTemp as it came.
  void ActualizaStock(stock::Grilla& grilla, stock::ParametrosPosteo& p);
};
