// The selection, sort field and report each voucher family gets, and the payment legend.

#include "data/Dll_Entorno.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "session/ModSesion.h"

#include <QFileInfo>

using namespace impresion;

namespace {

// Drives ImprimirComprobante against a recording print engine and checks what the engine was asked
// to do: the record selection, the first sort field, the report file, the formulas and the
// printer. Each test first writes the configuration and report rows that the print looks up, then
// prints, and then reads the recorded reports and calls. The selection and sort lists are members
// because the print changes them in place, so a test sets them again before a print whose result
// depends on their starting value. Message boxes are answered by expectations queued beforehand.
const QString kId = QStringLiteral("   100000045A");

class SeleccionFamiliasTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("familias.db"), false);
    auto g = std::make_unique<printing::MotorImpresionGrabador>();
    // The recorder belongs to the installed slot after the move; this pointer is how the tests
    // read its recordings until TearDown replaces it.
    motor_ = g.get();
    printing::InstalaMotorImpresion(std::move(g));
    // Two workstation names are in play. Receipts, payment orders and their kin select by
    // gMaquinaUsuario, fixed here, while invoices select by the machine and system user that
    // gEntorno reports, kept in puesto_. Giving them different values shows which of the two a
    // family uses.
    gMaquinaUsuario = QStringLiteral("PC01|usuario1");
    puesto_ = gEntorno().ObtieneNombreEquipo() + u'|' + gEntorno().ObtieneUsuarioSistema();
  }
  void TearDown() override {
    printing::InstalaMotorImpresion(nullptr);
    // The name is a global, so it is emptied here to keep it from reaching the next test.
    gMaquinaUsuario.clear();
    BaseDatosPrueba::TearDown();
  }
  void configura(const QString& tc, const QString& destino) {
    // The letter A matches the ending of kId, and the expected report names such as FC-A are built
    // from the code and that same letter.
    ejecuta(
        "INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, usuario, impresora, CantCopias, "
        "DestinoDefault) VALUES ('" +
        tc + "', 'A', NULL, 'Laser|bandeja 2', 1, '" + destino + "')");
  }
  // The report row a name resolves to prints the stock form STK7.
  void reporte(const QString& nombre) {
    ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES ('" +
            nombre + "', 'STK7', 'STK7', 'STK7', 'STK7')");
  }
  // The selection, the sort list and the destination come back changed by the print. The formula
  // list is a temporary with one empty entry, so its final content can be seen only in the
  // recorder.
  bool imprime(const QString& tc, const QString& codigo, bool omite, int& destino) {
    bool contable = false;
    return ImprimirComprobante(tc, kId, "0", codigo, orden_, seleccion_, {QString()}, destino,
                               omite, QString(), QString(), contable, false);
  }
  printing::MotorImpresionGrabador* motor_ = nullptr;
  QString puesto_, seleccion_;
  QStringList orden_;
};

}  // namespace

TEST_F(SeleccionFamiliasTest, EachFamilySelectsItsVoucherAndNamesItsReport) {
  const QString v = "{V_MV_CPTE.IDCOMPROBANTE} = '   100000045A'";
  // The text ends inside an open quote; each case closes it after adding the workstation.
  const QString numero1 = v + " AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '";
  // The starting selection shows what a family does with it: NP and FCC extend it, PE leaves it
  // alone, and PG, OPG and LQ replace it. Omitting the number reduces FC to its type filter, makes
  // T3 keep the starting text, and changes nothing for the PECO voucher filter. XX has no report
  // name because it is expected to find none.
  const struct {
    const char *tc, *codigo;
    bool omite;
    const char* previa;
    QString seleccion;
    const char *orden0, *nombre;  // orden0 null: entry 0 untouched
  } casos[] = {
      {"FC", "FC", false, "", " {V_MV_CPTE.TC} = 'FC' AND " + numero1 + puesto_ + "'", nullptr,
       "FC-A"},
      {"FC", "FC", true, "", " {V_MV_CPTE.TC} = 'FC'", nullptr, "FC-A"},
      {"NP", "NP", false, "{X} = 1",
       "{X} = 1 AND  {V_MV_CPTE.TC} = 'NP' AND " + numero1 + puesto_ + "'", nullptr, "NP-A"},
      {"fc ", "FC", true, "", " {V_MV_CPTE.TC} = 'fc'", nullptr, "fc -A"},
      {"OP", "OP", false, "", " {V_MV_CPTE.TC} = 'OP' AND " + v + " ", "+{V_Mv_CpteInsumos.Id}",
       "OP-A"},
      {"PE", "PE", false, "{X} = 1", "{X} = 1", "", "ParteConsumoPE"},
      {"IR", "IR", false, "",
       " {ZX_ALMACEN.TC} = 'IR' AND {ZX_ALMACEN.IDCOMPROBANTE} = "
       "'   100000045A' ",
       "", "IR-OC"},
      {"PECO", "PECO", true, "", v + " AND {V_MV_CPTE.TC} = 'PE'", nullptr, "COMANDA_COCINA"},
      {"PEBA", "PEBA", false, "", v + " AND {V_MV_CPTE.TC} = 'PE'", nullptr, "COMANDA_BAR"},
      {"PEBR", "PEBR", false, "", v + " AND {V_MV_CPTE.TC} = 'PE'", nullptr, "COMANDA_BAR2"},
      {"T3", "T3", false, "{X} = 1", "({v_mv_cpte.tc} = 'OT') and (" + v + " )", nullptr,
       "RP_MV_3ros"},
      {"T3", "T3", true, "{X} = 1", "{X} = 1", nullptr, "RP_MV_3ros"},
      {"LQ", "LQ", true, "{X} = 1", v + " AND {V_MV_CPTE.TC} = 'OT'", nullptr, "RP_Liq_Com"},
      {"OPG", "OPG", false, "{X} = 1",
       "{V_MV_CPTE.TC} = 'OPG' AND  " + v + " and {AUX_MV_CPTE.USUARIO} = 'PC01|usuario1'", nullptr,
       "OPG-A"},
      {"PG", "PG", false, "{X} = 1",
       "{AUX_MV_CPTE.TC} = 'PG' AND {AUX_MV_CPTE.USUARIO} = 'PC01|usuario1' AND  "
       "{AUX_MV_CPTE.IDCOMPROBANTE} = '   100000045A' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
       nullptr, "LiqOPG"},
      {"PG", "RETIGAN", false, "{X} = 1",
       "{V_MV_CPTE.TC} = 'PG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '   100000045A'", nullptr,
       "RETIGAN"},
      {"CBCT", "CBCT", false, "",
       " {AUX_MV_CPTE.TC} = 'CBCT' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '   100000045A' AND "
       "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'PC01|usuario1'",
       "", "CBCT-A"},
      {"AutOt", "AutOt", false, "", " {V_MV_CPTE.TC} = 'OT' AND " + numero1 + puesto_ + "'",
       "+{Aux_Mv_Cpte.ID}", "AutOT"},
      {"FCC", "FCC", false, "{C_MV_CPTE.CUENTA}= 'P1'",
       "{C_MV_CPTE.CUENTA}= 'P1' AND {C_MV_CPTE.IDCOMPROBANTE} = '   100000045A' AND "
       "{C_MV_CPTE.TC} = 'FCC'",
       nullptr, "FCC-A"},
      {"XX", "XX", false, "{X} = 1", "{X} = 1", nullptr, nullptr},
  };
  for (const auto& c : casos) {
    const QString caso = QStringLiteral("%1/%2/%3").arg(c.tc, c.codigo).arg(c.omite);
    // Rows from the previous family would otherwise still be there to be found and could hide a
    // wrong report name.
    ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE");
    ejecuta("DELETE FROM TA_REPORTES");
    // The code is stored trimmed, so "fc " gets its row as "fc". AutOt, with five characters,
    // prints without a configuration row.
    if (QString(c.tc).trimmed().size() <= 4) configura(QString(c.tc).trimmed(), "Pantalla");
    if (c.nombre) reporte(c.nombre);
    motor_->reportes.clear();
    // The marker separates an entry that was not touched from one set to empty, which is what PE,
    // IR and CBCT expect.
    orden_ = QStringList{"sin tocar", "sin tocar"};
    seleccion_ = c.previa;
    int destino = -1;
    // The box must be queued before the print, which raises it when no report row matches.
    if (!c.nombre)
      cajas_->expectMsgBox(dialogs::vbOK, "No se encuentra el Formulario ", "Atencion");
    imprime(c.tc, c.codigo, c.omite, destino);
    EXPECT_EQ(seleccion_, c.seleccion) << caso.toStdString();
    EXPECT_EQ(orden_.value(0), c.orden0 ? QString(c.orden0) : QString("sin tocar"))
        << caso.toStdString();
    // Without a report nothing reaches the engine, so there is no recorded print to inspect.
    if (!c.nombre) continue;
    ASSERT_EQ(motor_->reportes.size(), 1) << caso.toStdString();
    // Only the file name is compared, as the folder depends on the installation.
    EXPECT_EQ(QFileInfo(motor_->reportes[0].reporte).fileName(), "STK7.rpt") << caso.toStdString();
    // The engine must receive the same selection that the caller gets back.
    EXPECT_EQ(motor_->reportes[0].seleccion, c.seleccion) << caso.toStdString();
  }
}

TEST_F(SeleccionFamiliasTest, Ot2PecRetentionsAndEscapedValues) {
  // OT2 (in any case): the report of FC-A with "2" before its ending; none was installed, so
  // it is missing.
  configura("FC", "Pantalla");
  reporte("FC-A");
  int destino = -1;
  // The second spelling, with blanks and in lower case, must lead to the same report.
  for (const char* codigo : {"OT2", " ot2 "}) {
    // The stock form STK7 becomes STK72.rpt, and the box names that file because it does not
    // exist.
    cajas_->expectMsgBox(dialogs::vbOK, "STK72.rpt", "Atencion");
    destino = -1;
    orden_ = QStringList{QString()};
    EXPECT_FALSE(imprime("FC", codigo, true, destino)) << codigo;
    EXPECT_TRUE(motor_->reportes.isEmpty()) << codigo;
  }

  // PEC takes the configured printer over the caller's file destination.
  ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE");
  // The row is stored under PE although the print is asked for PEC: the command sheet is expected
  // to use the printer of the PE voucher.
  configura("PE", "Impresora");
  reporte("COMANDA");
  seleccion_.clear();
  destino = motor_->DestinoArchivo();
  EXPECT_TRUE(imprime("PEC", "PEC", false, destino));
  EXPECT_EQ(destino, motor_->DestinoImpresora());
  EXPECT_EQ(seleccion_, "{V_MV_CPTE.IDCOMPROBANTE} = '   100000045A' AND {V_MV_CPTE.TC} = 'PE'");

  // OPG with a retention code keeps the code as its report: its copies have no file here.
  configura("OPG", "Pantalla");
  cajas_->expectMsgBox(dialogs::vbOK, "No se encuentra el Formulario", "Atencion");
  seleccion_ = "{X} = 1";
  destino = -1;
  imprime("OPG", "RETIGAN", false, destino);
  // With a retention code the selection drops the workstation condition that a plain OPG print
  // carries, and it still replaces the caller's text.
  EXPECT_EQ(seleccion_, "{V_MV_CPTE.TC} = 'OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '   100000045A'");

  // An apostrophe in a value stays inside its quotes.
  gMaquinaUsuario = "PC'01|x";
  configura("CB", "Pantalla");
  reporte("CB-A");
  seleccion_.clear();
  destino = -1;
  EXPECT_TRUE(imprime("CB", "CB", false, destino));
  // The apostrophe is doubled inside the quoted value, so PC'01|x is written as 'PC''01|x'.
  EXPECT_TRUE(seleccion_.endsWith("{AUX_MV_CPTE.USUARIO} = 'PC''01|x'"))
      << seleccion_.toStdString();
  EXPECT_EQ(orden_, QStringList{QString()});
}

TEST_F(SeleccionFamiliasTest, PaymentLegendOfInvoices) {
  // The doubled apostrophe is SQL quoting, so the stored name is Caja O'Neill. It appears doubled
  // again in the expected footer because the formula text quotes it anew.
  ejecuta(
      "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('111', 'Caja "
      "O''Neill', 'EF'), ('113', 'Valores', 'CH')");
  reporte("FC-A");
  const QString siete(7, u' ');
  // With nothing paid, the footer is seven spaces followed by the trimmed legend, so " Gracias "
  // gives seven spaces and "Gracias". With payments, each account name and amount is listed with
  // five spaces between them, and a legend is set off by 22 spaces and wrapped as "-> (Gracias)".
  const struct {
    const char* caso;
    bool pagos;
    const char* leyenda;
    QString pie;
  } casos[] = {
      {"nothing paid, no legend", false, "", "PieDePagina = '" + siete + "'"},
      {"nothing paid, legend unwrapped", false, " Gracias ",
       "PieDePagina = '" + siete + "Gracias'"},
      {"paid, no legend", true, "", "PieDePagina = 'Su pago: Caja O''Neill 100     Valores 50'"},
      {"paid, legend wrapped", true, "Gracias",
       "PieDePagina = 'Su pago: Caja O''Neill 100     Valores 50" + QString(22, u' ') +
           "-> (Gracias)'"},
  };
  // Payments and configuration are rebuilt on each pass, so a paid case cannot lend its rows to an
  // unpaid one.
  for (const auto& c : casos) {
    ejecuta("DELETE FROM MV_APLICACION");
    ejecuta("DELETE FROM MV_ASIENTOS");
    ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE");
    configura("FC", "Pantalla");
    fijaCfg("LEYENDACOMPROBANTES", c.leyenda);
    if (c.pagos) {
      // The origin columns are the pieces of kId: branch "   1", number "00000045" and letter "A".
      // They tie the invoice to the collection 77, whose ledger lines supply the footer.
      ejecuta(
          "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, SUCURSAL_ORIGEN, "
          "NUMERO_ORIGEN, LETRA_ORIGEN) VALUES ('CBCT', '   1', '00000077', 'X', '   1', "
          "'00000045', 'A')");
      // The accounts 111 and 113 are the two inserted above, so the amounts 100 and 50 print under
      // their descriptions.
      ejecuta(
          "INSERT INTO MV_ASIENTOS (Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, TC, "
          "SUCURSAL, NUMERO, LETRA, Cuenta, Importe, [DEBE-HABER]) VALUES (1, 1, 5, 2025, "
          "'CBCT', '   1', '00000077', 'X', '111', 100, 'D'), (2, 1, 5, 2025, 'CBCT', '   1', "
          "'00000077', 'X', '113', 50, 'D')");
    }
    // The calls are cleared so that the first formula assignment found below belongs to this case.
    motor_->llamadas.clear();
    int destino = -1;
    imprime("FC", "FC", true, destino);
    // If no formulas were assigned, value(0) yields an empty string and the check fails instead of
    // reading past the end.
    const QString formulas = motor_->llamadas.filter("AsignaFormulas").value(0);
    // After the caller's empty entry, and the list still ends with its empty one.
    EXPECT_TRUE(formulas.endsWith("||" + c.pie + u'|')) << c.caso << ": " << formulas.toStdString();
  }
}

TEST_F(SeleccionFamiliasTest, NpStationPrintsAfterEachCopy) {
  // Two vouchers of different units carry the same lines, so only the unit can explain a
  // difference between their station prints.
  ejecuta(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, UNEGOCIO) VALUES ('NP', "
      "'   100000045A', 0, '   1'), ('NP', '   100000046A', 0, '   2')");
  // Bread and coffee share category 1 and wine is in category 3. The apostrophe in O'CAFE checks
  // that the article filter doubles it.
  ejecuta(
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdRubro) VALUES ('PAN', 'Pan', "
      "'   1'), ('O''CAFE', 'Cafe', '   1'), ('VINO', 'Vino', '   3')");
  for (const char* id : {"   100000045A", "   100000046A"})
    ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, "
                           "Secuencia, IDARTICULO) VALUES ('NP', '%1', 0, 1, 'PAN'), ('NP', "
                           "'%1', 0, 2, 'O''CAFE'), ('NP', '%1', 0, 3, 'VINO')")
                .arg(id));
  const QString pan = " {AUX_MV_CPTE.IDARTICULO}='PAN' ";
  const QString cafe = " {AUX_MV_CPTE.IDARTICULO}='O''CAFE' ";
  const QString vino = " {AUX_MV_CPTE.IDARTICULO}='VINO' ";
  const struct {
    const char* caso;
    // valorAux holds the categories, a bar and the unit; valor holds the printer, a bar and its
    // detail. An empty category list takes every line and an empty unit accepts any unit. For
    // "1,2|1", bread and coffee match by category 1 and wine is left out. An entry without the
    // bar, such as "1,2", is not taken as a station.
    const char *valorAux, *valor, *id;
    QStringList filtros;  // one per copy's station print
  } casos[] = {
      {"categories 1,2 of unit 1",
       "1,2|1",
       "COCINA1|",
       "   100000045A",
       {"(" + pan + " or " + cafe + ")"}},
      {"every line of unit 1",
       "|1",
       "",
       "   100000045A",
       {"(" + pan + " or " + cafe + " or " + vino + ")"}},
      {"nothing for unit 2", "|1", "", "   100000046A", {}},
      {"no article of category 5", "5|", "", "   100000045A", {}},
      {"not a station", "1,2", "", "   100000045A", {}},
  };
  reporte("NP-A");
  for (const auto& c : casos) {
    ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE");
    configura("NP", "Pantalla");
    // The stations are found by their key prefix, so the whole group is cleared before the single
    // station of the case is added.
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'");
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
                           "('DATOS', 'NPS_IMPRESION_COCINA', '%1', '%2')")
                .arg(c.valor, c.valorAux));
    motor_->reportes.clear();
    motor_->llamadas.clear();
    seleccion_.clear();
    bool contable = false;
    int destino = -1;
    ImprimirComprobante("NP", c.id, "0", "NP", orden_, seleccion_, {QString()}, destino, true,
                        QString(), QString(), contable, false);
    // The first recorded report is the voucher itself and the station prints follow it, which is
    // why the loop below reads from index 1.
    ASSERT_EQ(motor_->reportes.size(), 1 + c.filtros.size()) << c.caso;
    for (qsizetype k = 0; k < c.filtros.size(); ++k) {
      const auto& p = motor_->reportes[1 + k];
      // A station print narrows the voucher's selection with its article filter and carries the
      // label of the copy it follows.
      EXPECT_EQ(p.seleccion, " {V_MV_CPTE.TC} = 'NP' AND " + c.filtros[k]) << c.caso;
      EXPECT_EQ(p.formulas.value(3), "Encabezado = 'ORIGINAL'") << c.caso;
    }
    // The article filter must stay out of the caller's selection, or it would narrow the prints
    // that come after.
    EXPECT_EQ(seleccion_, " {V_MV_CPTE.TC} = 'NP'") << c.caso;
  }

  // Two copies, two stations: two station prints after each copy, with that copy's label.
  ejecuta("UPDATE TA_CONFIG_IMP_CPTE SET CantCopias = 2, DestinoDefault = 'Ninguno'");
  // BAR takes category 3 of any unit, which is the wine, and COCINA2 takes category 1 of unit 1.
  // The blanks around "BARRA | det " must be trimmed, and the different GRUPO value must not keep
  // BAR from printing.
  ejecuta(
      "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('X', "
      "'NPS_IMPRESION_BAR', 'BARRA | det ', '3|'), ('DATOS', 'NPS_IMPRESION_COCINA2', "
      "'COCINA1|', '1|1')");
  // The last loop case left this entry without a bar in VALORAUX; removing it leaves just the two
  // stations under test.
  ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NPS_IMPRESION_COCINA'");
  motor_->reportes.clear();
  motor_->llamadas.clear();
  seleccion_.clear();
  bool contable = false;
  int destino = motor_->DestinoArchivo();
  EXPECT_TRUE(ImprimirComprobante("NP", "   100000045A", "0", "NP", orden_, seleccion_, {QString()},
                                  destino, true, QString(), QString(), contable, false));
  QStringList etiquetas;
  for (const auto& p : motor_->reportes) etiquetas << p.formulas.value(3);
  // Each copy gives one voucher print and two station prints, so two copies make 2 x 3 = 6. The
  // first three must be labelled ORIGINAL and the last three DUPLICADO, which proves that the
  // stations print between the copies and not after both.
  EXPECT_EQ(etiquetas.size(), 6);
  EXPECT_EQ(etiquetas.filter("DUPLICADO").size(), 3);
  EXPECT_EQ(etiquetas.mid(0, 3).filter("ORIGINAL").size(), 3);
  EXPECT_TRUE(motor_->llamadas.contains("AsignaImpresora=BARRA"));
  EXPECT_TRUE(motor_->llamadas.contains("AsignaDatoImpresora=det"));
  EXPECT_TRUE(motor_->llamadas.contains("AsignaImpresora=COCINA1"));

  // A station printer without "|" is a failure of the print, answered in its box.
  ejecuta("UPDATE TA_CONFIGURACION SET VALOR = 'BARRA' WHERE CLAVE = 'NPS_IMPRESION_BAR'");
  // The answer is Abort, so the print must return false. The box text shows the expected form,
  // nombre|detalle, next to the value that lacks the bar.
  cajas_->expectMsgBox(dialogs::vbAbort, "nombre|detalle: BARRA");
  motor_->reportes.clear();
  EXPECT_FALSE(ImprimirComprobante("NP", "   100000045A", "0", "NP", orden_, seleccion_,
                                   {QString()}, destino, true, QString(), QString(), contable,
                                   false));
}
