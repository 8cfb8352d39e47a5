// The stock posting's numbering and ledger services, answered by accounting/.

#include "accounting/tests/BaseContable.h"
#include "data/DB_Dll.h"
#include "stock/ComprobantesContables.h"

namespace {

class Contables : public BaseContable {
 protected:
  ComprobantesContables servicios_;
};

// The book's last number holds the number the next voucher takes.
TEST_F(Contables, TheNextNumberComesFromTheVoucherBook) {
  agregaTalonario("ZZ", 1, 41, 1, 100);
  // The stored 41 comes back itself, not 42, filled with zeros to 8 digits.
  EXPECT_EQ(servicios_.Obtener_Nro_Comprobante("ZZ", "0001", "X"), "00000041");
}

TEST_F(Contables, TheBookUpdateIsAStatementForTheSaveBatch) {
  agregaTalonario("ZZ", 1, 41, 1, 100);
  const QString sql = servicios_.ActualizaTalonario("ZZ", "STOCK", "0001", "43", "X");
  EXPECT_TRUE(sql.contains("X_ULTIMO_NRO")) << sql.toStdString();
  // Nothing moved yet: the book advances when the batch runs.
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'ZZ'").toLongLong(), 41);
  // The book takes the 43 that was passed in, not its own 41 plus one.
  ejecuta(sql);
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'ZZ'").toLongLong(), 43);
}

TEST_F(Contables, LedgerEntriesFollowTheSettingAndTheMotivesAccount) {
  grid::FlexGrid grilla;
  // Column 41 is the highest one written below, so the grid needs 42.
  grilla.SetCols(42);
  grilla.SetRows(2);
  grilla.SetTextMatrix(1, 0, "101");
  grilla.SetTextMatrix(1, 8, "2");
  grilla.SetTextMatrix(1, 41, "10");
  fijaCfg("MotivoStockRemito", "1");
  fijaCfg("AsientosXStock", "SI");
  // Article codes are stored right-aligned in 25 characters; without the padding the update would
  // match no article and the motive would find no account there.
  ejecuta("UPDATE V_MA_ARTICULOS SET cuentacontableC = 'A' WHERE IDARTICULO = '" +
          QString("101").rightJustified(25) + "'");
  const QString sql =
      servicios_.GeneraAsientoStock(grilla, "1", "RM", "0001", "00000001", "X", "15/03/2026", 1, 0);
  // Fatal, so that a text without ledger entries is not run and counted.
  ASSERT_TRUE(sql.contains("INSERT INTO MV_ASIENTOS")) << sql.toStdString();
  ejecuta(sql);
  // The count also gives the next check its weight: with no entries stored, both sums would read
  // as 0 and agree.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_ASIENTOS").toInt(), 2);
  // Debit and credit are compared with each other rather than with a fixed amount, so the check
  // does not depend on the article's price or cost.
  EXPECT_EQ(valor("SELECT SUM(Importe) FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'D'").toDouble(),
            valor("SELECT SUM(Importe) FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'H'").toDouble());
}

}  // namespace
