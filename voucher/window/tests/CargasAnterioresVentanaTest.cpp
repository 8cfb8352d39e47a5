// "Insertar desde cargas anteriores" at the real window, by keyboard: the saved loads are
// listed by type, number and date, and the chosen one's lines go into the new voucher on
// screen, which keeps its own number and saves as new.
#include "voucher/window/tests/JornadaPrueba.h"

#include "platform/forms/testing/AlMostrarse.h"
#include "platform/grid/KeyCodes.h"
#include "voucher/window/FrmCargasGuardadas.h"

#include <QAction>
#include <QTreeWidget>

namespace {

using namespace jornada;
using forms::testing::AlMostrarse;
using vwin::FrmCargasGuardadas;

class CargasAnterioresVentana : public JornadaTrabajo {};

TEST_F(CargasAnterioresVentana, AnOldLoadsLinesComeIntoTheNewVoucherWhichSavesAsNew) {
  QString viejo;
  {
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    Teclea(v, QStringLiteral("101"), QStringLiteral("7"));
    Teclea(v, QStringLiteral("108"), QStringLiteral("4"));
    Graba(v, "cargas-vieja", true);
    viejo = numero_;
    Comprueba("first issue", {{"101|1||", -7}, {"108|1||", -4}});
  }
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
  const QString nuevo = v.NumeroComprobante();
  ASSERT_NE(nuevo, viejo);

  QStringList filas;
  AlMostrarse<FrmCargasGuardadas>(
      [&](FormDriver& p, FrmCargasGuardadas& f) {
        for (int i = 0; i < f.LstCargas->topLevelItemCount(); ++i) {
          const QTreeWidgetItem* it = f.LstCargas->topLevelItem(i);
          filas << it->text(0) + ' ' + it->text(1) + ' ' + it->text(2);
        }
        p.Screenshot(QStringLiteral("cargas-anteriores-lista"));
        ASSERT_TRUE(p.Focus(QStringLiteral("LstCargas")));
        p.Press(grid::vbKeyReturn);
      },
      "the list of saved loads");
  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("¿Querés continuar?"));
  v.MenuItem(QStringLiteral("MnuImportar2"))->trigger();
  d_->Boxes().verify();

  const QString esperado =
      QStringLiteral("VS ") + viejo.left(4) + '-' + viejo.mid(4) + QStringLiteral(" 15/03/2026");
  ASSERT_EQ(filas.size(), 1) << filas.join('\n').toStdString();
  EXPECT_EQ(filas[0], esperado);
  EXPECT_EQ(v.NumeroComprobante(), nuevo);
  EXPECT_TRUE(v.Estado().mEsAlta);
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_EQ(v.Grilla().TextMatrix(2, c::Articulo).trimmed(), QStringLiteral("108"));
  // The list closed leaves no control focused offscreen: the grid takes it back for F2.
  v.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  Graba(v, "cargas-nueva", true);
  EXPECT_EQ(numero_, nuevo);
  Comprueba("the same lines saved again as a new issue", {{"101|1||", -7}, {"108|1||", -4}});
}

}  // namespace
