// Ledger-entry numbering and the ledger entry of stock vouchers.

#include "accounting/AsientoStock.h"
#include "accounting/NumeracionAsientos.h"
#include "accounting/tests/BaseContable.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"

#include <QRegularExpression>

namespace {

const char* const kMotivoCuenta = "5.1.01.001";  // the demo's stock motive 1

// Fixture around one grid and one AsientoStock. A test fills the grid with fila, genera returns
// the SQL text of the entry without running it, and escribe runs that text and reads the ledger
// back. Articles 101 and 102 share stock account A, 103 has B and 104 has none. secuencia_ is
// passed into each generation and comes back advanced, so a test that makes several entries resets
// it to 1.
class Asientos : public BaseContable {
 protected:
  void SetUp() override {
    BaseContable::SetUp();
    fijaCfg("MotivoStockRemito", "1");
    cuenta("101", "A");
    cuenta("102", "A");
    cuenta("103", "B");
    ejecuta(
        "UPDATE V_MA_ARTICULOS SET cuentacontableC = NULL WHERE IDARTICULO = "
        "'                      104'");
    // fila writes the cost into column 41, so the grid needs at least 42 columns.
    grilla_.SetCols(42);
    // Row 0 stays as the heading; article rows start at 1.
    grilla_.SetRows(1);
  }
  // Article codes are matched padded with blanks on the left to 25 characters; an unpadded "101"
  // would not equal the stored key and the UPDATE would change nothing.
  void cuenta(const QString& articulo, const QString& c) {
    ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET cuentacontableC = '%1' WHERE IDARTICULO = "
                           "'%2'")
                .arg(c, articulo.rightJustified(25)));
  }
  void fila(const QString& articulo, const QString& cantidad, const QString& costo,
            const QString& precio = QString()) {
    // The row count before growing is the index of the row about to be added.
    const long r = grilla_.Rows();
    grilla_.SetRows(r + 1);
    grilla_.SetTextMatrix(r, 0, articulo);
    grilla_.SetTextMatrix(r, 8, cantidad);
    grilla_.SetTextMatrix(r, 41, costo);
    grilla_.SetTextMatrix(r, 20, precio);
  }
  QString genera(const QString& tc, int tipoMov = 1, const QString& nro = "00000001",
                 long soloRegistro = 0) {
    // The voucher fields are handed over as variables because the generator may rewrite them, as
    // the cost-of-goods test shows. This helper drops the rewritten values, so a test that needs
    // them calls GeneraAsientoStock itself.
    QString motivo = "1", t = tc, suc = "0001", n = nro, letra = "X";
    bool debito = false;
    return asiento_.GeneraAsientoStock(grilla_, motivo, t, suc, n, letra, "15/03/2026", debito,
                                       tipoMov, soloRegistro, secuencia_);
  }
  // The lines written by the statements: account|sequence|side|amount.
  QStringList escribe(const QString& sentencias) {
    // Empty text means no entry was made. The ledger is still read, so the result holds every line
    // in MV_ASIENTOS, not just those of this call; loops therefore empty the table before each
    // case.
    if (!sentencias.isEmpty()) ejecuta(sentencias);
    QStringList r;
    ado::Recordset rs;
    rs.Open("SELECT Cuenta, Secuencia, [DEBE-HABER] AS L, Importe FROM MV_ASIENTOS ORDER BY Id",
            gDB().gCnn);
    for (; !rs.EOF(); rs.MoveNext())
      r << QStringLiteral("%1|%2|%3|%4")
               .arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(),
                    rs.Fields(2).Value().toString(), rs.Fields(3).Value().toString());
    return r;
  }
  grid::FlexGrid grilla_;
  int secuencia_ = 1;
  // Sign of the stock movement by voucher type: -1 for TR, 1 for DVPE, 0 for the rest. In the side
  // table further down, TR puts the contra line on D and DVPE on H.
  std::function<int(const QString&)> signo_ = [](const QString& tc) {
    return tc.trimmed() == "TR" ? -1 : tc.trimmed() == "DVPE" ? 1 : 0;
  };
  // The wrapper captures the fixture and reads signo_ at the time of the call, not when asiento_
  // is built.
  AsientoStock asiento_{true, [this](const QString& tc) { return signo_(tc); }};
};

// Two rows of one article give a single stock line: 2 x 10 + 3 x 10 = 50 on account A, against 50
// on the motive's account.
TEST_F(Asientos, DeliveryNoteOfOneArticleBooksMotiveAgainstStock) {
  fila("101", "2", "10");
  fila("101", "3", "10");
  const QString sql = genera("RM");
  // Month 3 and period 2026 come from the voucher date 15/03/2026. The registration type is four
  // blanks because RM has no subdiary.
  EXPECT_TRUE(
      sql.startsWith("\r\nINSERT INTO MV_ASIENTOS (Cuenta,Secuencia,Mes_Operativo,"
                     "[Numero Asiento],Fecha,FechaSubDiario,Detalle,TC,SUCURSAL,NUMERO,"
                     "LETRA,PERIODO,Tipo_Reg,[DEBE-HABER],FechaHora_Grabacion,"
                     "USUARIO_LOGEADO,Importe,Moneda,Cotizacion,CABImporte,CABCuenta,"
                     "CABNombre,Unegocio,IdCajas) VALUES ('5.1.01.001','1','3','1',"
                     "'15/03/2026','15/03/2026','Ajuste por inventario','RM','0001',"
                     "'00000001','X','2026','    ','D','"))
      << sql.toStdString();
  EXPECT_TRUE(sql.contains("'ADMIN',50,'   1',1,50,'5.1.01.001','1','   1','   1')"));
  // The contra line took sequence 1 and account A took 2, so the counter is left on the next free
  // one.
  EXPECT_EQ(secuencia_, 3);
  EXPECT_EQ(escribe(sql), QStringList({"5.1.01.001|1|D|50", "A|2|H|50"}));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM MV_ASIENTOS WHERE [Numero Asiento] = 1 AND Mes_Operativo "
                  "= 3 AND PERIODO = 2026 AND Tipo_Reg = '    '")
                .toInt(),
            2);
}

// Account A gets 1 x 10 + 2 x 5,5 = 21 and B gets 7. The 1000 of article 104 is in no line, and
// the contra line is 28 rather than 1028, so the entry still balances.
TEST_F(Asientos, AccountsAddUpAndArticlesWithoutAccountAreToldAndLeftOut) {
  fila("101", "1", "10");
  fila("102", "2", "5,5");
  fila("103", "1", "7");
  fila("104", "1", "1000");
  // The box is raised while the entry is generated, so it has to be expected before genera runs.
  cajas_->expectMsgBox(dialogs::vbOK, "no tienen cuenta contable de stock",
                       QString("Aviso al Operador"));
  EXPECT_EQ(escribe(genera("RM")), QStringList({"5.1.01.001|1|D|28", "A|2|H|21", "B|3|H|7"}));
  EXPECT_TRUE(cajas_->shown().last().prompt.endsWith("104"));
}

// Amounts are written unsigned: a negative one switches the line to the other side. With 3 and -2
// units at 10 the total is 10, so D holds 10 + 20 and H holds 30. With 3 and -5 the total is -20,
// so the contra line goes to H and 20 + 30 equals the 50 on D.
TEST_F(Asientos, EveryEntryBalancesAlsoWithNegativeAccounts) {
  struct Caso {
    const char* nombre;
    const char* cantidadA;
    const char* cantidadB;
    QStringList lineas;
  } casos[] = {
      {"negative account on the contra side",
       "3",
       "-2",
       {"5.1.01.001|1|D|10", "A|2|H|30", "B|3|D|20"}},
      {"negative total moves the contra line",
       "3",
       "-5",
       {"5.1.01.001|1|H|20", "A|2|H|30", "B|3|D|50"}},
      {"a line of 0 is left out, its sequence kept", "3", "0", {"5.1.01.001|1|D|30", "A|2|H|30"}},
  };
  for (const Caso& c : casos) {
    // Each case reuses the same voucher number, which would be refused if the entry of the
    // previous case were still in the ledger.
    ejecuta("DELETE FROM MV_ASIENTOS");
    grilla_.SetRows(1);
    fila("101", c.cantidadA, "10");
    fila("103", c.cantidadB, "10");
    secuencia_ = 1;
    const QStringList lineas = escribe(genera("RM"));
    EXPECT_EQ(lineas, c.lineas) << c.nombre;
    // The same in all three cases: one contra line and two accounts use up 1 to 3, even where the
    // line of 0 is not written.
    EXPECT_EQ(secuencia_, 4) << c.nombre;
  }
}

// Account A is 0,9999 + 3,49995, written as 4.4999 with four decimals, and B is 7.0007. The contra
// amount must equal the sum of the written lines, 11.5006, or rounding would leave a difference
// between the sides.
TEST_F(Asientos, FractionalAmountsBalanceExactly) {
  fila("101", "3", "0,3333");
  fila("102", "1,5", "2,3333");
  fila("103", "7", "1,0001");
  const QStringList lineas = escribe(genera("RM"));
  EXPECT_EQ(lineas, QStringList({"5.1.01.001|1|D|11.5006", "A|2|H|4.4999", "B|3|H|7.0007"}));
  // Debits count as positive and credits as negative; the comparison is with exactly 0, without a
  // tolerance.
  EXPECT_EQ(valor("SELECT SUM(CASE WHEN [DEBE-HABER] = 'D' THEN Importe ELSE -Importe END) FROM "
                  "MV_ASIENTOS")
                .toDouble(),
            0.0);
}

// The voucher type and the movement kind together decide whether there is an entry, on which side
// the contra line goes and which unit value is used. RM, for example, gives an entry with kind 1
// but none with kind 99.
TEST_F(Asientos, SideAndValueByVoucherTypeAndKind) {
  struct Caso {
    const char* tc;
    int tipoMov;
    const char* contra;  // side of the contra line; "" no entry
  } casos[] = {
      {"FC", 0, ""},    {"NCC", 1, ""},  {"RM", 99, ""},  {"RM", 1, "D"},  {"IR", 4, "H"},
      {"IR", 0, "H"},   {"AJP", 0, "H"}, {"VS", 0, "D"},  {"AJN", 0, "D"}, {"TR", 0, "D"},
      {"DVPE", 0, "H"}, {"IR", 5, "H"},  {"RMC", 0, "H"},
  };
  // The motive is not the same for all types, so the loop compares side and amount but not the
  // contra account.
  fijaCfg("MotivoStockTransferencias", "1");
  fijaCfg("MotivoStockRecepcionOC", "2");
  // Cost and price differ on purpose: 2 units give 20 at cost and 14 at price, so the amount tells
  // which one was used.
  fila("101", "2", "10", "7");
  int n = 0;
  for (const Caso& c : casos) {
    ejecuta("DELETE FROM MV_ASIENTOS");
    const QString sql = genera(c.tc, c.tipoMov, QString::number(++n).rightJustified(8, '0'));
    const QStringList lineas = escribe(sql);
    if (QString(c.contra).isEmpty()) {
      EXPECT_TRUE(sql.isEmpty()) << c.tc << c.tipoMov;
      continue;
    }
    ASSERT_EQ(lineas.size(), 2) << c.tc << c.tipoMov;
    EXPECT_EQ(lineas[0].section('|', 2, 2), c.contra) << c.tc << c.tipoMov;
    // Receipts of purchase orders are valued at the price without VAT.
    const bool aPrecio = c.tipoMov == 5 || QString(c.tc) == "RMC";
    EXPECT_EQ(lineas[1].section('|', 3), aPrecio ? "14" : "20") << c.tc << c.tipoMov;
  }
}

// Three different faults of the motive give empty SQL, each with its own text in Fallo. The
// setting rules for RM: genera always passes motive "1", yet the entry fails while the setting is
// blank or names another motive.
TEST_F(Asientos, NoEntryWithoutMotiveAccountOrWhenSwitchedOff) {
  fila("101", "2", "10");
  fijaCfg("MotivoStockRemito", "");
  EXPECT_EQ(genera("RM"), "");
  EXPECT_TRUE(asiento_.Fallo().contains("no tiene motivo de stock"));
  fijaCfg("MotivoStockRemito", "5");  // the demo's motive 5 has no account
  EXPECT_EQ(genera("RM"), "");
  EXPECT_EQ(asiento_.Fallo(),
            "El motivo de stock 5 (Transferencia) no tiene cuenta contable: no se puede generar "
            "el asiento contable del comprobante.");
  fijaCfg("MotivoStockRemito", "9");
  EXPECT_EQ(genera("RM"), "");
  EXPECT_TRUE(asiento_.Fallo().contains("El motivo de stock 9 no existe"));
  fijaCfg("MotivoStockRemito", "1");
  EXPECT_NE(genera("RM"), "");
  // A successful call clears the text left by the failed one before it.
  EXPECT_EQ(asiento_.Fallo(), "");
  // Switched off, the result is empty as well, but Fallo stays empty too. That is how a caller
  // tells "no entry due" from "entry could not be made".
  AsientoStock apagado(false, signo_);
  QString m = "1", tc = "RM", s = "0001", n = "1", l = "X";
  bool d = false;
  EXPECT_EQ(apagado.GeneraAsientoStock(grilla_, m, tc, s, n, l, "15/03/2026", d, 1, 0, secuencia_),
            "");
  EXPECT_EQ(apagado.Fallo(), "") << "no entry is due";
}

TEST_F(Asientos, AVoucherAlreadyInTheLedgerIsRefused) {
  fila("101", "2", "10");
  escribe(genera("RM"));
  // The message names the existing entry by month in two digits and number in six: month 3, entry
  // 1.
  cajas_->expectMsgBox(dialogs::vbOK, "El comprobante ya ha Sido Cargado. Asiento 03 - 000001",
                       QString("Aviso al Operador"));
  EXPECT_EQ(genera("RM"), "");
}

// Numbers are taken from the ledger at each call, not remembered by the object. The row inserted
// directly with number 2 pushes the second voucher to 3, although its type is empty and that of RM
// is four blanks.
TEST_F(Asientos, EachEntryTakesTheNextFreeNumberOfItsSubdiary) {
  fila("101", "2", "10");
  escribe(genera("RM", 1, "00000001"));
  // Another station's entry in between is seen.
  ejecuta(
      "INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, "
      "Tipo_Reg) VALUES ('X', 1, 3, 2, 2026, '')");
  secuencia_ = 1;
  escribe(genera("RM", 1, "00000002"));
  EXPECT_EQ(
      valor("SELECT MAX([Numero Asiento]) FROM MV_ASIENTOS WHERE NUMERO = '00000002'").toInt(), 3);
  // AJP has its own subdiary and so its own numbering.
  secuencia_ = 1;
  const QString sql = genera("AJP", 0, "00000007");
  EXPECT_TRUE(sql.contains("'2026','   1','H'")) << sql.toStdString();
  escribe(sql);
  EXPECT_EQ(valor("SELECT MAX([Numero Asiento]) FROM MV_ASIENTOS WHERE TC = 'AJP'").toInt(), 1);
}

// The last argument picks one grid row: 1 books 2 x 10 = 20, and 2 then adds 1 x 10 to both
// existing lines, giving 30 on each side. The second call is for a voucher already in the ledger
// and is still accepted.
TEST_F(Asientos, PerLineModeAddsToTheLineOfTheSameAccountAndSide) {
  fila("101", "2", "10");
  fila("102", "1", "10");
  QString sql = genera("RM", 1, "00000001", 1);
  escribe(sql);
  secuencia_ = 1;
  sql = genera("RM", 1, "00000001", 2);
  EXPECT_TRUE(sql.contains("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 10 WHERE TC = 'RM'"))
      << sql.toStdString();
  EXPECT_EQ(escribe(sql), QStringList({"5.1.01.001|1|D|30", "A|2|H|30"}));
}

// A sale with kind 99 gets its entry under a CMV voucher numbered from that type's own book, here
// 12. The caller's type, branch, number and letter are overwritten with it, and the sale's own
// identity, FC 0001 00000099 A, is kept in TC_ORIGEN and CPTE_ORIGEN. The debit account is the one
// set for sales motive 7.
TEST_F(Asientos, CostOfGoodsOfASaleIsWrittenUnderItsOwnVoucher) {
  ejecuta("INSERT INTO V_TA_MOTIVOVTA (IdMotivoVta, Descripcion) VALUES ('   7', 'Venta')");
  ejecuta(
      "INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, CondIva, COSTO_MERCADERIA) VALUES "
      "('   7', '1', '5.2.01.001')");
  agregaTalonario("CMV", 1, 12, 1, 99999999);
  fila("101", "2", "10");
  QString motivo = "7", tc = "FC", suc = "0001", nro = "00000099", letra = "A";
  bool debito = false;
  const QString sql = asiento_.GeneraAsientoStock(grilla_, motivo, tc, suc, nro, letra,
                                                  "15/03/2026", debito, 99, 0, secuencia_);
  EXPECT_EQ(tc, "CMV");
  EXPECT_EQ(suc + nro + letra, "000100000012X");
  EXPECT_TRUE(debito);
  EXPECT_TRUE(sql.contains("TC_ORIGEN,CPTE_ORIGEN) VALUES ('5.2.01.001'")) << sql.toStdString();
  EXPECT_TRUE(sql.contains("'FC','000100000099A')"));
  EXPECT_EQ(escribe(sql), QStringList({"5.2.01.001|1|D|20", "A|2|H|20"}));
}

// The origin matters for IR but not for AJP, and RMC is kind 5 without any origin. For RM the loan
// flag wins over the account: with account CD it gives 2, while the account alone gives 3,
// compared without regard to case or outer blanks.
TEST_F(Asientos, MovementKindTheStockPostingPasses) {
  struct Caso {
    const char* tc;
    const char* origen;
    bool comodato;
    const char* cuenta;
    int tipo;
  } casos[] = {{"IR", "OC", false, "", 5}, {"RMC", "", false, "", 5},    {"IR", "RM", false, "", 4},
               {"RM", "", true, "CD", 2},  {"RM", "", false, " cd ", 3}, {"RM", "", false, "", 1},
               {"IR", "", false, "", 0},   {"AJP", "OC", false, "", 0}};
  for (const Caso& c : casos) {
    fijaCfg("CuentaCtroDist", "CD");
    EXPECT_EQ(TipoMovimientoAsiento(c.tc, c.origen, c.comodato, c.cuenta), c.tipo) << c.tc;
  }
  ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CuentaCtroDist'");
  // With the setting missing, an empty account must not count as equal to it; the result is the
  // plain kind 1, not 3.
  EXPECT_EQ(TipoMovimientoAsiento("RM", "", false, ""), 1);
}

TEST_F(Asientos, RegistrationTypeOfAVoucherType) {
  ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('VS', '   9')");
  EXPECT_EQ(ObtieneTipoRegCont("RM"), "    ");   // no subdiary assigned
  EXPECT_EQ(ObtieneTipoRegCont("VS"), "    ");   // assigned but unknown
  EXPECT_EQ(ObtieneTipoRegCont("AJP"), "   1");  // the demo's stock subdiary
}

// The next number is the highest in either ledger plus one, within one month, period and type.
// With 1 to 41 in one ledger, 30 to 35 in the other change nothing, but 42 to 45 raise the result
// to 46.
TEST_F(Asientos, NextFreeEntryNumberAcrossBothLedgers) {
  auto asientos = [&](const char* tabla, int desde, int hasta, const QString& tipo) {
    for (int n = desde; n <= hasta; ++n)
      ejecuta(QStringLiteral("INSERT INTO %1 (Cuenta, Secuencia, MES_OPERATIVO, [NUMERO ASIENTO], "
                             "PERIODO, TIPO_REG) VALUES ('X', 1, 3, %2, 2026, '%3')")
                  .arg(tabla)
                  .arg(n)
                  .arg(tipo));
  };
  EXPECT_EQ(ValidaTCRegistraciones(3, "2024", QString("   1")), 1);
  asientos("MV_ASIENTOS", 1, 41, "   1");
  EXPECT_EQ(ValidaTCRegistraciones(3, 2026, QString("   1")), 42);
  asientos("MV_ASIENTOSCCOSTO", 30, 35, "   1");
  EXPECT_EQ(ValidaTCRegistraciones(3, "2026", QString("   1")), 42);
  asientos("MV_ASIENTOSCCOSTO", 42, 45, "   1");
  EXPECT_EQ(ValidaTCRegistraciones(3, "2026", QString("   1")), 46);
  // The group without type: empty, blanks and "ÿRS" count together, other types do not.
  EXPECT_EQ(ValidaTCRegistraciones(3, "2026", QString("    ")), 1);
  asientos("MV_ASIENTOS", 5, 5, "");
  // The first character is built from its code, so the stored value does not depend on the
  // encoding of the source file.
  asientos("MV_ASIENTOS", 7, 7, QString(QChar(0xFF)) + "RS");
  // Gaps are not filled: with 5 and 7 taken the answer is 8, not 6.
  EXPECT_EQ(ValidaTCRegistraciones(3, "2026", QString("")), 8);
  EXPECT_EQ(ValidaTCRegistraciones(4, "2026", QString("")), 1);
  EXPECT_EQ(ValidaTCRegistraciones(3, "2026", QString("   1")), 46);
}

}  // namespace
