// The book choice and the number a new voucher takes.

#include "accounting/EleccionTalonario.h"
#include "accounting/NumeroComprobante.h"
#include "accounting/Talonarios.h"
#include "accounting/tests/BaseContable.h"
#include "platform/dialogs/MsgBox.h"

namespace {

// Helpers around one made-up type, GX, whose books a test adds itself, plus writers for the tables
// that make a number count as taken.
class NumeroComprobante : public BaseContable {
 protected:
  struct Propuesta {
    QString suc, nro, letra;
  };
  // Runs the full proposal and returns what it filled in. The fields stay empty when no number
  // could be given, which the test of full books relies on.
  Propuesta propone(const QString& tc, bool verifica = true, QString unidad = QString()) {
    Propuesta p;
    bool modifica = false;
    Obtener_Nro_Comprobante(tc, p.suc, p.nro, p.letra, modifica, verifica, QString(), unidad,
                            false);
    return p;
  }
  // Adds a GX book whose range starts at 1. extra is raw SQL for a SET clause, run after the
  // insert to change columns that agregaTalonario fixes or leaves out, such as UNEGOCIO or Letras.
  void libro(int talonario, qint64 ultimo, qint64 hasta, const QString& extra = QString()) {
    agregaTalonario("GX", talonario, ultimo, 1, hasta);
    if (!extra.isEmpty())
      ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET %1 WHERE CODIGO = 'GX' AND TALONARIO = %2")
                  .arg(extra)
                  .arg(talonario));
  }
  // id is the whole voucher key: four digits of branch, eight of number, then the letter, as in
  // 000100000009X.
  void stock(const QString& tc, const QString& id) {
    ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, "
                           "IdArticulo, Cantidad) VALUES ('%1', '%2', 0, 1, '101', 1)")
                .arg(tc, id));
  }
  // Writes a ledger entry for branch 0001 and letter X in period 2026, the same period SetUp puts
  // in gPeriodo. A second entry in one test passes its own nro.
  void asiento(const QString& tc, const QString& numero, int mes = 3, int nro = 45) {
    ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Mes_Operativo, [Numero "
                           "Asiento], PERIODO, TC, SUCURSAL, NUMERO, LETRA) VALUES ('1', 1, %3, "
                           "%4, 2026, '%1', '0001', '%2', 'X')")
                .arg(tc, numero)
                .arg(mes)
                .arg(nro));
  }
};

// ultimo is the next number to hand out, not the last one used. With an upper bound of 500, a book
// at 500 still gives 00000500, while one at 501 is full and the choice moves to book 2, which
// gives 00000020. A book at 0 gives 1.
TEST_F(NumeroComprobante, BookChoiceOverRangesTheLastNumberAndFullBooks) {
  struct Caso {
    const char* nombre;
    qint64 ultimo1, hasta1, ultimo2, hasta2;
    const char* numero;
    int talonario;
  } casos[] = {
      {"first book with numbers left", 7, 500, 20, 9999, "00000007", 1},
      {"the last number of a range is handed out", 500, 500, 20, 9999, "00000500", 1},
      {"a book past its upper bound is full", 501, 500, 20, 9999, "00000020", 2},
      {"a book never used starts at 1", 0, 500, 20, 9999, "00000001", 1},
  };
  for (const Caso& c : casos) {
    // The cases reuse the same type and book numbers, so the books of the previous case must go
    // first.
    ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'GX'");
    libro(1, c.ultimo1, c.hasta1);
    libro(2, c.ultimo2, c.hasta2);
    QString suc, nro, letra, hasta = "99999999";
    // Both flags start as true so that the checks for false prove the call wrote them.
    bool modifica = true, agotados = true;
    Obtener_Nro_Comprobante_Contable("GX", suc, nro, letra, modifica, "", "", hasta, &agotados);
    EXPECT_EQ(nro, c.numero) << c.nombre;
    EXPECT_EQ(gTalonarioActual, c.talonario) << c.nombre;
    EXPECT_EQ(suc, "0001");
    EXPECT_EQ(letra, "X");
    EXPECT_FALSE(modifica);
    EXPECT_FALSE(agotados);
  }
}

// A type with no books and a type with full books end differently: ZZ gets branch 1, number 1 and
// letter X, without padding zeros, while GX gets no number and agotados is set.
TEST_F(NumeroComprobante, ATypeWithoutBooksGetsOneAndAllBooksFullAreTold) {
  QString suc, nro, letra, hasta = "99999999";
  bool modifica = false, agotados = true;
  Obtener_Nro_Comprobante_Contable("ZZ", suc, nro, letra, modifica, "", "", hasta, &agotados);
  EXPECT_EQ(suc + "|" + nro + "|" + letra, "1|1|X");
  EXPECT_FALSE(agotados);

  libro(1, 501, 500);
  // The value 7 matches no book here, so finding it again shows that a failed choice leaves the
  // current book alone.
  gTalonarioActual = 7;
  // Cleared because the ZZ call filled them, and the next check needs to see that nothing is put
  // in.
  suc = nro = letra = "";
  Obtener_Nro_Comprobante_Contable("GX", suc, nro, letra, modifica, "", "", hasta, &agotados);
  EXPECT_EQ(suc + "|" + nro, "|");
  EXPECT_TRUE(agotados);
  EXPECT_EQ(gTalonarioActual, 7);

  // The expected box is declared before the proposal that raises it. The lower-level call above
  // reported full books through agotados instead.
  cajas_->expectMsgBox(dialogs::vbOK,
                       "No quedan números disponibles en los talonarios del "
                       "comprobante GX");
  EXPECT_EQ(propone("GX").nro, "");
}

// UNEGOCIO is stored right-aligned in four characters, yet the caller passes a plain "2". Book 1
// has no unit and comes first by number, but unit 2 still gets 20 from book 2.
TEST_F(NumeroComprobante, BusinessUnitBooksComeFirstAndOthersOnlyWhenNoneFits) {
  libro(1, 10, 999, "UNEGOCIO = NULL");
  libro(2, 20, 999, "UNEGOCIO = '   2'");
  libro(3, 30, 999, "UNEGOCIO = '   3'");
  EXPECT_EQ(propone("GX", true, "2").nro, "00000020");
  EXPECT_EQ(propone("GX", true, "3").nro, "00000030");
  // With only the book of unit 3 left, unit 2 takes its number from there rather than getting
  // none.
  ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = 'GX' AND TALONARIO IN (1, 2)");
  EXPECT_EQ(propone("GX", true, "2").nro, "00000030");
}

// One book row is renamed from GX to OT to FC, so each step keeps the columns set before it. The
// first letter of 'AB' wins, and the number comes from that letter's own counter: A gives 8, not
// the 5 of X.
TEST_F(NumeroComprobante, LettersOfTheBookAndTheUserDefaults) {
  libro(1, 5, 999, "Letras = 'AB', A_ULTIMO_NRO = 8, A_NRO_HASTA = 999, A_SUC_DEFAULT = 1");
  EXPECT_EQ(propone("GX").letra, "A");
  EXPECT_EQ(propone("GX").nro, "00000008");
  // A work order keeps its letter whatever the book's letters.
  ejecuta("UPDATE V_TA_CPTE SET CODIGO = 'OT' WHERE CODIGO = 'GX'");
  ejecuta("UPDATE TA_USUARIOS SET sucot = '0000' WHERE NOMBRE = 'ADMIN'");
  EXPECT_EQ(propone("OT").letra, "X");
  // Invoices take the user's branch and letter, and skip books of other branches.
  ejecuta(
      "UPDATE V_TA_CPTE SET CODIGO = 'FC', B_ULTIMO_NRO = 3, B_NRO_HASTA = 99, "
      "B_SUC_DEFAULT = 3 WHERE CODIGO = 'OT'");
  // The user asks for branch 2 and letter B, but the only FC book has branch 3 for B. The result
  // keeps the user's letter and takes branch 0003 and number 3 from the book.
  ejecuta("UPDATE TA_USUARIOS SET sucot = '0002', letot = 'B' WHERE NOMBRE = 'ADMIN'");
  QString suc, nro, letra, hasta = "99999999";
  bool modifica = false;
  gTalonarioActual = 9;
  Obtener_Nro_Comprobante_Contable("FC", suc, nro, letra, modifica, "", "", hasta);
  EXPECT_EQ(letra, "B");
  EXPECT_EQ(suc + "-" + nro, "0003-00000003");  // the fallback book
  // A number taken this way does not make its book the current one, so the 9 set above remains.
  EXPECT_EQ(gTalonarioActual, 9);
}

TEST_F(NumeroComprobante, EmptyTypeLeavesEverythingAsPassed) {
  QString suc = "a", nro = "b", letra = "c";
  bool modifica = true;
  Obtener_Nro_Comprobante("", suc, nro, letra, modifica, true, "", "", false);
  EXPECT_EQ(suc + nro + letra, "abc");
  EXPECT_TRUE(modifica);
}

// The counter stands at 5. A stored voucher 9 changes nothing while 5 itself is free; once 5 is
// stored too, the proposal jumps past the highest, to 10, and does not try 6.
TEST_F(NumeroComprobante, StockTypesMovePastTheHighestStoredVoucher) {
  ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 5 WHERE CODIGO = 'AJP'");
  EXPECT_EQ(propone("AJP").nro, "00000005");
  stock("AJP", "000100000009X");
  EXPECT_EQ(propone("AJP").nro, "00000005");
  stock("AJP", "000100000005X");
  EXPECT_EQ(propone("AJP").nro, "00000010");
  // Without verification the stored vouchers are not looked at, so the taken number 5 is proposed
  // again.
  EXPECT_EQ(propone("AJP", false).nro, "00000005");
}

// The two sources are passed over differently. Ledger entries 1 and 6 lead to 7, one past the
// highest, while register rows 1, 2 and 4 lead to 3, the first gap.
TEST_F(NumeroComprobante, OtherTypesMovePastTheLedgerAndKeepTheRegister) {
  // SPNL: the suite's own book 0, next number 1.
  EXPECT_EQ(propone("SPNL").nro, "00000001");
  asiento("SPNL", "00000001");
  asiento("SPNL", "00000006", 3, 46);
  EXPECT_EQ(propone("SPNL").nro, "00000007");
  // A proposal never deletes a register row; a registered number is passed over instead.
  ejecuta("DELETE FROM MV_ASIENTOS");
  ejecuta(
      "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES "
      "('SPNL','0001','00000001','X'), ('SPNL','0001','00000002','X'), "
      "('SPNL','0001','00000004','X')");
  EXPECT_EQ(propone("SPNL").nro, "00000003");
  // Guards the three register rows: a proposal reads them but must leave them in place.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'SPNL'").toInt(), 3);
}

// The stored order 99999999 is the highest possible number and is left out of the maximum. The
// next number therefore follows 120 and is 121, where counting it would leave no eight-digit
// number to propose.
TEST_F(NumeroComprobante, PurchaseOrdersMovePastTheirHighestNumberBelowTheLast) {
  agregaTalonario("OC", 1, 1, 1, 99999999);
  EXPECT_EQ(propone("OC").nro, "00000002");  // the demo's order 1 is taken
  ejecuta(
      "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA) "
      "VALUES ('OC', '000100000120X', 0, '0001', '00000120', 'X'), "
      "('OC', '000199999999X', 0, '0001', '99999999', 'X')");
  EXPECT_EQ(propone("OC").nro, "00000121");
}

// NUM_AJN makes AJN draw from the counter of AJP, so moving that book to 40 moves the proposal for
// AJN.
TEST_F(NumeroComprobante, AliasTakesTheOtherTypesBooks) {
  fijaCfg("NUM_AJN", "AJP");
  ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 40 WHERE CODIGO = 'AJP'");
  EXPECT_EQ(propone("AJN").nro, "00000040");
}

// The text is the month in two digits and the entry number in six, so month 3 and entry 45 give
// "03 - 000045".
TEST_F(NumeroComprobante, ExistingLedgerEntryIsNamedByMonthAndNumber) {
  asiento("SPNL", "00000003", 3, 45);
  QString texto = "sin tocar";
  EXPECT_TRUE(ExisteAsientoComprobante("SPNL", "0001", "00000003", "X", texto, "", true));
  EXPECT_EQ(texto, "03 - 000045");
  EXPECT_FALSE(ExisteAsientoComprobante("SPNL", "0001", "00000003", "X", texto, "2", true));
  // An OC entry with a matching key is in the ledger, and the answer is still false: the type
  // decides here, not a missing row.
  asiento("OC", "00000003", 3, 47);
  EXPECT_FALSE(ExisteAsientoComprobante("OC", "0001", "00000003", "X", texto, "", true));
}

// The two dates lie one minute apart around the start of July 2021. Only the pair "1" and "5" is
// tried on both sides, and it goes from B to A. An empty or other second condition, such as "7",
// gives B.
TEST_F(NumeroComprobante, LetterFromTheVatConditions) {
  const QDateTime antes(QDate(2021, 6, 30), QTime(23, 59));
  const QDateTime desde(QDate(2021, 7, 1), QTime(0, 0));
  EXPECT_EQ(ObtieneLetraComprobante("2", "1", desde), "C");
  EXPECT_EQ(ObtieneLetraComprobante("1", "1", antes), "A");
  EXPECT_EQ(ObtieneLetraComprobante("1", "5", antes), "B");
  EXPECT_EQ(ObtieneLetraComprobante("1", "5", desde), "A");
  EXPECT_EQ(ObtieneLetraComprobante("1", "", desde), "B");
  EXPECT_EQ(ObtieneLetraComprobante("1", "7", desde), "B");
}

}  // namespace
