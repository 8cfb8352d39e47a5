// Vouchers of every kind posted on the demo database and read back row by row.

#include "stock/BuscadorArticulos.h"
#include "stock/tests/BaseStock.h"

#include "data/DB_Dll.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"

namespace c = stock::col;
using stock::ValorCabecera;

namespace {

// Codes are stored padded on the left, so they are trimmed to let expectations say 1 instead of "
// 1". Expected rows match by position; a test that needs more columns appends them at the end.
const QString kColumnas = QStringLiteral(
    "Secuencia, LTRIM(IdDeposito), LTRIM(IDDEPOSITO_DESTINO), LTRIM(IdArticulo), "
    "LTRIM(NroLote), NroSerie, LTRIM(IdUnidad), Cantidad, CantidadUD, LTRIM(IdUnidadBase), "
    "CuentaProveedor, CANT_BL, CANT_KG");

}  // namespace

class PosteoTest : public BaseStock {};

// Fixes what is stored for values the line or header leaves out as well as for those given. The
// cost 2,5 and the account come from article 101, since the line has neither, and the two taxes
// are added into one column: 1,5 + 0,25 = 1,75.
TEST_F(PosteoTest, ReceiptWritesEveryFieldOfTheRow) {
  linea({{c::Articulo, "101"},
         {c::Descripcion, "Tornillo"},
         {c::Unidad, "1"},
         {c::Cantidad, "10"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "10"},
         {c::Importe, "4,84"},
         {c::PrecioSinIVA, "4"},
         {c::Impuestos, "1,5"},
         {c::ImpuestoCombustible, "0,25"},
         {c::Posicion, "A0101"}});
  auto p = parametros("IR");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(
      filas("IR", "000100000005X",
            "TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdCaja, IdDeposito, "
            "IDDEPOSITO_DESTINO, IdPosicion, IdArticulo, Descripcion, NroLote, ControladoPor, "
            "IdOrigen, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, CuentaProveedor, "
            "IdMotivoStock, PrecioVenta, Importe_S_Iva, Costo, Impuestos, DtoItem, Tc_Origen, "
            "IdComprobante_Origen, Id_Origen, IVARI, IVARNI, IdTecnico, EQUIV_UDBASE, IDINSERT, "
            "IDCOMPULSA, Oferta, IdVendedor, Importe_Ud, Ud_Pr, UNEGOCIO, ARTMONEDA, "
            "ARTCOTIZACION, EnComodato, CANT_BL, CANT_KG, CANT_M3"),
      {{"IR",         "000100000005X",
        "0",          "1",
        "15/03/2026", "   1",
        "   1",       "NULL",
        "A0101",      "                      101",
        "Tornillo",   "NULL",
        "",           "NULL",
        "NULL",       "   1",
        "10",         "10",
        "   1",       "2.1.01.001",
        "   1",       "4,84",
        "4",          "2,5",
        "1,75",       "0",
        "NULL",       "NULL",
        "0",          "21",
        "0",          "NULL",
        "1",          "0",
        "0",          "0",
        "",           "0",
        "",           "   1",
        "   1",       "1",
        "0",          "0",
        "0",          "0"}});
  // Posting writes to the grid too: the blank coefficient has become 1 because the line is already
  // in the stock unit.
  EXPECT_EQ(grilla_.TextMatrix(1, c::Coeficiente), "1");
}

namespace {
const QString kPar = QString(QChar(0xFF));
// Builds the cell text for lots without series: each lot is followed by the pair separator with
// nothing after it, and bars enclose every pair.
QString Lotes(std::initializer_list<QString> lotes) {
  QString r = QStringLiteral("|");
  for (const QString& l : lotes) r += l + kPar + QStringLiteral("|");
  return r;
}
}  // namespace

// For a line with lots the series column carries each lot's quantity, here 6 and 4 of 10. Packages
// and kilos are shared in that proportion: 3 packages give 1,8 and 1,2, stored as the whole
// numbers 2 and 1, and 3,5 kilos give 2,1 and 1,4. An issue stores them negative. The first row
// also has an origin and a customs text that the line does not supply, and the second has none.
TEST_F(PosteoTest, IssueOverTwoLotsPostsEachLotsShare) {
  linea({{c::Articulo, "103"},
         {c::Unidad, "4"},
         {c::Cantidad, "10"},
         {c::IdUnidadBase, "4"},
         {c::CantidadUD, "10"},
         {c::PideLote, "-1"},
         {c::NroLote, Lotes({"L-2026-01", "L-2026-03"})},
         {c::NroSerie, "|6|4|"},
         {c::Bultos, "3"},
         {c::CantKG, "3,5"},
         {c::Costo, "100"}});
  auto p = parametros("VS");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("VS", "000100000005X", kColumnas + ", ControladoPor, LTRIM(IdOrigen)"),
               {{"1", "1", "NULL", "103", "L-2026-01", "NULL", "4", "-6", "-6", "4", "2.1.01.003",
                 "-2", "-2,1", "Despacho 26001IC04000123A", "2"},
                {"2", "1", "NULL", "103", "L-2026-03", "NULL", "4", "-4", "-4", "4", "2.1.01.003",
                 "-1", "-1,4", "", "NULL"}});
  EXPECT_EQ(grilla_.TextMatrix(1, c::CantidadUD), "10") << "the line keeps its own figure";
  // The blank size flag was filled in with 0 during the run.
  EXPECT_EQ(grilla_.TextMatrix(1, c::PideTalle), "0");
}

TEST_F(PosteoTest, LineInAnotherUnitPostsTheStockUnitQuantity) {
  // 2 boxes at coefficient 100 leave as 200 stock units, while the quantity column keeps the 2
  // boxes.
  linea({{c::Articulo, "101"},
         {c::Unidad, "3"},
         {c::Cantidad, "2"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "200"},
         {c::Coeficiente, "100"},
         {c::Costo, "250"}});
  // The same line over two lots: each lot's part in boxes and in units.
  linea({{c::Articulo, "103"},
         {c::Unidad, "3"},
         {c::Cantidad, "2"},
         {c::IdUnidadBase, "4"},
         {c::CantidadUD, "24"},
         {c::Coeficiente, "12"},
         {c::PideLote, "-1"},
         {c::NroLote, Lotes({"L-2026-01", "L-2026-03"})},
         {c::NroSerie, "|1,5|0,5|"}});
  auto p = parametros("VS");
  // The word null as account stores a database NULL instead of the article's own account.
  p.Cuenta = QStringLiteral("null");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  // The lots hold 1,5 and 0,5 boxes, which at coefficient 12 are 18 and 6 units and add up to the
  // line's 24. The coefficient is stored with each row.
  comparaFilas(
      filas("VS", "000100000005X", kColumnas + ", EQUIV_UDBASE"),
      {{"1", "1", "NULL", "101", "NULL", "NULL", "3", "-2", "-200", "1", "NULL", "0", "0", "100"},
       {"2", "1", "NULL", "103", "L-2026-01", "NULL", "3", "-1,5", "-18", "4", "NULL", "0", "0",
        "12"},
       {"3", "1", "NULL", "103", "L-2026-03", "NULL", "3", "-0,5", "-6", "4", "NULL", "0", "0",
        "12"}});
}

// 3 cans make a pack: the lots' parts of the pack add up to it, the last lot taking the rest.
TEST_F(PosteoTest, StockUnitSharesOverSeveralLotsAddUpToTheLine) {
  // A third of a pack has no exact four-decimal value, and three times 0,3333 would lose 0,0001.
  // The expected shares are the steps between the rounded running totals 0,3333, 0,6667 and 1,
  // which is why the middle one is 0,3334.
  linea({{c::Articulo, "103"},
         {c::Unidad, "9"},
         {c::Cantidad, "3"},
         {c::IdUnidadBase, "4"},
         {c::CantidadUD, "1"},
         {c::PideLote, "-1"},
         {c::NroLote, Lotes({"L-2026-01", "L-2026-02", "L-2026-03"})},
         {c::NroSerie, "|1|1|1|"}});
  auto p = parametros("VS");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  const auto r = filas("VS", "000100000005X", "Cantidad, CantidadUD");
  // Fatal, because the next checks index three rows.
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0], QStringList({"-1", "-0,3333"}));
  EXPECT_EQ(r[1], QStringList({"-1", "-0,3334"}));
  EXPECT_EQ(r[2], QStringList({"-1", "-0,3333"}));
  // Summed by the database over the stored values, so it shows that the whole pack left the stock.
  EXPECT_EQ(valor("SELECT SUM(CantidadUD) FROM ZX_ALMACEN WHERE TC = 'VS'").toString(), "-1");
}

// Column 25 of a perishable line without series holds the lot's quantity, not a serial.
TEST_F(PosteoTest, PerishableReceiptStoresNoSerial) {
  // The lot comes bare here, without bars or pair separator, and still posts as one lot with the
  // full quantity. The 6 must turn up as quantity and not as serial number.
  linea({{c::Articulo, "105"},
         {c::Unidad, "1"},
         {c::Cantidad, "6"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "6"},
         {c::PideLote, "-1"},
         {c::EsPerecedero, "-1"},
         {c::NroLote, "20260601"},
         {c::NroSerie, "|6|"}});
  auto p = parametros("IR");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("IR", "000100000005X", "LTRIM(NroLote), NroSerie, Cantidad"),
               {{"20260601", "NULL", "6"}});
}

// Both issue rows come before both receipt rows, with one running sequence. The first line has no
// deposit and takes the header's 1, the second uses its own 2. On a receipt row the two deposit
// columns change places: it enters 3 and names the deposit the goods came from.
TEST_F(PosteoTest, TransferPostsIssuesThenReceiptsLineByLine) {
  linea({{c::Articulo, "103"},
         {c::Unidad, "4"},
         {c::Cantidad, "5"},
         {c::IdUnidadBase, "4"},
         {c::CantidadUD, "5"},
         {c::PideLote, "-1"},
         {c::NroLote, Lotes({"L-2026-01"})},
         {c::NroSerie, "|5|"},
         {c::Costo, "1"}});
  linea({{c::Articulo, "101"},
         {c::Deposito, "2"},
         {c::Unidad, "1"},
         {c::Cantidad, "7"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "7"},
         {c::Costo, "1"}});
  auto p = parametros("TR");
  p.EsTransferencia = true;
  p.IdDepositoDestino = QStringLiteral("3");
  // A cleared account is stored as an empty text; left at its default, the article's own account
  // is posted.
  p.Cuenta.clear();
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("TR", "000100000005X", kColumnas),
               {{"1", "1", "3", "103", "L-2026-01", "NULL", "4", "-5", "-5", "4", "", "0", "0"},
                {"2", "2", "3", "101", "NULL", "NULL", "1", "-7", "-7", "1", "", "0", "0"},
                {"3", "3", "1", "103", "L-2026-01", "NULL", "4", "5", "5", "4", "", "0", "0"},
                {"4", "3", "2", "101", "NULL", "NULL", "1", "7", "7", "1", "", "0", "0"}});
}

// The blank stock unit and stock quantity are filled in as 1 and 1,5, and the cost 0,8 comes from
// the article. Of the figures with decimals only the packages become whole, 2,5 being stored as 2,
// while 1,5 and 0,125 are kept.
TEST_F(PosteoTest, AdjustmentKeepsDecimalsAndWholePackages) {
  linea({{c::Articulo, "108"},
         {c::Deposito, "2"},
         {c::Unidad, "1"},
         {c::Cantidad, "1,5"},
         {c::Bultos, "2,5"},
         {c::CantM3, "0,125"}});
  auto p = parametros("AJP");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("AJP", "000100000005X", kColumnas + ", CANT_M3, Costo"),
               {{"1", "2", "NULL", "108", "NULL", "NULL", "1", "1,5", "1,5", "1", "2.1.01.001", "2",
                 "0", "0,125", "0,8"}});
  EXPECT_FALSE(p.SqlTemp.contains("PE")) << "adjustments take no production inputs";
}

TEST_F(PosteoTest, SeriesAndSizesGiveOneRowPerItem) {
  // A line that asks for series gives one row of quantity 1 for each serial number, so 3 pieces
  // need 3 entries in the list.
  linea({{c::Articulo, "102"},
         {c::Unidad, "1"},
         {c::Cantidad, "3"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "3"},
         {c::PideSerie, "-1"},
         {c::NroSerie, "|SN-7|SN-8|SN-9|"},
         {c::Costo, "1"}});
  // For sizes the lot column lists the variants and the series column their quantities in the same
  // order. The variant with 0 gives no row and uses up no sequence number, so the last row is 5
  // and not 6.
  linea({{c::Articulo, "104"},
         {c::Unidad, "1"},
         {c::Cantidad, "5"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "5"},
         {c::PideTalle, "-1"},
         {c::NroLote, "|S-BLANCO-U|M-NEGRO-U|L-AZUL-U|"},
         {c::NroSerie, "|2|0|3|"},
         {c::Costo, "1"}});
  auto p = parametros("IR");
  p.Cuenta.clear();
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("IR", "000100000005X", kColumnas),
               {{"1", "1", "NULL", "102", "NULL", "SN-7", "1", "1", "1", "1", "", "0", "0"},
                {"2", "1", "NULL", "102", "NULL", "SN-8", "1", "1", "1", "1", "", "0", "0"},
                {"3", "1", "NULL", "102", "NULL", "SN-9", "1", "1", "1", "1", "", "0", "0"},
                {"4", "1", "NULL", "104", "S-BLANCO-U", "NULL", "1", "2", "2", "1", "", "0", "0"},
                {"5", "1", "NULL", "104", "L-AZUL-U", "NULL", "1", "3", "3", "1", "", "0", "0"}});
}

// Article 107 is made of 10 each of 101 and 108, so 2 kits give 20 of each input. The inputs go
// under their own PE number and refer back to the receipt through the origin columns, with the
// kit's code in ControladoPor. They carry the sign of the receipt.
TEST_F(PosteoTest, KitReceiptPostsItsInputsUnderAPEVoucher) {
  linea({{c::Articulo, "107"},
         {c::Unidad, "1"},
         {c::Cantidad, "2"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "2"},
         {c::Costo, "10"}});
  auto p = parametros("IR");
  ASSERT_TRUE(postea(p));
  // The voucher takes number 1 from the fake, and the book is set to 2, the number that the next
  // voucher will take.
  EXPECT_TRUE(p.SqlTemp.contains("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 2 WHERE CODIGO = 'PE'"));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("IR", "000100000005X", kColumnas),
               {{"1", "1", "NULL", "107", "NULL", "NULL", "1", "2", "2", "1", "NULL", "0", "0"}});
  comparaFilas(
      filas("PE", "000100000001X",
            "Secuencia, LTRIM(IdDeposito), LTRIM(IdArticulo), Cantidad, CantidadUD, "
            "equiv_udbase, Tc_Origen, IdComprobante_Origen, ControladoPor, Costo, "
            "CuentaProveedor"),
      {{"1", "1", "101", "20", "20", "0", "IR", "000100000005X", "107", "2,5", "2.1.01.001"},
       {"2", "1", "108", "20", "20", "0", "IR", "000100000005X", "107", "0,8", "2.1.01.001"}});
}

// The inputs are found as the line entry finds articles: an input it refuses (another
// business unit) is left out, one it finds under another code posts that code.
TEST_F(PosteoTest, InputsAreFoundByTheLineEntrysLookup) {
  // Refuses 108 and answers any other code with 101 in its stored, padded form, written back
  // through the reference parameter.
  struct Buscador : stock::BuscadorArticulos {
    bool Existe(QString& codigo) override {
      if (codigo.trimmed() == "108") return false;
      codigo = QString("101").rightJustified(25);
      return true;
    }
  };
  stock::InstalaBuscadorArticulos(std::make_unique<Buscador>());
  linea({{c::Articulo, "107"},
         {c::Unidad, "1"},
         {c::Cantidad, "2"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "2"},
         {c::Costo, "10"}});
  auto p = parametros("IR");
  // The result is kept in a variable so that the lookup can be uninstalled before the assertion. A
  // failed assertion leaves the test at once, and the lookup is global, so it would stay in place
  // for later tests.
  const bool posteado = postea(p);
  stock::InstalaBuscadorArticulos(nullptr);
  ASSERT_TRUE(posteado);
  ASSERT_TRUE(graba(p.SqlTemp));
  // Of the kit's two inputs one row remains, 2 kits times 10 pieces.
  comparaFilas(filas("PE", "000100000001X", "LTRIM(IdArticulo), Cantidad"), {{"101", "20"}});
}

// The reception date of the order travels in the same batch as the stock rows, so both are stored
// together. The date is looked at before and after the save to show that posting alone leaves it
// null.
TEST_F(PosteoTest, PurchaseReceptionMarksTheOrderInTheSameBatch) {
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "100"}, {c::Costo, "2"}});
  auto p = parametros("FCC");
  p.TcOrigen = ValorCabecera::De("OC");
  p.ComprobanteOrigen = ValorCabecera::De("000100000001X");
  ASSERT_TRUE(postea(p));
  EXPECT_TRUE(valor("SELECT FechaRecepcion FROM C_MV_CPTE WHERE TC = 'OC'").isNull())
      << "nothing is written before the save";
  EXPECT_FALSE(p.SqlTemp.contains("IdComplemento")) << "purchase types have no complement";
  ASSERT_TRUE(graba(p.SqlTemp));
  EXPECT_EQ(
      gUtiles().ObtieneValorCampo(valor("SELECT FechaRecepcion FROM C_MV_CPTE WHERE TC = 'OC'")),
      "15/03/2026");
  // The row names the order in its origin columns, which ties the reception to what was ordered.
  comparaFilas(filas("FCC", "000100000005X",
                     "LTRIM(IdArticulo), Cantidad, Tc_Origen, "
                     "IdComprobante_Origen"),
               {{"101", "100", "OC", "000100000001X"}});
}

TEST_F(PosteoTest, ARefusedRowLeavesNoRowAndTheOrderUntouched) {
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "100"}, {c::Costo, "2"}});
  // The deposit code has five characters. Posting still succeeds, since it just builds statements,
  // and the refusal comes when the batch runs.
  linea({{c::Articulo, "108"}, {c::Deposito, "12345"}, {c::Unidad, "1"}, {c::Cantidad, "5"}});
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "1"}, {c::Costo, "2"}});
  auto p = parametros("FCC");
  p.TcOrigen = ValorCabecera::De("OC");
  p.ComprobanteOrigen = ValorCabecera::De("000100000001X");
  ASSERT_TRUE(postea(p));
  EXPECT_FALSE(graba(p.SqlTemp));
  // The lines before and after the refused one are valid on their own, so a count of 0 shows that
  // the batch is undone as a whole. The null date below shows the same for the order.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'FCC'").toInt(), 0);
  EXPECT_TRUE(valor("SELECT FechaRecepcion FROM C_MV_CPTE WHERE TC = 'OC'").isNull());
}

// Apostrophes are treated by kind of field. Free texts lose them, so x')-- is stored as x)-- and
// a'b as ab. Codes keep them and are then stored as typed, without padding: 108' stays as it is,
// while 108 is filled up to 25 characters.
TEST_F(PosteoTest, CellTextsEndingInAnApostropheAreData) {
  linea({{c::Articulo, "108"},
         {c::Deposito, "3'"},
         {c::Unidad, "1"},
         {c::Cantidad, "1"},
         {c::Descripcion, "x')--"},
         {c::LoteAduana, "a'b"},
         {c::Costo, "1"}});
  linea({{c::Articulo, "108'"}, {c::Unidad, "1'"}, {c::Cantidad, "1"}, {c::Costo, "1"}});
  auto p = parametros("AJP");
  // Quotes that already enclose the motive are taken off, so the row holds 2.
  p.IdMotivoStock = ValorCabecera::De("'2'");
  p.LoteOrigen = QStringLiteral("1'");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("AJP", "000100000005X",
                     "IdDeposito, Descripcion, ControladoPor, IdOrigen, IdArticulo, IdUnidad, "
                     "LTRIM(IdMotivoStock)"),
               {{"3'", "x)--", "ab", "1'", "                      108", "   1", "2"},
                {"   1", "", "", "1'", "108'", "1'", "2"}});
}

TEST_F(PosteoTest, ALongRowIsWrittenWholeInItsOrder) {
  // The same row with a short and with a very long text: the statements differ in that text
  // alone, however long the row grows.
  auto sentencia = [&](const QString& controlado) {
    // Removes the line of the previous call, so that each call posts a single line.
    grilla_.SetRows(1);
    linea({{c::Articulo, "101"},
           {c::Unidad, "1"},
           {c::Cantidad, "2"},
           {c::Costo, "1"},
           {c::ControladoPor, controlado}});
    auto p = parametros("IR");
    // Not a fatal check, because a fatal one returns without a value and would not compile in a
    // lambda that returns a text.
    EXPECT_TRUE(postea(p));
    return p.SqlTemp;
  };
  const QString largo(900, QLatin1Char('c'));
  const QString corta = sentencia(QStringLiteral("corto"));
  // Makes sure that the replacement below finds the text; otherwise the expected statement would
  // still be the short one.
  ASSERT_TRUE(corta.contains("'corto'"));
  QString esperada = corta;
  esperada.replace(QStringLiteral("'corto'"), QLatin1Char('\'') + largo + QLatin1Char('\''));
  EXPECT_EQ(sentencia(largo), esperada);
}

TEST_F(PosteoTest, AFaultInTheRunGivesNoStatements) {
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "1"}, {c::Costo, "1"}});
  // The first line could be posted by itself. This one carries a lot of 30 characters, and the run
  // ends in the error box.
  linea({{c::Articulo, "103"},
         {c::Unidad, "4"},
         {c::Cantidad, "1"},
         {c::NroLote, QStringLiteral("|") + QString(30, 'L') + kPar + "|"},
         {c::NroSerie, "|1|"}});
  auto p = parametros("VS");
  // A text already in the parameter shows whether a failed run touches it: it must come back
  // unchanged, with nothing of the first line added.
  p.SqlTemp = QStringLiteral("previo");
  // The answer 3 is Visual Basic's Abort. Expected boxes have to be announced before the posting
  // that shows them.
  cajas_->expectMsgBox(3, "Ha ocurrido");
  EXPECT_FALSE(postea(p));
  EXPECT_EQ(p.SqlTemp, "previo");
}

// The type is reported in a single box, and the run counts as failed without leaving a statement
// behind.
TEST_F(PosteoTest, UnknownVoucherTypeIsAnError) {
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "1"}});
  auto p = parametros("ZZ");
  cajas_->expectMsgBox(1, "El Tipo de Comprobante informado no existe");
  EXPECT_FALSE(postea(p));
  EXPECT_TRUE(p.SqlTemp.isEmpty());
}

TEST_F(PosteoTest, MissingBusinessUnitStopsBeforeAnything) {
  // Blanks alone count as no business unit. The change does not reach other tests, because the
  // set-up assigns the value again.
  gUnidadNegocio = QStringLiteral("  ");
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "1"}});
  auto p = parametros("IR");
  cajas_->expectMsgBox(1, "ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO");
  EXPECT_FALSE(postea(p));
  EXPECT_TRUE(p.SqlTemp.isEmpty());
}

TEST_F(PosteoTest, InputsTakeTheirLotsInThePostingDepositLowestFirst) {
  // The kit needs 3 cans of article 103, so 3 kits need 9. Lot L-2026-00 is given 5 cans in
  // deposit 2 and is used up first; the missing 4 come from L-2026-02.
  ejecuta(
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES "
      "('                      110', 'Kit pintura', '   1')");
  ejecuta(
      "INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, Cantidad, IdUnidadInsumo) "
      "VALUES ('                      110', '                      103', 3, '   4')");
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, NroLote, "
      "Cantidad, CantidadUD) VALUES ('AJP', '000100000009X', 1, '   2', "
      "'                      103', 'L-2026-00', 5, 5)");
  // The line's deposit 2 differs from the header's 1, so the lots found show which of the two is
  // searched.
  linea({{c::Articulo, "110"},
         {c::Deposito, "2"},
         {c::Unidad, "1"},
         {c::Cantidad, "3"},
         {c::Costo, "1"}});
  auto p = parametros("VS");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("PE", "000100000001X",
                     "Secuencia, LTRIM(IdDeposito), LTRIM(IdArticulo), NroLote, Cantidad, "
                     "CantidadUD, LTRIM(IdUnidad), LTRIM(IdUnidadBase)"),
               {{"1", "2", "103", "L-2026-00", "-5", "-5", "4", "1"},
                {"2", "2", "103", "L-2026-02", "-4", "-4", "4", "1"}});
}

// A bill share finer than four decimals is multiplied as stored and rounded once, in the row.
TEST_F(PosteoTest, FineBillSharesAreRoundedOnlyInTheRow) {
  ejecuta(
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES "
      "('                      112', 'Barniz', '   1')");
  // 0.00125 times 1000 is 1,25. Rounding the share to four decimals first would make it 0,0012 or
  // 0,0013 and the row 1,2 or 1,3.
  ejecuta(
      "INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, Cantidad, IdUnidadInsumo) "
      "VALUES ('                      112', '                      101', 0.00125, '   1')");
  linea({{c::Articulo, "112"}, {c::Unidad, "1"}, {c::Cantidad, "1000"}, {c::Costo, "1"}});
  auto p = parametros("VS");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("PE", "000100000001X", "LTRIM(IdArticulo), Cantidad"), {{"101", "-1,25"}});
}

TEST_F(PosteoTest, PercentageInputsFollowTheOwnRowWithTheSameSign) {
  ejecuta(
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES "
      "('                      111', 'Mezcla', '   1')");
  ejecuta(
      "INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, Cantidad, IdUnidadInsumo) "
      "VALUES ('                      111', '                      101', 60, '   1'), "
      "('                      111', '                      108', 40, '   1')");
  // The shares are percentages of the stock quantity 12, not of the 10 on the line: 60 gives 7,2
  // and 40 gives 4,8. The article's own PE row comes first and has the two figures exchanged, 12
  // as quantity and 10 as stock-unit quantity.
  linea({{c::Articulo, "111"},
         {c::Descripcion, "Mezcla"},
         {c::Unidad, "1"},
         {c::Cantidad, "10"},
         {c::IdUnidadBase, "1"},
         {c::CantidadUD, "12"},
         {c::InsumosPorPorcentaje, "-1"},
         {c::Costo, "3"}});
  auto p = parametros("VS");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(
      filas("PE", "000100000001X", "Secuencia, LTRIM(IdArticulo), Cantidad, CantidadUD"),
      {{"1", "111", "-12", "-10"}, {"2", "101", "-7,2", "-7,2"}, {"3", "108", "-4,8", "-4,8"}});
}

TEST_F(PosteoTest, TransferMovesTheInputsFromTheOriginToTheDestination) {
  linea({{c::Articulo, "107"}, {c::Unidad, "1"}, {c::Cantidad, "1"}, {c::Costo, "1"}});
  auto p = parametros("TR");
  p.EsTransferencia = true;
  p.IdDepositoDestino = QStringLiteral("3");
  ASSERT_TRUE(postea(p));
  // Issue and receipt of the inputs share one number, so the book may move just once.
  EXPECT_EQ(p.SqlTemp.count("UPDATE V_TA_CPTE"), 1) << "one PE voucher";
  ASSERT_TRUE(graba(p.SqlTemp));
  // The inputs leave deposit 1 as negative rows and enter deposit 3 as positive ones, 10 of each
  // for one kit. Their sequence starts at 3 here, not at 1 as for a kit receipt.
  comparaFilas(
      filas("PE", "000100000001X", "Secuencia, LTRIM(IdDeposito), LTRIM(IdArticulo), Cantidad"),
      {{"3", "1", "101", "-10"},
       {"4", "1", "108", "-10"},
       {"5", "3", "101", "10"},
       {"6", "3", "108", "10"}});
}

TEST_F(PosteoTest, PerLineDepositAndMotive) {
  // The deposits and motives differ between the two lines, so a value carried over from one line
  // to the next would show.
  linea({{c::Articulo, "107"},
         {c::Deposito, "2"},
         {c::Unidad, "1"},
         {c::Cantidad, "1"},
         {c::MotivoStock, "3"},
         {c::Costo, "1"}});
  linea({{c::Articulo, "108"},
         {c::Deposito, "1"},
         {c::Unidad, "1"},
         {c::Cantidad, "1"},
         {c::MotivoStock, "2"},
         {c::Costo, "1"}});
  auto p = parametros("VS");
  // This word in the header means that each line supplies the value, and it is recognised in
  // capitals and in small letters.
  p.IdDeposito = ValorCabecera::DeTexto("ELDELGRID");
  p.IdMotivoStock = ValorCabecera::DeTexto("eldelgrid");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("VS", "000100000005X", "LTRIM(IdDeposito), LTRIM(IdMotivoStock)"),
               {{"2", "3"}, {"1", "2"}});
  // The inputs of the kit take the deposit and motive of their own line. Article 108 on the second
  // line has no inputs and adds nothing here.
  comparaFilas(filas("PE", "000100000001X", "LTRIM(IdDeposito), LTRIM(IdMotivoStock)"),
               {{"2", "3"}, {"2", "3"}});

  // A blank deposit is normally replaced by the header's, but when the header refers to the grid
  // there is nothing to fall back on, so the run stops and names the line.
  grilla_.SetTextMatrix(2, c::Deposito, "");
  auto q = parametros("VS", "000100000006X");
  q.IdDeposito = ValorCabecera::DelGrid();
  cajas_->expectMsgBox(3, "La línea 2 no tiene depósito");
  EXPECT_FALSE(postea(q));
}

// The literals of repeated cell texts are made once per run: lines whose texts differ only in
// a character, more of them than are kept, and met again later, each write their own.
TEST_F(PosteoTest, EveryLineWritesItsOwnCodesWhenLinesRepeatAndAlternate) {
  // The expected accounts and costs below are matched to these articles by index. The fourth
  // article has no account, so its rows must hold NULL and not the account of a neighbouring line.
  const QStringList articulos = {"101", "102", "103", "104", "105", "106"};
  // Their own account and cost, taken from the article where the line has none.
  const QStringList cuentas = {"2.1.01.001", "2.1.01.001", "2.1.01.003",
                               "NULL",       "2.1.01.002", "2.1.01.002"};
  const QStringList costos = {"2,5", "45000", "18000", "6000", "1500", "7000"};
  // Indexes into the articles: the first one comes back after one other line and again at the end,
  // after the five others have been posted in between.
  const int orden[] = {0, 1, 0, 2, 3, 4, 5, 1, 4, 0};
  QList<QStringList> esperadas;
  int secuencia = 0;
  for (const int k : orden) {
    const QString n = QString::number(k + 1);
    // The values vary at different paces, the deposit with k modulo 2 and the motive with k modulo
    // 3, so a mix-up between lines or columns shows. For k = 2 the line has deposit 2, motive 2,
    // unit 3 and stock unit 5.
    linea({{c::Articulo, articulos[k]},
           {c::Descripcion, " Pieza'" + n + " "},
           {c::Posicion, "A010" + n},
           {c::Deposito, k % 2 ? "1" : "2"},
           {c::MotivoStock, k % 3 ? "2" : "3"},
           {c::Unidad, n},
           {c::IdUnidadBase, QString::number(7 - k)},
           {c::CantidadUD, "1"},
           {c::UdPrecio, "U" + n},
           {c::Cantidad, "1"}});
    // The description is expected without its outer blanks and its apostrophe: " Pieza'1 " is
    // stored as Pieza1.
    esperadas.append({QString::number(++secuencia), articulos[k], "Pieza" + n, "A010" + n,
                      k % 2 ? "1" : "2", k % 3 ? "2" : "3", n, QString::number(7 - k), "U" + n,
                      cuentas[k], costos[k]});
  }
  auto p = parametros("VS");
  p.IdDeposito = ValorCabecera::DelGrid();
  p.IdMotivoStock = ValorCabecera::DelGrid();
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  comparaFilas(filas("VS", "000100000005X",
                     "Secuencia, LTRIM(IdArticulo), Descripcion, IdPosicion, LTRIM(IdDeposito), "
                     "LTRIM(IdMotivoStock), LTRIM(IdUnidad), LTRIM(IdUnidadBase), Ud_Pr, "
                     "CuentaProveedor, Costo"),
               esperadas);
}

TEST_F(PosteoTest, FieldsLeftOutOrTakenFromTheEquivalentUnit) {
  // The equivalent unit and its 24 are given, the stock unit and its quantity are not. With the
  // first setting below the row takes its stock figures from the equivalent, hence -24 in unit 1.
  linea({{c::Articulo, "101"},
         {c::Unidad, "3"},
         {c::Cantidad, "2"},
         {c::UDEquiv, " 1 "},
         {c::CantEquiv, "24"},
         {c::Costo, "1"},
         {c::Descripcion, "'" + QString(100, 'd')}});
  fijaCfg("ConfirmaUDEquiv", "SI");
  fijaCfg("LenDescripcion", "100");
  auto p = parametros("VS");
  p.IdTecnico = QStringLiteral("7");
  ASSERT_TRUE(postea(p));
  ASSERT_TRUE(graba(p.SqlTemp));
  // The description has 101 characters. It is cut to 100 first and loses its apostrophe
  // afterwards, which leaves 99; the other order would leave 100.
  comparaFilas(
      filas("VS", "000100000005X", "CantidadUD, IdUnidadBase, LEN(Descripcion), IdTecnico, IdCaja"),
      {{"-24", "   1", "99", "   7", "   1"}});
  // Posting replaces the cell " 1 " by the code in its padded form.
  EXPECT_EQ(grilla_.TextMatrix(1, c::UDEquiv), "   1");

  grilla_.SetRows(1);
  // Flagged as already in the stock unit but naming none, so the quantity column is left out of
  // the statement instead of being filled with a default.
  linea({{c::Articulo, "108"},
         {c::Unidad, "1"},
         {c::Cantidad, "1"},
         {c::EnUnidadBase, "-1"},
         {c::Costo, "1"}});
  // An empty till drops its column as well, and the technician, not set for this voucher, is
  // dropped in the same way.
  gCaja.clear();
  auto q = parametros("AJP", "000100000006X");
  ASSERT_TRUE(postea(q));
  EXPECT_FALSE(q.SqlTemp.contains("CantidadUD")) << "final stock-unit figures without a unit";
  EXPECT_FALSE(q.SqlTemp.contains("IdCaja"));
  EXPECT_FALSE(q.SqlTemp.contains("IdTecnico"));
}

TEST_F(PosteoTest, RetryRepeatsTheFailedStepAndAnyOtherAnswerAbandons) {
  linea({{c::Articulo, "107"}, {c::Unidad, "1"}, {c::Cantidad, "1"}, {c::Costo, "1"}});
  // One numbering request fails, which happens while the inputs of the kit are being posted.
  fallasNumero_ = 1;
  // The answer 4 is Retry in Visual Basic, and the 5 further down is Ignore.
  cajas_->expectMsgBox(4, "Ha ocurrido");
  auto p = parametros("VS");
  ASSERT_TRUE(postea(p));
  // One row for the kit and one for each of its two inputs: the retry repeats the failed request
  // without writing the kit's row twice.
  EXPECT_EQ(p.SqlTemp.count("INSERT INTO ZX_ALMACEN"), 3);

  // The first run used up the failure, so it is set again for the second.
  fallasNumero_ = 1;
  cajas_->expectMsgBox(5, "Ha ocurrido");
  auto q = parametros("VS");
  EXPECT_FALSE(postea(q)) << "going on would leave the inputs out of the batch";
  EXPECT_TRUE(q.SqlTemp.isEmpty());
}

// The direct mode runs each row at once, inside one transaction of the run: a refused row
// leaves none of the voucher's rows and the operator is told once.
TEST_F(PosteoTest, TheDirectModeRunsTheRowsAtOnceAndAllOrNothing) {
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "3"}, {c::Costo, "2"}});
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "1"}, {c::Costo, "2"}});
  auto p = parametros("AJP");
  // Rows are stored during the posting itself, so this test reads them back without running a
  // batch.
  p.GeneraSentenciaSQL = false;
  ASSERT_TRUE(postea(p));
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ZX_ALMACEN WHERE IdComprobante = '000100000005X'").toInt(),
            2);
  // The transaction opened by the run has to be closed at its end, after success as after the
  // refusal below.
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);

  grilla_.SetRows(1);
  linea({{c::Articulo, "101"}, {c::Unidad, "1"}, {c::Cantidad, "1"}, {c::Costo, "2"}});
  // The five-character deposit is refused when the first row has already been run, so a count of 0
  // proves that this row was rolled back.
  linea({{c::Articulo, "108"}, {c::Deposito, "12345"}, {c::Unidad, "1"}, {c::Cantidad, "5"}});
  auto q = parametros("AJP", "000100000009X");
  q.GeneraSentenciaSQL = false;
  cajas_->expectMsgBox(1, "");
  EXPECT_FALSE(postea(q));
  EXPECT_TRUE(q.HayError);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM ZX_ALMACEN WHERE IdComprobante = '000100000009X'").toInt(),
            0);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}
