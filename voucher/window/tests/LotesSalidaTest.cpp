// How an outgoing line's stock is chosen: by lot whenever the line keeps lots, expiry dates
// or sizes, whether or not it also asks for series.

#include "platform/grid/FlexGrid.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/window/FrmZxAlmacenServicios.h"

#include <gtest/gtest.h>

namespace {

namespace c = stock::col;

TEST(LotesSalida, LotsExpiryOrSizesChooseByLotWithOrWithoutSeries) {
  struct Caso {
    const char *lote, *serie, *perecedero, *talle;
    bool porLote;
  };
  const Caso casos[] = {
      {"-1", "0", "0", "0", true},  {"0", "-1", "0", "0", false}, {"0", "-1", "-1", "0", true},
      {"0", "-1", "0", "-1", true}, {"0", "0", "-1", "0", true},  {"0", "0", "0", "0", false},
  };
  grid::FlexGrid g;
  g.SetCols(120);
  g.SetRows(2);
  for (const Caso& k : casos) {
    g.SetTextMatrix(1, c::PideLote, QLatin1String(k.lote));
    g.SetTextMatrix(1, c::PideSerie, QLatin1String(k.serie));
    g.SetTextMatrix(1, c::EsPerecedero, QLatin1String(k.perecedero));
    g.SetTextMatrix(1, c::PideTalle, QLatin1String(k.talle));
    EXPECT_EQ(vwin::LotesDeSalida(g, 1), k.porLote)
        << k.lote << ' ' << k.serie << ' ' << k.perecedero << ' ' << k.talle;
  }
}

}  // namespace
