// Line limit and counts, detail texts, the totaliser and the grid searches over small grids.

#include "voucher/stored/tests/PruebaGuardados.h"

#include "platform/forms/StaticControls.h"
#include "platform/forms/StatusBar.h"
#include "platform/vb/RuntimeError.h"
#include "ui/common/UtilListas.h"
#include "voucher/stored/ControlGrillas.h"
#include "voucher/stored/Totalizador.h"

#include <QStringList>

using namespace guardados;

namespace {

// A grid of a header row and the given rows, each "col0;col1;...;" with cells by column.
void Llena(grid::FlexGrid& g, const QList<QMap<long, QString>>& filas, long cols = 40) {
  // The header row 0 gets no text here, so entry 0 of the list lands in grid row 1. Cells that an
  // entry does not name are left as they are: a test that refills a grid from SetUp must write ""
  // over each old text it wants gone.
  g.SetCols(cols);
  g.SetRows(1 + filas.size());
  for (int r = 0; r < filas.size(); ++r)
    for (auto it = filas[r].cbegin(); it != filas[r].cend(); ++it)
      g.SetTextMatrix(r + 1, it.key(), it.value());
}

}  // namespace

// Small grids shared by the tests: two tasks, five articles with a code among six lines, and one
// other concept. The expected counts and totals below depend on these rows, so changing one
// changes several tests.
class ControlGrillasTest : public PruebaGuardados {
 protected:
  void SetUp() override {
    PruebaGuardados::SetUp();
    Llena(tareas_, {{{0, "T1"}}, {{0, "T2"}}});
    // Row 2 has a quantity but only blanks as its code, so that counts and sums have something to
    // skip. The two 0,33333 rows show where decimals are cut, and the last row has no quantity at
    // all.
    Llena(lineas_, {{{0, "101"}, {8, "2"}},
                    {{0, "  "}, {8, "4"}},
                    {{0, "102"}, {8, "3"}},
                    {{0, "103"}, {8, "0,33333"}},
                    {{0, "104"}, {8, "0,33333"}},
                    {{0, "105"}}});
    Llena(conceptos_, {{{0, "Flete"}}});
  }
};

TEST_F(ControlGrillasTest, LimiteDeLineasDelTipoYLetra) {
  ejecuta(
      "INSERT INTO TA_CONFIG_IMP_CPTE (ID, tc, letra, usuario, CantLineas) VALUES "
      "(7, 'FC', 'A', 'OTRO', 20), (3, 'FC', 'A', 'ADMIN', 10)");
  // The limit comes out as 10, from the ADMIN row, though the row of OTRO was stored first. Rows
  // in use are 2 tasks + 5 articles + 1 concept = 8, so 2 more just fit (10) and 3 more do not
  // (11).
  LimiteLineas l;
  EXPECT_TRUE(ValidaCantidadLineasCpte("FC", "A", &tareas_, &lineas_, &conceptos_, l, 2));
  EXPECT_EQ(l.CantLineas, 10);
  EXPECT_EQ(l.CantLineasUsadas, 8);  // the blank row between lines is not counted
  EXPECT_FALSE(ValidaCantidadLineasCpte("FC", "A", &tareas_, &lineas_, &conceptos_, l, 3));
  // This test stores no limit for ZZ, and the 12 set by hand survives the call. With 8 rows in
  // use, 4 more do not pass it.
  l.CantLineas = 12;
  EXPECT_TRUE(ValidaCantidadLineasCpte("ZZ", "A", &tareas_, &lineas_, &conceptos_, l, 4, -1));
  EXPECT_EQ(l.CantLineas, 12);

  // Without a limit even 1000 more lines are accepted, and the 99 shows that the used count is
  // then left untouched.
  LimiteLineas sin;
  sin.CantLineasUsadas = 99;
  EXPECT_TRUE(ValidaCantidadLineasCpte("RM", "X", &tareas_, &lineas_, nullptr, sin, 1000));
  EXPECT_EQ(sin.CantLineas, 0);
  EXPECT_EQ(sin.CantLineasUsadas, 99);
  // For an electronic voucher the preset 5 is replaced by 0, meaning no limit, although FC A has a
  // stored limit of 10.
  LimiteLineas electronica;
  electronica.esElectronica = true, electronica.CantLineas = 5;
  EXPECT_TRUE(
      ValidaCantidadLineasCpte("FC", "A", &tareas_, &lineas_, &conceptos_, electronica, 100, -1));
  EXPECT_EQ(electronica.CantLineas, 0);
}

TEST_F(ControlGrillasTest, CuentaItemsConCuatroDecimales) {
  // Each quantity is brought to four decimals before it is added: 2 + 3 + 0.3333 + 0.3333 =
  // 5.6666. Rounding only the sum, 5.66666, would give 5.6667. The 4 on the blank row stays out.
  CuentaDeItems c;
  EXPECT_EQ(CuentaItems(&tareas_, &lineas_, &conceptos_, c), 8);
  EXPECT_EQ(c.CantTareas, 2);
  EXPECT_EQ(c.CantArticulos, 5);
  EXPECT_EQ(c.CantOtrosConceptos, 1);
  EXPECT_DOUBLE_EQ(c.TotUnidades, 5.6666);
  // The same struct is passed again to prove that old totals are reset when there is no grid to
  // count.
  EXPECT_EQ(CuentaItems(nullptr, nullptr, nullptr, c), 0);
  EXPECT_EQ(c.TotUnidades, 0);
}

TEST_F(ControlGrillasTest, DetalleEnLaBarraDeEstado) {
  forms::StatusBar barra;
  // Panels are numbered from 1, so STOCK is panel 3, and the detail goes to panel 4 unless another
  // is given.
  for (const char* k : {"a", "b", "STOCK", "d", "e"}) barra.AddPanel(QString::fromLatin1(k));
  lineas_.SetTextMatrix(1, 1, "  Tornillo  8 ");
  lineas_.SetTextMatrix(1, 34, "12,5");
  lineas_.SetRow(1);
  MuestraDetalleArticulos(lineas_, barra);
  EXPECT_EQ(barra.Panels(4)->Text(), "101 - Tornillo  8");
  EXPECT_EQ(barra.Panels(3)->Text(), "Stock: 12,5");
  EXPECT_EQ(barra.Panels(5)->Text(), "");
  MuestraDetalleArticulos(lineas_, barra, 9);  // no such panel: the stock is still shown
  // The detail is read from the current row, even when that is the header.
  tareas_.SetRow(0);
  tareas_.SetTextMatrix(0, 0, "Codigo"), tareas_.SetTextMatrix(0, 1, "Descripcion");
  MuestraDetalleTareas(tareas_, barra);
  EXPECT_EQ(barra.Panels(4)->Text(), "Codigo - Descripcion");
  conceptos_.SetRow(1);
  MuestraDetalleOtrosConceptos(conceptos_, barra);
  EXPECT_EQ(barra.Panels(4)->Text(), "Flete");
  // Unlike the article detail with panel 9 above, the task detail raises an error when its panel
  // does not exist.
  forms::StatusBar corta;
  corta.AddPanel("a");
  EXPECT_THROW(MuestraDetalleTareas(tareas_, corta), vb::RuntimeError);
}

TEST_F(ControlGrillasTest, BusquedasYRepetidos) {
  lineas_.SetTextMatrix(0, 0, "Articulo");
  // With this row and the blank one in the grid, a search for "" would find a match if empty codes
  // were compared.
  lineas_.SetRows(lineas_.Rows() + 1);  // the empty line at the end
  EXPECT_TRUE(ExisteEnGrid(lineas_, " 102 "));
  EXPECT_FALSE(ExisteEnGrid(lineas_, "Articulo"));  // the header is no line
  EXPECT_FALSE(ExisteEnGrid(lineas_, ""));
  long fila = -1;
  // The third argument is a row to leave out of the search, and -1 leaves none out. Case is
  // ignored, so t2 finds T2.
  EXPECT_TRUE(TareaRepetida(tareas_, "t2", -1, &fila));
  EXPECT_EQ(fila, 2);
  // 101 stands only in row 1, the row left out, so it is no repeat. The 77 shows that the output
  // is written only on a match.
  fila = 77;
  EXPECT_FALSE(ArticuloRepetido(lineas_, "101", 1, &fila));
  EXPECT_EQ(fila, 77);
  EXPECT_TRUE(OtrosConceptosRepetidos(conceptos_, "FLETE", -1, &fila));
  EXPECT_EQ(fila, 1);
  // The sign does not matter, 40000.5 lies beyond the 16-bit integer range, and text is read with
  // a decimal comma.
  for (const auto& [n, fraccion] : QList<std::pair<QVariant, bool>>{{2.5, true},
                                                                    {-0.5, true},
                                                                    {3, false},
                                                                    {0, false},
                                                                    {-4, false},
                                                                    {40000.5, true},
                                                                    {"1,25", true}})
    EXPECT_EQ(NumeroEsFraccion(n), fraccion) << n.toString().toStdString();
  EXPECT_THROW(NumeroEsFraccion(QVariant()), vb::RuntimeError);
}

TEST_F(ControlGrillasTest, PintarColumnaYFila) {
  // The current row is set first to check that painting a column puts it back. By default the
  // column is painted in each row, header included.
  lineas_.SetRow(2);
  PintarColuma(3, lineas_);
  for (long r = 0; r < lineas_.Rows(); ++r) {
    ASSERT_NE(lineas_.FormatAt(r, 3), nullptr);
    EXPECT_EQ(lineas_.FormatAt(r, 3)->backColor, 65535);
  }
  EXPECT_EQ(lineas_.Row(), 2);
  // The bounds 4 and 2 are not swapped: row 3, between them, gets no format.
  PintarColuma(5, lineas_, 4, 2, 255);
  EXPECT_EQ(lineas_.FormatAt(3, 5), nullptr);
  // Painting a row reaches the last of the 40 columns and restores the current column, but leaves
  // the current row on the painted one.
  lineas_.SetCol(7);
  PintarFila(1, lineas_, 255);
  EXPECT_EQ(lineas_.FormatAt(1, 39)->backColor, 255);
  EXPECT_EQ(lineas_.Col(), 7);
  EXPECT_EQ(lineas_.Row(), 1);
}

TEST_F(ControlGrillasTest, TotalizadorPorSeccionYRubro) {
  // Hours may be written as h:mm or as a decimal: 1:30 + 0:45 + 1.5 hours = 3:45.
  Llena(tareas_, {{{0, "T1"}, {2, "1:30"}}, {{0, "T2"}, {2, "0:45"}}, {{0, "T3"}, {2, "1.5"}}});
  // Column 28 holds the group code. Group 1 adds 2 + 3 = 5, and the 9 counts nowhere because its
  // code is empty. ZZ has no name, so its label ends at the dash, yet its 1 is part of the 7,5.
  Llena(lineas_, {{{0, "101"}, {8, "2"}, {28, "   1"}},
                  {{0, "102"}, {8, "1,5"}, {28, "   2"}},
                  {{0, ""}, {8, "9"}, {28, "   1"}},
                  {{0, "103"}, {8, "3"}, {28, "   1"}},
                  {{0, "104"}, {8, "1"}, {28, "ZZ"}}});
  grid::FlexGrid tot;
  tot.SetCols(3), tot.SetRows(2);
  forms::TabStrip tabs;
  for (const char* t : {"Tareas", "Artículos", "Otros Conceptos"})
    tabs.AddTab(QString::fromUtf8(t));
  TotalizadorControl(&tareas_, &lineas_, &conceptos_, tot, tabs, true);
  const QList<QStringList> esperado = {{"Tareas", "3", "3:45"},
                                       {"Artículos", "4", "7,5"},
                                       {"1-Ferretería", "", "5"},
                                       {"2-Alimentos", "", "1,5"},
                                       {"ZZ-", "", "1"},
                                       {"Otros Conceptos", "1", ""},
                                       {"", "", ""}};
  ASSERT_EQ(tot.Rows(), 1 + esperado.size());
  for (int r = 0; r < esperado.size(); ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(tot.TextMatrix(r + 1, c), esperado[r][c]) << r << "," << c;
  EXPECT_EQ(tot.FormatAt(1, 0)->backColor, 12648447);
  EXPECT_EQ(tot.FormatAt(3, 2)->backColor, 12640511);
  EXPECT_EQ(tot.FormatAt(7, 1)->backColor, 16711680);
  EXPECT_EQ(gListaTotales.size(), 3);

  // With each tab hidden only the header and the closing row remain. The global list still has the
  // three groups of the first call.
  tabs.SetTabVisible(0, false), tabs.SetTabVisible(1, false), tabs.SetTabVisible(2, false);
  TotalizadorControl(&tareas_, &lineas_, &conceptos_, tot, tabs);
  EXPECT_EQ(tot.Rows(), 2);
  EXPECT_EQ(tot.FormatAt(1, 0)->backColor, 16711680);
  EXPECT_EQ(gListaTotales.size(), 3);  // the article section did not run
}

TEST_F(ControlGrillasTest, TotalizadorPorTipoOPorArticulo) {
  // Article 105 comes twice to show that its quantities are merged (2 + 1 = 3), and comes first to
  // show that groups keep the order of appearance, not that of their codes.
  Llena(lineas_, {{{0, "105"}, {8, "2"}, {27, "   3"}},
                  {{0, "101"}, {8, "1"}, {27, "   1"}},
                  {{0, "105"}, {8, "1"}, {27, "   3"}}});
  grid::FlexGrid tot;
  tot.SetCols(3), tot.SetRows(2);
  forms::TabStrip tabs;
  for (const char* t : {"Tareas", "Artículos"}) tabs.AddTab(QString::fromUtf8(t));
  tabs.SetTabVisible(0, false);
  // The last flag groups by the type in column 27. The five rows are the header, the article
  // section, two types and the closing row. A null grid is accepted here for the hidden task tab
  // and for concepts, which have no tab.
  TotalizadorControl(nullptr, &lineas_, nullptr, tot, tabs, false, true);
  ASSERT_EQ(tot.Rows(), 5);
  EXPECT_EQ(tot.TextMatrix(2, 0), "3-Tambo del Sur");
  EXPECT_EQ(tot.TextMatrix(2, 2), "3");
  EXPECT_EQ(tot.TextMatrix(3, 0), "1-Genérica");
  // With neither flag set the grouping is by article code.
  TotalizadorControl(nullptr, &lineas_, nullptr, tot, tabs);
  EXPECT_EQ(tot.TextMatrix(2, 0), "105-Yogur bebible frutilla 1 L");
  EXPECT_EQ(tot.TextMatrix(3, 0), "101-Tornillo autoperforante 8 x 1\"");
}
