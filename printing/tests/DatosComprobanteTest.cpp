// Printer settings, payment means, mail recipients and the ledger preview of a voucher, on a
// fresh database.

#include "data/Dll_Entorno.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorImpresion.h"
#include "printing/DatosComprobanteImpresion.h"

using namespace impresion;

namespace {

// Each test starts from a freshly opened database and inserts the rows it needs.
class DatosComprobante : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("datos.db"), false);
  }
  QString puesto() const {
    return gEntorno().ObtieneNombreEquipo() + '|' + gEntorno().ObtieneUsuarioSistema();
  }
};

// Fills the outputs with marks ("antes", -1) before the call, so a value the function leaves alone
// shows up in the result. The workstation is taken by value because the function can write to it;
// left out, it stands for this machine.
QString Ajustes(const QString& tc, const QString& letra, QString usuario = QString()) {
  QString impresora = "antes";
  int copias = -1, lineas = -1;
  QString destino = "antes";
  ObtieneImpresoraComprobante(tc, letra, impresora, copias, lineas, destino, usuario);
  return QStringLiteral("%1/%2/%3/%4").arg(impresora).arg(copias).arg(lineas).arg(destino);
}

}  // namespace

// A row for the workstation wins over the row with a Null user, which serves all the others.
TEST_F(DatosComprobante, PrinterSettingsOfTheWorkstationElseOfEveryOne) {
  // The quote is doubled only in the inserted SQL; the lookup gets the plain name and must cope
  // with it.
  const QString otro = QStringLiteral("PC9|O'Brien");
  ejecuta(
      "INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, usuario, impresora, CantCopias, CantLineas, "
      "DestinoDefault) VALUES ('IR', 'A', '" +
      puesto() +
      "', ' Laser|bandeja 2 ', 2, 30, ' Impresora '), ('IR', 'A', NULL, 'Todos', 1, 0, "
      "'Pantalla'), ('EG', 'A', NULL, 'Todos', NULL, NULL, NULL), ('IR', 'A', 'PC9|O''Brien', "
      "'Suya', 3, 0, 'E-M@ail')");
  // Outer blanks are trimmed from printer and destination, while the bar and the blank inside the
  // printer name stay.
  EXPECT_EQ(Ajustes("IR", "A"), "Laser|bandeja 2/2/30/Impresora");
  EXPECT_EQ(Ajustes("IR", "A", "OTRA|persona"), "Todos/1/0/Pantalla");
  EXPECT_EQ(Ajustes("IR", "A", otro), "Suya/3/0/E-M@ail");
  EXPECT_EQ(Ajustes("EG", "A"), "Todos/0/0/");  // Null counts are 0
  // No row: no printer and no copies; lines and destination as passed.
  EXPECT_EQ(Ajustes("TR", "A"), "/0/-1/antes");
  QString usuario = "   ";
  QString i, d;
  int c = 0, l = 0;
  ObtieneImpresoraComprobante("IR", "A", i, c, l, d, usuario);
  // A blank workstation is filled in for the caller with the key of this machine.
  EXPECT_EQ(usuario, puesto());
}

// The way from voucher to means has three steps: MV_APLICACION gives the receipts applied to the
// invoice, MV_ASIENTOS their ledger lines, and MedioDePago of each account the group. Account 410
// has none, so its 999 must not appear anywhere.
TEST_F(DatosComprobante, PaymentMeansOfTheSettlingReceiptByGroup) {
  ejecuta(
      "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('111', 'Caja', 'EF'), "
      "('112', 'Caja chica', 'EF'), ('113', 'Valores', 'CH'), ('114', 'Retencion', 'RI'), "
      "('115', 'Visa', 'TJ'), ('410', 'Clientes', NULL)");
  ejecuta(
      "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, SUCURSAL_ORIGEN, "
      "NUMERO_ORIGEN, LETRA_ORIGEN) VALUES ('CBCT', '   1', '00000077', 'X', '   1', "
      "'00000045', 'A')");
  const char* linea =
      "INSERT INTO MV_ASIENTOS (Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, TC, "
      "SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [DEBE-HABER]) VALUES (%1, 1, 5, 2025, 'CBCT', "
      "'   1', '00000077', 'X', '%2', %3, '%4')";
  const struct {
    const char* cuenta;
    const char* importe;
    const char* lado;
  } lineas[] = {{"111", "100", "D"}, {"112", "30", "H"}, {"111", "5", "d"},
                {"113", "50", "D"},  {"114", "7", "D"},  {"410", "999", "H"}};
  int n = 0;
  // The first arg fills %1 with a running sequence number, and the second fills the other three
  // places in one pass.
  for (const auto& l : lineas)
    ejecuta(QString::fromLatin1(linea).arg(++n).arg(l.cuenta, l.importe, l.lado));
  const MediosDePago m = ObtieneMediosDePago("FC", "   100000045A");
  // Debit lines add and credit lines subtract, with the side read in any case: 100 - 30 + 5 = 75.
  EXPECT_EQ(m.ImporteEfectivo, vb::Currency(75));
  EXPECT_EQ(m.TextoEfectivo, "Caja");  // Caja, Caja chica, Caja: the last equals the first
  EXPECT_EQ(m.ImporteCheque, vb::Currency(50));
  EXPECT_EQ(m.TextoCheque, "Valores");
  // A retention account ('RI') counts among the other means.
  EXPECT_EQ(m.ImporteOtros, vb::Currency(7));
  EXPECT_EQ(m.TextoOtros, "Retencion");
  // Visa is a card account without a ledger line here, so the card group stays empty.
  EXPECT_TRUE(m.TextoTarjeta.isEmpty());
  // A second receipt applied to the same voucher adds its means (applied twice, counted once).
  ejecuta(
      "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, SUCURSAL_ORIGEN, "
      "NUMERO_ORIGEN, LETRA_ORIGEN) VALUES ('CBCT', '   1', '00000078', 'X', '   1', "
      "'00000045', 'A'), ('CBCT', '   1', '00000078', 'X', '   1', '00000045', 'A')");
  // The receipt number is swapped in the template before the places are filled.
  ejecuta(
      QString::fromLatin1(linea).replace("00000077", "00000078").arg(++n).arg("111", "100", "D"));
  const MediosDePago dos = ObtieneMediosDePago("FC", "   100000045A");
  // 75 + 100 = 175. Counting the receipt once for each of its two application rows would give 275.
  EXPECT_EQ(dos.ImporteEfectivo, vb::Currency(175));
  EXPECT_EQ(dos.TextoEfectivo, "Caja");
  EXPECT_EQ(dos.ImporteCheque, vb::Currency(50));
  // FP looks for CBFP receipts: none.
  const MediosDePago fp = ObtieneMediosDePago("FP", "   100000045A");
  EXPECT_EQ(fp.ImporteEfectivo, vb::Currency());
  EXPECT_TRUE(fp.TextoEfectivo.isEmpty());
}

// The voucher type, in any case, picks the flag that a contact must have set. The C1 contact with
// an empty address has all three flags, so it would show as a stray semicolon if it were not
// skipped. C3 has no contacts and falls back to the mail of the account, trimmed of blanks and its
// final semicolon; C9 has neither and gives an empty text.
TEST_F(DatosComprobante, MailRecipientsByVoucherFamily) {
  ejecuta(
      "INSERT INTO MA_CONTACTOS (CuentaRel, email, mailPGCB, MAILOT, MAILOC) VALUES "
      "('C1', 'a@x.com', 1, 0, 0), ('C1', 'b@x.com', 1, 1, 0), ('C1', 'c@x.com', 0, 1, 1), "
      "('C1', '', 1, 1, 1), ('C2', 'o''neil@x.com', 1, 0, 1)");
  ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO, mail) VALUES ('C3', ' cuenta@x.com; ')");
  const struct {
    const char *tc, *cuenta, *esperado;
  } casos[] = {
      {"CB", "C1", "a@x.com;b@x.com"},
      {"IR", "C1", "a@x.com;b@x.com"},
      // work and purchase orders go to the contacts of their own flag, whatever mailPGCB says
      {"ot", "C1", "b@x.com;c@x.com"},
      {"OC", "C1", "c@x.com"},
      {"OC", "C2", "o'neil@x.com"},
      {"IR", "C3", "cuenta@x.com"},
      {"IR", "C9", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ObtieneMailsCuenta(c.tc, c.cuenta), c.esperado) << c.tc << " " << c.cuenta;
  }
}

// One report is printed for each accounting entry, not for each line: the three lines below form
// two entries, number 7 of month 3 with two lines and number 8 of month 4 with one.
TEST_F(DatosComprobante, LedgerPreviewShowsEachEntryOfTheVoucher) {
  auto grabador = std::make_unique<printing::MotorImpresionGrabador>();
  // The plain pointer is taken before the move, as it is the test's only way to read the recorded
  // reports afterwards.
  printing::MotorImpresionGrabador* motor = grabador.get();
  printing::InstalaMotorImpresion(std::move(grabador));
  const char* linea =
      "INSERT INTO MV_ASIENTOS (Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, TC, "
      "SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [DEBE-HABER], Fecha) VALUES (%1, %2, %3, 2025, "
      "'AS', '   1', '00000010', 'A', '111', 10, 'D', '2025-03-10 00:00:00.000')";
  ejecuta(QString::fromLatin1(linea).arg(1).arg(3).arg(7));
  ejecuta(QString::fromLatin1(linea).arg(2).arg(3).arg(7));
  ejecuta(QString::fromLatin1(linea).arg(3).arg(4).arg(8));
  // The caller's empty date: every entry; the voucher's date: the same; another date: none.
  for (const char* fecha : {"", "10/03/2025", "11/03/2025"}) {
    // The recorder gathers reports across calls, so it is emptied to count those of one date
    // alone.
    motor->reportes.clear();
    ImprimeAsientosComprobante("AS", "   100000010A", fecha, false);
    const qsizetype esperados = QString(fecha) == "11/03/2025" ? 0 : 2;
    ASSERT_EQ(motor->reportes.size(), esperados) << fecha;
    for (const auto& r : motor->reportes) EXPECT_EQ(r.reporte, "Asientos");
    if (esperados) {
      // The second report must select the second entry, number 8, rather than repeat the first.
      EXPECT_TRUE(motor->reportes[1].seleccion.contains("8"))
          << motor->reportes[1].seleccion.toStdString();
    }
  }
  // Takes the recorder out of use for later tests; motor must not be used after this.
  printing::InstalaMotorImpresion(nullptr);
}
