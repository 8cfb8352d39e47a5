// The shared pop-up menus and the pending-charges form.

#include "data/testing/BaseDatosPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"
#include "voucher/extras/FrmCtrlCargosReales.h"
#include "voucher/extras/FrmMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

using namespace vextras;

namespace {

// While the menu is popped, chooses its item (or closes it when item is empty).
void AlAbrirseMenu(const QString& item, int intentos = 50) {
  // Popping a menu holds up the test until it closes, so this timer must be set first. It looks
  // for the open popup every 10 ms and fails the test when the tries run out.
  QTimer::singleShot(10, [item, intentos] {
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!m) {
      if (intentos > 0) return AlAbrirseMenu(item, intentos - 1);
      ADD_FAILURE() << "no menu was popped";
      return;
    }
    QAction* a = item.isEmpty() ? nullptr : gFrmMenus().Item(item);
    // Closing only dismisses the menu; the trigger afterwards plays the choice. An empty item name
    // therefore stands for a menu closed without choosing.
    m->close();
    if (a) a->trigger();
  });
}

}  // namespace

// Triggers items directly, without popping their menus, and checks the reply each one leaves.
TEST(FrmMenusTest, RespuestasDeLosMenus) {
  FrmMenus& f = gFrmMenus();
  EXPECT_EQ(f.Menus().size(), 37);
  const QList<std::pair<const char*, const char*>> casos = {
      {"MNU_EmergenteXXVIICambiaImporte", "CambiarImporte"},
      {"MNU_EmergenteXXX_NoInformado", "cambiar"},
      {"Mnu_EmergenteV_SeleccionarTodo", "seleccionar_todas"},
      {"EmergenteXII_SeleccionarTodas", "SeleccionarTodas"},
      {"MNU_EmergenteXXIXEditarParte", "EditarParte"},
      {"MNU_EmergenteXIV_Red", "Red"},
      {"MNU_View_Icono_Pequeno", "IconosPequeños"},
      {"mnu_emergenteXXXII_Cancelar", "NP_Cancelar"},
      {"MNU_EmergenteXXVIICancelar", ""}};
  for (const auto& [item, respuesta] : casos) {
    // The old value shows that the trigger really writes the reply, even for the cancel item,
    // whose reply is empty.
    f.PRespuesta = "anterior";
    ASSERT_NE(f.Item(item), nullptr) << item;
    f.Item(item)->trigger();
    EXPECT_EQ(f.PRespuesta, QString::fromUtf8(respuesta)) << item;
  }
  EXPECT_EQ(f.Menu("MNU_EmergenteXXVIII")->actions().size(), 3);
  EXPECT_TRUE(f.Item("MNU_EmergenteVIAprobar")->isChecked());
  // Triggering a checkable action would normally toggle it off; this item has to stay checked.
  f.Item("MNU_EmergenteVIAprobar")->trigger();
  EXPECT_TRUE(f.Item("MNU_EmergenteVIAprobar")->isChecked());
  // A hidden item can still be found by its name.
  EXPECT_FALSE(f.Item("MNU_Emergente_XV_VerAsiento")->isVisible());
}

// Index 0 exists from the start, so the first element added is 1. Repeating an index, or naming an
// item that is not an array, gives nullptr. The additions go into the one shared instance, so
// later tests see them too.
TEST(FrmMenusTest, ArreglosQueCrecen) {
  FrmMenus& f = gFrmMenus();
  ASSERT_NE(f.AgregaElemento("MNU_EmergenteXIMenu", 1, "Ventas", "MENU_VENTAS"), nullptr);
  // Without a Tag the reply is the caption with its outer blanks removed, "Pérez"; with one, as in
  // the call before, the reply is the Tag.
  ASSERT_NE(f.AgregaElemento("MNU_EmergenteIII_Tecnicos", 1, "  Pérez  "), nullptr);
  EXPECT_EQ(f.AgregaElemento("MNU_EmergenteXIMenu", 1, "otra vez"), nullptr);
  EXPECT_EQ(f.AgregaElemento("MNU_EmergenteXIICancelar", 1, "no es arreglo"), nullptr);
  f.Item("MNU_EmergenteXIMenu", 1)->trigger();
  EXPECT_EQ(f.PRespuesta, "MENU_VENTAS");
  f.Item("MNU_EmergenteXIMenu")->trigger();
  EXPECT_EQ(f.PRespuesta, "");
  f.Item("MNU_EmergenteIII_Tecnicos", 1)->trigger();
  EXPECT_EQ(f.PRespuesta, "Pérez");
  f.Item("MNU_EmergenteIII_Tecnicos")->trigger();
  EXPECT_EQ(f.PRespuesta, "(Tecnico)");
}

// The first popup leaves "CambiarImporte" behind. The second is dismissed and must answer the
// empty text, not that earlier reply.
TEST(FrmMenusTest, UnMenuCerradoSinElegirNoDejaRespuestaVieja) {
  FrmMenus& f = gFrmMenus();
  AlAbrirseMenu("MNU_EmergenteXXVIICambiaImporte");
  EXPECT_EQ(f.Emergente("MNU_EmergenteXXVIII"), "CambiarImporte");
  AlAbrirseMenu("");
  EXPECT_EQ(f.Emergente("MNU_EmergenteXXVIII"), "");
}

// Account C1 has two pending charges: 40000 with a balance, and 40017 whose null balance makes its
// amount of 80 count. Charge 18 has a zero balance and 19 belongs to another account, so neither
// is listed.
class CargosRealesTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo("cargos.db", false);
    fijaCfg("CantidadDecimales", "2");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('C1', 'Cliente Uno')");
    ejecuta(
        "INSERT INTO V_MV_CARGOSAPLICADOS (ID, CUENTA, fecha, concepto, Matricula, IMPORTE, SALDO) "
        "VALUES "
        "(40000, 'C1', '2026-01-05 00:00:00.000', 'Flete', 'AB123', 2000, 1234.5), "
        "(40017, 'C1', NULL, 'Seguro', 'AB123', 80, NULL), "
        "(18, 'C1', '2026-01-06 00:00:00.000', 'Pagado', 'AB123', 50, 0), "
        "(19, 'C2', '2026-01-06 00:00:00.000', 'Otro', 'ZZ', 5, 5)");
    // The entry with Id 99 lets a test tell whether the shared list was replaced or left alone.
    gCargosAAplicar = {CargoAAplicar{99, vb::Currency(1)}};
  }
};

// Follows one charge from loading, through refused and accepted changes of its amount, to the list
// handed back.
TEST_F(CargosRealesTest, ListaLoPendienteYDevuelveLoMarcado) {
  CargosRealesDatos d;
  d.Cliente = "C1";
  d.CargarDatos();
  EXPECT_EQ(d.Titulo, "C1 Cliente Uno");
  ASSERT_EQ(d.Filas.size(), 2);
  EXPECT_EQ(d.Filas[0].Key, "D40000");
  // Amounts are shown with two decimals, right-aligned to 15 characters.
  EXPECT_EQ(d.Filas[0].Texto, "        1234,50");
  EXPECT_EQ(d.Filas[1].Texto, "          80,00");  // no balance: its amount
  EXPECT_EQ(d.Filas[1].Fecha, "");

  cajas_->expectInputBox(QString("1300"), "Menor o Igual a         1234,50");
  cajas_->expectMsgBox(dialogs::vbOK, "El Importe debe ser menor o igual al Importe original",
                       QStringLiteral("Cambio de Importe"));
  EXPECT_FALSE(d.CambiaImporte(0));
  // 1000,126 is shown as 1000,13, but the row keeps the amount as typed, which the check after
  // Acepta relies on.
  cajas_->expectInputBox(QString("1000,126"));
  EXPECT_TRUE(d.CambiaImporte(0));
  EXPECT_EQ(d.Filas[0].Texto, "        1000,13");
  // Zero, a negative amount, a cancelled box and an empty text all leave the amount unchanged, and
  // no message is expected for them.
  for (const std::optional<QString>& r : {std::optional<QString>("0"), std::optional<QString>("-5"),
                                          std::optional<QString>(), std::optional<QString>("")}) {
    cajas_->expectInputBox(r);
    EXPECT_FALSE(d.CambiaImporte(0));
  }
  cajas_->expectInputBox(QString("1100"));
  cajas_->expectMsgBox(dialogs::vbOK, "menor o igual");  // compared with the lowered amount
  EXPECT_FALSE(d.CambiaImporte(0));

  d.Filas[0].Marcada = true;
  d.Acepta();
  ASSERT_EQ(gCargosAAplicar.size(), 2);
  EXPECT_EQ(gCargosAAplicar[0].Id, 40000);
  EXPECT_EQ(gCargosAAplicar[0].Importe,
            vb::Currency::fromDouble(1000.126));  // as typed, not rounded
  // The list ends with an entry whose Id is 0, so one ticked row gives two elements.
  EXPECT_EQ(gCargosAAplicar[1].Id, 0);
}

// An amount kept with more decimals than shown: typing back what is shown is no raise.
TEST_F(CargosRealesTest, ElImporteMostradoSePuedeVolverAEscribir) {
  ejecuta(
      "INSERT INTO V_MV_CARGOSAPLICADOS (ID, CUENTA, fecha, concepto, IMPORTE, SALDO) "
      "VALUES (41, 'C3', '2026-01-05 00:00:00.000', 'Flete', 200, 100.006)");
  CargosRealesDatos d;
  d.Cliente = "C3";
  d.CargarDatos();
  ASSERT_EQ(d.Filas.size(), 1);
  EXPECT_EQ(d.Filas[0].Texto, "         100,01");
  // 100,01 is above the stored 100.006 but equals what is shown, so it is taken as no change: no
  // message, a false result and the stored amount kept. 100,02 is a real raise and is refused.
  cajas_->expectInputBox(QString("100,01"));  // no refusal
  EXPECT_FALSE(d.CambiaImporte(0));
  EXPECT_EQ(d.Filas[0].Importe, vb::Currency::fromDouble(100.006));
  cajas_->expectInputBox(QString("100,02"));
  cajas_->expectMsgBox(dialogs::vbOK, "El Importe debe ser menor o igual al Importe original");
  EXPECT_FALSE(d.CambiaImporte(0));
}

// A list that cannot be read was told by the data layer; the form opens empty.
TEST_F(CargosRealesTest, UnaListaQueNoSePuedeLeerQuedaVacia) {
  // Renaming the table makes the query for the charges fail, while the client's name, read from
  // MA_CUENTAS, still reaches the title.
  ejecuta("ALTER TABLE V_MV_CARGOSAPLICADOS RENAME TO V_MV_CARGOSAPLICADOS_X");
  cajas_->expectMsgBox(dialogs::vbAbort, "V_MV_CARGOSAPLICADOS");
  CargosRealesDatos d;
  d.Cliente = "C1";
  EXPECT_NO_THROW(d.CargarDatos());
  EXPECT_TRUE(d.Filas.isEmpty());
  EXPECT_EQ(d.Titulo, "C1 Cliente Uno");
}

// Two forms in turn: the first is left with Esc after its amount was changed, the second is
// accepted. The inner block destroys the first form and its driver before the second is created.
TEST_F(CargosRealesTest, FormularioOffscreenConMenuYEsc) {
  {
    FrmCtrlCargosReales f;
    f.d.Cliente = "C1";
    f.Form_Load();
    forms::testing::FormDriver d(&f);
    EXPECT_EQ(d.Text("Label1"), "C1 Cliente Uno");
    ASSERT_EQ(f.ListView1->topLevelItemCount(), 2);
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    f.MenuDeFila();  // not ticked: no menu
    f.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Both the menu choice and the answer to the input box are prepared before MenuDeFila, which
    // runs through the two of them in one call.
    AlAbrirseMenu("MNU_EmergenteXXVIICambiaImporte");
    d.Boxes().expectInputBox(QString("600"));
    f.MenuDeFila();
    EXPECT_EQ(f.ListView1->topLevelItem(0)->text(3), "         600,00");
    // No input box is expected here, so asking again because of the old reply would show up as an
    // unexpected box.
    AlAbrirseMenu("");  // dismissed: the earlier reply does not ask again
    f.MenuDeFila();
    d.Screenshot("FrmCtrlCargosReales");
    d.Press(grid::vbKeyEscape);
    // The first row was ticked and lowered to 600, yet the list still holds just the entry set up
    // by the fixture.
    EXPECT_EQ(gCargosAAplicar.size(), 1);  // Esc hands nothing back
    EXPECT_EQ(gCargosAAplicar[0].Id, 99);
  }
  FrmCtrlCargosReales f;
  f.d.Cliente = "C1";
  f.Form_Load();
  forms::testing::FormDriver d(&f);
  // The second row has no balance, so the charge handed back carries its amount of 80; the size of
  // 2 again includes the closing entry.
  f.ListView1->topLevelItem(1)->setCheckState(0, Qt::Checked);
  d.Click("CmdAceptar");
  ASSERT_EQ(gCargosAAplicar.size(), 2);
  EXPECT_EQ(gCargosAAplicar[0].Id, 40017);
  EXPECT_EQ(gCargosAAplicar[0].Importe, vb::Currency(80));
}
