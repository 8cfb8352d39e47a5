/*
 * Drives the modal dispatch dialog as a clerk would and checks what ends up in the voucher or in
 * the dialog's own data. The steps for a dialog are queued before the call that shows it, because
 * that call blocks and the steps run from a timer meanwhile. Expected message boxes are likewise
 * registered before the action that raises them. The last test needs no window: it reads a stored
 * lot's dispatch straight from the table.
 */
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"
#include "voucher/grid/Despacho.h"
#include "voucher/grid/FrmDespacho.h"
#include "voucher/grid/tests/BaseGrilla.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vgrid;
using forms::testing::FormDriver;

namespace {

void AlMostrarse(std::function<void(FrmDespacho&, FormDriver&)> pasos) {
  AlMostrarseDialogo<FrmDespacho>(std::move(pasos));
}

// Answers the origin lookup without a window. The blanks around the code show that the dialog
// keeps it trimmed, as "CH".
struct OrigenElegido : ConsultaOrigenes {
  QString Elige() override { return " CH "; }
};

class Despacho : public BaseGrilla {
 protected:
  void SetUp() override {
    BaseGrilla::SetUp();
    ejecuta("INSERT INTO V_TA_ORIGEN (IdOrigen, DESCRIPCION) VALUES ('CH', 'China')");
  }
  void TearDown() override {
    InstalaConsultaOrigenes(nullptr);
    BaseGrilla::TearDown();
  }
};

TEST_F(Despacho, TheVouchersDispatchIsSetThroughTheDialog) {
  DespachoComprobante v;
  // No steps are queued for this call: answering No must return without opening the dialog.
  cajas_->expectMsgBox(dialogs::vbNo, "será asignado a todos los articulos");
  CmdDespacho_Click(v);
  EXPECT_EQ(v.DespachoCpte, "");

  cajas_->expectMsgBox(dialogs::vbYes, "será asignado a todos los articulos");
  AlMostrarse([](FrmDespacho& f, FormDriver& d) {
    EXPECT_EQ(f.windowTitle(), "Información del Despacho");
    // The blanks around the number are not kept: the voucher receives it trimmed.
    d.Type("TxtFields(1)", " 24001IC04000123 \r");
    d.Type("TxtFields(0)", "CH\r");
    EXPECT_EQ(d.Text("LblDesc"), "China");
    // The third field is still empty here, so F2 is refused and the dialog stays open with what
    // was typed.
    d.Boxes().expectMsgBox(dialogs::vbOK, "Debe completar todos los campos");
    d.Press(grid::vbKeyF2);
    EXPECT_TRUE(f.isVisible());
    d.Type("TxtFields(2)", "Buenos Aires");
    d.Screenshot("despacho");
    d.Click("CmdAceptar");
  });
  CmdDespacho_Click(v);
  EXPECT_EQ(v.DespachoCpte, "24001IC04000123");
  EXPECT_EQ(v.OrigenCpte, "CH");
  EXPECT_EQ(v.AduanaCpte, "Buenos Aires");

  // Cancel empties it; a new voucher starts without it.
  cajas_->expectMsgBox(dialogs::vbYes, "será asignado");
  AlMostrarse([](FrmDespacho&, FormDriver& d) { d.Click("CmdCancelar"); });
  CmdDespacho_Click(v);
  EXPECT_EQ(v.AduanaCpte, "");
  v.DespachoCpte = "X";
  v.NuevoComprobante();
  EXPECT_EQ(v.DespachoCpte, "");
}

TEST_F(Despacho, ThePerishableModeAsksOnlyTheExpiryDate) {
  InstalaConsultaOrigenes(std::make_unique<OrigenElegido>());
  FrmDespacho f;
  f.d.Aduana = "perecedero";
  f.Carga();
  AlMostrarse([](FrmDespacho& f, FormDriver& d) {
    EXPECT_EQ(d.Text("Label5(4)"), "Vencimiento");
    EXPECT_FALSE(f.TxtFields(0)->isVisible());
    // Ten characters are just enough for a date such as 31/12/2027.
    EXPECT_EQ(f.TxtFields(1)->MaxLength(), 10);
    d.Boxes().expectMsgBox(dialogs::vbOK, "Debe completar la fecha de vencimiento");
    d.Click("CmdAceptar");
    d.Screenshot("despacho_vencimiento");
    d.Press(grid::vbKeyF5);  // the origin lookup works here too
    d.Type("TxtFields(1)", "31/12/2027");
    d.Click("CmdAceptar");
  });
  f.ShowModal();
  EXPECT_EQ(f.d.Despacho, "31/12/2027");
  EXPECT_EQ(f.d.Origen, "CH");
  EXPECT_EQ(f.d.Aduana, "");
}

TEST_F(Despacho, TheDispatchOfAStoredLot) {
  ejecuta(
      "INSERT INTO STK_DESPACHOS (NroLote, ControladoPor, IdOrigen, Descripcion) VALUES "
      "('L1', 'Aduana BA', 'CH', 'Importado'), ('L2', '', 'US', '')");
  // The "antes" marks show whether the call wrote its outputs: L1 replaces both, while L2 and a
  // lot that is not stored leave them as they were.
  QString controlado = "antes", origen = "antes";
  ObtieneDespachoLote(" L1 ", controlado, origen);
  EXPECT_EQ(controlado, "Aduana BA");
  EXPECT_EQ(origen, "CH");
  controlado = origen = "antes";
  ObtieneDespachoLote("L2", controlado, origen);  // empty control and no description
  EXPECT_EQ(controlado, "antes");
  EXPECT_EQ(origen, "antes");
  ObtieneDespachoLote("L9' OR 1=1 --", controlado, origen);
  EXPECT_EQ(controlado, "antes");
}

}  // namespace
