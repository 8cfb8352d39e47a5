// Golden row tables: each fixture voucher's rows of AUX_MV_CPTE, column by column, worked out
// by hand from the row kinds and the order of the sections.

#include "printing/tests/BaseImpresion.h"

#include "platform/vb/Conversion.h"
#include "session/ModSesion.h"
#include "ui/common/Formatos.h"
#include "ui/common/ImporteEnLetras.h"

namespace {

using Fila = BaseImpresion::Fila;

// The texts every row of the voucher receives at the end.
Fila ConTextos(Fila f, const Fila& textos) {
  // insert replaces a value already stored under the same key, so the voucher's texts win over
  // what the row held.
  for (auto it = textos.begin(); it != textos.end(); ++it) f.insert(it.key(), it.value());
  return f;
}

// A row of a heading block. Without a section the key is left out instead of being stored empty;
// the tests here do tell the two apart, as where they ask contains() for a column.
Fila Bloque(const char* tipo, const QString& seccion = QString()) {
  Fila f{{"Tipo", QString::fromLatin1(tipo)}};
  if (!seccion.isEmpty()) f["Seccion"] = seccion;
  return f;
}

// The heading as printed with the usual three rows: a spacer, the title, a spacer. After the
// opening row this puts the first line of the first section at index 4, the index used throughout
// this file.
QList<Fila> BloqueTitulo(const QString& titulo) {
  return {Bloque("3"), Bloque("M", titulo), Bloque("3")};
}

using FilasComprobante = BaseImpresion;

// The fullest voucher of the file, fifteen rows: the opening row, a heading of three, the article
// section of five, a second heading of three, two concepts and the closing row with the signature.
TEST_F(FilasComprobante, ReceiptWithLotsSeriesDispatchesConceptsAndObservations) {
  const auto r = imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"));
  EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
  EXPECT_EQ(r.comprobantes, 1);
  // The amount in words goes in with a decimal comma and comes out with a blank before it; the
  // blank is part of the stored value.
  const Fila textos{
      {"Encabezado", QStringLiteral("Recepción de O'Brien")},
      {"FormaDePago", QStringLiteral("Cuenta corriente 30 días")},
      {"IMPORTEENLETRAS",
       ' ' + ConvierteImporteEnLetras(QStringLiteral("1234,5"), 0, QStringLiteral("Pesos"),
                                      QStringLiteral("Centavos"))}};
  const QString tornillo = QStringLiteral("Tornillo autoperforante 8 x 1\"");
  QList<Fila> esperadas{Fila{{"Tipo", ""}}};
  esperadas << BloqueTitulo(QStringLiteral("Insumos - Materiales Utilizados - Productos"));
  esperadas
      << Fila{{"Tipo", "IN"},          {"Columna1", "101"},       {"Columna2", tornillo},
              {"Columna3", "   1"},    {"Columna4", "10"},        {"Columna5", "2,50"},
              {"Columna6", "25,00"},   {"Columna7", "2,50"},      {"Columna8", "L1 L2"},
              {"Columna9", "64"},      {"Columna10", "0"},        {"Columna11", "0"},
              {"Columna12", "0"},      {"Columna13", "10"},       {"Columna14", "   1"},
              {"Columna15", "1"},      {"CANTIDAD_ORIGEN", "10"}, {"COLUMNA17", "21"},
              {"Columna16", tornillo}, {"PieDePagina", "PRV-101"}}
      << Fila{{"Tipo", "IN"},       {"Columna1", "108"},   {"Columna2", "Tuerca hexagonal 8 mm"},
              {"Columna3", "   1"}, {"Columna4", "4"},     {"Columna5", "0,80"},
              {"Columna6", "3,20"}, {"Columna7", "0,80"},  {"Columna8", "L9"},
              {"Columna9", ""},     {"Columna10", "5"},    {"Columna11", "0"},
              {"Columna12", "2,5"}, {"Columna13", "4"},    {"Columna14", "   1"},
              {"Columna15", "1"},   {"COLUMNA17", "10,5"}, {"Columna16", "Tuerca hexagonal 8 mm"},
              {"PieDePagina", ""}}
      << Fila{{"Tipo", "XX"}, {"Seccion", "L9 - A2 Orig.C2"}}
      << Fila{{"Tipo", "IN"},
              {"Columna1", "110"},
              {"Columna2", "Arandela de ONeill"},
              {"Columna3", "   2"},
              {"Columna4", "3"},
              {"Columna5", "1,00"},
              {"Columna6", "3,00"},
              {"Columna7", "1,00"},
              {"Columna8", "L7 /A1/Orig.C1"},
              {"Columna9", "3"},
              {"Columna10", "0"},
              {"Columna11", "0"},
              {"Columna12", "0"},
              {"Columna13", "3"},
              {"Columna14", "   1"},
              {"Columna15", "1"},
              {"CANTIDAD_ORIGEN", "3"},
              {"COLUMNA17", "21"},
              {"Columna16", "Arandela de ONeill"},
              {"PieDePagina", ""}}
      << Fila{{"Tipo", "ZZ"}, {"Seccion", "L1 L2  L7"}};
  esperadas << BloqueTitulo(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
  // The second concept has neither Columna12 nor Columna13: those columns are left unset, not
  // written empty. The last row has an empty Tipo like the opening one and differs from it by its
  // PieDePagina.
  esperadas << Fila{{"Tipo", "OC"},
                    {"Columna1", ""},
                    {"Columna2", "Flete de LAvenir"},
                    {"Columna3", "0"},
                    {"Columna4", "0"},
                    {"Columna5", "0"},
                    {"Columna6", "100,00"},
                    {"Columna7", "100,00"},
                    {"Columna8", "0"},
                    {"Columna12", "09/03/2025"},
                    {"Columna13", "V-7"}}
            << Fila{{"Tipo", "OC"},       {"Columna1", ""},     {"Columna2", "Descarga"},
                    {"Columna3", "0"},    {"Columna4", "0"},    {"Columna5", "0"},
                    {"Columna6", "0,00"}, {"Columna7", "0,00"}, {"Columna8", "0"}}
            << Fila{{"Tipo", ""}, {"PieDePagina", "Firma: D'Angelo"}};
  // Headings, lot rows and the closing row get the texts too, so they are added here in one pass
  // instead of being repeated in each literal above.
  for (Fila& f : esperadas) f = ConTextos(f, textos);
  comparaFilas(filas(QStringLiteral("IR"), QStringLiteral("   100000045A")), esperadas);
}

// The type is given as "ot" and the rows are read back under "OT", so the run must store the code
// in its own spelling. The setting is given in small letters as well, "si", and still has to
// count.
TEST_F(FilasComprobante, WorkOrderTasksWithRichTextAndNoTimesWhenAsked) {
  fijaCfg(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si"));
  const auto r = imprime(QStringLiteral("ot"), QStringLiteral("   100000020A"));
  EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
  const Fila textos{{"Encabezado", "."},
                    {"IMPORTEENLETRAS", ' ' + ConvierteImporteEnLetras(
                                                  QStringLiteral("300"), 0, QStringLiteral("Pesos"),
                                                  QStringLiteral("Centavos"))}};
  QList<Fila> esperadas{Fila{{"Tipo", ""}}};
  esperadas << BloqueTitulo(QStringLiteral("Detalles de Tareas a Realizar"));
  // Columna4 holds six blanks where the time would stand; the amounts stay. They agree with the
  // times checked further down: 01:30 at 100,00 gives 150,00 and 00:30 at 200,00 gives 100,00.
  // Columna7 is Columna5 without 21 % of VAT: 100 / 1,21 = 82,64 and 200 / 1,21 = 165,29. The rich
  // text of T2 takes a row of its own after the task, with plain "0" in the columns that hold no
  // amount.
  esperadas
      << Fila{{"Tipo", "TA"},         {"Columna1", "T1"},     {"Columna2", "Cambio de aceite"},
              {"Columna3", " "},      {"Columna4", "      "}, {"Columna5", "100,00"},
              {"Columna6", "150,00"}, {"Columna7", "82,64"}}
      << Fila{{"Tipo", "TA"},         {"Columna1", "T2"},     {"Columna2", "Revision"},
              {"Columna3", " "},      {"Columna4", "      "}, {"Columna5", "200,00"},
              {"Columna6", "100,00"}, {"Columna7", "165,29"}}
      << Fila{{"Tipo", "TA"},
              {"Columna1", "T2"},
              {"Columna2", "{\\RTF1\\ansi Revision de frenos}"},
              {"Columna3", ""},
              {"Columna4", "0"},
              {"Columna5", "0"},
              {"Columna6", "0"},
              {"Columna7", "0"}};
  for (Fila& f : esperadas) f = ConTextos(f, textos);
  comparaFilas(filas(QStringLiteral("OT"), QStringLiteral("   100000020A")), esperadas);

  // The same voucher is printed again with the setting off, and the times appear in the two task
  // rows. The run clears the rows of the first one, so indexes 4 and 5 are again T1 and T2.
  fijaCfg(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("NO"));
  imprime(QStringLiteral("OT"), QStringLiteral("   100000020A"));
  const auto otra = filas(QStringLiteral("OT"), QStringLiteral("   100000020A"));
  // Stops the test before the indexes below could run past the list.
  ASSERT_GE(otra.size(), 6);
  EXPECT_EQ(otra[4].value("Columna4"), "01:30");
  EXPECT_EQ(otra[5].value("Columna4"), "00:30");
}

// With a task given, the rows start at the heading: there is no opening row and no closing one.
// The task is passed padded, "  T9", and printed trimmed.
TEST_F(FilasComprobante, OneTaskPrintsItsDiaryOnly) {
  imprime(QStringLiteral("OT"), QStringLiteral("   100000020A"), estacion_, QStringLiteral("  T9"));
  QList<Fila> esperadas = BloqueTitulo(QStringLiteral("Detalles de Tareas a Realizar"));
  // What the three diary rows share. Columna2 and Columna4 are missing here on purpose, since each
  // row sets its own.
  const Fila base{{"Tipo", "TA"},    {"Columna1", "T9"}, {"Columna3", " "},
                  {"Columna5", "0"}, {"Columna6", "0"},  {"Columna7", "0"}};
  Fila uno = base, dos = base, tres = base;
  // The line break inside the rich text must come through as carriage return and line feed; the
  // comparison is with the raw text, not with what it would look like on paper.
  uno["Columna2"] = QStringLiteral("{\\rtf1\\ansi Revision\r\n abc");
  uno["Columna4"] = "01:30";
  dos["Columna2"] = QStringLiteral("{\\rtf1\\ansi Ajuste\r\n de O'Brien");
  dos["Columna4"] = "00:45";
  tres["Columna2"] = "Limpieza";
  tres["Columna4"] = "00:15";
  esperadas << uno << dos << tres;
  // The amount is still the whole order's 300, not a figure worked out from the task's hours.
  const QString letras =
      ' ' + ConvierteImporteEnLetras(QStringLiteral("300"), 0, QStringLiteral("Pesos"),
                                     QStringLiteral("Centavos"));
  for (Fila& f : esperadas) f["IMPORTEENLETRAS"] = letras;  // no header text with a task
  comparaFilas(filas(QStringLiteral("OT"), QStringLiteral("   100000020A")), esperadas);
}

// With RETAIL on, the delivery note gets a second article section taken from the order it came
// from. It holds the lines that still have a quantity to invoice.
TEST_F(FilasComprobante, RetailDeliveryNotePrintsThePendingLinesOfItsOrder) {
  fijaCfg(QStringLiteral("RETAIL"), QStringLiteral("SI"));
  // Line 105 of the order is pending; 108 was prepared.
  ejecuta(
      QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET CANTIDADAFACTURAR = 0 WHERE TC = 'NP' "
                     "AND IDARTICULO LIKE '%108'"));
  imprime(QStringLiteral("RM"), QStringLiteral("   100000080A"));
  const auto f = filas(QStringLiteral("RM"), QStringLiteral("   100000080A"));
  QStringList t;
  for (const Fila& x : f) t << x.value("Tipo") + '/' + x.value("Seccion");
  EXPECT_EQ(t, (QStringList{"/", "3/", "M/Insumos - Materiales Utilizados - Productos", "3/", "IN/",
                            "3/", "M/Insumos - Materiales Utilizados - Productos (Sin Preparacion)",
                            "3/", "IN/"}));
  ASSERT_EQ(f.size(), 9);
  // Index 8 is the order's line: 1 opening row, 3 of heading, 1 delivered line and 3 of the second
  // heading come before it. Nothing of it was delivered, so Columna4 is "0", and the 12,5 shows
  // only as the origin quantity.
  const Fila& origen = f[8];
  EXPECT_EQ(origen.value("Columna1"), "105");
  EXPECT_EQ(origen.value("Columna2"), "Yogur de OHiggins");
  EXPECT_EQ(origen.value("Columna4"), "0");
  EXPECT_EQ(origen.value("Columna8"), "AB");
  EXPECT_EQ(origen.value("Columna9"), " S1 ");
  EXPECT_EQ(origen.value("CANTIDAD_ORIGEN"), "12,5");
  EXPECT_EQ(origen.value("COLUMNA17"), "0");

  // Without the setting the second heading and its line go away: 9 - 4 = 5 rows.
  fijaCfg(QStringLiteral("RETAIL"), QStringLiteral("NO"));
  imprime(QStringLiteral("RM"), QStringLiteral("   100000080A"));
  EXPECT_EQ(filas(QStringLiteral("RM"), QStringLiteral("   100000080A")).size(), 5);
}

// A voucher with nothing optional ends at its article line: no row ZZ without lots, no concepts
// section and no closing row. The sign of the quantity is kept. A missing header text is printed
// as "." but a missing payment form leaves its column unset.
TEST_F(FilasComprobante, AdjustmentWithoutLotsOrObservations) {
  imprime(QStringLiteral("AJP"), QStringLiteral("   100000060X"));
  EXPECT_EQ(tipos(QStringLiteral("AJP"), QStringLiteral("   100000060X")),
            (QStringList{"", "3", "M", "3", "IN"}));
  const auto f = filas(QStringLiteral("AJP"), QStringLiteral("   100000060X"));
  EXPECT_EQ(f[4].value("Columna4"), "-2");
  EXPECT_EQ(f[4].value("Columna8"), "");
  EXPECT_EQ(f[0].value("Encabezado"), ".");
  EXPECT_FALSE(f[0].contains("FormaDePago"));
}

TEST_F(FilasComprobante, IssueTransferAndReceptionAgainstAnOrder) {
  // Lots and series are stored between bars, '|S1|S2|', and printed without them. The vouchers
  // carry no prices, which is why the shared row below expects 0,00 in the three amount columns.
  ejecuta(QStringLiteral(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, Moneda, TCORIGEN, "
      "COMPROBANTEORIGEN) VALUES ('VS', '   100000009X', '2025-07-01', 0, '   1', NULL, NULL), "
      "('TR', '   100000003X', '2025-07-02', 0, '   1', NULL, NULL), "
      "('IR', '   100000050X', '2025-07-03', 0, '   1', 'OC', '   100000001X');"
      "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IDARTICULO, DESCRIPCION, "
      "IdUnidad, CANTIDAD, Nro_Lote, Nro_Serie, CANTIDAD_ORIGEN, CantidadUD, IdUnidadBase, "
      "Equiv_UDBase) VALUES "
      "('VS', '   100000009X', 1, '  A7', 'Motor', '   1', 2, '', '|S1|S2|', 0, 2, '   1', 1), "
      "('TR', '   100000003X', 1, '  A7', 'Motor', '   1', 1, '|L7|', '|1|', 0, 1, '   1', 1), "
      "('IR', '   100000050X', 1, '  A7', 'Motor', '   1', 600, '', '', 1000, 600, '   1', 1)"));
  // The columns in which the three vouchers agree. Columna4 and Columna13, the quantities, are
  // left out because each case must supply them.
  const Fila linea{
      {"Tipo", "IN"},        {"Columna1", "A7"},   {"Columna2", "Motor"},  {"Columna3", "   1"},
      {"Columna5", "0,00"},  {"Columna6", "0,00"}, {"Columna7", "0,00"},   {"Columna8", ""},
      {"Columna9", ""},      {"Columna10", "0"},   {"Columna11", "0"},     {"Columna12", "0"},
      {"Columna14", "   1"}, {"Columna15", "1"},   {"Columna16", "Motor"}, {"PieDePagina", ""}};
  const struct {
    const char* tc;
    const char* id;
    Fila cambios;
    bool lotes;
  } casos[] = {
      {"VS", "   100000009X", {{"Columna4", "2"}, {"Columna13", "2"}, {"Columna9", "S1S2"}}, false},
      {"TR",
       "   100000003X",
       {{"Columna4", "1"}, {"Columna13", "1"}, {"Columna8", "L7 /A1/Orig.C1"}, {"Columna9", "1"}},
       true},
      {"IR",
       "   100000050X",
       {{"Columna4", "600"}, {"Columna13", "600"}, {"CANTIDAD_ORIGEN", "1000"}},
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tc);
    imprime(QString::fromLatin1(c.tc), QString::fromLatin1(c.id));
    Fila in = linea;
    // The subscript adds the key or overwrites it, so a case can fill Columna8 over the empty one
    // of the shared row.
    for (auto it = c.cambios.begin(); it != c.cambios.end(); ++it) in[it.key()] = it.value();
    QList<Fila> esperadas{Fila{{"Tipo", ""}}};
    esperadas << BloqueTitulo(QStringLiteral("Insumos - Materiales Utilizados - Productos")) << in;
    if (c.lotes) esperadas << Fila{{"Tipo", "ZZ"}, {"Seccion", "L7"}};
    const Fila textos{{"Encabezado", "."},
                      {"IMPORTEENLETRAS", ' ' + ConvierteImporteEnLetras(
                                                    QStringLiteral("0"), 0, QStringLiteral("Pesos"),
                                                    QStringLiteral("Centavos"))}};
    for (Fila& f : esperadas) f = ConTextos(f, textos);
    comparaFilas(filas(QString::fromLatin1(c.tc), QString::fromLatin1(c.id)), esperadas);
  }
}

// A transfer saved by the stock window: its stock rows take each line out of the line's deposit
// and then into the destination; the printed voucher shows each line once, as typed.
TEST_F(FilasComprobante, TransferPrintsEachLineOnceFromItsStockRows) {
  // Two lines make four stock rows: sequences 1 and 2 leave deposit 1 with negative quantities, 3
  // and 4 enter deposit 2 with positive ones. The type is registered with Signo -1. This test
  // writes the voucher to ZX_ALMACEN and not to V_MV_CPTE.
  ejecuta(QStringLiteral(
      "INSERT INTO V_TA_CPTE (CODIGO, DESCRIPCION, Sistema, ES, Signo) VALUES "
      "('TR', 'Transferencia entre depósitos', 'STOCK', 'S', -1);"
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
      "IdArticulo, Descripcion, IdUnidad, Cantidad, CantidadUD, NroLote, NroSerie, Anulado) "
      "VALUES "
      "('TR', '   100000004X', 0, 1, '2025-07-02', '   1', '  A7', 'Motor', '   1', -3, -3, "
      "'|L7|', '|3|', 0), "
      "('TR', '   100000004X', 0, 2, '2025-07-02', '   1', '  A8', 'Bomba', '   1', -1, -1, "
      "'', '', 0), "
      "('TR', '   100000004X', 0, 3, '2025-07-02', '   2', '  A7', 'Motor', '   1', 3, 3, "
      "'|L7|', '|3|', 0), "
      "('TR', '   100000004X', 0, 4, '2025-07-02', '   2', '  A8', 'Bomba', '   1', 1, 1, "
      "'', '', 0)"));
  imprime(QStringLiteral("TR"), QStringLiteral("   100000004X"));
  // Two IN rows out of four stock rows, and one row ZZ for the lot, which is not repeated for the
  // incoming side.
  EXPECT_EQ(tipos(QStringLiteral("TR"), QStringLiteral("   100000004X")),
            (QStringList{"", "3", "M", "3", "IN", "IN", "ZZ"}));
  const auto f = filas(QStringLiteral("TR"), QStringLiteral("   100000004X"));
  ASSERT_EQ(f.size(), 7);
  EXPECT_EQ(f[4].value("Columna1"), "A7");
  // Stored as -3 in the outgoing row and printed as 3.
  EXPECT_EQ(f[4].value("Columna4"), "3");
  EXPECT_EQ(f[5].value("Columna1"), "A8");
  EXPECT_EQ(f[5].value("Columna4"), "1");
  EXPECT_EQ(f[6].value("Seccion"), "L7");
}

TEST_F(FilasComprobante, AmountsTakeTheVatWhereTheKindShowsItAndTheCounterNote) {
  fijaCfg(QStringLiteral("entregado_mostrador"), QStringLiteral("si"));
  // FC 1B goes from 100 to 121,00 with VAT of 21 %, while 3B already has 121 stored against a net
  // 100 and must not be raised again. FP gains the VAT only when condition 1 and RobaIvaProforma =
  // SI meet; the last two cases each lack one of them. The note is added for a quantity above zero
  // and writes it with a point, 0.5, although the table here has it with a comma.
  const struct {
    const char* tc;
    const char* id;
    const char* condicion;
    const char* importe;
    const char* roba;
    const char* entregado;
    const char* columna5;
    const char* columna2;
  } casos[] = {
      {"FC", "   100000001B", "5", "100", "NO", "2", "121,00", "Caja *** ENTREGADO : 2 ***"},
      {"FC", "   100000002A", "5", "100", "SI", "0", "100,00", "Caja"},
      {"FC", "   100000003B", "5", "121", "NO", "0,5", "121,00", "Caja *** ENTREGADO : 0.5 ***"},
      {"FP", "   100000004X", "1", "100", "SI", "0", "121,00", "Caja"},
      {"FP", "   100000005X", "1", "100", "NO", "0", "100,00", "Caja"},
      {"FP", "   100000006X", "5", "100", "SI", "0", "100,00", "Caja"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    fijaCfg(QStringLiteral("RobaIvaProforma"), QString::fromLatin1(c.roba));
    // %3 serves both IMPORTE and TOTAL, with IMPORTE_S_IVA fixed at 100, so the gap between gross
    // and net is set by the case. The delivered quantity goes in with a point, because a comma
    // would split it into two values of the statement.
    ejecuta(QStringLiteral(
                "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, Moneda) VALUES "
                "('%1', '%2', '2025-08-01', 100, '   1');"
                "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IDARTICULO, "
                "DESCRIPCION, CANTIDAD, IMPORTE, IMPORTE_S_IVA, TOTAL, AlicIVA, CondicionIva, "
                "EntregadoMOstrador) VALUES ('%1', '%2', 1, 'C1', 'Caja', 1, %3, 100, %3, 21, "
                "'%4', %5)")
                .arg(c.tc, c.id, c.importe, c.condicion,
                     QString::fromLatin1(c.entregado).replace(',', '.')));
    imprime(QString::fromLatin1(c.tc), QString::fromLatin1(c.id));
    // value(4) gives an empty row when there are fewer rows, so a failed run shows as failed
    // comparisons instead of an index out of range.
    const Fila in = filas(QString::fromLatin1(c.tc), QString::fromLatin1(c.id)).value(4);
    EXPECT_EQ(in.value("Columna5"), c.columna5);
    // Quantity 1 makes the unit price and the total the same figure. Columna7 stays at the net
    // 100,00 whether or not the VAT was added.
    EXPECT_EQ(in.value("Columna6"), c.columna5);
    EXPECT_EQ(in.value("Columna7"), "100,00");
    EXPECT_EQ(in.value("Columna2"), c.columna2);
  }
}

// The amounts are written as FmtMoneda writes the field's text, with the session's decimals
// (none: the currency's digits), halves to even.
TEST_F(FilasComprobante, AmountsFollowTheSessionsDecimals) {
  // 2.675 and 2.665 lie on a half at two decimals and go by the rule above to 2,68 and 2,66. The
  // rest bring in a negative half, thousands, zero, and a negative that rounds away to nothing.
  const char* const importes[] = {"2.675", "2.665", "-1.005", "1234567.8915", "0", "-0.004"};
  QString sql = QStringLiteral(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, Moneda) VALUES ('IR', "
      "'   100000090A', '2025-08-01', 1, '   1');");
  for (int i = 0; i < 6; ++i)
    sql += QStringLiteral(
               "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IDARTICULO, "
               "DESCRIPCION, CANTIDAD, IMPORTE, IMPORTE_S_IVA, TOTAL, AlicIVA) VALUES ('IR', "
               "'   100000090A', %1, 'C%1', 'Caja', 1, %2, %3, %4, 21);")
               .arg(i)
               .arg(importes[i], importes[(i + 1) % 6], importes[(i + 2) % 6]);
  ejecuta(sql);
  // The number of decimals is a global shared with the other tests of the program, so it is put
  // back after the loop.
  const QString guardado = gCantidadDecimales;
  for (const char* decimales : {"2", "0", "3", "6"}) {
    SCOPED_TRACE(decimales);
    gCantidadDecimales = QString::fromLatin1(decimales);
    imprime(QStringLiteral("IR"), QStringLiteral("   100000090A"));
    const QList<Fila> f = filas(QStringLiteral("IR"), QStringLiteral("   100000090A"));
    // Four rows before the first line and six lines.
    ASSERT_EQ(f.size(), 10);
    for (int i = 0; i < 6; ++i) {
      // k picks the sample as the insert did: 0 for IMPORTE in Columna5, 1 for the net in
      // Columna7, 2 for TOTAL in Columna6. The sample passes through double and CStr first,
      // because FmtMoneda works on the field's text.
      const auto esperado = [&](int k) {
        return FmtMoneda(vb::CStr(QString::fromLatin1(importes[(i + k) % 6]).toDouble()), -1);
      };
      EXPECT_EQ(f[4 + i].value("Columna5"), esperado(0)) << i;
      EXPECT_EQ(f[4 + i].value("Columna7"), esperado(1)) << i;
      EXPECT_EQ(f[4 + i].value("Columna6"), esperado(2)) << i;
    }
  }
  gCantidadDecimales = guardado;
  EXPECT_EQ(FmtMoneda(QStringLiteral("2,675"), -1), "2,68");  // the sample is not all zeros
}

// Each line's row carries its article's supplier code, past the first 500 articles of a voucher
// too, and for codes that only blanks or capitals tell apart: then the first article in the
// articles' order counts for all of them, whatever the order of the lines.
TEST_F(FilasComprobante, SupplierCodesOfEveryLine) {
  // Article codes are stored right-justified in 25 places; the same function writes the article
  // and its line, so the two match exactly.
  const auto articulo = [](int i) { return QString::number(i).rightJustified(25, ' '); };
  QString sql =
      QStringLiteral(
          "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, Moneda) VALUES ('IR', "
          "'   100000091A', '2025-08-01', 1, '   1'), ('IR', '   100000092A', '2025-08-01', 1, "
          "'   1');"
          "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CodigoArtProveedor) VALUES ('%1', "
          "'a', 'P1'), ('%2', 'b', 'P550'), ('   X7', 'c', 'PX7'), ('Z9', 'f', 'PZ2'), ('  Z9', "
          "'g', "
          "'PZ1');"
          "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IDARTICULO, DESCRIPCION, "
          "CANTIDAD) VALUES ('IR', '   100000092A', 1, '   X7', 'd', 1), ('IR', '   100000092A', "
          "2, "
          "'x7', 'e', 1), ('IR', '   100000092A', 3, 'Z9', 'h', 1), ('IR', '   100000092A', 4, "
          "'  Z9', 'i', 1)")
          .arg(articulo(1), articulo(550));
  // The text so far ends inside a VALUES list, so each line is joined to it with a comma. The 600
  // lines of the first voucher belong to the same INSERT as the four of the second.
  for (int i = 1; i <= 600; ++i)
    sql += QStringLiteral(", ") +
           QStringLiteral("('IR', '   100000091A', %1, '%2', 'Caja', 1)").arg(i).arg(articulo(i));
  ejecuta(sql);
  imprime(QStringLiteral("IR"), QStringLiteral("   100000091A"));
  const QList<Fila> f = filas(QStringLiteral("IR"), QStringLiteral("   100000091A"));
  // Four rows before the lines and 600 lines.
  ASSERT_EQ(f.size(), 604);
  EXPECT_EQ(f[4].value("PieDePagina"), "P1");
  // Article 2 has a line but no entry among the articles: the column is there and empty.
  EXPECT_EQ(f[5].value("PieDePagina"), "");
  EXPECT_EQ(f[553].value("PieDePagina"), "P550");
  imprime(QStringLiteral("IR"), QStringLiteral("   100000092A"));
  const QList<Fila> g = filas(QStringLiteral("IR"), QStringLiteral("   100000092A"));
  ASSERT_EQ(g.size(), 8);
  EXPECT_EQ(g[4].value("PieDePagina"), "PX7");
  EXPECT_EQ(g[5].value("PieDePagina"), "PX7");  // the code is the article's trimmed, in capitals
  // "  Z9" sorts before "Z9" because a blank comes before a letter. Its PZ1 therefore serves both
  // lines, though the line with "Z9" was typed first.
  EXPECT_EQ(g[6].value("PieDePagina"), "PZ1");
  EXPECT_EQ(g[7].value("PieDePagina"), "PZ1");
}

TEST_F(FilasComprobante, TimberTradeRowsCarryThePriceUnitInstead) {
  // A global again: it is set for this one run and cleared before anything is checked.
  gMaderera = true;
  ejecuta(
      QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Ud_Pr = 'M3', Importe_Ud = 7.25 "
                     "WHERE TC = 'IR' AND Secuencia = 1"));
  imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"));
  gMaderera = false;
  // Index 4 is the line with Secuencia 1, the one updated above. Columna16 usually repeats the
  // description and COLUMNA17 was 21 for this line; both now come from the price unit. PieDePagina
  // is not written at all, which differs from the empty text of an article without supplier code.
  const Fila linea = filas(QStringLiteral("IR"), QStringLiteral("   100000045A"))[4];
  EXPECT_EQ(linea.value("Columna16"), "M3");
  EXPECT_EQ(linea.value("COLUMNA17"), "7,25");
  EXPECT_FALSE(linea.contains("PieDePagina"));
}

}  // namespace
