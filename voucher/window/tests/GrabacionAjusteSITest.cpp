// The counted-stock voucher (SI): what is posted is the count less the stock of the header's
// warehouse, and the counts stay on screen whatever the save's outcome.

#include "voucher/window/tests/GrabacionPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "voucher/grid/Columnas.h"

namespace col = vgrid::col;

namespace {

// The number of the demo's opening stock (an AJP): the same key under another type, whose
// rows a change of the count must not take for its own.
const QString kNumero = "00000001";

class AjusteSI : public GrabacionPrueba {
 protected:
  QString delComprobante() const {
    return " FROM ZX_ALMACEN WHERE TC = 'SI' AND IdComprobante = '" + clave() + "'";
  }
  double posteado() { return valor("SELECT SUM(Cantidad)" + delComprobante()).toDouble(); }
  QString celda(int columna) const { return v.grilla->TextMatrix(1, columna); }
  // Balances in the central warehouse: of one lot of the article, and of the article.
  double lote(const QString& articulo, const QString& l) {
    return valor("SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE LTRIM(IDARTICULO) = '" +
                 articulo + "' AND LTRIM(IdDeposito) = '1' AND NroLote = '" + l + "'")
        .toDouble();
  }
  double articulo(const QString& a) {
    return valor("SELECT SUM(Stock) FROM STK_MA_ARTICULOS WHERE LTRIM(IDARTICULO) = '" + a +
                 "' AND LTRIM(Deposito) = '1'")
        .toDouble();
  }
  void rechazaAuditoria(bool si) {
    directo(si ? "CREATE TRIGGER tr_prueba BEFORE INSERT ON V_MV_CPTEACCIONES BEGIN "
                 "SELECT RAISE(ABORT, 'auditoria rechazada'); END"
               : "DROP TRIGGER tr_prueba");
  }
};

// The stock of screws in the central warehouse is 2000.
TEST_F(AjusteSI, ANewCountPostsTheDifferenceAndKeepsTheCountOnScreen) {
  cabecera("SI", kNumero);
  linea("101", "2010");
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(posteado(), 10);
  EXPECT_EQ(valor("SELECT IdPosicion" + delComprobante()).toString(), "2010");
  EXPECT_EQ(celda(col::Cantidad), "2010");
  EXPECT_EQ(celda(col::CantidadUD), "2010");
}

TEST_F(AjusteSI, AChangedCountReplacesOnlyWhatTheVoucherPosted) {
  cabecera("SI", kNumero);
  linea("101", "2010");
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  ponCantidad(1, "2005");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(posteado(), 5);
  EXPECT_EQ(valor("SELECT SUM(Stock) FROM STK_MA_ARTICULOS WHERE LTRIM(IDARTICULO) = '101' "
                  "AND LTRIM(Deposito) = '1'")
                .toDouble(),
            2005);
}

// A refused save leaves the counts, so that the next save posts the count's difference
// again and not a difference of a difference.
TEST_F(AjusteSI, ARefusedSaveLeavesTheCountsForTheNextOne) {
  cabecera("SI", kNumero);
  linea("101", "2010");
  rechazaAuditoria(true);
  cajas_->expectMsgBox(dialogs::vbOK, "auditoria rechazada");
  graba();
  ASSERT_TRUE(v.estado.mHayError);
  EXPECT_EQ(celda(col::Cantidad), "2010");
  rechazaAuditoria(false);
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(posteado(), 10);
}

// A count in boxes of 100 is compared in units.
TEST_F(AjusteSI, ACountInAnotherUnitIsComparedInTheStockUnit) {
  cabecera("SI", kNumero);
  linea("101", "21", {{col::Unidad, "3"}, {col::Coeficiente, "100"}, {col::CantidadUD, "2100"}});
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(posteado(), 100);
  EXPECT_EQ(valor("SELECT LTRIM(IdUnidad)" + delComprobante()).toString(), "1");
  EXPECT_EQ(celda(col::Cantidad), "21");
}

// Paint has 40 of lot L-2026-01 in the central warehouse; the count finds 38 of it and 5 of
// a new lot. Each lot gets its own difference, and a lot of the warehouse left uncounted goes
// to zero, so every lot and the article end at the count; a change keeps that.
TEST_F(AjusteSI, ALotLineAdjustsEachLotToItsCount) {
  const QString par = QString(QChar(0xFF));
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
      "IdDeposito, IdArticulo, NroLote, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, "
      "Anulado) VALUES ('AJP', '000100000009X', 0, 1, '2026-01-03', '   1', "
      "'                      103', 'L-2026-03', '   4', 4, 4, '   4', 0)");
  cabecera("SI", kNumero);
  linea("103", "43",
        {{col::Unidad, "4"},
         {col::IdUnidadBase, "4"},
         {col::PideLote, "-1"},
         {col::NroLote, "|L-2026-01" + par + "|L-2026-09" + par + "|"},
         {col::NroSerie, "|38|5|"}});
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(lote("103", "L-2026-01"), 38);
  EXPECT_EQ(lote("103", "L-2026-09"), 5);
  EXPECT_EQ(lote("103", "L-2026-03"), 0);
  EXPECT_EQ(articulo("103"), 43);
  EXPECT_EQ(celda(col::Cantidad), "43") << "the counts stay on screen";

  v.grilla->SetTextMatrix(1, col::NroSerie, "|36|5|");
  ponCantidad(1, "41");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(lote("103", "L-2026-01"), 36);
  EXPECT_EQ(lote("103", "L-2026-09"), 5);
  EXPECT_EQ(lote("103", "L-2026-03"), 0);
  EXPECT_EQ(articulo("103"), 41);
}

// Yogurt has 120 expiring on 01/06/2026 and 80 on 15/06/2026: a count of 100 of the first
// expiry leaves that lot at 100 and the other, not counted, at none.
TEST_F(AjusteSI, AnExpiryLotLineAdjustsItsLotAndEmptiesTheOthers) {
  cabecera("SI", kNumero);
  linea("105", "100",
        {{col::PideLote, "-1"}, {col::EsPerecedero, "-1"}, {col::NroLote, "01/06/2026"}});
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(lote("105", "01/06/2026"), 100);
  EXPECT_EQ(lote("105", "15/06/2026"), 0);
  EXPECT_EQ(articulo("105"), 100);
}

}  // namespace
