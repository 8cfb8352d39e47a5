/*
 * Lays out voucher grids with the fixed text measure and checks the widths, headers and row counts
 * that follow from the voucher type, its system and the settings. Widths are compared in whole
 * characters, and a hidden column is one of width 0. The later tests cover the properties the cell
 * editor takes from its column, the companion grids, and the widths saved per user, which are
 * applied over a finished layout.
 */
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/grid/AnchosColumnas.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/tests/BaseGrilla.h"

#include "data/GlobalesSesion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"

#include <gtest/gtest.h>

using namespace vgrid;

namespace {

class Disposicion : public BaseGrilla {
 protected:
  // The width of n characters under the fixed measure: X(15) is 1500 twips.
  long X(int n) const { return 100L * n; }
  void dispone(const QString& tc, const QString& sistema, const AjustesDisposicion& a = {}) {
    DisponeGrillaLineas(g_, medida_, tc, sistema, a);
  }
  // The columns with a width above 0, in grid order.
  QList<long> visibles() const {
    QList<long> v;
    for (long c = 0; c < g_.Cols(); ++c)
      if (g_.ColWidth(c) > 0) v << c;
    return v;
  }
  grid::FlexGrid g_;
};

TEST_F(Disposicion, AStockVoucherShowsItsSixColumnsWithTheirHeaders) {
  ponTipo("  AJ", "STOCK");
  GrillasComprobante gr;
  gr.lineas = &g_;
  // The grid starts with 40 rows and a written line, so the test can see the rows cut back to the
  // header and one blank line while the 120 columns stay.
  g_.SetCols(120), g_.SetRows(40);
  g_.SetTextMatrix(5, 0, "A1");
  InicializaGrids(gr, medida_, "  AJ", AjustesDisposicion{});
  EXPECT_EQ(g_.Rows(), 2);
  EXPECT_EQ(g_.Cols(), 120);
  EXPECT_EQ(visibles(), (QList<long>{0, 1, 5, 8, 66, 100}));
  EXPECT_EQ(g_.ColWidth(0), X(15));
  // 3900 + 1100 - 480 = 4520 twips.
  EXPECT_EQ(g_.ColWidth(1), X(39) + X(11) - 480);
  EXPECT_EQ(g_.ColWidth(5), X(8));
  EXPECT_EQ(g_.ColWidth(8), X(13));
  // Hidden columns carry headers too: 6, 7 and 17 are titled here although they are not in the
  // visible list above.
  const struct {
    long col;
    const char* titulo;
  } titulos[] = {{0, "Codigo"},
                 {1, "Descripcion"},
                 {5, "UD"},
                 {6, "Dep."},
                 {7, "Imp. Lista"},
                 {8, "Cant."},
                 {9, "Entregado"},
                 {13, "% Dto."},
                 {14, ""},
                 {17, "Importe"},
                 {18, "Total"},
                 {21, ""},
                 {22, "AuxPideSerie"},
                 {24, "AuxNroLote"},
                 {25, "AuxNroSerie"},
                 {34, "AuxStockDisponible"},
                 {49, ""},
                 {66, "Bl/Pq"},
                 {100, "Cod.Proveedor"},
                 {119, "AuxCodigoPercepcion"}};
  for (const auto& t : titulos)
    EXPECT_EQ(g_.TextMatrix(0, t.col), QString::fromUtf8(t.titulo)) << t.col;
  EXPECT_EQ(g_.TextMatrix(5 - 4, 0), "");  // the lines are gone
}

TEST_F(Disposicion, TheTypeDecidesBySystemAndSettings) {
  ponTipo("FC", "VENTAS");
  ponTipo("  OP", "STOCK");
  ponTipo("SINS", QString());
  // The type given to ponTipo as "FC" is also found right-aligned. An unknown type falls back to
  // STOCK, but a known type with a null system gives empty text, not STOCK.
  EXPECT_EQ(SistemaDelTipo("  FC"), "VENTAS");
  EXPECT_EQ(SistemaDelTipo("XX"), "STOCK");
  EXPECT_EQ(SistemaDelTipo("SINS"), "");

  // A system that is none of the three shows the amounts; the right-aligned OP hides them.
  dispone("SINS", "");
  EXPECT_EQ(g_.ColWidth(1), X(29));
  for (long c : {17L, 21L, 36L, 43L}) EXPECT_GT(g_.ColWidth(c), 0) << c;
  EXPECT_EQ(g_.TextMatrix(0, 21), "TOTAL");
  dispone("  OP", "");
  for (long c : {17L, 18L, 21L}) EXPECT_EQ(g_.ColWidth(c), 0) << c;
  // With the amounts hidden the description grows from 2900 to 2900 + 1100 + 1000 = 5000 twips.
  EXPECT_EQ(g_.ColWidth(1), X(29) + X(11) + X(10));

  AjustesDisposicion a;
  a.nombreArticulos = "CODIGO INTERNO";
  a.confirmaUDEquiv = true;
  a.pideDeposito = true;
  a.entregadoMostrador = true;
  dispone("  FC", "STOCK", a);
  // The configured name is shown with its words capitalised: CODIGO INTERNO becomes Codigo
  // Interno.
  EXPECT_EQ(g_.TextMatrix(0, 0), "Codigo Interno");
  EXPECT_EQ(g_.ColWidth(11), X(7));
  EXPECT_EQ(g_.TextMatrix(0, 12), "Cant. Equiv");
  EXPECT_EQ(g_.ColWidth(6), X(4));
  EXPECT_EQ(g_.ColWidth(9), X(8));  // the counter delivery of an invoice, type right-aligned
  // The settings are the same as for the invoice, pideDeposito included, yet this type hides the
  // warehouse column: the type can overrule a setting.
  dispone("  PR", "STOCK", a);
  EXPECT_EQ(g_.ColWidth(6), 0);

  dispone("DVPE", "STOCK");
  // In the stock layout of the first test this column is titled AuxNroLote and hidden; for this
  // type it gets a title meant for the user.
  EXPECT_EQ(g_.TextMatrix(0, 24), "Nro. Lote");
  EXPECT_EQ(g_.ColWidth(25), X(13));

  // Defaults again, so that the options set above play no part in the next layouts.
  a = {};
  a.maderera = true;
  a.listaPorItem = true;
  dispone("  FC", "Ventas", a);
  EXPECT_EQ(g_.TextMatrix(0, 4), "Ancho");
  EXPECT_EQ(g_.ColWidth(90), X(10));
  EXPECT_EQ(g_.ColWidth(17), 0);
  EXPECT_EQ(g_.ColWidth(2), X(4));
  EXPECT_EQ(g_.ColWidth(0), X(14));
  dispone("  FC", "Compras");
  EXPECT_EQ(g_.ColWidth(109), X(10));
  EXPECT_EQ(g_.TextMatrix(0, 118), "Tot.Sin Imp.Int");
}

TEST_F(Disposicion, SettingsAreReadInAnyCaseAndWideColumnsAreCut) {
  fijaCfg("ConfirmaUDEquiv", "sI");
  // A name made of blanks counts as no name: the header checked below is the default "Codigo".
  fijaCfg("NombreArticulos", "  ");
  AjustesDisposicion a = AjustesDisposicion::Lee();
  EXPECT_TRUE(a.confirmaUDEquiv);
  // blanks around "SI" switch a setting off, except the purchase discount, which is trimmed
  fijaCfg("PideDepositoEnCptes", "SI ");
  fijaCfg("ComprasDescuentoPorArticulo", " si ");
  EXPECT_FALSE(AjustesDisposicion::Lee().pideDeposito);
  EXPECT_TRUE(AjustesDisposicion::Lee().descuentoCompras);
  g_.SetGeometry(0, 0, 3000, 2000);
  dispone("AJ", "STOCK", a);
  EXPECT_EQ(g_.TextMatrix(0, 0), "Codigo");
  EXPECT_EQ(g_.ColWidth(0), X(15));  // column 0 is never cut
  // The layout wants more than this grid can show, so the column is cut to 2600, which is 400 less
  // than the 3000 given to the grid.
  EXPECT_EQ(g_.ColWidth(1), 2600);
}

TEST(PropiedadesEditor, ByColumnAndEditorName) {
  // The mixed case of the name does not keep the editor from being recognised.
  forms::TextBox t(nullptr, "txtEDIT2");
  TextPropiedades(t, 0);
  EXPECT_EQ(t.DataField(), "IdArticulo");
  EXPECT_EQ(t.MaxLength(), 35);
  EXPECT_EQ(t.Tag(), "v_ma_articulos");
  // Column 0 has just filled the properties, so these columns must clear them; otherwise the
  // editor would go on with the field, tag and length limit of the previous cell.
  for (long c : {9L, 19L, 100L}) {
    TextPropiedades(t, c);
    EXPECT_EQ(t.DataField(), "");
    EXPECT_EQ(t.Tag(), "");
    EXPECT_EQ(t.MaxLength(), 0);
  }
  // For the same column the editor's name decides the properties, and an unknown name gets empty
  // ones.
  EXPECT_EQ(PropiedadesDeColumna("TxtEdit3", 0).Tag, "MA_CUENTAS/SOLOIMPUTABLES");
  EXPECT_EQ(PropiedadesDeColumna("Otro", 0).DataField, "");
}

TEST_F(Disposicion, CompanionGridsFollowTheNoAmountsRule) {
  grid::FlexGrid t, c, tot;
  GrillasComprobante gr;
  gr.tareas = &t, gr.conceptos = &c, gr.totales = &tot;
  AjustesDisposicion a;
  a.noImportesEnOT = true;
  InicializaGrids(gr, medida_, "  OT", a);
  EXPECT_EQ(t.Cols(), 24);
  EXPECT_EQ(t.ColWidth(3), 0);
  EXPECT_EQ(t.ColWidth(2), 0);
  // Columns 2 and 3 are hidden, and column 1 comes to 3700 + 2200 + 700 = 6600 twips.
  EXPECT_EQ(t.ColWidth(1), X(37) + X(22) + X(7));
  EXPECT_EQ(t.TextMatrix(0, 23), "AuxTasaIVA");
  EXPECT_EQ(c.ColWidth(0), X(52) + X(16));
  EXPECT_EQ(c.TextMatrix(0, 1), "Importe S/Iva");
  EXPECT_EQ(tot.Rows(), 5);
  EXPECT_EQ(tot.TextMatrix(0, 1), "Cantidad ITEM'S");
  SetColVisible(t, 30, true);  // no such column: ignored
  SetColVisible(t, 5, true);
  // Visibility is nothing but the width: showing this column gives it 1000 twips and hiding it
  // sets 0.
  EXPECT_EQ(t.ColWidth(5), 1000);
  SetColVisible(t, 5, false);
  EXPECT_EQ(t.ColWidth(5), 0);
}

class AnchosGuardados : public BaseGrilla {};

TEST_F(AnchosGuardados, KeptPerUserAndAppliedAfterTheLayout) {
  gUsuarioLogeado = "ana";
  grid::FlexGrid g;
  VentanaGrilla v{&g, nullptr, &medida_, "  AJ - Ajuste", false};
  InicializaGridsVentana(v);
  EXPECT_EQ(g.ColWidth(0), 1500);  // no setting: the layout's widths
  g.SetColWidth(0, 1234), g.SetColWidth(1, 4000);
  GrabaAnchoColumnas(g);
  // The user's name ends the key in capitals. The five items are the widths of columns 0, 1, 5, 8
  // and 6, in that order; column 6 is hidden in this layout, hence the last 0.
  EXPECT_EQ(Cfg("CFG_GRIDART_STK_ANA"), "1234|4000|800|1300|0|");
  gUsuarioLogeado = "beto";
  InicializaGridsVentana(v);
  EXPECT_EQ(g.ColWidth(0), 1500);  // another user keeps his own
  gUsuarioLogeado = "ana";
  InicializaGridsVentana(v);
  EXPECT_EQ(g.ColWidth(0), 1234);
  EXPECT_EQ(g.ColWidth(1), 4000);

  // Fewer items change only their columns; a tail without "|" counts; more are ignored.
  AplicaAnchoColumnas(g, "10|20");
  EXPECT_EQ(g.ColWidth(0), 10);
  EXPECT_EQ(g.ColWidth(1), 20);
  EXPECT_EQ(g.ColWidth(5), 800);
  AplicaAnchoColumnas(g, "1|2|3|4|900|6|7|");
  EXPECT_EQ(g.ColWidth(6), 900);

  // The transfer mode hides the warehouse, the automatic lots show column 24.
  gAsignaLoteAutomaticoIng = true;
  v.transferencia = true;
  fijaCfg("CFG_GRIDART_STK_ANA", "1|2|3|4|900|");
  InicializaGridsVentana(v);
  // The saved 900 for column 6 loses to the transfer mode, so the hiding has to come after the
  // saved widths are applied.
  EXPECT_EQ(g.ColWidth(6), 0);
  EXPECT_EQ(g.ColWidth(24), 2000);
  EXPECT_EQ(g.TextMatrix(0, 24), "Nro. Lote");
}

}  // namespace
