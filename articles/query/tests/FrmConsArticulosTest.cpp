#include "articles/query/tests/ConsultaAbierta.h"

#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "session/ModSesion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

using forms::testing::FormDriver;

namespace {

QTreeWidgetItem* nodo(QTreeWidget* t, const QString& texto) {
  const auto hallados = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
  return hallados.isEmpty() ? nullptr : hallados.front();
}

void clicEn(QTreeWidget* t, QTreeWidgetItem* item, bool doble = false) {
  ASSERT_NE(item, nullptr);
  t->scrollToItem(item);
  const QPoint p = t->visualItemRect(item).center();
  QWidget* vista = t->viewport();
  for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(tipo, p, vista->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vista, &e);
  }
  if (doble) {
    QMouseEvent e(QEvent::MouseButtonDblClick, p, vista->mapToGlobal(p), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vista, &e);
  }
  QCoreApplication::processEvents();
}

QStringList codigos(QTreeWidget* lista) {
  QStringList r;
  for (int i = 0; i < lista->topLevelItemCount(); ++i) r << lista->topLevelItem(i)->text(0);
  return r;
}

TEST_F(FrmConsArticulosTest, OpensFromTheVoucherWithItsTreesAndAnEmptyList) {
  EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" (Se muestran hasta 1000 registros)")));
  EXPECT_TRUE(f->txtFields(7)->Text().isEmpty());
  EXPECT_EQ(f->txtFields(3)->Text(), QStringLiteral("1"));
  EXPECT_EQ(f->ListView1->topLevelItemCount(), 0);
  ASSERT_NE(nodo(f->TreeView1, QStringLiteral("(Todos)")), nullptr);
  EXPECT_NE(nodo(f->TreeView1, QStringLiteral("1-Ferretería")), nullptr);
  EXPECT_NE(nodo(f->TreeView2, QStringLiteral("0101 - Tornillería")), nullptr);
  EXPECT_EQ(nodo(f->TreeView2, QStringLiteral("0101 - Tornillería"))->parent()->text(0),
            QStringLiteral("01 - Ferretería"));
  // Images default to the picture folder of the installation.
  EXPECT_EQ(f->CarpetaImagenes, QStringLiteral("Imagenes\\ImagenesWeb\\"));
  // The "(Todos)" root cannot be collapsed.
  QTreeWidgetItem* raiz = nodo(f->TreeView1, QStringLiteral("(Todos)"));
  f->TreeView1->collapseItem(raiz);
  EXPECT_TRUE(raiz->isExpanded());
}

TEST_F(FrmConsArticulosTest, TreeClickFilterAndBarcodeFillTheList) {
  clicEn(f->TreeView1, nodo(f->TreeView1, QStringLiteral("1-Ferretería")));
  EXPECT_EQ(codigos(f->ListView1), (QStringList{"101", "102", "107", "108"}));
  EXPECT_EQ(f->ListView1->headerItem()->text(3), QStringLiteral("Precio 1"));
  d->Screenshot(QStringLiteral("consulta-articulos-lista"));

  clicEn(f->TreeView2, nodo(f->TreeView2, QStringLiteral("02 - Alimentos")));
  EXPECT_EQ(codigos(f->ListView1), (QStringList{"105", "106"}));

  // Alt and a letter reach a filter box; capitals are typed as text.
  d->Focus(QStringLiteral("txtFields(5)"));
  d->Press('D', 4);
  EXPECT_EQ(d->Focused(), QStringLiteral("txtFields(0)"));
  d->Type(QStringLiteral("TUERCA"));
  EXPECT_EQ(f->txtFields(0)->Text(), QStringLiteral("TUERCA"));
  d->Click(QStringLiteral("CmdBuscar"));
  EXPECT_EQ(codigos(f->ListView1), QStringList{"108"});
  d->Type(QStringLiteral("txtFields(0)"), QString());
  f->txtFields(0)->SetText(QString());

  d->Type(QStringLiteral("TxtBarCode"), QStringLiteral(" 7790001000103 \r"));
  EXPECT_EQ(codigos(f->ListView1), QStringList{"103"});
  // Typing a letter in the list starts a quick search with it.
  d->Focus(QStringLiteral("ListView1"));
  d->Press('P');
  EXPECT_EQ(f->TxtBusqueda->Text(), QStringLiteral("P"));
  d->Type(QStringLiteral("intura\r"));
  EXPECT_EQ(codigos(f->ListView1), QStringList{"103"});
  EXPECT_TRUE(f->TxtBusqueda->Text().isEmpty());
}

TEST_F(FrmConsArticulosTest, ChosenArticleShowsItsDetailStockBySimilarAndGoesToTheCart) {
  clicEn(f->TreeView1, nodo(f->TreeView1, QStringLiteral("1-Ferretería")));
  clicEn(f->ListView1, f->ListView1->topLevelItem(0));
  EXPECT_EQ(f->TxtOculto->Text(), QStringLiteral("101"));
  const grid::FlexGrid& stock = f->MSFlexGrid3->model();
  EXPECT_EQ(stock.TextMatrix(1, 1), QStringLiteral("1-Depósito Central"));
  EXPECT_EQ(stock.TextMatrix(1, 2), QStringLiteral("2000"));
  EXPECT_EQ(stock.TextMatrix(2, 2), QStringLiteral("500"));
  EXPECT_TRUE(f->TieneSimilares);
  EXPECT_TRUE(f->MSFlexGrid1->isVisible());
  EXPECT_EQ(f->MSFlexGrid1->model().TextMatrix(1, 1), QStringLiteral("108"));
  EXPECT_TRUE(
      f->LblSimilares->Caption().startsWith(QStringLiteral("Articulos Similares a 101 | ")));
  d->Screenshot(QStringLiteral("consulta-articulos-detalle"));

  // Double click: the quantity panel; its acceptance puts the article in the cart.
  clicEn(f->ListView1, f->ListView1->topLevelItem(0), /*doble=*/true);
  ASSERT_TRUE(f->FrmCantidad->isVisible());
  d->Type(QStringLiteral("TxtCantidad"), QStringLiteral("12"));
  d->Click(QStringLiteral("CmdAceptarCantidad"));
  EXPECT_FALSE(f->FrmCantidad->isVisible());
  d->Press(grid::vbKeyF2);
  EXPECT_EQ(entregado, QStringList{"101=12"});
  EXPECT_EQ(ConsultaArticulosAbierta(), nullptr) << "F2 closes the window";
}

TEST_F(FrmConsArticulosTest, CatalogueModeMovesTheListBesideThePictureFrame) {
  EXPECT_FALSE(f->frmImgCatalogo->isVisible());
  const int izquierda = f->ListView1->x();
  d->Click(QStringLiteral("chkImagenes"));
  EXPECT_TRUE(f->frmImgCatalogo->isVisible());
  EXPECT_GT(f->ListView1->x(), izquierda);
  d->Click(QStringLiteral("cmdCatAgregar"));
  EXPECT_EQ(f->txtCatcantidad->Text(), QStringLiteral("2"));
  d->Click(QStringLiteral("cmdCatQuitar"));
  d->Click(QStringLiteral("cmdCatQuitar"));
  d->Click(QStringLiteral("cmdCatQuitar"));
  EXPECT_EQ(f->txtCatcantidad->Text(), QStringLiteral("0"));
  d->Screenshot(QStringLiteral("consulta-articulos-catalogo"));
  d->Click(QStringLiteral("chkImagenes"));
  EXPECT_FALSE(f->frmImgCatalogo->isVisible());
}

TEST_F(FrmConsArticulosTest, APriceClassOutsideTheEightPricesStopsTheSearch) {
  f->txtFields(3)->SetText(QStringLiteral("9"));
  d->Boxes().expectMsgBox(1, QStringLiteral("Clase de Precio incorrecta!"));
  d->Click(QStringLiteral("CmdBuscar"));
  EXPECT_EQ(f->txtFields(3)->Text(), QStringLiteral("9"));
  EXPECT_EQ(f->ListView1->topLevelItemCount(), 0);
}

}  // namespace
