/*
 * Answers two questions for the posting, with one query each: which lots cover a quantity, and
 * which inputs an article consumes. Both functions work inside ConReintento and empty their output
 * list before filling it, so a body that runs again cannot append the same elements twice. The
 * value returned tells whether the query found a row, not whether the list has elements.
 */
#include "stock/LotesStock.h"

#include "data/DB_Dll.h"
#include "stock/LiteralStock.h"

using namespace stock;

bool ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito,
                        QList<LoteAsignado>& Lotes, vb::Currency Cantidad) {
  if (Igual(IdDeposito, QStringLiteral("ELDELGRID"))) return false;
  bool tiene = false;
  ConReintento(QStringLiteral("ArticuloTieneLotes"), [&] {
    ado::RecordsetPtr rs = Consulta(
        QStringLiteral("SELECT NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ") +
        Texto(Codigo(IdArticulo, 25)) + QStringLiteral(" AND CANTIDAD > 0 AND IDDEPOSITO = ") +
        Texto(Codigo(IdDeposito.trimmed())) +
        QStringLiteral(" AND NroLote IS NOT NULL ORDER BY NROLOTE"));
    Lotes.clear();
    tiene = !rs->EOF();
    vb::Currency asignado;
    // With -3 and lots A and B in stock the result is one element, A with -3. The loop below would
    // add nothing, since 0 < -3 is false.
    if (tiene && Cantidad < vb::Currency()) {
      Lotes.append({gUtiles().ObtieneValorCampo(rs->Fields(0)), QString(), Cantidad});
      return;
    }
    // Asking for 10 from lots of 4 and 3 takes 4, then min(3, 6) = 3, and leaves 3 for the element
    // without lot.
    for (; !rs->EOF() && asignado < Cantidad; rs->MoveNext()) {
      const vb::Currency enLote = Moneda(gUtiles().ObtieneValorCampo(rs->Fields(1)));
      const vb::Currency toma = qMin(enLote, Cantidad - asignado);
      Lotes.append({gUtiles().ObtieneValorCampo(rs->Fields(0)), QString(), toma});
      asignado += toma;
    }
    if (Cantidad > asignado) Lotes.append({QString(), QString(), Cantidad - asignado});
  });
  return tiene;
}

bool IdArticuloTieneInsumos(const QString& IdArticulo, QList<InsumoCantidad>& Insumos,
                            bool SoloVerifica) {
  bool tiene = false;
  ConReintento(QStringLiteral("IdArticuloTieneInsumos"), [&] {
    ado::RecordsetPtr rs =
        Consulta(QStringLiteral("SELECT * FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO = ") +
                 Texto(Codigo(IdArticulo.trimmed(), 25)));
    Insumos.clear();
    tiene = !rs->EOF();
    // Insumos has been emptied by now, so a caller that only verifies still loses what its list
    // held.
    if (SoloVerifica) return;
    for (; !rs->EOF(); rs->MoveNext()) {
      InsumoCantidad e;
      e.IdArticuloInsumo =
          gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("IdArticuloInsumo"))).left(25);
      e.IdUnidadInsumo =
          gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("IdUnidadInsumo"))).left(4);
      e.Cantidad = gUtiles().ConvierteDoble(
          gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Cantidad"))));
      Insumos.append(e);
    }
  });
  return tiene;
}
