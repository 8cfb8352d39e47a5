// The loader's rules on stored vouchers of the fixture: the line capacity and its notices,
// the corrections of an order, final prices, the merge of timber lines, tasks and other
// concepts, and a key that cannot be built.

#include "voucher/stored/tests/PruebaGuardados.h"

#include "platform/dialogs/MsgBox.h"
#include "session/ModSesion.h"

namespace {
// The quotes are part of the text because it is pasted into SQL as a value. The spaces matter too:
// codes are stored aligned to the right, and a bare 105 would not match.
const QString kArt = QStringLiteral("'                      105'");
}

// One stored voucher with a number of lines, and what the operator and the grid should get from
// it.
struct CasoCapacidad {
  const char* tc;
  int lineas;
  long filas;  // rows of the grid after the load
  // Part of the text of the notice; empty means that no box may appear.
  const char* aviso;
  // Whether the load should remember the customer and the voucher number in the NPP fields.
  bool npp;
};

class CapacidadTest : public PruebaGuardados,
                      public ::testing::WithParamInterface<CasoCapacidad> {};

// The destination form holds 10 lines. Each case stores a voucher, loads it and checks how many
// rows arrive, what the operator is told and whether the order is remembered.
TEST_P(CapacidadTest, CortaEnLaCapacidadYLoAvisa) {
  const CasoCapacidad k = GetParam();
  // The capacity belongs to the destination type and letter, FC and A, and not to the type of the
  // stored voucher.
  ejecuta("INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, CantLineas) VALUES ('FC', 'A', 10)");
  ponCabecera("V_", k.tc, "000100000009X");
  for (int i = 1; i <= k.lineas; ++i)
    ponLinea("V_", k.tc, "000100000009X",
             {{"IDARTICULO", kArt}, {"Secuencia", QString::number(i)}, {"CANTIDAD", "1"}});
  // The box must be announced before the load, since the load is what opens it.
  if (*k.aviso)
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(k.aviso),
                         QStringLiteral("Aviso al operador"));
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos(k.tc, "000100000009X", "FC");
  a.LetraDestino = "A";
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(lineas_.Rows(), k.filas);
  // Row 10 must hold an article in all four cases: with 13 rows 12 <= 10 is false, and with 12
  // rows 11 <= 10 is false too. So the tenth line is loaded and not lost at the limit.
  EXPECT_EQ(lineas_.TextMatrix(std::min(10L, k.filas - 1), 0).isEmpty(), k.filas - 1 <= 10);
  EXPECT_EQ(carga_.NPP_Cliente, k.npp ? "1.1.03.002" : "");
  EXPECT_EQ(carga_.NPP_IDCpte, k.npp ? "000100000009X" : "");
}

// Ten loaded lines plus the heading and the empty row make 12 rows; a voucher that was cut ends
// with 13. At 10 per sheet, 25 lines need 3 sheets and 20 need 2. Exactly 10 lines fit, so there
// is no notice and nothing is remembered.
INSTANTIATE_TEST_SUITE_P(
    Casos, CapacidadTest,
    ::testing::Values(
        CasoCapacidad{"NP", 25, 13, "necesita 3 Hojas (El sistema tiene configurado 10 por hoja)",
                      true},
        CasoCapacidad{"NP", 20, 13, "necesita 2 Hojas", true},
        CasoCapacidad{"NP", 10, 12, "", false},
        // Any other cut is told too, so that no line is lost without a word.
        CasoCapacidad{"RM", 12, 13, "tiene 12 líneas y se cargaron solo las primeras 10", false}));

// Loads a purchase order twice. The first time the article's tax is copied to the stored line; the
// second time the database refuses one line and none may change.
TEST_F(PruebaGuardados, CorreccionesDeUnPedidoEnSuPropiaTablaYEnUnaTransaccion) {
  // The article now has a tax of 1.5 while the stored lines say 0, which gives the load something
  // to correct.
  ejecuta("UPDATE V_MA_ARTICULOS SET Impuestos = 1.5 WHERE IDARTICULO = " + kArt);
  // A sales line with the same id as the purchase line must stay as it is.
  ponCabecera("V_", "NP", "000100000001Z");
  ponLinea("V_", "NP", "000100000001Z", {{"ID", "101"}, {"IDARTICULO", kArt}, {"impuestos", "0"}});
  ponCabecera("C_", "NP", "999900000001X", {{"CUENTA", "'2.1.01.001'"}});
  // The same ID 101 exists in the sales table, so an update sent to the wrong table would show up
  // in the checks below.
  ponLinea("C_", "NP", "999900000001X", {{"ID", "101"}, {"IDARTICULO", kArt}, {"impuestos", "0"}});
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("NP", "999900000001X", "RM");
  a.Compras = true, a.Proveedor = "2.1.01.001";
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(valor("SELECT impuestos FROM C_MV_CPTEINSUMOS WHERE ID = 101").toDouble(), 1.5);
  EXPECT_EQ(valor("SELECT impuestos FROM V_MV_CPTEINSUMOS WHERE ID = 101").toDouble(), 0);
  EXPECT_EQ(lineas_.TextMatrix(1, 43), "1,5");  // the grid shows the corrected line

  // A refused statement leaves every line as it was, with one message.
  ponLinea("C_", "NP", "999900000001X", {{"ID", "102"}, {"IDARTICULO", kArt}, {"impuestos", "0"}});
  // Both lines go back to 0 so that both need the correction again. This must happen before the
  // trigger exists, because the trigger would refuse this update as well.
  ejecuta("UPDATE C_MV_CPTEINSUMOS SET impuestos = 0");
  EjecutaEnArchivo(dir_.filePath("guardados.db"),
                   "CREATE TRIGGER rechaza BEFORE UPDATE ON C_MV_CPTEINSUMOS WHEN NEW.ID = 102 "
                   "BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END;");
  // Exactly one box is expected, with the text raised by the trigger, and not one for each line.
  cajas_->expectMsgBox(dialogs::vbOK, "linea rechazada");
  disponeGrillas("FC");
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(valor("SELECT count(*) FROM C_MV_CPTEINSUMOS WHERE impuestos <> 0").toInt(), 0);
}

// The final price of a letter-A order line: the total comes from the unit amount before it is
// rounded to four decimals (0.1235 * 1.21 = 0.149435, times 1000).
TEST_F(PruebaGuardados, PrecioFinalDeUnPedidoSinRedondearLaUnidad) {
  fijaCfg("PreciosFinales", "SI");
  // The company and the customer both have condition 1, which gives letter A, where the stored
  // price comes without VAT.
  fijaCfg("CONDIVA", "1");
  // The article must not be exempt, or there would be no VAT to add to the price.
  ejecuta("UPDATE V_MA_ARTICULOS SET Exento = 0 WHERE IDARTICULO = " + kArt);
  ponCabecera("V_", "NP", "999900000002X", {{"CondicionIva", "1"}});
  ponLinea("V_", "NP", "999900000002X",
           {{"ID", "201"},
            {"IDARTICULO", kArt},
            {"IMPORTE", "0.1235"},
            {"IMPORTE_S_IVA", "0.1235"},
            {"AlicIVA", "21"},
            {"CANTIDAD", "1000"}});
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("NP", "999900000002X", "RM");
  carga_.AsignarDatosComprobante(a);
  // 0.149435 is stored with four decimals, as 0.1494.
  EXPECT_DOUBLE_EQ(valor("SELECT IMPORTE FROM V_MV_CPTEINSUMOS WHERE ID = 201").toDouble(), 0.1494);
  // Starting from the rounded unit the total would be 0.1494 x 1000 = 149.4, so 149.435 can only
  // come from the unrounded amount.
  EXPECT_DOUBLE_EQ(valor("SELECT TOTAL FROM V_MV_CPTEINSUMOS WHERE ID = 201").toDouble(), 149.435);
}

// A line comes back with its article's supplier code and, when the packages are asked for, its
// packages as stored (none stays 0).
TEST_F(PruebaGuardados, BultosYCodigoDelProveedorDeLaLinea) {
  // Column 66 is checked with the packages setting turned on.
  fijaCfg("PideBultosAPP", "SI");
  ponCabecera("V_", "RM", "000100000006X");
  ponLinea("V_", "RM", "000100000006X",
           {{"IDARTICULO", kArt}, {"CANTIDAD", "1"}, {"CANT_BL", "0"}});
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("RM", "000100000006X", "FC");
  carga_.AsignarDatosComprobante(a);
  // The text "0" is expected and not an empty cell: a stored zero is a value.
  EXPECT_EQ(lineas_.TextMatrix(1, 66), "0");
  EXPECT_EQ(lineas_.TextMatrix(1, 100), "TS-YOG1");
}

// The line has a final total of 121 but a quantity of 0, so a unit price cannot be worked out as
// total divided by quantity.
TEST_F(PruebaGuardados, PrecioFinalDeUnaLineaSinCantidadNoDivide) {
  fijaCfg("PreciosFinales", "SI");
  ponCabecera("V_", "RM", "000100000003X");
  ponLinea("V_", "RM", "000100000003X",
           {{"IDARTICULO", kArt},
            {"idLista", "'   1'"},
            {"CANTIDAD", "0"},
            {"IMPORTE", "10"},
            {"IMPORTE_S_IVA", "10"},
            {"TOTAL", "100"},
            {"TotalFinal", "121"},
            {"Exento", "1"}});
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("RM", "000100000003X", "FC");
  carga_.AsignarDatosComprobante(a);  // no error box expected
  // The final total is used for the line, while the unit price stays at the stored 10 because
  // there is no quantity to divide by.
  EXPECT_EQ(lineas_.TextMatrix(1, 18), "121");
  EXPECT_EQ(lineas_.TextMatrix(1, 17), "10");
}

// Tests of the merge of repeated lines, which needs the timber mode on. They share one delivery
// voucher, and each test adds its own lines to it.
class FusionTest : public PruebaGuardados {
 protected:
  void SetUp() override {
    PruebaGuardados::SetUp();
    // The flag is global and outlives the test, so TearDown has to turn it off again or later
    // tests would load their lines in timber mode.
    gMaderera = true;
    ponCabecera("V_", "RM", "000100000004X");
  }
  void TearDown() override {
    gMaderera = false;
    PruebaGuardados::TearDown();
  }
  // Article and units are the same in each line so that the lines are candidates for merging; only
  // the order, quantity, amounts, lot and packages are left to the test.
  void linea(int sec, const char* cantidad, const char* importe, const char* total,
             const char* lote, const char* bultos) {
    ponLinea("V_", "RM", "000100000004X",
             {{"IDARTICULO", kArt},
              {"Secuencia", QString::number(sec)},
              {"IdUnidad", "'   1'"},
              {"IdUnidadBase", "'   1'"},
              {"CANTIDAD", cantidad},
              {"IMPORTE", importe},
              {"TOTAL", total},
              {"Nro_Lote", QString("'") + lote + "'"},
              {"CANT_BL", bultos},
              {"Importe_Ud", "5"}});
  }
  // The lines must already be stored when this is called, as it arranges the grids and loads the
  // voucher at once.
  void carga() {
    disponeGrillas("FC");
    guardados::ArgumentosCarga a = argumentos("RM", "000100000004X", "FC");
    carga_.AsignarDatosComprobante(a);
  }
};

// Two lines of the same article become one row, with quantities, totals and packages added, lots
// joined and the unit price worked out anew.
TEST_F(FusionTest, LaLineaRepetidaSumaEnLaFilaAnteriorConSusImportesYLotes) {
  fijaCfg("PideBultosAPP", "SI");
  linea(1, "2", "10", "20", "L1", "1");
  linea(2, "3", "20", "60", "L2", "2");
  carga();
  // Heading, merged row and the empty row at the end; without the merge there would be four.
  ASSERT_EQ(lineas_.Rows(), 3);
  EXPECT_EQ(lineas_.TextMatrix(1, 8), "5");
  // The price is the joint total over the joint quantity, (20 + 60) / (2 + 3) = 16. The plain
  // average of 10 and 20 would give 15.
  EXPECT_EQ(lineas_.TextMatrix(1, 17), "16");
  EXPECT_EQ(lineas_.TextMatrix(1, 18), "80");
  EXPECT_EQ(lineas_.TextMatrix(1, 20), "16");
  EXPECT_EQ(lineas_.TextMatrix(1, 21), "80");
  // Both lots are kept, in line order and separated by a bar.
  EXPECT_EQ(lineas_.TextMatrix(1, 24), "L1|L2");
  EXPECT_EQ(lineas_.TextMatrix(1, 66), "3");
  // The current row must stay on the merged one and not on the empty row below it.
  EXPECT_EQ(lineas_.Row(), 1);
  EXPECT_TRUE(lineas_.TextMatrix(2, 0).isEmpty());
}

// Quantities of 1 and -1 add up to 0, and a merged price would then be a division by zero. The
// lines therefore stay in two rows, which makes four in all.
TEST_F(FusionTest, CantidadesQueSeAnulanNoSeFusionan) {
  linea(1, "1", "10", "10", "", "0");
  linea(2, "-1", "10", "-10", "", "0");
  carga();  // no division error
  ASSERT_EQ(lineas_.Rows(), 4);
  EXPECT_EQ(lineas_.TextMatrix(2, 8), "-1");
}

// Converting a timber line without an amount per unit is a fault the operator is told of; ignored,
// the cell stays empty and the line goes on.
TEST_F(FusionTest, ImportePorUnidadNuloAlConvertir) {
  ponFila("V_MV_CPTEINSUMOS_BASE", {{"TC", "'RM'"},
                                    {"IDCOMPROBANTE", "'000100000004X'"},
                                    {"IDARTICULO", kArt},
                                    {"CANTIDAD", "2"},
                                    {"Importe_Ud", "NULL"}});
  // 13 is Visual Basic's type mismatch, raised here because a Null amount cannot be multiplied.
  // The answer Ignore lets the load go on.
  cajas_->expectMsgBox(dialogs::vbIgnore, "Ha ocurrido el Siguiente Error (13)");
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("RM", "000100000004X", "FC");
  // Without conversion the amount would not be multiplied, so the fault depends on this flag.
  a.ConvertirMoneda = true;
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(lineas_.TextMatrix(1, 16), "");
  // The quantity is there, so the fault cost only its own cell and not the row.
  EXPECT_EQ(lineas_.TextMatrix(1, 8), "2");
}

// Converting a line's price or an other concept without an amount: each a fault the operator is
// told of; ignored, the cell stays empty and the load goes on.
TEST_F(PruebaGuardados, ImportesNulosAlConvertir) {
  // A rate of 2 makes converted cells easy to tell from unconverted ones.
  ponCabecera("V_", "RM", "000100000008X", {{"Cotizacion", "2"}});
  ponFila("V_MV_CPTEINSUMOS_BASE", {{"TC", "'RM'"},
                                    {"IDCOMPROBANTE", "'000100000008X'"},
                                    {"IDARTICULO", kArt},
                                    {"CANTIDAD", "2"},
                                    {"IMPORTE", "NULL"},
                                    {"Costo", "1"},
                                    {"IMPORTE_S_IVA", "1"},
                                    {"impuestos", "0"},
                                    {"TOTAL", "4"}});
  // The second Null amount is in an other concept, which goes to another grid and must raise its
  // own error.
  ponFila("V_MV_CPTE_OBSERV", {{"TC", "'RM'"},
                               {"IDCOMPROBANTE", "'000100000008X'"},
                               {"TIPO_OBS", "'OC'"},
                               {"OBSERVACION", "'Flete'"},
                               {"Importe", "NULL"}});
  // One box for the price of the line and one for the concept. Both are answered with Ignore, so
  // both steps have to go on by themselves.
  cajas_->expectMsgBox(dialogs::vbIgnore, "Ha ocurrido el Siguiente Error (13)");
  cajas_->expectMsgBox(dialogs::vbIgnore, "Ha ocurrido el Siguiente Error (13)");
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("RM", "000100000008X", "FC");
  a.ConvertirMoneda = true;
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(lineas_.TextMatrix(1, 17), "");
  // The stored cost of 1 is shown as 2 at the rate of 2.
  EXPECT_EQ(lineas_.TextMatrix(1, 41), "2");  // the rest of the line is converted
  EXPECT_EQ(conceptos_.TextMatrix(1, 0), "Flete");
  // The concept keeps its text although its amount is empty.
  EXPECT_EQ(conceptos_.TextMatrix(1, 2), "");
}

// Converts tasks and other concepts at a rate of 2 and checks their texts, times and amounts in a
// voucher that has no article lines.
TEST_F(PruebaGuardados, TareasYOtrosConceptosConvertidos) {
  fijaCfg("CantidadDecimales", "2");
  ponCabecera("V_", "NP", "000100000005X", {{"Cotizacion", "2"}});
  // The spaces around the task code must disappear in the grid. The user and the priority are
  // texts, of which only a number at the start can reach their columns.
  ponFila("V_MV_CPTETAREAS", {{"TC", "'NP'"},
                              {"IDCOMPROBANTE", "'000100000005X'"},
                              {"IDTAREA", "' T1 '"},
                              {"Descripcion", "'Armado'"},
                              {"Horas", "90"},
                              {"ValorHora", "10"},
                              {"valorHora_S_Iva", "8"},
                              {"Total", "15"},
                              {"Usuario", "'ADMIN'"},
                              {"Prioridad", "'3 alta'"}});
  // A task with little more than its minutes must get a row of its own too.
  ponFila(
      "V_MV_CPTETAREAS",
      {{"TC", "'NP'"}, {"IDCOMPROBANTE", "'000100000005X'"}, {"IDTAREA", "'T2'"}, {"Horas", "30"}});
  // The text begins with an account code, which the load should also put in a column of its own.
  ponFila("V_MV_CPTE_OBSERV", {{"TC", "'NP'"},
                               {"IDCOMPROBANTE", "'000100000005X'"},
                               {"TIPO_OBS", "'OC'"},
                               {"OBSERVACION", "' 1.1.03.002 Flete '"},
                               {"Importe", "121"},
                               {"Importe_S_IVA", "100"}});
  // This text has no account code in front, so the account column of its row must stay empty.
  ponFila("V_MV_CPTE_OBSERV", {{"TC", "'NP'"},
                               {"IDCOMPROBANTE", "'000100000005X'"},
                               {"TIPO_OBS", "'OC'"},
                               {"OBSERVACION", "'Varios'"},
                               {"Importe", "1"}});
  // Only observations of type OC are other concepts; this one, of type OB, must not reach the
  // grid.
  ponFila("V_MV_CPTE_OBSERV", {{"TC", "'NP'"},
                               {"IDCOMPROBANTE", "'000100000005X'"},
                               {"TIPO_OBS", "'OB'"},
                               {"OBSERVACION", "'no es concepto'"}});
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("NP", "000100000005X", "RM");
  a.ConvertirMoneda = true;
  carga_.AsignarDatosComprobante(a);
  // Heading, two tasks and the empty row.
  ASSERT_EQ(tareas_.Rows(), 4);
  // The 90 minutes read 01:30. At a rate of 2 the hourly value of 10 gives 20,00, the total of 15
  // gives 30,00 and the net hourly value of 8 gives 16,00. Column 5 is not written by the loader.
  const QStringList t1 = {"T1", "Armado", "01:30", "20,00", "30,00", "", "16,00"};
  for (int c = 0; c < t1.size(); ++c) EXPECT_EQ(tareas_.TextMatrix(1, c), t1[c]) << c;
  EXPECT_EQ(tareas_.TextMatrix(1, 11), "T1");
  // "3 alta" leaves its leading 3, and on the next line "ADMIN", with no number in front, leaves
  // 0.
  EXPECT_EQ(tareas_.TextMatrix(1, 15), "3");
  EXPECT_EQ(tareas_.TextMatrix(1, 16), "0");
  EXPECT_EQ(tareas_.TextMatrix(2, 2), "00:30");
  EXPECT_TRUE(tareas_.TextMatrix(3, 0).isEmpty());
  // Heading, two concepts and the empty row; a fifth row would mean that the OB observation was
  // loaded.
  ASSERT_EQ(conceptos_.Rows(), 4);
  EXPECT_EQ(conceptos_.TextMatrix(1, 0), "1.1.03.002 Flete");
  // The net amount comes before the full one: 100 x 2 = 200 and 121 x 2 = 242.
  EXPECT_EQ(conceptos_.TextMatrix(1, 1), "200,00");
  EXPECT_EQ(conceptos_.TextMatrix(1, 2), "242,00");
  EXPECT_EQ(conceptos_.TextMatrix(1, 3), "1.1.03.002");
  EXPECT_EQ(conceptos_.TextMatrix(2, 3), "");
  EXPECT_EQ(lineas_.Rows(), 2);  // no article line: the grid is not touched
}

// The complement goes into the query as a number. A text that is not one must stop the load with a
// message before any query is built from it.
TEST_F(PruebaGuardados, ComplementoQueNoEsNumeroNoArmaLaConsulta) {
  ponCabecera("V_", "NP", "000100000006X");
  // The voucher and its line do exist, so an untouched grid can only come from the refusal and not
  // from a lack of data.
  ponLinea("V_", "NP", "000100000006X", {{"IDARTICULO", kArt}, {"CANTIDAD", "1"}});
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("NP", "000100000006X", "RM");
  // It begins with a valid number, so reading only the leading digits would wrongly accept it.
  a.IdComplemento = "0 OR 1=1";
  cajas_->expectMsgBox(dialogs::vbOK, "El complemento del comprobante debe ser un número");
  carga_.AsignarDatosComprobante(a);
  // Two rows is how the grid was arranged: nothing was loaded.
  EXPECT_EQ(lineas_.Rows(), 2);
}

// A voucher that is not stored gives one message naming its type and number, and the articles grid
// keeps its two starting rows.
TEST_F(PruebaGuardados, ComprobanteQueNoExisteNoTocaLasGrillas) {
  disponeGrillas("FC");
  guardados::ArgumentosCarga a = argumentos("NP", "000100000077X", "RM");
  cajas_->expectMsgBox(dialogs::vbOK, "No se encontró el comprobante NP 000100000077X");
  carga_.AsignarDatosComprobante(a);
  EXPECT_EQ(lineas_.Rows(), 2);
}
