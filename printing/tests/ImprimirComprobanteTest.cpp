// The voucher print's road through the print engine (a recording engine): copies, labels,
// destinations, the company header, and what renders nothing.

#include "data/Dll_Entorno.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorImpresion.h"
#include "printing/ImpresionVentana.h"
#include "printing/ImprimirComprobante.h"
#include "printing/InformesImpresion.h"

#include <QFileInfo>

using namespace impresion;

namespace {

// Replaces the engine with one that records: llamadas holds its calls as text and reportes the
// prints with their file, selection and formulas. The tests compare those two lists, so nothing is
// rendered.
class ImprimirComprobanteTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("imprimir.db"), false);
    auto g = std::make_unique<printing::MotorImpresionGrabador>();
    // Kept before the move so that the tests can read the recordings. The installed engine is
    // destroyed through the print layer, and the pointer must not be used after TearDown.
    motor_ = g.get();
    printing::InstalaMotorImpresion(std::move(g));
    fijaCfg("NOMBRE", "O'Higgins SA");
    fijaCfg("CALLE", "Avenida Central");
    fijaCfg("NUMERO", "250");
    fijaCfg("CPOSTAL", "5000");
    fijaCfg("Localidad", "Villa Norte");
    fijaCfg("PROVINCIA", "Sur");
    fijaCfg("TELEFONO", "422-1100");
  }
  void TearDown() override {
    printing::InstalaMotorImpresion(nullptr);
    BaseDatosPrueba::TearDown();
  }
  // Adds the print settings of letter "X", the letter at the end of the vouchers used here. It
  // only inserts, so a test that changes the settings must delete the earlier row first. In the
  // default printer, the text after the bar is what reaches AsignaDatoImpresora.
  void configura(const QString& tc, int copias, const QString& destino,
                 const QString& impresora = "Laser|bandeja 2") {
    ejecuta(
        "INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, usuario, impresora, CantCopias, "
        "DestinoDefault) VALUES ('" +
        tc + "', 'X', NULL, '" + impresora + "', " + QString::number(copias) + ", '" + destino +
        "')");
  }
  // The stock window's call.
  bool imprime(const QString& tc = "STK5", int destino = -1, const QString& formulario = {}) {
    QStringList orden{QString(), QString()};
    // Kept in a member so that a test can check that the engine received this same text.
    seleccion_ = "{ZX_ALMACEN.TC} = 'IR' AND {ZX_ALMACEN.IDCOMPROBANTE} = '   100000045X'";
    bool contable = false;
    return ImprimirComprobante(tc, "   100000045X", "0", tc, orden, seleccion_, {QString()},
                               destino, false, QString(), formulario, contable, false);
  }
  // Gives "file/label" for each print. The copy label is the fourth formula, so a print with fewer
  // than four formulas ends at the slash.
  QStringList impresos() const {
    QStringList r;
    for (const auto& p : motor_->reportes)
      r << QFileInfo(p.reporte).fileName() + u'/' + (p.formulas.size() > 3 ? p.formulas[3] : "");
    return r;
  }
  printing::MotorImpresionGrabador* motor_ = nullptr;
  QString seleccion_;
};

}  // namespace

TEST_F(ImprimirComprobanteTest, StockWindowRoadPrintsEachCopyWithItsLabelOnThePrinter) {
  configura("STK5", 3, "Impresora");
  EXPECT_TRUE(imprime());
  EXPECT_EQ(impresos(),
            QStringList({"STK5.RPT/Encabezado = 'ORIGINAL'", "STK5.RPT/Encabezado = 'DUPLICADO'",
                         "STK5.RPT/Encabezado = 'TRIPLICADO'"}));
  for (const auto& p : motor_->reportes) {
    // Only the label changes between copies; the caller's selection must reach the engine
    // unaltered each time.
    EXPECT_EQ(p.seleccion, seleccion_);
    EXPECT_TRUE(p.conexion.isEmpty()) << "no connection text reaches the engine";
  }
  // The company header, its apostrophe escaped, then the caller's empty entry.
  const QString formulas = motor_->llamadas.filter("AsignaFormulas").value(0);
  // Direccion joins five settings and the telephone in one literal. The company name needs its
  // apostrophe doubled because a single one would end the quoted text of the formula.
  EXPECT_EQ(formulas,
            "AsignaFormulas=0|NombreEmpresa = 'O''Higgins SA'|Direccion = 'Avenida "
            "Central 250 (5000) Villa Norte - Sur Tel:422-1100'|Localidad= 'Villa Norte'|"
            "CodigoPostal= '5000'|Telefono= 'Telefono:422-1100'||");
  EXPECT_EQ(motor_->llamadas.filter("FijaImpresora").size(), 4);  // before the loop and each copy
  EXPECT_TRUE(motor_->llamadas.contains("AsignaDatoImpresora=bandeja 2"));
  EXPECT_EQ(motor_->llamadas.last(), "ValorCierre=30");
}

TEST_F(ImprimirComprobanteTest, DestinationsCopiesAndNothingRendered) {
  // A destination of -1 leaves the choice to the settings, where "Pantalla" gives 1, while an
  // explicit 3 stays 3 whatever the default says. The label "Controlador Fiscal:" stops the print
  // when nothing follows the colon, and prints when something does.
  const struct {
    const char* caso;
    int copias;
    const char* destinoDefault;
    int destino;
    bool rendido;
    qsizetype impresiones;
    int salida;
  } casos[] = {
      {"zero copies print one", 0, "Pantalla", -1, true, 1, 1},
      {"same file on screen shows once", 5, "Pantalla", -1, true, 1, 1},
      {"five copies on file", 5, "Ninguno", 3, true, 5, 3},
      {"selective renders nothing", 2, "Selectivo", 3, false, 0, 3},
      {"fiscal controller renders nothing", 2, "Controlador Fiscal:", 3, false, 0, 3},
      {"more after the fiscal text prints", 1, "Controlador Fiscal: 2", 3, true, 1, 3},
  };
  for (const auto& c : casos) {
    // The recorder accumulates and configura only inserts, so the settings row and both lists are
    // cleared to let each case count its own prints.
    ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE");
    configura("STK5", c.copias, c.destinoDefault);
    motor_->reportes.clear();
    motor_->llamadas.clear();
    EXPECT_EQ(imprime("STK5", c.destino), c.rendido) << c.caso;
    EXPECT_EQ(motor_->reportes.size(), c.impresiones) << c.caso;
    EXPECT_TRUE(motor_->llamadas.contains(QStringLiteral("DestinoSalida=%1").arg(c.salida)))
        << c.caso;
    // The closing call is expected last even in the cases where nothing was rendered.
    EXPECT_EQ(motor_->llamadas.last(), "ValorCierre=30") << c.caso;
  }
  // Five copies print the files of copies 1, 2, 3, 4, 4 with the third label from then on.
  ejecuta(
      "INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES "
      "('STK5-X', 'STK5', 'STK7', 'STK5', 'STK7')");
  ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE");
  configura("STK5", 5, "Ninguno");
  motor_->reportes.clear();
  EXPECT_TRUE(imprime("STK5", 3));
  // The four files are STK5, STK7, STK5 and STK7, so the fifth copy falls back to the fourth,
  // STK7. These names end in ".rpt" where the form without a table row gave ".RPT", and the
  // comparison is sensitive to case.
  EXPECT_EQ(impresos(),
            QStringList({"STK5.rpt/Encabezado = 'ORIGINAL'", "STK7.rpt/Encabezado = 'DUPLICADO'",
                         "STK5.rpt/Encabezado = 'TRIPLICADO'", "STK7.rpt/Encabezado = 'TRIPLICADO'",
                         "STK7.rpt/Encabezado = 'TRIPLICADO'"}));
}

// An electronic voucher prints the copies of "copias_efactura", a whole number as the
// suite rounds one (a half to the even one), with its five formulas and the copy label.
TEST_F(ImprimirComprobanteTest, ElectronicVoucherTakesItsCopiesFromTheSetting) {
  // The record's TC is "STK5" because imprime passes the same text as report and as voucher type.
  ejecuta(
      "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('STK5', '   100000045X')");
  // One copy is configured here, so the counts above one can only come from copias_efactura.
  configura("STK5", 1, "Ninguno");
  // "3,5" lies halfway and goes to the even 4, "2,5" goes to the even 2, and "2,6" is past the
  // half and gives 3. Zero and an empty setting still print one copy.
  const struct {
    const char* copias;
    qsizetype impresiones;
  } casos[] = {{"3", 3}, {"3,5", 4}, {"2,5", 2}, {"2,6", 3}, {"0", 1}, {"", 1}};
  for (const auto& c : casos) {
    fijaCfg("copias_efactura", c.copias);
    motor_->reportes.clear();
    EXPECT_TRUE(imprime("STK5", 3)) << c.copias;
    EXPECT_EQ(motor_->reportes.size(), c.impresiones) << c.copias;
  }
  // Stops the test here if the last case printed nothing, since indexing an empty list below would
  // abort the run.
  ASSERT_FALSE(motor_->reportes.isEmpty());
  EXPECT_EQ(motor_->reportes[0].formulas.value(0), "NombreEmpresa='O''Higgins SA'");
  // In this set of formulas the copy label travels under the name CodigoPostal, so the report
  // shows the label where that field stands.
  EXPECT_EQ(motor_->reportes[0].formulas.value(4), "CodigoPostal='ORIGINAL' ");
}

TEST_F(ImprimirComprobanteTest, MissingFormAndAccountingVoucher) {
  configura("STK5", 1, "Pantalla");
  // The message is announced before the call that raises it. The explicit form path takes the
  // place of the configured report, and a missing file must return false before any print is
  // recorded.
  cajas_->expectMsgBox(dialogs::vbOK, "No se encuentra el Formulario /no/existe/FORM.rpt",
                       QStringLiteral("Atencion"));
  EXPECT_FALSE(imprime("STK5", -1, "/no/existe/FORM.rpt"));
  EXPECT_TRUE(motor_->reportes.isEmpty());

  // SISTEMA "CONTABLE" sends the type to the "Asientos" report in place of a file named after it,
  // and the ledger row below belongs to the same voucher number.
  ejecuta("INSERT INTO V_TA_CPTE (CODIGO, SISTEMA) VALUES ('AS', 'CONTABLE')");
  ejecuta(
      "INSERT INTO MV_ASIENTOS (Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, TC, "
      "SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [DEBE-HABER]) VALUES (1, 3, 7, 2025, 'AS', "
      "'   1', '00000045', 'X', '111', 10, 'D')");
  // The recording starts afresh, so the missing closing call below is judged on this print alone.
  motor_->llamadas.clear();
  EXPECT_TRUE(imprime("AS"));
  EXPECT_EQ(impresos(), QStringList({"Asientos/"}));
  EXPECT_FALSE(motor_->llamadas.contains("ValorCierre=30"));
}

TEST_F(ImprimirComprobanteTest, WindowPrintGoesToTheDestinationItNames) {
  // The settings say two copies on the printer, yet the window's call must come out on destination
  // 1. There the two copies share one file and show once.
  configura("STK7", 2, "Impresora");
  QStringList orden, extra;
  QString seleccion = "{ZX_ALMACEN.TC} = 'TR'";
  EXPECT_TRUE(ImprimeDesdeVentana("STK7", "   100000047X", "0", "STK7", orden, seleccion, extra,
                                  false, {}, {}, false, false, true));
  EXPECT_TRUE(motor_->llamadas.contains("DestinoSalida=1"));
  EXPECT_EQ(impresos(), QStringList({"STK7.RPT/Encabezado = 'ORIGINAL'"}));  // one file on screen
  // The caller's list went in empty and comes back with two entries.
  EXPECT_EQ(orden.size(), 2);
}

// The mail's call for a stock voucher type: a type with its own report prints it over the print
// rows of this workstation with the company header; one without keeps the load report, silently.
TEST_F(ImprimirComprobanteTest, AMailedStockTypePrintsItsOwnReportWhenItHasOne) {
  InstalaInformesImpresion();
  // Both types are registered as stock, so what separates them is only whether a report of their
  // own is found.
  ejecuta("INSERT INTO V_TA_CPTE (CODIGO, SISTEMA) VALUES ('VS', 'STOCK'), ('SI', 'STOCK')");
  // Builds the workstation text as machine, bar and user, which is how the print rows are marked.
  const QString puesto =
      gEntorno().ObtieneNombreEquipo() + u'|' + gEntorno().ObtieneUsuarioSistema();
  // For "SI" the expected number has lost its leading blanks, while "VS" keeps them. The blanks at
  // the ends of the selections belong to the expected text, as they are compared exactly.
  const struct {
    const char *tc, *reporte;
    QString seleccion;
    bool encabezado;
  } casos[] = {
      {"VS", "VS-X.rpt",
       " {AUX_MV_CPTE.TC} = 'VS' AND {AUX_MV_CPTE.IDCOMPROBANTE} = '   100000045X' AND "
       "{AUX_MV_CPTE.USUARIO} = '" +
           puesto + "'",
       true},
      {"SI", "STK5.rpt", " {ZX_ALMACEN.TC} = 'SI' AND {ZX_ALMACEN.IDCOMPROBANTE} = '100000045X' ",
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tc);
    motor_->llamadas.clear();
    motor_->reportes.clear();
    QStringList orden{QString()};
    QString seleccion;
    bool contable = false;
    int destino = motor_->DestinoArchivo();
    EXPECT_TRUE(ImprimirComprobante(c.tc, "   100000045X", "0", c.tc, orden, seleccion, {QString()},
                                    destino, false, QString(), "Todos", contable, true));
    // Ends the case early when there is not exactly one print, because the next lines read the
    // first entry.
    ASSERT_EQ(motor_->reportes.size(), 1);
    EXPECT_EQ(QFileInfo(motor_->reportes[0].reporte).fileName(), QLatin1String(c.reporte));
    EXPECT_EQ(motor_->reportes[0].seleccion, c.seleccion);
    EXPECT_EQ(motor_->llamadas.filter("NombreEmpresa = 'O''Higgins SA'").size(),
              c.encabezado ? 1 : 0)
        << motor_->llamadas.join('\n').toStdString();
  }
}
