/*
 * Checks the voucher grid's helpers from outside: totals and the save confirmation, the stock text
 * and stock levels, the colour of a line, and the call to the voucher picker. Most tests build a
 * small grid with Lineas, write raw cells by column number and read back cells or messages. The
 * StockDeLinea test also needs database rows, which the BaseGrilla helpers insert. Message boxes
 * are answered by a script and the picker by a fake, so no test waits for a user.
 */
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/grid/Comprobantes.h"
#include "voucher/grid/InfoStock.h"
#include "voucher/grid/Totales.h"
#include "voucher/grid/tests/BaseGrilla.h"

#include "data/Dll_Utiles.h"
#include "platform/forms/StatusBar.h"

#include <gtest/gtest.h>

using namespace vgrid;

namespace {

// Row 0 is left for the headings, so quantity i lands in row i + 1, column 8. The 120 columns
// leave room for the highest cell the tests touch, column 77.
void Lineas(grid::FlexGrid& g, const QStringList& cantidades) {
  g.SetCols(120);
  g.SetRows(1 + cantidades.size());
  for (int i = 0; i < cantidades.size(); ++i) g.SetTextMatrix(i + 1, 8, cantidades[i]);
}

// Passes the number through Currency and back, so that the expected text carries whatever decimal
// sign toString writes.
QString Numero(const char* n) {
  return vb::Currency::fromString(QString::fromLatin1(n)).toString();
}

TEST(Totales, ItemsAndQuantities) {
  const struct {
    QStringList cantidades;
    int items;
    QString total;
  } casos[] = {
      {{""}, 0, "0"}, {{"2", "0", Numero("3,5")}, 2, Numero("5,5")}, {{"2", "-1"}, 2, "1"}};
  // A blank or zero quantity is no item: 2, 0 and 3,5 give 2 items and a sum of 5,5. A negative
  // one does count: 2 and -1 give 2 items and a sum of 1.
  for (const auto& c : casos) {
    grid::FlexGrid g;
    Lineas(g, c.cantidades);
    vb::Currency items, total;
    ObtieneTotales(g, items, total);
    EXPECT_EQ(items, vb::Currency(c.items));
    EXPECT_EQ(total.toString(), c.total);
  }
  EXPECT_EQ(TextoConfirmaGrabacion(vb::Currency(2), vb::Currency(5)),
            "Total de Items:2\r\nTotal Cantidades: 5\r\n\r\nConfirma la Grabación? ");
  dialogs::ScriptedDialogs cajas;
  // The scripted answer is No, which ConfirmaGrabacion must hand back as false.
  cajas.expectMsgBox(dialogs::vbNo, "Total de Items:1", QString("Atención"));
  grid::FlexGrid g;
  Lineas(g, {"4"});
  EXPECT_FALSE(ConfirmaGrabacion(g));
}

TEST(InfoStock, MessagesOfTheBar) {
  grid::FlexGrid g;
  Lineas(g, {"2"});
  // MuestraInfoStock gets no row argument, so the line to describe has to be made current first.
  g.SetRow(1);
  g.SetTextMatrix(1, 5, "UN");
  g.SetTextMatrix(1, 34, "10");
  InfoStock i = MuestraInfoStock(g, false);
  EXPECT_EQ(i.mensaje, "");
  EXPECT_EQ(i.stock, " Stock:  10 UN");
  g.SetTextMatrix(1, 74, "5");
  g.SetTextMatrix(1, 75, "10");
  EXPECT_EQ(MuestraInfoStock(g, false).mensaje, " Stock Minimo/Maximo = 5/10");  // 10 is no excess
  // With a unit in column 44 the first stock is shown in that unit (KG) instead of the one in
  // column 5, and the true argument adds the second stock from column 61.
  g.SetTextMatrix(1, 44, "KG");
  g.SetTextMatrix(1, 61, "3");
  EXPECT_EQ(MuestraInfoStock(g, true).stock, " Stock: 10 KG /  Stock: 3 BL");

  // Boxes of 12: 2 boxes are 24 units; a "/" by a zero coefficient keeps the quantity.
  g.SetTextMatrix(1, 5, "CJ");
  g.SetTextMatrix(1, 44, "UN");
  g.SetTextMatrix(1, 10, "12");
  g.SetTextMatrix(1, 33, "*");
  MuestraMarca(g);
  EXPECT_EQ(g.TextMatrix(1, 77), "24");
  // Both units are now UN, so the coefficient 12 is not applied and the 2 stays 2.
  g.SetTextMatrix(1, 5, "UN");
  MuestraMarca(g);
  EXPECT_EQ(g.TextMatrix(1, 77), "2");

  // A zero first argument with a positive second gives 1. Otherwise the second being greater gives
  // 2, smaller 3 and equal 4, which is why 0 and 0 give 4 and not 1.
  EXPECT_EQ(NivelStock(vb::Currency(0), vb::Currency(3)), 1);
  EXPECT_EQ(NivelStock(vb::Currency(5), vb::Currency(6)), 2);
  EXPECT_EQ(NivelStock(vb::Currency(5), vb::Currency(4)), 3);
  EXPECT_EQ(NivelStock(vb::Currency(5), vb::Currency(5)), 4);
  EXPECT_EQ(NivelStock(vb::Currency(0), vb::Currency(0)), 4);
}

class StockDeLinea : public BaseGrilla {};

TEST_F(StockDeLinea, MinimumMaximumColourAndTotalStock) {
  // The deposit is stored padded to four characters, while the call below passes a bare "2"; the
  // row is found only if the code under test pads it.
  ejecuta(
      "INSERT INTO V_TA_DEPOSITO_MM (IdArticulo, IdDeposito, Minimo, Maximo) VALUES "
      "('A1', '   2', 5, 20)");
  grid::FlexGrid g;
  Lineas(g, {"2"});
  g.SetCurrentCell(1, 0);  // the validation calls it on the code cell
  g.SetTextMatrix(1, 0, "A1");
  g.SetTextMatrix(1, 34, vb::Currency::fromString(Numero("7,6")).toString());
  g.SetTextMatrix(1, 5, "CJ"), g.SetTextMatrix(1, 44, "UN");
  g.SetTextMatrix(1, 10, "0"), g.SetTextMatrix(1, 33, "/");
  ColoresStock colores;
  colores.nivel[1] = 0x00FF00;
  CargaMinimoMaximo(g, false, "2", colores);
  EXPECT_EQ(g.TextMatrix(1, 74), "5");
  EXPECT_EQ(g.TextMatrix(1, 75), "20");
  EXPECT_EQ(g.TextMatrix(1, 34), Numero("7,6"));  // decimals kept
  EXPECT_EQ(g.TextMatrix(1, 77), "2");            // no division by zero
  // The current cell must be back on the code column, since CellBackColor reads the colour of the
  // current cell.
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.CellBackColor(), 0x00FF00);

  // No row: the cells keep what they had; level 4 paints white when there is no stock.
  g.SetTextMatrix(1, 6, "9"), g.SetTextMatrix(1, 34, "0");
  CargaMinimoMaximo(g, false, "2", colores);
  EXPECT_EQ(g.TextMatrix(1, 74), "5");
  EXPECT_EQ(g.CellBackColor(), 0xFFFFFF);

  ejecuta("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('A1', 'Uno')");
  ponStock("A1", "   1", "", "", "4");
  ponStock("A1", "   2", "", "", "6");
  // An empty deposit adds up both deposits, 4 + 6 = 10; an unknown article gives 0 rather than an
  // error.
  EXPECT_EQ(obtnerStock("A1", ""), 10);
  EXPECT_EQ(obtnerStock("A1", "2"), 6);
  EXPECT_EQ(obtnerStock("NADA", ""), 0);
}

struct SelectorFalso : SelectorComprobantes {
  void Muestra(const QString& TC, const QString& Filtro, QString& Nro, QString& Compl,
               QString& Prov) override {
    // Recorded before the cancel test, so a cancelled call leaves its arguments to check too.
    visto = TC + "|" + Filtro + "|" + Nro;
    if (cancela) return;
    Nro = "000100000012A", Compl = "0", Prov = "P1";
  }
  QString visto;
  bool cancela = false;
};

TEST(Comprobantes, PickerCallAndStatusText) {
  // Ownership passes to the installed picker; the raw pointer is kept to read visto and set
  // cancela while that picker is in place.
  auto* s = new SelectorFalso;
  InstalaSelectorComprobantes(std::unique_ptr<SelectorComprobantes>(s));
  QString r, compl_, prov;
  ConsultaComprobante("PR", r, "", &compl_, &prov);
  EXPECT_EQ(s->visto, "PR||");
  EXPECT_EQ(r, "000100000012A");
  EXPECT_EQ(prov, "P1");
  s->cancela = true;
  ConsultaComprobante("PR", r);
  // The fake leaves its arguments alone when cancelled, so it is ConsultaComprobante that empties
  // the number of the earlier call.
  EXPECT_EQ(r, "");
  // The picker is shared state: without this the fake would stay installed for later tests.
  InstalaSelectorComprobantes(nullptr);

  forms::StatusBar barra;
  barra.AddPanel("a", "algo");
  // An empty first argument has to wipe the panel's old text.
  MuestraDetalle("", barra, 1);
  EXPECT_EQ(barra.Panels(1)->Text(), "");
}

}  // namespace
