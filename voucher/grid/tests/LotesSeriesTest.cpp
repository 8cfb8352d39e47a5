/*
 * Checks how the serials and lots of a voucher line are asked for and turned into the lists the
 * line stores. Incoming goods get one row per unit, and the typed values become a single list. For
 * outgoing goods the stock of the warehouse is proposed against the quantity, less what other
 * lines of the voucher draw, and two parallel lists come back: lot and serial pairs, and
 * quantities. Rules that need no keys or focus run directly on LotesSeriesDatos over a bare grid;
 * the rest go through the dialog, with the steps queued before the blocking call.
 */
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "stock/ListaSeriesLotes.h"
#include "voucher/grid/FrmCargaLotesySeries.h"
#include "voucher/grid/PedidoLotesSeries.h"
#include "voucher/grid/tests/BaseGrilla.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vgrid;
using namespace lotes;
using forms::testing::FormDriver;

namespace {

// Joins the lot and the serial inside one item: "|L1" + Y + "|" is lot L1 without a serial.
const QString Y(kSeparadorPar);

void AlMostrarse(std::function<void(FrmCargaLotesySeries&, FormDriver&)> pasos) {
  AlMostrarseDialogo<FrmCargaLotesySeries>(std::move(pasos));
}

class LotesSeries : public BaseGrilla {};

TEST_F(LotesSeries, IncomingSerialsOneRowPerUnitAndAcceptWritesTheList) {
  QString series, lotes;
  AlMostrarse([](FrmCargaLotesySeries& f, FormDriver& d) {
    EXPECT_EQ(f.windowTitle(), "Números de Serie (Deposito: )");
    // Three units and the header row.
    EXPECT_EQ(f.d.MSFlexGrid1.Rows(), 4);
    EXPECT_EQ(f.d.MSFlexGrid1.TextMatrix(0, 1), "Número de Serie");
    d.ClickCell("MSFlexGrid1", 1, 1);
    d.Type("A1\r");
    EXPECT_EQ(f.d.MSFlexGrid1.TextMatrix(3, 1), "A1");  // filled down
    EXPECT_EQ(f.d.MSFlexGrid1.Row(), 2);
    d.Type("A2\r");
    d.Screenshot("lotes_series_entrada");
    // Duplicates are refused: A1 is still in row 3.
    d.Boxes().expectMsgBox(dialogs::vbOK, "El Número de Serie A1 está repetido");
    d.Click("CmdAceptar");
    EXPECT_TRUE(f.isVisible());
    // The text still in the open editor counts at Accept (F2).
    d.ClickCell("MSFlexGrid1", 3, 1);
    d.Type("A3");
    EXPECT_TRUE(f.TxtEdit->isVisible());
    d.Press(grid::vbKeyF2);
  });
  PideSerieLote("ART", 3, "", "", series, lotes, true, false, false);
  EXPECT_EQ(series, "|A1|A2|A3|");
  EXPECT_EQ(lotes, "");
}

TEST_F(LotesSeries, IncomingDataRulesWithoutAWindow) {
  grid::FlexGrid g;
  LotesSeriesDatos d(g);
  d.EsSerie = true;
  d.Cantidad = 3;
  d.SeriesAnteriores = "|S1|S2|";
  d.CargaDatos(medida_);
  EXPECT_EQ(g.TextMatrix(1, 1), "S1");
  EXPECT_EQ(g.TextMatrix(3, 1), "");
  d.Cantidad = 2;
  // Without its closing "|" the last serial does not count as an item, so S1 is loaded and row 2
  // stays blank.
  d.SeriesAnteriores = "|S1|S2";
  d.CargaDatos(medida_);
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(1, 1), "S1");
  EXPECT_EQ(g.TextMatrix(2, 1), "");
  // A blank serial is refused instead of becoming "-".
  dialogs::ScriptedDialogs cajas;
  cajas.expectMsgBox(dialogs::vbOK, "Falta el Número de Serie de la fila 2");
  EXPECT_FALSE(d.CmdAceptar_Click());

  // Lots: blank cells take row 1's lot, or "-" when row 1 is blank too.
  LotesSeriesDatos l(g);
  l.EsLote = true;
  l.Cantidad = 2;
  l.CargaDatos(medida_);
  EXPECT_TRUE(l.CmdAceptar_Click());
  EXPECT_EQ(l.Lotes, "|-|-|");
  EXPECT_EQ(l.Series, "");
  // 0.3 + 1 = 1.3 rounds to one row, the header alone, so there is nothing to fill in and Accept
  // succeeds with an empty list.
  l.Cantidad = 0.3;
  l.CargaDatos(medida_);
  EXPECT_TRUE(l.CmdAceptar_Click());
  EXPECT_EQ(l.Lotes, "");

  // The "serial * quantity" form when the setting asks for it.
  LotesSeriesDatos s(g);
  s.EsSerie = true;
  s.SerieConCantidad = true;
  s.Cantidad = 1;
  s.CargaDatos(medida_);
  g.SetTextMatrix(1, 1, "A1");
  cajas.expectMsgBox(dialogs::vbOK, "debe informar NRODESERIE * CANTIDAD");
  EXPECT_FALSE(s.CmdAceptar_Click());
  g.SetTextMatrix(1, 1, "A1*2");
  EXPECT_TRUE(s.CmdAceptar_Click());
  EXPECT_EQ(s.Series, "|A1*2|");
  // The toolbar: fill down and blank down.
  g.SetRows(6);
  g.SetTextMatrix(2, 1, "X");
  // The fill copies row 2 down to the last row. The blanking starts below the given row, which
  // keeps its X.
  s.LlenaHaciaAbajo(2, 1);
  EXPECT_EQ(g.TextMatrix(5, 1), "X");
  s.BlanqueaHaciaAbajo(2, 1);
  EXPECT_EQ(g.TextMatrix(5, 1), "");
  EXPECT_EQ(g.TextMatrix(2, 1), "X");
}

// The serial-with-quantity rule is on for "SI" in any case, and off for a value with blanks.
TEST_F(LotesSeries, SerialWithQuantityIsReadAsStored) {
  const std::pair<const char*, bool> casos[] = {{"si", true}, {"SI ", false}, {" SI", false}};
  for (const auto& [valor, on] : casos) {
    fijaCfg("ART_FormatoSerieAsterisco", valor);
    // The setting is in effect as soon as the dialog is constructed, so each value gets a new one.
    EXPECT_EQ(FrmCargaLotesySeries().d.SerieConCantidad, on) << valor;
  }
}

TEST_F(LotesSeries, IncomingRowsAreTheQuantityPlusTheHeaderRoundedToEven) {
  // The row count (quantity + 1) is rounded, not the quantity: 2.5 makes 3.5 rows, hence 4.
  const struct {
    double cantidad;
    long unidades;
  } casos[] = {{2, 2}, {2.5, 3}, {1.5, 1}, {0.5, 1}, {0.4, 0}, {-2.5, 3}};
  // 1.5 makes 2.5 rows, rounded to 2, hence one unit; 0.5 makes 1.5, also rounded to 2. A negative
  // quantity counts by its size, so -2.5 gives 3 units like 2.5.
  for (const auto& c : casos) {
    grid::FlexGrid g;
    LotesSeriesDatos d(g);
    d.EsLote = true;
    d.Cantidad = c.cantidad;
    d.CargaDatos(medida_);
    EXPECT_EQ(g.Rows() - 1, c.unidades) << c.cantidad;
  }
}

TEST_F(LotesSeries, OutgoingProposesLotsInLotNumberOrder) {
  // The lots go in out of order, and one lies in another warehouse, so the result shows both the
  // sorting and the limit to the requested warehouse.
  ponStock("ART", "   1", "L2", "", "10");
  ponStock("ART", "   1", "L1", "", "5");
  ponStock("ART", "   2", "L0", "", "50");
  grid::FlexGrid voucher;
  voucher.SetCols(120), voucher.SetRows(2);
  voucher.SetTextMatrix(1, 0, "ART");
  // The current row tells the call which line is being edited, so that this line's own lists are
  // not taken off the stock.
  voucher.SetCurrentCell(1, 8);
  double cantidad = 7;
  QString deposito = "1", lotes, cantidades;
  EXPECT_TRUE(PideSerieLote_Salidas(voucher, "ART", "Tornillo", cantidad, "", "", lotes, cantidades,
                                    true, false, false, deposito, false));
  // The 7 units take all 5 of L1 and 2 of L2. The last item, without lot or serial and with
  // quantity 0, comes from the blank row at the end of the grid.
  EXPECT_EQ(lotes, "|L1" + Y + "|L2" + Y + "|" + Y + "|");
  EXPECT_EQ(cantidades, "|5|2|0|");
  EXPECT_EQ(cantidad, 7);

  // Another line drawing 3 of L1 leaves 2 there; the line's own earlier draw does not count.
  voucher.SetRows(3);
  voucher.SetTextMatrix(1, 24, lotes), voucher.SetTextMatrix(1, 25, cantidades);
  // The lower case still counts as the same article, so this line's draw is taken off the stock.
  voucher.SetTextMatrix(2, 0, "art");
  voucher.SetTextMatrix(2, 24, "|L1" + Y + "|"), voucher.SetTextMatrix(2, 25, "|3|");
  QString l2, c2;
  cantidad = 7;
  EXPECT_TRUE(PideSerieLote_Salidas(voucher, "ART", "Tornillo", cantidad, "", "", l2, c2, true,
                                    false, false, deposito, false));
  // L1 offers 5 - 3 = 2, and the other 5 come from L2.
  EXPECT_EQ(c2, "|2|5|0|");
  // Re-editing line 1 with its choice: the proposal is its own and L1 still offers 5 - 3.
  QString l3, c3;
  cantidad = 7;
  AlMostrarse([](FrmCargaLotesySeries& f, FormDriver& d) {
    // Column 2 is what the lot still offers and column 3 the quantity chosen. The old choice of 5
    // is shown as it was, although only 2 are left.
    EXPECT_EQ(f.d.MSFlexGrid1.TextMatrix(1, 2), "2");
    EXPECT_EQ(f.d.MSFlexGrid1.TextMatrix(1, 3), "5");
    d.Screenshot("lotes_series_salida");
    d.ClickCell("MSFlexGrid1", 1, 3);
    d.Boxes().expectMsgBox(dialogs::vbOK, "La Cantidad supera a la cantidad disponible en Stock");
    // Replaces the whole text, since a refused entry stays in the open editor and typed characters
    // would be added to it.
    auto escribe = [&](const QString& t) {
      f.TxtEdit->SetText(t);
      d.Press(grid::vbKeyReturn);
    };
    d.Type("6");
    d.Press(grid::vbKeyReturn);
    EXPECT_TRUE(f.TxtEdit->isVisible());
    d.Boxes().expectMsgBox(dialogs::vbOK, "No Puede Informase Cantidades que no Sean Enteras");
    escribe("1,5");
    d.Boxes().expectMsgBox(dialogs::vbOK, "La Cantidad no puede ser Menor a Cero");
    escribe("-1");
    escribe("2");
    EXPECT_EQ(f.d.MSFlexGrid1.TextMatrix(1, 3), "2");
    // 2 of L1 and the 2 of L2 from the earlier choice make 4 of the 7 requested. Yes accepts the
    // shortfall, and the caller's quantity comes back as 4.
    d.Boxes().expectMsgBox(dialogs::vbYes, "Es Menor a la solicitada");
    d.Click("CmdAceptar");
  });
  // The call below passes true as its last argument and opens the dialog; the calls above pass
  // false there and take the proposal without a window.
  voucher.SetCurrentCell(1, 8);
  EXPECT_TRUE(PideSerieLote_Salidas(voucher, "ART", "Tornillo", cantidad, lotes, cantidades, l3, c3,
                                    true, false, false, deposito, true));
  EXPECT_EQ(c3, "|2|2|0|");
  EXPECT_EQ(cantidad, 4);
}

TEST_F(LotesSeries, ASilentShortfallRefusesTheLine) {
  ponStock("ART", "   1", "L1", "", "5");
  ponStock("ART", "   1", "L2", "", "2");
  grid::FlexGrid voucher;
  voucher.SetCols(120), voucher.SetRows(2);
  double cantidad = 8;
  QString deposito = "1", lotes = "antes", cantidades = "antes";
  dialogs::ScriptedDialogs cajas;
  // The stock holds 5 + 2 = 7 against the 8 requested. With no dialog to settle it the call
  // returns false, and the caller's lists and quantity stay as they were.
  cajas.expectMsgBox(dialogs::vbOK, "El Stock es Menor a la cantidad solicitada ");
  EXPECT_FALSE(PideSerieLote_Salidas(voucher, "ART", "", cantidad, "", "", lotes, cantidades, true,
                                     false, false, deposito, false));
  EXPECT_EQ(lotes, "antes");
  EXPECT_EQ(cantidad, 8);
  // A quantity of 0 asks nothing; an empty warehouse takes the default one.
  fijaCfg("DepositoDefault", "  7 ");
  QString vacio;
  cantidad = 0;
  EXPECT_FALSE(PideSerieLote_Salidas(voucher, "ART", "", cantidad, "", "", lotes, cantidades, true,
                                     false, false, vacio, false));
  // The default is handed back trimmed through the caller's variable, even though the call
  // returned false.
  EXPECT_EQ(vacio, "7");
}

TEST_F(LotesSeries, AboveSixteenBitsAndWeightsAreDrawn) {
  // 40000.5 is above 32767, the largest signed 16-bit number, and has a fraction as well.
  ponStock("KG", "   1", "L1", "", "40000.5");
  grid::FlexGrid voucher;
  voucher.SetCols(120), voucher.SetRows(2);
  double cantidad = 40000.5;
  QString deposito = "1", lotes, cantidades;
  EXPECT_TRUE(PideSerieLote_Salidas(voucher, "KG", "", cantidad, "", "", lotes, cantidades, true,
                                    false, false, deposito, false, true));
  grid::FlexGrid g;
  LotesSeriesDatos d(g);
  d.EsConsultaDeSerieLote = d.EsLote = true;
  // The data class is given the warehouse padded as it is stored, while PideSerieLote_Salidas
  // above takes the bare "1".
  d.Articulo = "KG", d.Deposito = "   1", d.Cantidad = 40000;
  d.CargaDatos(medida_);
  EXPECT_TRUE(d.CampoValida(1, 3, "40000"));
}

TEST_F(LotesSeries, ASerialLineReopensOnItsOwnPairs) {
  ponStock("SER", "   1", "", "S1", "1");
  ponStock("SER", "   1", "", "S2", "1");
  grid::FlexGrid g;
  LotesSeriesDatos d(g);
  d.EsConsultaDeSerieLote = d.EsSerie = true;
  d.Articulo = "SER", d.Deposito = "   1", d.Cantidad = 1;
  // When drawing from stock, Lotes carries the pairs and Series their quantities, item by item:
  // here S1 has 0, S2 has 1 and the blank row 0.
  d.Lotes = "|" + Y + "S1|" + Y + "S2|" + Y + "|";
  d.Series = "|0|1|0|";
  d.CargaDatos(medida_);
  EXPECT_EQ(g.Rows(), 4);  // two serials and the blank row, no invented lot rows
  EXPECT_EQ(g.TextMatrix(2, 3), "1");
  EXPECT_TRUE(d.CmdAceptar_Click());
  // The pair with quantity 0 and the blank row are written back too, so a pair and its quantity
  // keep the same position in both lists.
  EXPECT_EQ(d.Lotes, "|" + Y + "S1|" + Y + "S2|" + Y + "|");
}

TEST(CuentaLotes, JoinsTheLinesOfTheArticleItemByItem) {
  grid::FlexGrid g;
  g.SetCols(120), g.SetRows(5);
  const QString filas[][3] = {{"A", "|L1" + Y + "S1|", "|1|"},
                              {"a", "", ""},
                              {"B", "|X" + Y + "|", "|9|"},
                              {"A", "L2" + Y, ""}};
  // The three texts of each entry go to columns 0, 24 and 25: article, pairs and quantities.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) g.SetTextMatrix(r + 1, c == 0 ? 0 : 23 + c, filas[r][c]);
  QString l, q;
  CuentaLotesEnGrilla(g, "A", l, q);
  EXPECT_EQ(l, "|L1" + Y + "S1|L2" + Y + "|");
  // The last line has a pair but no quantity; it gets a 0, so that both lists have two items.
  EXPECT_EQ(q, "|1|0|");  // kept parallel
  // The last argument leaves out row 1, and with it L1.
  CuentaLotesEnGrilla(g, "A", l, q, 1);
  EXPECT_EQ(l, "|L2" + Y + "|");
  // The leading blank makes it another article: nothing matches, and the list from the previous
  // call is emptied.
  CuentaLotesEnGrilla(g, " A", l, q);
  EXPECT_EQ(l, "");
}

}  // namespace
