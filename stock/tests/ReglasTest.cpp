// The voucher sign, automatic lots, settings, the next free key, import layouts, the lists
// of the grid and the expansion of a line into items.

#include "stock/tests/BaseStock.h"

#include "data/TextoBooleano.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/Importacion.h"
#include "stock/ItemsLinea.h"
#include "stock/LiteralStock.h"
#include "stock/ProximoComprobante.h"

namespace c = stock::col;
using stock::ValorCabecera;
using vb::Currency;

namespace {
// Parts the lot from the series inside one entry of the NroLote cell, while "|" parts the entries:
// "|L1" + kPar + "|" is lot L1 with no series.
const QString kPar = QString(QChar(0xFF));
}

// Adds nothing to the fixture. The tests fill the inherited grid with linea, change the demo
// database with ejecuta, and announce each message box to cajas_ before the call that raises it.
class ReglasTest : public BaseStock {};

// The type's stored ES decides when it holds a direction, in either letter case: "s" gives -1.
// NULL and a blank count as no direction, so NCC falls to -1 and XY to 1 by the built-in rules.
TEST_F(ReglasTest, VoucherSignFromTheStoredDirectionThenTheBuiltInLists) {
  ejecuta(
      "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, ES) VALUES ('NCC', 1, NULL), "
      "('XY', 1, ' '), ('LOW', 1, 's')");
  ClsCmnCptes clase;
  const QList<QPair<const char*, int>> casos = {{"IR", 1},   {"VS", -1}, {"NCC", -1}, {"XY", 1},
                                                {"LOW", -1}, {"PE", -1}, {"FCC", 1}};
  for (const auto& [tc, signo] : casos) EXPECT_EQ(clase.ObtieneSignoComprobante(tc), signo) << tc;
  // The update comes after clase was built, so the -1 for AJP shows that directions are not all
  // loaded by the constructor.
  ejecuta("UPDATE V_TA_CPTE SET ES = 'S' WHERE CODIGO = 'AJP'");
  EXPECT_EQ(clase.ObtieneSignoComprobante("AJP"), -1) << "the stored direction wins";
  EXPECT_EQ(clase.ObtieneSignoComprobante("NC", true), -1);
  cajas_->expectMsgBox(1, "El Tipo de Comprobante informado no existe");
  // An unknown type shows the box and yields 0, a value that is neither direction, so a caller
  // multiplying by the sign would get no movement.
  EXPECT_EQ(clase.ObtieneSignoComprobante("QQ"), 0);
}

// The search goes by the origin columns: the SPNL row has its own key ending in 01X and is found
// through Tc_Origen and IdComprobante_Origen, which name the OP ending in 03X.
TEST_F(ReglasTest, StoreroomRequestsAgainstAVoucher) {
  ClsCmnCptes clase;
  EXPECT_FALSE(clase.TieneSPNL("OP", "000100000003X"));
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, Tc_Origen, IdComprobante_Origen, "
      "Anulado) VALUES ('SPNL', '000100000001X', 1, 'OP', '000100000003X', 1)");
  EXPECT_TRUE(clase.TieneSPNL("OP", "000100000003X")) << "annulled rows count too";
}

// Each setting has to be written before the object is built. That is why the loop makes a fresh
// ClsCmnCptes for every text; empty, zero and non-numeric lengths all fall back to 100.
TEST_F(ReglasTest, SettingsReadWhenTheClassIsCreated) {
  const QList<QPair<const char*, int>> largos = {{"", 100}, {"0", 100}, {"abc", 100}, {"80", 80}};
  for (const auto& [texto, largo] : largos) {
    fijaCfg("LenDescripcion", texto);
    EXPECT_EQ(ClsCmnCptes().gLenDesc, largo) << texto;
  }
  // A lower-case "si" turns the flag on, and PIVA is read with a decimal comma.
  fijaCfg("AsientosXStock", "si");
  fijaCfg("PIVA", "10,5");
  ClsCmnCptes clase;
  EXPECT_TRUE(clase.AsientosXStock);
  EXPECT_EQ(clase.PIVA, Currency::fromString("10,5"));
}

// The first draw starts from the lots already stored, 41 + 1 = 42, and passes over the eight-digit
// 20240409, which reads as a date. Later draws follow the last number handed out, so the 500
// stored in between does not move the sequence. The second instance gets 44 because that last
// number is kept outside the object.
TEST_F(ReglasTest, AutomaticLotsAreNeverHandedOutTwice) {
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, NroLote) VALUES "
      "('AJP', '000100000009X', 1, '                       41'), "
      "('AJP', '000100000009X', 2, '                 20240409')");
  ClsCmnCptes clase;
  EXPECT_EQ(clase.ObtieneLoteAutomatico(), "42") << "an expiry date does not count";
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, NroLote) VALUES "
      "('AJP', '000100000009X', 3, '                      500')");
  EXPECT_EQ(clase.ObtieneLoteAutomatico(), "43") << "a lot typed by a user does not count";
  EXPECT_EQ(ClsCmnCptes().ObtieneLoteAutomatico(), "44") << "another workstation";
}

TEST_F(ReglasTest, PostingDrawsOneAutomaticLotForAReceiptOnly) {
  fijaCfg("AsignacionAutomaticaDeLoteING", "SI");
  linea({{c::Articulo, "108"}, {c::Unidad, "1"}, {c::Cantidad, "2"}, {c::Costo, "1"}});
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "3"}, {c::Costo, "1"}});
  auto p = parametros("IR");
  // The automatic lot takes precedence over this fixed one: the rows below hold lot 1, not DESP-1.
  p.LoteFijo = QStringLiteral("DESP-1");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  // Both lines carry the same number, so the draw is made once per voucher and not once per line.
  comparaFilas(filas("IR", "000100000005X", "NroLote"),
               {{"                        1"}, {"                        1"}});
  // The grid still holds the same two lines, so the voucher type is what differs. The stored
  // counter staying at 1 shows that the issue drew nothing.
  auto s = parametros("VS");
  ASSERT_TRUE(postea(s));
  EXPECT_EQ(
      valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'ULTIMO_LOTE_AUTOMATICO'").toString(),
      "1");
}

// A key is four digits of branch, eight of number and a closing letter. The next number is the
// highest with the same branch and letter plus one: 41 gives 42, while 90 with letter A and 95 of
// branch 0002 are left out. Gaps are not filled, since 2 to 40 are free here.
TEST_F(ReglasTest, NextFreeKeyAfterTheHighestStored) {
  EXPECT_EQ(ObtieneProximoIdComprobante("PE", "0001", "X"), "000100000001X");
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia) VALUES "
      "('PE', '000100000001X', 1), ('PE', '000100000041X', 1), ('PE', '000100000090A', 1), "
      "('PE', '000200000095X', 1)");
  EXPECT_EQ(ObtieneProximoIdComprobante("PE", "0001", "X"), "000100000042X");
  // The number part is now at its eight-digit ceiling, so adding one would no longer fit the key.
  // The routine reports this in a box and throws instead of returning a key.
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia) VALUES "
      "('PE', '000199999999X', 1)");
  cajas_->expectMsgBox(3, "Ha ocurrido");
  EXPECT_THROW(ObtieneProximoIdComprobante("PE", "0001", "X"), stock::ErrorInformado);
}

TEST_F(ReglasTest, ImportLayouts) {
  // Each case holds the stored setting, the expected layout, the letters of its fields and the
  // separator. Codigo and Cantidad both give C, so the order of the letters matters; a column such
  // as "otro" gives no letter. An empty setting and the plain "Codigo,Cantidad (Sep: TAB)" both
  // become the three-column layout.
  const QList<std::tuple<QString, QString, QString, QString>> casos = {
      {"", "Codigo,Descripcion,Cantidad (Sep: TAB)", "CDC", "\t"},
      {"codigo,cantidad             (sep: +) simbolo mas", "", "CC", "+"},
      {"Codigo,Cantidad (Sep: TAB)", "Codigo,Descripcion,Cantidad (Sep: TAB)", "CDC", "\t"},
      {"Codigo (Solo para productos Pesables)", "", "C", ""},
      {"Cantidad; Codigo; Descripcion; otro (sep ;)", "", "CCD", ";"},
  };
  for (const auto& [valor, formato, campos, separador] : casos) {
    fijaCfg("ImportaMov", valor);
    QString f, cs, s;
    ObtieneFormatoImportacion(f, cs, s);
    // An empty expected layout stands for the stored text coming back unchanged.
    EXPECT_EQ(f, formato.isEmpty() ? valor : formato) << valor.toStdString();
    EXPECT_EQ(cs, campos) << valor.toStdString();
    EXPECT_EQ(s, separador) << valor.toStdString();
  }
}

// An equivalent in unit 2 goes to CantKG whatever unit the line is in: 500 of unit 8 with an
// equivalent of 0,5 give 0,5. The third line has its equivalent in unit 6 and asks for it on each
// line, so its typed packages must survive and CantM3 is 0.
TEST_F(ReglasTest, ReferenceQuantitiesOfALine) {
  linea({{c::Articulo, "106"},
         {c::Unidad, "2"},
         {c::Cantidad, "1,5"},
         {c::UDEquiv, "2"},
         {c::CantEquiv, "1,5"}});
  linea({{c::Articulo, "106"},
         {c::Unidad, "8"},
         {c::Cantidad, "500"},
         {c::UDEquiv, "2"},
         {c::CantEquiv, "0,5"}});
  linea({{c::Articulo, "101"},
         {c::Unidad, "3"},
         {c::Cantidad, "2"},
         {c::UDEquiv, "6"},
         {c::CantEquiv, "4"},
         {c::PideEquivalencia, "-1"},
         {c::Bultos, "7"}});
  // Lines start at row 1; row 0 is the heading.
  for (long f = 1; f <= 3; ++f) CalculaCantidadesReferencia(grilla_, f);
  EXPECT_EQ(grilla_.TextMatrix(1, c::CantKG), "1,5");
  EXPECT_EQ(grilla_.TextMatrix(2, c::CantKG), "0,5");
  EXPECT_EQ(grilla_.TextMatrix(3, c::Bultos), "7") << "asked on each line: kept as typed";
  EXPECT_EQ(grilla_.TextMatrix(3, c::CantM3), "0");
}

// The first list holds series and the second lots; when the series are empty the lots are counted.
// A missing leading bar does no harm, and with the flag false the repeated A counts once.
// Extraction numbers entries from 1, keeps trailing blanks and gives an empty text past the end.
TEST_F(ReglasTest, ListsOfTheGrid) {
  EXPECT_EQ(ClsCmnCptes::Cuenta_Series_Lotes("", "", false), 0);
  EXPECT_EQ(ClsCmnCptes::Cuenta_Series_Lotes("|S1|S2|S3|", "|L1|", true), 3);
  EXPECT_EQ(ClsCmnCptes::Cuenta_Series_Lotes("", "L1|L2|", true), 2);
  EXPECT_EQ(ClsCmnCptes::Cuenta_Series_Lotes("|A|A|", "|L|L|", false), 1);
  EXPECT_EQ(ClsCmnCptes::ExtraeSerieLote("|L1 |L2|", 1), "L1 ");
  EXPECT_EQ(ClsCmnCptes::ExtraeSerieLote("|L1|L2|", 3), "");
}

TEST_F(ReglasTest, LinesExpandIntoItems) {
  // One grid line with the way it is posted, and the lots and quantities it must break into, in
  // order.
  struct Caso {
    const char* nombre;
    QMap<int, QString> celdas;
    int signo;
    bool transferencia;
    QString loteFijo;
    QList<QPair<QString, QString>> esperado;  // lot, quantity
  };
  // For lots and sizes the NroSerie cell holds quantities, matched by position with NroLote:
  // "|L1|L2|" and "|4|6|" give L1 4 and L2 6. For a series article it holds the series themselves,
  // and three of them give three items of 1 although Cantidad says 9. A fixed lot fills a plain
  // receipt but does not replace lots already entered. Quantities stay positive for issues too.
  // With no entries and quantity 0, a receipt that asks for lots yields no item, while the issue
  // yields one of 0.
  const QList<Caso> casos = {
      {"plain receipt takes the fixed lot", {{c::Cantidad, "3"}}, 1, false, "77", {{"77", "3"}}},
      {"receipt of two lots, each its own quantity",
       {{c::Cantidad, "10"}, {c::PideLote, "-1"}, {c::NroLote, "|L1|L2|"}, {c::NroSerie, "|4|6|"}},
       1,
       false,
       "",
       {{"L1", "4"}, {"L2", "6"}}},
      {"receipt of two lots under a fixed lot, each its own quantity",
       {{c::Cantidad, "10"}, {c::PideLote, "-1"}, {c::NroLote, "|L1|L2|"}, {c::NroSerie, "|4|6|"}},
       1,
       false,
       "77",
       {{"L1", "4"}, {"L2", "6"}}},
      {"issue skips a lot of 0",
       {{c::Cantidad, "4"},
        {c::NroLote, "|L1" + kPar + "|L2" + kPar + "|"},
        {c::NroSerie, "|4|0|"}},
       -1,
       false,
       "",
       {{"L1", "4"}}},
      {"perishable receipt takes the whole list",
       {{c::Cantidad, "2"}, {c::EsPerecedero, "-1"}, {c::NroLote, "20260601"}},
       1,
       false,
       "",
       {{"20260601", "2"}}},
      {"series receipt, one each",
       {{c::Cantidad, "9"}, {c::PideSerie, "-1"}, {c::NroSerie, "|S1|S2|S3|"}},
       1,
       false,
       "",
       {{"", "1"}, {"", "1"}, {"", "1"}}},
      {"transfer issue of two lots",
       {{c::Cantidad, "10"},
        {c::PideLote, "-1"},
        {c::NroLote, "|L1" + kPar + "|L2" + kPar + "|"},
        {c::NroSerie, "|5|5|"}},
       -1,
       true,
       "",
       {{"L1", "5"}, {"L2", "5"}}},
      {"transfer receipt of two lots",
       {{c::Cantidad, "10"},
        {c::PideLote, "-1"},
        {c::NroLote, "|L1" + kPar + "|L2" + kPar + "|"},
        {c::NroSerie, "|5|5|"}},
       1,
       true,
       "",
       {{"L1", "5"}, {"L2", "5"}}},
      {"sizes skip a size of 0",
       {{c::Cantidad, "5"},
        {c::PideTalle, "-1"},
        {c::NroLote, "|S|M|L|"},
        {c::NroSerie, "|2|0|3|"}},
       1,
       false,
       "",
       {{"S", "2"}, {"L", "3"}}},
      {"packages only", {{c::Cantidad, "0"}, {c::Bultos, "3"}}, 1, false, "", {{"", "0"}}},
      {"lot line without quantity", {{c::Cantidad, "0"}, {c::PideLote, "-1"}}, 1, false, "", {}},
      {"issue without entries",
       {{c::Cantidad, "0"}, {c::PideLote, "-1"}},
       -1,
       false,
       "",
       {{"", "0"}}},
  };
  for (const Caso& k : casos) {
    // Drops the previous case's line, so that the new one lands on row 1, the row that is
    // expanded.
    grilla_.SetRows(1);
    auto celdas = k.celdas;
    celdas.insert(c::Articulo, "101");
    linea(celdas);
    const auto r = stock::ExpandeLinea(grilla_, 1, k.signo, k.transferencia, k.loteFijo, false);
    QList<QPair<QString, QString>> obtenido;
    // Lots may come padded with blanks, so they are compared trimmed.
    for (const auto& i : r.items) obtenido.append({i.lote.trimmed(), i.cantidad.toString()});
    EXPECT_EQ(obtenido, k.esperado) << k.nombre;
  }
}

// The stored direction of OP is E, yet the second line is saved as -10: the CantidadInsumo mark on
// the line decides, not the voucher type. Numbering goes on after the stored sequence 7, here at 9
// and 10, so callers must not count on consecutive numbers.
TEST_F(ReglasTest, ProductionOrderReceivesMarkedLinesThenIssuesTheRest) {
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia) VALUES "
      "('OP', '000100000005X', 7)");
  ejecuta("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, ES, Sistema) VALUES ('OP', 1, 'E', 'STOCK')");
  linea({{c::Articulo, "107"},
         {c::Unidad, "1"},
         {c::Cantidad, "1"},
         {c::CantidadInsumo, "-1"},
         {c::Costo, "1"}});
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "10"}, {c::Costo, "1"}});
  auto p = parametros("OP");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("OP", "000100000005X", "Secuencia, LTRIM(IdArticulo), Cantidad"),
               {{"7", "NULL", "0"}, {"9", "107", "1"}, {"10", "101", "-10"}});
  // The issued materials stay inside the OP voucher; no separate PE is written for them.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'PE'").toInt(), 0);
}

// Both postings use the same account, equal to CuentaCtroDist, and differ in the EnComodato cell
// alone. The kind passed on is 2 with the loan mark and 3 without it.
TEST_F(ReglasTest, LedgerKindOfADeliveryNoteWithALoanLine) {
  fijaCfg("AsientosXStock", "SI");
  fijaCfg("CuentaCtroDist", "2.1.01.001");
  linea({{c::Articulo, "101"},
         {c::Unidad, "1"},
         {c::Cantidad, "1"},
         {c::EnComodato, "1"},
         {c::Costo, "1"}});
  auto p = parametros("RM");
  p.Cuenta = QStringLiteral("2.1.01.001");
  ASSERT_TRUE(postea(p));
  auto q = parametros("RM");
  q.Cuenta = QStringLiteral("2.1.01.001");
  grilla_.SetTextMatrix(1, c::EnComodato, "0");
  ASSERT_TRUE(postea(q));
  // asientos_ gathers the kinds of both postings in order, so the first entry belongs to the line
  // on loan.
  EXPECT_EQ(asientos_, QStringList({"2", "3"}));
}

TEST_F(ReglasTest, AmountsReadAndWrittenAsTheGeneralConversionsDo) {
  // The texts sit around the edge of what a quick digit reader could take: leading zeros, nine and
  // ten digits, blanks, signs, an exponent, and a digit outside 0 to 9 that a Unicode digit check
  // would accept.
  for (const char* texto : {"0", "7", "007", "123456789", "1234567890", "", " 5", "5 ", "1,5",
                            "1.234,5", "-3", "+3", "abc", "2e3", "٣"}) {
    EXPECT_EQ(stock::Moneda(texto), gUtiles().ConvierteMoneda(QString(texto))) << texto;
    const Currency valor = gUtiles().ConvierteMoneda(QString(texto));
    // Thirds and eighths fill the four decimals, while -5 and 120 scaled are -0.0005 and 0.0120,
    // which test zeros after the point and at the end.
    for (const Currency v :
         {valor, -valor, valor / Currency(3), -valor / Currency(3), valor / Currency(8),
          Currency::fromScaled(-5), Currency::fromScaled(120)})
      EXPECT_EQ(stock::Numero(v), gDB().SQLValue(QVariant::fromValue(v), "@")) << texto;
  }
}

// Whole amounts of a few digits share texts made once: the ends of that range and past them.
TEST(LiteralStock, WholeAmountsAtTheEndsOfTheSharedTextsAreWrittenAsAnyOther) {
  // Each value is also tried one ten-thousandth higher: 999.0001 must not be given the shared text
  // of 999.
  for (const int v : {1, -1, 2, 998, 999, 1000, 1001, -998, -999, -1000, -1001, 123456})
    for (const Currency c : {Currency(v), Currency(v) + Currency::fromScaled(1)})
      EXPECT_EQ(stock::Numero(c), gDB().SQLValue(QVariant::fromValue(c), "@")) << v;
}

// The common flags are read at once; every text still reads as the general reading.
TEST(LiteralStock, FlagsReadAsTheGeneralReading) {
  // Bandera receives the text untrimmed while the general reading gets it trimmed, so " 0" and "1
  // " must come out as "0" and "1". Texts like "00" and "-0" resemble the common flags without
  // being equal to them.
  for (const char* texto : {"", "0", "1", "-1", " 0", "1 ", " ", "00", "-0", "2", "S", "n", "No",
                            "falso", "FALSE", "si", "x"})
    EXPECT_EQ(stock::Bandera(texto), ValorBooleano(QString(texto).trimmed(), true)) << texto;
}

// The result includes the enclosing apostrophes, so callers must not add their own. A lone
// apostrophe becomes four: two for itself and two around it. Pairs already doubled are doubled
// again, because the input is taken as plain text.
TEST(LiteralStock, TextLiteralsDoubleEveryApostrophe) {
  const QList<QPair<QString, QString>> casos = {{"", "''"},           {"abc", "'abc'"},
                                                {"'", "''''"},        {"O'Brien'", "'O''Brien'''"},
                                                {"a''b", "'a''''b'"}, {"ñandú'", "'ñandú'''"}};
  for (const auto& [valor, literal] : casos)
    EXPECT_EQ(stock::Texto(valor), literal) << qPrintable(valor);
}
