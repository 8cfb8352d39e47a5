// The audit row of a voucher, the accounts of payment means and the ledger-entry print.

#include "accounting/ActualizaBuchon.h"
#include "accounting/CuentasMediosPago.h"
#include "accounting/ImprimirAsiento.h"
#include "accounting/tests/BaseContable.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/printing/MotorImpresion.h"
#include "session/ModSesion.h"

namespace {

// Tests of the audit row, which ActualizaBuchon either hands back as SQL for a batch or writes
// itself when no string is passed.
class Auditoria : public BaseContable {};

// The new flag is looked at first: with both flags set the action is A. Without it, the change
// flag gives M, and neither flag gives B.
TEST_F(Auditoria, RowFieldsOfANewChangedAndAnnulledVoucher) {
  struct Caso {
    bool alta, modificacion;
    const char* accion;
  } casos[] = {{true, true, "A"}, {false, true, "M"}, {false, false, "B"}};
  gUsuarioLogeado = "O'Brien";
  for (const Caso& c : casos) {
    // The text already in the string is replaced, not extended; otherwise the result would not
    // start with the INSERT.
    QString sql = "anterior";
    ActualizaBuchon("RM", "000100000123X", "0", c.alta, c.modificacion, true, &sql, "77",
                    "  12345678901234567890", "  lote  ");
    // The complement goes in as a bare number, and the quote in the user's name is doubled so that
    // it does not end the SQL literal.
    EXPECT_TRUE(
        sql.startsWith(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,"
                       "Tipo_accion,FECHAHORA,Usuario,PC,SYSTEMUSER,Proceso,ProcesoLote,"
                       "Cuenta) VALUES ('RM','000100000123X',0,'" +
                       QString(c.accion) + "',GETDATE(),'O''Brien',"))
        << sql.toStdString();
    // The account is trimmed first and then cut to 15 characters. Cutting first would spend two of
    // them on the leading blanks and leave 13 digits.
    EXPECT_TRUE(sql.endsWith(",'lote','123456789012345')")) << sql.toStdString();
  }
  QString sql;
  ActualizaBuchon("RM", "000100000123X", "0", true, false, true, &sql);
  ejecuta(sql);
  EXPECT_EQ(valor("SELECT Tipo_accion FROM V_MV_CPTEACCIONES WHERE IdComprobante = "
                  "'000100000123X'")
                .toString(),
            "A");
  const QString proceso =
      valor("SELECT Proceso FROM V_MV_CPTEACCIONES WHERE IdComprobante = '000100000123X'")
          .toString();
  // The process column comes back filled with blanks to 255 characters, so the expected text is
  // padded the same way.
  EXPECT_EQ(proceso, (NombreEjecutable() + " 0").leftJustified(255));
  EXPECT_FALSE(valor("SELECT FECHAHORA FROM V_MV_CPTEACCIONES WHERE IdComprobante = "
                     "'000100000123X'")
                   .isNull());
}

// Because the complement is written without quotes, anything but a number must not get through.
// This text ends up as 0, and the rows still in ZX_ALMACEN show that its second half was not run.
TEST_F(Auditoria, RowWrittenAtOnceAndTheComplementNeverCarriesText) {
  ActualizaBuchon("VS", "000100000009X", "0; DELETE FROM ZX_ALMACEN", false, true);
  EXPECT_EQ(valor("SELECT IdComplemento FROM V_MV_CPTEACCIONES WHERE TC = 'VS'").toInt(), 0);
  EXPECT_GT(valor("SELECT COUNT(*) FROM ZX_ALMACEN").toInt(), 0);
}

// Four accounts that cover the edge cases of the lookups: payment means in lower case or with a
// trailing blank, a description with outer blanks, two cheque accounts of which only one has view
// type BC, and an account whose optional code is the main code of another.
class Cuentas : public BaseContable {
 protected:
  void SetUp() override {
    BaseContable::SetUp();
    ejecuta(
        "INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MEDIODEPAGO, "
        "TipoVista) VALUES ('9.9.01.001', 'CAJA', ' Caja ', 'ef', 'BC'), "
        "('9.9.01.002', 'CHQ', 'Cheques', 'CH ', 'XX'), "
        "('9.9.01.003', 'BCO', 'Banco', 'CH', 'BC'), "
        "('9.9.01.004', '9.9.01.001', 'Tarjeta', 'TJ', NULL)");
  }
};

// A blank column counts as not set, and the specific column comes before the general one. For
// collections CB_RETIVA is blank, so CFI_RETPERC supplies PERC, while CB_RETIB is used as it
// stands. For payments the gross-income account falls back to IBTOS and the discount account to
// the setting, OBTEN.
TEST_F(Cuentas, RetentionAndDiscountAccountsOfCollectionsAndPayments) {
  fijaCfg("CuentaDesCuentosOtorgados", "OTORG");
  fijaCfg("CuentaDesCuentosObtenidos", "OBTEN");
  QString iva = "x", ib = "x", gan = "x", desc;
  CuentaIVADF(iva, ib, gan, desc, true);
  // The outputs start as "x" to show that they are emptied when the table has no row, rather than
  // left as they were.
  EXPECT_EQ(iva + ib + gan, "");
  EXPECT_EQ(desc, "OTORG");  // collections grant discounts, also with the table empty
  ejecuta(
      "INSERT INTO TA_CUENTASIVA (CFI_IVARI, CFI_RETPERC, CFI_RETIBTOS, CFI_RETIGAN, "
      "CB_RETIVA, CB_RETIB, CB_DESCUENTO, PG_RETIVA, PG_RETGAN) VALUES ('I', ' PERC ', "
      "'IBTOS', '  ', '   ', 'CBIB', 'CBDESC', 'PGIVA', 'PGGAN')");
  CuentaIVADF(iva, ib, gan, desc, true);
  EXPECT_EQ(QStringList({iva, ib, gan, desc}), QStringList({"PERC", "CBIB", "", "CBDESC"}));
  CuentaIVADF(iva, ib, gan, desc, false);
  EXPECT_EQ(QStringList({iva, ib, gan, desc}), QStringList({"PGIVA", "IBTOS", "PGGAN", "OBTEN"}));
}

// The lookups differ on an empty account code: the cash one clears the description, the cheque one
// leaves the caller's text alone.
TEST_F(Cuentas, PaymentMeansOfAnAccount) {
  QString desc = "previa";
  EXPECT_TRUE(EsCuentaEfectivo("", desc, "9.9.01.001"));
  EXPECT_EQ(desc, "Caja");
  EXPECT_FALSE(EsCuentaEfectivo("", desc, ""));
  EXPECT_EQ(desc, "");
  desc = "previa";
  EXPECT_FALSE(EsCuentaCheque("", desc, ""));
  EXPECT_EQ(desc, "previa");
  EXPECT_TRUE(EsCuentaCheque("", desc, "9.9.01.002"));
  EXPECT_FALSE(EsCuentaTarjeta("", desc, "9.9.01.002"));
  EXPECT_EQ(desc, "Cheques");  // the description of the account found, whatever the answer
  QString codigo = "9.9.01.002";
  EXPECT_FALSE(EsCuentaChequeBanco("", codigo, "", desc));
  codigo = "";
  // With an empty code the account is looked up by its optional code, and the main code is handed
  // back through codigo.
  EXPECT_TRUE(EsCuentaChequeBanco("BCO", codigo, "", desc));
  EXPECT_EQ(codigo, "9.9.01.003");
  // A quote in the code must lead to a plain "not found", not to a broken statement.
  codigo = "x'y";
  EXPECT_FALSE(EsCuentaDC("", codigo, "", desc));
  EXPECT_FALSE(EsCuentaCheque("", desc, "   "));
}

// codigo is both input and output: when the match is by optional code, it is replaced by the
// account's main code and opcional is set.
TEST_F(Cuentas, AccountFoundByItsCodeOrItsOptionalCode) {
  ado::RecordsetPtr rs;
  QString codigo = "CAJA";
  bool opcional = false;
  EXPECT_TRUE(ExisteCuenta(codigo, rs, true, opcional));
  EXPECT_TRUE(opcional);
  EXPECT_EQ(codigo, "9.9.01.001");
  codigo = "9.9.01.001";  // one account's code and another's optional code
  opcional = true;
  EXPECT_TRUE(ExisteCuenta(codigo, rs, true, opcional));
  EXPECT_EQ(codigo, "9.9.01.004");
  codigo = "NADA";
  opcional = false;
  EXPECT_FALSE(ExisteCuenta(codigo, rs, true, opcional));
  EXPECT_FALSE(opcional);
}

// Installs a recording print engine, so the tests can read the calls and report data instead of
// printing. TearDown removes it again, since the engine is global and would otherwise stay for the
// tests that follow.
class Impresion : public BaseContable {
 protected:
  void SetUp() override {
    BaseContable::SetUp();
    printing::InstalaMotorImpresion(std::make_unique<printing::MotorImpresionGrabador>());
    // As the session builds it: the password must not reach the report engine.
    gConexionODBC = "DSN=demo;UID=ana;PWD=secreta;";
  }
  void TearDown() override {
    printing::InstalaMotorImpresion(nullptr);
    BaseContable::TearDown();
  }
  printing::MotorImpresionGrabador& motor() {
    // The cast is to a reference, so it throws if another engine is installed instead of giving a
    // null pointer.
    return dynamic_cast<printing::MotorImpresionGrabador&>(printing::gMotorImpresion());
  }
};

// Each value given becomes one condition of the selection, trimmed; month and entry number are
// compared as numbers, the others as quoted text. An empty month or number and a period of 0 drop
// their conditions, as the second print shows.
TEST_F(Impresion, SelectionReportAndCallsOfALedgerEntryPrint) {
  fijaCfg("NOMBRE", "Orvolan D'Or");
  ImprimirAsiento(" RM", "   1", "00000005", "X", "3", " 45 ", 2026, false, true, false);
  EXPECT_EQ(motor().llamadas, QStringList({"DestinoSalida=1", "OpcionBooleana=1",
                                           "ImprimeReporte=Asientos", "ValorCierre=10"}));
  const auto& r = motor().reportes.at(0);
  EXPECT_EQ(r.seleccion,
            "{MV_ASIENTOS.PERIODO} = '2026' AND {MV_ASIENTOS.TC} = 'RM' AND "
            "{MV_ASIENTOS.SUCURSAL} = '1' AND {MV_ASIENTOS.NUMERO} = '00000005' AND "
            "{MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND "
            "{MV_ASIENTOS.NUMERO ASIENTO} = 45");
  EXPECT_EQ(r.formulas, QStringList({"EMPRESA = 'Orvolan D''Or'", "ENQUEMONEDA = '1'"}));
  // Both the key, in any case, and the value are looked for, so a password left behind under
  // another key would also be noticed.
  EXPECT_FALSE(r.conexion.contains("PWD=", Qt::CaseInsensitive)) << r.conexion.toStdString();
  EXPECT_FALSE(r.conexion.contains("secreta"));
  EXPECT_EQ(r.listaFormulas, QStringList({""}));
  EXPECT_EQ(r.subreportes, QStringList({"", "", ""}));

  ImprimirAsiento("RM", "0001", "00000005", "X", "", "", 0, true, false, true);
  const auto& t = motor().reportes.at(1);
  EXPECT_EQ(t.reporte, "AsientoCCosto");
  EXPECT_EQ(t.subreportes, QStringList({"AsientoSueldosCC", "", ""}));
  EXPECT_EQ(t.seleccion,
            "{MV_ASIENTOS.TC} = 'RM' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
            "{MV_ASIENTOS.NUMERO} = '00000005' AND {MV_ASIENTOS.LETRA} = 'X'");
  // The first print made four calls, so index 4 is the first call of the second print.
  EXPECT_EQ(motor().llamadas.at(4), "DestinoSalida=2");
  // Only the eighth argument differs from the print before. While it is true the cost-centre
  // report is used even with the last argument true; without it the 80 mm report is chosen.
  ImprimirAsiento("RM", "0001", "00000005", "X", "", "", 0, false, false, true);
  EXPECT_EQ(motor().reportes.at(2).reporte, "Asientos_80mm");
}

}  // namespace
