// The print rows and formulas of receipts and payment orders against tables worked out by hand
// from the fixture of BaseRecibos.

#include "printing/tests/BaseRecibos.h"

#include "platform/vb/Regional.h"

#include <QFile>

namespace {

// Runs genera on the fixture's vouchers and compares the rows it writes and the formulas it
// appends with expected values. A row joins two independent lists: an applied invoice in columns
// 1, 2, 3, 9 and 11, and a payment line in columns 4 to 8, 10, 12 and 13, so either half can be
// absent. Several tests change the ledger, the applied vouchers or the header first and then
// generate again, because the rows are read back from what the last genera call left for the
// workstation.
class Recibos : public BaseRecibos {};

using F = BaseRecibos::Fila;

TEST_F(Recibos, ReceiptPairsInvoicesWithCashChequeCardAndTheCreditNote) {
  // One copy with ten items: the receipt gives eight rows of its own, and two filler rows complete
  // the form.
  const impresion::ResultadoImpresion r = genera("CB", kRecibo, QString(), 1, 10);
  EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
  const F fc100{{"COLUMNA1", "01/03/2025"},
                {"COLUMNA2", "FC-   100000100A"},
                {"COLUMNA3", "1200,00"},
                {"COLUMNA9", "1200,00"},
                {"COLUMNA11", "1200,00"}};
  // The first invoice shares its row with the first cash line, although the two amounts, 1200 and
  // 400, have nothing to do with each other.
  F fila1 = fc100;
  fila1.insert({{"COLUMNA4", "Caja"},
                {"COLUMNA8", "400,00"},
                {"COLUMNA10", "   1"},
                {"COLUMNA12", "1"},
                {"COLUMNA13", "400"}});
  // Two invoices meet eight payment lines, so from the third row on there are no invoice columns.
  // Retentions and the discount still take a row each but leave it empty, since their amounts
  // travel in the formulas. The credit note comes after the ledger lines, and a filler row holds
  // just two spaces in COLUMNA4.
  const QList<F> esperadas{
      fila1,
      {{"COLUMNA1", "05/03/2025"},
       {"COLUMNA2", "FC-   100000101A"},
       {"COLUMNA3", "300,00"},
       {"COLUMNA9", "800,00"},
       {"COLUMNA11", "300,00"},
       {"COLUMNA4", "Caja"},
       {"COLUMNA8", "-50,00"},
       {"COLUMNA10", "   1"},
       {"COLUMNA12", "1"},
       {"COLUMNA13", "50"}},
      {{"COLUMNA4", "Valores a depositar"},
       {"COLUMNA5", "AB12 (20123456789)"},
       {"COLUMNA6", "   7-Banco Nación"},
       {"COLUMNA7", "10/04/2025"},
       {"COLUMNA8", "400,00"},
       {"COLUMNA10", "   1"}},
      {{"COLUMNA4", "Tarjetas de credito"},
       {"COLUMNA5", "AB-12"},
       {"COLUMNA6", "Socio: 000123"},
       {"COLUMNA7", QString::fromUtf8(" Nº Cuotas 3")},
       {"COLUMNA8", "150,00"},
       {"COLUMNA10", "   1"}},
      {},  // IVA retention
      {},  // SUSS retention
      {},  // discount
      {{"COLUMNA4", "NC"},
       {"COLUMNA6", "NC    100000077B"},
       {"COLUMNA8", "500,00"},
       {"COLUMNA10", "   1"}},
      {{"COLUMNA4", "  "}},
      {{"COLUMNA4", "  "}},
  };
  comparaFilas(filas("CB", kRecibo), esperadas);
  // The voucher total is 1200 + 800 = 2000 and the applied total 1200 + 300 = 1500. Means of
  // payment add up to 400 - 50 + 400 + 150 + 500 = 1400, with the credit note included. The
  // closing total is 1400 + 121.50 + 20 + 8.50 - 1500 = 50.
  EXPECT_EQ(formulas_,
            QStringList({QString(), "Prm_ImporteCpte = '2.000,00'",
                         "Prm_ImporteAplicado = '1.500,00'", "Prm_ImporteSaldo = '1.500,00'",
                         "Prm_ImporteEnLetras = 'Mil Cuatrocientos Pesos Con 00/100'",
                         "Prm_ImporteMP = '1.400,00'", "Prm_RetGanancias = '0,00'",
                         "Prm_RetIVA = '121,50'", "Prm_RetIBrtos = '0,00'", "Prm_RetSUSS = '20,00'",
                         "Prm_DescuentosOtorgados = '8,50'", "Prm_Concepto = 'Cobro de facturas'",
                         "TOTAL =  '50,00'"}));
}

TEST_F(Recibos, PaymentOrderInForeignCurrencyWithItsRetentions) {
  // Without copies or items in the call no filler rows are expected, so the table ends at the
  // credit note.
  const impresion::ResultadoImpresion r = genera("PG", kOrden, kProveedor);
  EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
  // COLUMNA8 is the rate in COLUMNA12 times the quantity in COLUMNA13: 350 x 100 = 35000. The four
  // retentions follow the cash line, so the second and third invoices stand beside blank payment
  // columns and two fully empty rows come before the credit note.
  const QList<F> esperadas{
      {{"COLUMNA1", "01/02/2025"},
       {"COLUMNA2", "FCC-   200000200A"},
       {"COLUMNA3", "600,00"},
       {"COLUMNA9", "600,00"},
       {"COLUMNA11", "600,00"},
       {"COLUMNA4", QString::fromUtf8("Caja dólares")},
       {"COLUMNA6", "Cotiz: 350 Cant: 100"},
       {"COLUMNA8", "35000,00"},
       {"COLUMNA10", "   2"},
       {"COLUMNA12", "350"},
       {"COLUMNA13", "100"}},
      // Found in no header: the entry's subsidiary-journal date and header amount.
      {{"COLUMNA1", "04/02/2025"},
       {"COLUMNA2", "FCC-   200000201A"},
       {"COLUMNA3", "300,00"},
       {"COLUMNA9", "363,00"},
       {"COLUMNA11", "300,00"}},
      {{"COLUMNA1", "05/02/2025"},
       {"COLUMNA2", "FCC-   200000202A"},
       {"COLUMNA3", "200,00"},
       {"COLUMNA9", "242,00"},
       {"COLUMNA11", "200,00"}},
      {},
      {},
      {{"COLUMNA4", "NCC"},
       {"COLUMNA6", "NCC    200000009A"},
       {"COLUMNA8", "100,00"},
       {"COLUMNA10", "   1"}},
  };
  comparaFilas(filas("PG", kOrden), esperadas);
  ASSERT_EQ(formulas_.size(), 13);
  // The totals are 600 + 363 + 242 = 1205 for the vouchers, 600 + 300 + 200 = 1100 applied, and
  // 35000 + 100 = 35100 paid. The advance adds the retentions: 35100 + 130 - 1100 = 34130. The two
  // entries not compared here are the caller's empty one and the amount in words.
  const QStringList esperadasF{
      "Prm_ImporteCpte = '1.205,00'",     "Prm_ImporteAplicado = '1.100,00'",
      "Prm_ImporteSaldo = '1.100,00'",    "Prm_ImporteMP = '35.100,00'",
      "Prm_RetGanancias = '60,00'",       "Prm_RetIVA = '15,00'",
      "Prm_RetIBrtos = '25,00'",          "Prm_RetSUSS = '30,00'",
      "Prm_DescuentosOtorgados = '0,00'", "Prm_Concepto = 'Pago a proveedor'",
      "Anticipo =  '34.130,00'"};
  for (const QString& f : esperadasF) EXPECT_TRUE(formulas_.contains(f)) << f.toStdString();
}

TEST_F(Recibos, PaymentOrderWithAsManyInvoicesAsLedgerLines) {
  ASSERT_TRUE(genera("PG", kOrdenAplicada, kProveedor).correcto);
  // The supplier's own ledger line takes no row, so the transfer stands beside the first invoice
  // and the second invoice has no payment half.
  comparaFilas(filas("PG", kOrdenAplicada), {{{"COLUMNA1", "10/02/2025"},
                                              {"COLUMNA2", "FCC-   200000210A"},
                                              {"COLUMNA3", "400,00"},
                                              {"COLUMNA9", "484,00"},
                                              {"COLUMNA11", "400,00"},
                                              {"COLUMNA4", "Transferencias"},
                                              {"COLUMNA8", "-500,00"},
                                              {"COLUMNA10", "   1"},
                                              {"COLUMNA12", "1"}},
                                             {{"COLUMNA1", "11/02/2025"},
                                              {"COLUMNA2", "FCC-   200000211A"},
                                              {"COLUMNA3", "100,00"},
                                              {"COLUMNA9", "121,00"},
                                              {"COLUMNA11", "100,00"}}});
  // In this case the advance is a bare 0, without the two decimals of the computed totals.
  EXPECT_EQ(formulas_.last(), "Anticipo =  '0'");
}

TEST_F(Recibos, CopiesRepeatTheFirstCopyWhole) {
  ASSERT_TRUE(genera("PG", kOrden, kProveedor, 3, 8).correcto);
  const QList<F> todas = filas("PG", kOrden);
  ASSERT_EQ(todas.size(), 24);
  for (int copia = 0; copia < 3; ++copia)
    for (int i = 0; i < 8; ++i) {
      // Each row is compared with its counterpart in the first copy, with TIPO alone replaced. For
      // the third copy, row 16 must equal row 0 with TIPO 3.
      F esperada = todas[i];
      esperada["TIPO"] = QString::number(copia + 1);
      EXPECT_EQ(todas[copia * 8 + i], esperada) << "copia " << copia + 1 << ", fila " << i + 1;
    }
  EXPECT_EQ(todas[0].value("COLUMNA13"), "100");
  // The order fills six rows, so with eight items the last row of the copy is a filler.
  EXPECT_EQ(todas[7].value("COLUMNA4"), "  ");
}

TEST_F(Recibos, FillerRowsOnlyUpToTheItemsOfTheForm) {
  // The order has six rows of its own. Twelve items add six fillers, while 5, 0 and -1 add none
  // and cut nothing off.
  const struct {
    int items;
    qsizetype filas;
  } casos[] = {{12, 12}, {6, 6}, {5, 6}, {0, 6}, {-1, 6}};
  for (const auto& c : casos) {
    ASSERT_TRUE(genera("PG", kOrden, kProveedor, 1, c.items).correcto);
    EXPECT_EQ(filas("PG", kOrden).size(), c.filas) << c.items;
  }
}

TEST_F(Recibos, NothingToPrintEmptiesTheWorkstationAndAddsNoFormula) {
  ASSERT_TRUE(genera("CB", kRecibo, QString()).correcto);
  // The unknown voucher has no rows to write, yet the receipt's earlier rows must go: clearing
  // goes by workstation, not by voucher.
  const impresion::ResultadoImpresion r = genera("CB", "   100009999A", QString());
  EXPECT_TRUE(r.correcto);
  EXPECT_EQ(r.comprobantes, 0);
  EXPECT_TRUE(filas("CB", kRecibo).isEmpty());
  // A marker entry tells a list left alone from one that was reset to a single empty entry.
  formulas_ = QStringList{"previa"};
  genera("CB", "   100009999A", QString());
  EXPECT_EQ(formulas_, QStringList{"previa"});
}

TEST_F(Recibos, WorkstationsKeepTheirOwnRows) {
  // The other workstation generates first, so its rows must survive the second call, which clears
  // and rewrites those of the default one.
  ASSERT_TRUE(genera("CB", kRecibo, QString(), 1, -1, "PC2|ANA").correcto);
  ASSERT_TRUE(genera("CB", kRecibo, QString(), 2, 12).correcto);
  // Eight rows are the receipt without fillers, as -1 asks for none; the default workstation has 2
  // copies x 12 items = 24.
  EXPECT_EQ(filas("CB", kRecibo, "PC2|ANA").size(), 8);
  EXPECT_EQ(filas("CB", kRecibo).size(), 24);
}

TEST_F(Recibos, RefusedStatementIsReportedAndLeavesNoRowsToRender) {
  ASSERT_TRUE(genera("CB", kRecibo, QString()).correcto);
  formulas_ = QStringList{QString()};
  // The first call left good rows behind. Dropping the view makes a statement of the second call
  // fail, and those old rows must not remain to be printed as if they were current.
  ejecuta("DROP VIEW VE_SALDOAPLICACION");
  const impresion::ResultadoImpresion r = genera("CB", kRecibo, QString());
  EXPECT_FALSE(r.correcto);
  EXPECT_FALSE(r.fallas.isEmpty());
  EXPECT_TRUE(filas("CB", kRecibo).isEmpty());
  EXPECT_EQ(formulas_, QStringList{QString()});
  QFile log(dir_.filePath("KVERR.LOG"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The failure is also written to the log, under the name of the routine that met it.
  EXPECT_TRUE(log.readAll().contains("GeneraAuxiliarRecibo_PagoCobranza"));
}

TEST_F(Recibos, NullAmountAsksTheOperatorAndLeavingWritesNothing) {
  ejecuta("UPDATE MV_ASIENTOS SET Importe = NULL WHERE TC = 'CB' AND Secuencia = 3");
  // The answer 3 is Abort in the Visual Basic message box values, so generation stops with no rows
  // written and the caller's formula list as it was.
  cajas_->expectMsgBox(3, "Uso no válido de Null");
  const impresion::ResultadoImpresion r = genera("CB", kRecibo, QString());
  EXPECT_FALSE(r.correcto);
  EXPECT_TRUE(filas("CB", kRecibo).isEmpty());
  EXPECT_EQ(formulas_.size(), 1);
}

TEST_F(Recibos, NullAmountIgnoredGoesOnButIsNotCorrect) {
  ejecuta("UPDATE MV_ASIENTOS SET Importe = NULL WHERE TC = 'CB' AND Secuencia = 3");
  // The answer 5 is Ignore: generation continues past the Null amount, but the result must still
  // report that it was not correct.
  cajas_->expectMsgBox(5, "Uso no válido de Null");
  EXPECT_FALSE(genera("CB", kRecibo, QString()).correcto);
}

TEST_F(Recibos, RetentionVoucherListsTheOtherVouchersOfItsPrint) {
  // Both applied rows name the retention voucher as the one they are printed with. The first is
  // the retention itself, for 25, and the second a payment order, for 75.
  aplica(
      "('2.1.01.001', 'IBR', '   100000003X', 'FCC', '   200000200A', '   2', '00000200', "
      "'A', 'IBR', '   100000003X', 25), ('2.1.01.001', 'PG', '   100000055X', 'FCC', "
      "'   200000200A', '   2', '00000200', 'A', 'IBR', '   100000003X', 75)");
  const impresion::ResultadoImpresion r = genera("IBR", "   100000003X", kProveedor);
  EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
  const QList<F> reales = filas("IBR", "   100000003X");
  ASSERT_EQ(reales.size(), 2);
  EXPECT_EQ(reales[1].value("COLUMNA6"), "PG    100000055X");
  // Only the other voucher counts as a means of payment. Adding the retention's own 25 would give
  // 100.
  EXPECT_TRUE(formulas_.contains("Prm_ImporteMP = '75,00'"));
}

TEST_F(Recibos, WithoutLedgerTheHeaderGivesRetentionsAndDiscount) {
  ejecuta(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, RetGan_Importe, RetIVA_importe, "
      "RETIBR_Importe, ImpDescuento1, retsuss_importe) VALUES ('CB', '   100001234A', 0, 100, 7, "
      "3, 2, 20)");
  // With the ledger lines gone, the retentions and the discount can come only from the header row
  // inserted above.
  ejecuta("DELETE FROM MV_ASIENTOS WHERE TC = 'CB'");
  ASSERT_TRUE(genera("CB", kRecibo, QString()).correcto);
  // The credit note comes from the applied vouchers, so its 500 remains as the means of payment.
  // The total is 500 + 100 + 7 + 3 + 2 + 20 - 1500 = -868.
  for (const char* f : {"Prm_RetGanancias = '100,00'", "Prm_RetIVA = '7,00'",
                        "Prm_RetIBrtos = '3,00'", "Prm_DescuentosOtorgados = '2,00'",
                        "Prm_RetSUSS = '20,00'", "Prm_ImporteMP = '500,00'", "TOTAL =  '-868,00'"})
    EXPECT_TRUE(formulas_.contains(QString::fromUtf8(f))) << f << "\n"
                                                          << formulas_.join('\n').toStdString();
}

TEST_F(Recibos, AdvanceWithoutAppliedVouchersPrintsPaymentLinesOnly) {
  // This removes the invoices and the credit note together, which leaves the seven ledger rows:
  // four payments and three empty ones.
  ejecuta("DELETE FROM MV_APLICACION WHERE TC_PRINT = 'CB'");
  ASSERT_TRUE(genera("CB", kRecibo, QString()).correcto);
  const QList<F> reales = filas("CB", kRecibo);
  ASSERT_EQ(reales.size(), 7);
  for (const F& f : reales) EXPECT_FALSE(f.contains("COLUMNA2"));
  EXPECT_EQ(reales[0].value("COLUMNA4"), "Caja");
  EXPECT_EQ(reales[3].value("COLUMNA8"), "150,00");
  // With nothing applied, the total is all that was received: 400 - 50 + 400 + 150 = 900 in
  // payments plus 150 in retentions and discount.
  EXPECT_EQ(formulas_.last(), "TOTAL =  '1.050,00'");
}

// Money that comes back is negative whichever list drives the print; the collections that
// settle invoices (CBCT) print every cash line as recorded.
TEST_F(Recibos, CashSignFollowsTheSideAndTheVoucherKindOnly) {
  // A third ledger line now outnumbers the two invoices, so the payment list is the longer one.
  // Its D side in a payment order means money coming back, hence -20.
  ejecuta(
      "INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, TC, "
      "SUCURSAL, NUMERO, LETRA, [DEBE-HABER], Importe, Moneda, Cotizacion) VALUES ('1.1.01.001', "
      "3, 3, 12, 2025, 'PG', '   1', '00000056', 'X', 'D', 20, '   1', 1)");
  ASSERT_TRUE(genera("PG", kOrdenAplicada, kProveedor).correcto);
  const QList<F> orden = filas("PG", kOrdenAplicada);
  ASSERT_EQ(orden.size(), 2);
  EXPECT_EQ(orden[0].value("COLUMNA8"), "-500,00");
  // The quantity stays unsigned while the amount carries the sign. The table for this order with
  // two ledger lines lists no COLUMNA13.
  EXPECT_EQ(orden[0].value("COLUMNA13"), "500");
  EXPECT_EQ(orden[1].value("COLUMNA8"), "-20,00");

  // Ledger and applied vouchers are renamed together, because the receipt is looked up by its type
  // in both. Its second cash line, -50 under CB, must then print as 50.
  ejecuta("UPDATE MV_ASIENTOS SET TC = 'CBCT' WHERE TC = 'CB'");
  ejecuta("UPDATE MV_APLICACION SET TC_PRINT = 'CBCT' WHERE TC_PRINT = 'CB'");
  ASSERT_TRUE(genera("CBCT", kRecibo, QString()).correcto);
  EXPECT_EQ(filas("CBCT", kRecibo).value(1).value("COLUMNA8"), "50,00");
}

TEST_F(Recibos, CounterpartRowLastEndsThePaymentLines) {
  // The supplier's own line read last: the pass that reaches it writes no payment column.
  ejecuta(
      "UPDATE MV_ASIENTOS SET Id = Id + 100 WHERE TC = 'PG' AND NUMERO = '00000056' AND "
      "Secuencia = 1");
  // A third applied voucher makes the invoices outnumber the two ledger lines, so a pass is still
  // due when the supplier's line is reached. Its Null number also tests the voucher column.
  aplica(
      "('2.1.01.001', 'PG', '   100000056X', 'FCC', '   200000212A', '   2', NULL, 'A', 'PG', "
      "'   100000056X', 0)");
  ASSERT_TRUE(genera("PG", kOrdenAplicada, kProveedor).correcto);
  const QList<F> reales = filas("PG", kOrdenAplicada);
  ASSERT_EQ(reales.size(), 3);
  EXPECT_EQ(reales[0].value("COLUMNA4"), "Transferencias");
  // The supplier's line, now last, falls beside the second invoice and leaves its payment half
  // blank.
  EXPECT_FALSE(reales[1].contains("COLUMNA4"));
  EXPECT_FALSE(reales[2].contains("COLUMNA2")) << "a Null part leaves the voucher column Null";
  EXPECT_TRUE(formulas_.contains("Prm_ImporteMP = '-500,00'"));
}

TEST_F(Recibos, AmountsFollowTheRegionalSeparators) {
  // The separators hold for the lifetime of this object, so it must stay in scope through the
  // generation and the checks.
  vb::ScopedRegional punto(vb::Regional::spanishWithPoint());
  ASSERT_TRUE(genera("CB", kRecibo, QString()).correcto);
  const QList<F> reales = filas("CB", kRecibo);
  ASSERT_GE(reales.size(), 2);
  // Row amounts carry no thousands separator, unlike the totals in the formulas, where the same
  // setting gives 2,000.00.
  EXPECT_EQ(reales[0].value("COLUMNA9"), "1200.00");
  EXPECT_EQ(reales[1].value("COLUMNA8"), "-50.00");
  for (const char* f : {"Prm_ImporteCpte = '2,000.00'", "Prm_ImporteAplicado = '1,500.00'",
                        "Prm_RetIVA = '121.50'", "TOTAL =  '50.00'"})
    EXPECT_TRUE(formulas_.contains(QString::fromLatin1(f))) << f;
}

}  // namespace
