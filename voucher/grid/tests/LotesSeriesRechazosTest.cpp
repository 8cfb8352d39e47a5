// Texts the lots-and-series dialog must refuse at entry: a serial or lot holding a separator
// of the lists (it would split into several items) and a quantity past the money range.

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "stock/ListaSeriesLotes.h"
#include "voucher/grid/LotesSeriesDatos.h"
#include "voucher/grid/tests/BaseGrilla.h"

#include <gtest/gtest.h>

using namespace vgrid;

namespace {

class LotesSeriesRechazos : public BaseGrilla {};

TEST_F(LotesSeriesRechazos, ASerialOrLotWithAListSeparatorIsRefused) {
  for (const bool serie : {true, false}) {
    grid::FlexGrid g;
    LotesSeriesDatos d(g);
    d.EsSerie = serie, d.EsLote = !serie, d.Cantidad = 2;
    d.CargaDatos(medida_);
    dialogs::ScriptedDialogs cajas;
    const QString que = serie ? "Número de Serie" : "Número de Lote";
    cajas.expectMsgBox(dialogs::vbOK, "El " + que + " de la fila 1 no puede llevar");
    EXPECT_FALSE(d.CampoValida(1, 1, "S2|S3"));
    cajas.expectMsgBox(dialogs::vbOK, "de la fila 2 no puede llevar");
    EXPECT_FALSE(d.CampoValida(2, 1, QString("L1") + lotes::kSeparadorPar));
    EXPECT_TRUE(d.CampoValida(2, 1, "S1"));
    // What reaches the grid without the editor is checked at Accept: nothing is built.
    g.SetTextMatrix(1, 1, "S1"), g.SetTextMatrix(2, 1, "S2|S3");
    cajas.expectMsgBox(dialogs::vbOK, "de la fila 2 no puede llevar");
    EXPECT_FALSE(d.CmdAceptar_Click());
    EXPECT_EQ(d.Series, "");
    EXPECT_EQ(d.Lotes, "");
    cajas.verify();
  }
}

TEST_F(LotesSeriesRechazos, AQuantityPastTheMoneyRangeIsRefusedNotOverflowed) {
  ponStock("L", "   1", "L1", "", "5");
  grid::FlexGrid g;
  LotesSeriesDatos d(g);
  d.EsConsultaDeSerieLote = d.EsLote = true;
  d.Articulo = "L", d.Deposito = "   1", d.Cantidad = 1;
  d.CargaDatos(medida_);
  dialogs::ScriptedDialogs cajas;
  for (const char* q : {"1E22", "-1E22", "999999999999999"}) {
    cajas.expectMsgBox(dialogs::vbOK, QStringLiteral("excede el máximo permitido"));
    EXPECT_FALSE(d.CampoValida(1, 3, q)) << q;
  }
  EXPECT_TRUE(d.CampoValida(1, 3, "1"));
  cajas.verify();
}

}  // namespace
