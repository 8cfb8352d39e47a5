// The lot-and-position form offscreen, opened as the voucher grid opens it: quantities
// typed over two positions, refused and accepted, and the lists handed back.

#include "voucher/extras/tests/PruebaPosiciones.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"
#include "voucher/extras/FrmLoteyPosicion.h"
#include "voucher/grid/PedidoLotesSeries.h"

#include <QApplication>
#include <QTimer>

#include <functional>

using forms::testing::FormDriver;
using grid::vbKeyReturn;
using vextras::FrmLoteyPosicion;

namespace {

// Schedules the steps for when the form is visible and so must be called before pide, which
// returns only after the form closes. It looks again every 10 ms, up to 51 times, then reports a
// failure.
void AlMostrarse(std::function<void(FrmLoteyPosicion&, FormDriver&)> pasos, int intentos = 50) {
  QTimer::singleShot(10, [pasos, intentos] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<FrmLoteyPosicion*>(w); f && f->isVisible()) {
        FormDriver d(f);
        pasos(*f, d);
        return;
      }
    if (intentos > 0) return AlMostrarse(pasos, intentos - 1);
    ADD_FAILURE() << "the form was not shown";
  });
}

}  // namespace

// Two positions with 4 and 8 available and no lots, so a request of 10 is proposed as 4 and 6.
class FrmLoteyPosicionTest : public PruebaPosiciones {
 protected:
  void SetUp() override {
    PruebaPosiciones::SetUp();
    vextras::InstalaFrmLoteyPosicion();
    ponPosicion("A-01", 1), ponPosicion("B-07", 2);
    ponSaldo("A-01", "", "4"), ponSaldo("B-07", "", "8");
  }
  void TearDown() override {
    vgrid::InstalaDialogoLoteyPosicion(nullptr);
    PruebaPosiciones::TearDown();
  }
  QString posiciones_, lotes_;
  void pide(double cantidad) {
    vgrid::PidePosicionLote("105", "   1", cantidad, "   1", "", "", posiciones_, lotes_, true,
                            false);
  }
};

// Goes from the proposal 4 and 6 to the accepted 3 and 7, through two refused entries and one
// refused Accept.
TEST_F(FrmLoteyPosicionTest, RepartePorPosicionesConSusControles) {
  AlMostrarse([](FrmLoteyPosicion& f, FormDriver& d) {
    grid::FlexGrid& g = d.Grid("MSFlexGrid1");
    EXPECT_EQ(f.windowTitle(), "Posiciones (Deposito:    1)");
    EXPECT_EQ(d.Text("lblArticulo"), "105");
    EXPECT_EQ(g.TextMatrix(1, 4), "4");  // the proposal
    EXPECT_EQ(g.TextMatrix(2, 4), "6");
    d.ClickCell("MSFlexGrid1", 1, 4);
    d.Type("7");
    EXPECT_TRUE(f.TxtEdit->isVisible());
    // The expected box is registered before the key press, because the message opens while the key
    // is being handled.
    d.Boxes().expectMsgBox(dialogs::vbOK, "No hay disponible para esa posicion",
                           QStringLiteral("Aviso al Operador"));
    d.Press(vbKeyReturn);
    EXPECT_TRUE(f.TxtEdit->isVisible());  // refused: the editor keeps the text
    EXPECT_EQ(f.TxtEdit->Text(), "7");
    EXPECT_EQ(g.TextMatrix(1, 4), "4");
    // The backspace removes the refused 7 that the editor kept.
    d.Type("\b-1");
    d.Boxes().expectMsgBox(dialogs::vbOK, "La Cantidad no puede ser Menor a Cero");
    d.Press(vbKeyReturn);
    d.Type("\b\b3");
    d.Press(vbKeyReturn);
    EXPECT_FALSE(f.TxtEdit->isVisible());
    EXPECT_EQ(g.TextMatrix(1, 4), "3");
    // An accepted Enter also moves the current cell down one row.
    EXPECT_EQ(g.Row(), 2);
    // 3 + 6 = 9 falls short of 10, and this opening gets the plain notice instead of the offer to
    // adjust.
    d.Boxes().expectMsgBox(dialogs::vbOK,
                           "La suma de cantidades informadas es Menor a la cantidad solicitada");
    d.Click("CmdAceptar");
    EXPECT_TRUE(f.isVisible());
    // Typed and not yet entered: Accept takes it.
    d.ClickCell("MSFlexGrid1", 2, 4);
    // 3 + 7 = 10 matches the request, so no box is expected on Accept.
    d.Type("7");
    d.Screenshot("FrmLoteyPosicion");
    d.Click("CmdAceptar");
    EXPECT_FALSE(f.isVisible());
  });
  pide(10);
  EXPECT_EQ(posiciones_, "|A-01*3|B-07*7|");
  EXPECT_EQ(lotes_, "");
}

// Leaving the cell with a click runs the same check as Enter: 9 exceeds the 4 available, so the
// message appears and the grid keeps the proposed 4. Cancel then hands back an empty list.
TEST_F(FrmLoteyPosicionTest, UnClicEnOtraCeldaNoSaltaElControl) {
  AlMostrarse([](FrmLoteyPosicion&, FormDriver& d) {
    grid::FlexGrid& g = d.Grid("MSFlexGrid1");
    d.ClickCell("MSFlexGrid1", 1, 4);
    d.Type("9");
    d.Boxes().expectMsgBox(dialogs::vbOK, "No hay disponible para esa posicion");
    d.ClickCell("MSFlexGrid1", 2, 4);
    EXPECT_EQ(g.TextMatrix(1, 4), "4");
    d.Click("CmdCancelar");
  });
  pide(10);
  EXPECT_EQ(posiciones_, "");
}
