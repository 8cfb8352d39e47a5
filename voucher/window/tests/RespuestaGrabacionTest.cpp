// A long save keeps the window responsive: a timer that falls due while F2 runs fires before
// the save ends, and the voucher is saved whole.

#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/forms/testing/FormDriver.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/BusquedaCodigo.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

namespace c = stock::col;

class RespuestaGrabacion : public VentanaAlmacenPrueba {};

// The save runs inside the key press, so the timer can fire before Press returns only if the save
// itself lets events be processed. The callback copies "guardando" at that moment, which tells a
// firing during the save from a later one.
TEST_F(RespuestaGrabacion, ATimerFiresDuringTheSaveOfAThousandLines) {
  vwin::FrmZxAlmacen& v = Abre(QString());
  v.BusquedaCodigo2->DeshabilitarBCTodos = true;
  forms::testing::FormDriver d(&v);
  v.show();
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  grid::FlexGrid& g = v.Grilla();
  constexpr int kLineas = 1000;
  // Row 0 is the heading, so a thousand lines need 1001 rows.
  g.SetRows(kLineas + 1);
  for (int f = 1; f <= kLineas; ++f) {
    const QString art = f % 2 ? QStringLiteral("101") : QStringLiteral("108");
    // The cells are written straight into the grid instead of typed, so the derived ones must be
    // given as well: quantity 2 by coefficient 1 gives CantidadUD 2. The lot, serial and size
    // flags are off, so no line needs numbers.
    for (const auto& [col, texto] : {std::pair<int, QString>{c::Articulo, art},
                                     {c::Unidad, "1"},
                                     {c::Cantidad, "2"},
                                     {c::Coeficiente, "1"},
                                     {c::IdUnidadBase, "1"},
                                     {c::CantidadUD, "2"},
                                     {c::PideSerie, "0"},
                                     {c::PideLote, "0"},
                                     {c::PideTalle, "0"},
                                     {c::Costo, "1"}})
      g.SetTextMatrix(f, col, texto);
  }
  dialogs::ScriptedDialogs& cajas = d.Boxes();
  // The answers must be queued before F2, because the boxes come up while the key press is still
  // running.
  cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
  cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));

  const QString filas = QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR'");
  // The count is compared with the one taken before, so receipts already in the database do not
  // matter.
  const int antes = valor(filas).toInt();
  bool guardando = true, disparo = false, durante = false;
  QElapsedTimer reloj;
  QTimer::singleShot(10, [&] {
    disparo = true;
    durante = guardando;
  });
  reloj.start();
  // 113 is the key code of F2.
  d.Press(113);
  guardando = false;
  const qint64 duro = reloj.elapsed();
  cajas.verify();
  ASSERT_FALSE(v.Estado().mHayError);
  EXPECT_EQ(valor(filas).toInt() - antes, kLineas);
  ASSERT_TRUE(disparo);
  EXPECT_TRUE(durante) << "the save took " << duro << " ms without yielding to the timer";
}

}  // namespace
