// How an outgoing line's stock is chosen: by lot whenever the line keeps lots, expiry dates
// or sizes, whether or not it also asks for series; and when an incoming line keeps lots.

#include "platform/grid/FlexGrid.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/window/FrmZxAlmacenServicios.h"

#include <gtest/gtest.h>

namespace {

namespace c = stock::col;

// Row 1 of one grid serves all the cases, so each pass writes all four flags again and nothing
// carries over from the case before. "-1" is a set flag and "0" a clear one.
TEST(LotesSalida, LotsExpiryOrSizesChooseByLotWithOrWithoutSeries) {
  struct Caso {
    const char *lote, *serie, *perecedero, *talle;
    bool porLote;
  };
  // Serials alone give false, yet serials together with expiry or sizes give true: the serial flag
  // neither causes the choice by lot nor cancels it.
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

TEST(LotesSalida, AnIncomingLineKeepsLotsOfItsOwnNumberedAtSavingOrByExpiry) {
  struct Caso {
    const char *lote, *perecedero;
    bool automaticos, conLotes;
  };
  // The second and last cases differ only in the lot flag, with automatic numbering on: "0" still
  // keeps lots, while an empty cell does not, so blank must not be read as "0".
  const Caso casos[] = {
      {"-1", "0", false, true}, {"0", "0", true, true}, {"0", "0", false, false},
      {"0", "-1", false, true}, {"", "0", true, false},
  };
  grid::FlexGrid g;
  g.SetCols(120);
  g.SetRows(2);
  // The setting is a global of the whole test program; it is put back at the end so that tests run
  // later see the value they started with. EXPECT_EQ does not leave the function, so a failed case
  // still reaches that line.
  const bool antes = gAsignaLoteAutomaticoIng;
  for (const Caso& k : casos) {
    gAsignaLoteAutomaticoIng = k.automaticos;
    g.SetTextMatrix(1, c::PideLote, QLatin1String(k.lote));
    g.SetTextMatrix(1, c::EsPerecedero, QLatin1String(k.perecedero));
    EXPECT_EQ(vwin::LotesDeEntrada(g, 1), k.conLotes)
        << k.lote << ' ' << k.perecedero << ' ' << k.automaticos;
  }
  gAsignaLoteAutomaticoIng = antes;
}

}  // namespace
