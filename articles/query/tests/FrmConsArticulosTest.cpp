#include "articles/query/ArbolesArticulos.h"
#include "articles/query/ParesRubroTipo.h"
#include "articles/query/tests/ConsultaAbierta.h"

#include "data/testing/BaseDatosPrueba.h"
#include "lookup/tests/PresentadorPrueba.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "session/ModSesion.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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

// The rubro tree reads only the pairs that have articles; it must show what the view of every
// combination gives: rubros and brands missing from their tables, empty and Null codes, codes
// that differ only in case or trailing blanks.
TEST_F(FrmConsArticulosTest, RubroTreeFromThePairsWithArticlesEqualsTheViewsTree) {
  ejecuta(QStringLiteral(
      "INSERT INTO V_TA_RUBROS (idrubro, DESCRIPCION) VALUES ('  AB', 'Letras'), ('   9', NULL);"
      "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdRubro, IdTipo, IdFamilia) VALUES "
      "('901', 'Sin rubro', NULL, '   2', '04'), ('902', 'Rubro ajeno', '  77', '   1', NULL), "
      "('903', 'Marca ajena', '   2', '  55', '0101'), ('904', 'Sin marca', '   4', NULL, NULL), "
      "('905', 'Vacio', '    ', '', NULL), ('906', 'Minusculas', '  ab', '   1', NULL), "
      "('907', 'Mayusculas', '  AB', '   1', '04'), ('908', 'Blancos', '   9', '   3', NULL), "
      "('909', 'Blancos', '   9 ', '   3 ', '0102'), ('910', 'Nada', NULL, NULL, NULL)"));
  const auto nodos = [](const QString& sql) {
    ado::Recordset rs;
    EXPECT_TRUE(rs.Open(sql, gDB().gCnn));
    std::vector<consulta::FilaRubro> filas;
    const auto campo = [&](const char* n) { return rs.Fields(QLatin1String(n)).Value(); };
    for (; !rs.EOF(); rs.MoveNext())
      filas.push_back(
          {campo("idRubro"), campo("DescrRubros"), campo("idTipo"), campo("DescrTipo"), {}, {}});
    QStringList r;
    for (const consulta::NodoArbol& n : consulta::ArmaArbolRubros(filas, false))
      r << n.clave + QLatin1Char('<') + n.padre + QLatin1Char('=') + n.texto;
    return r;
  };
  const QStringList vista =
      nodos(QStringLiteral("SELECT * FROM VT_RubroTipoDescripciones  ORDER BY IDRubro,IdTipo"));
  EXPECT_EQ(nodos(consulta::SqlArbolRubros(false)), vista);
  EXPECT_TRUE(vista.contains(QStringLiteral("D|NULL|<D|=(Sin Rubro Asociado)")));
  EXPECT_TRUE(vista.contains(QStringLiteral("D|77|<D|=77-")));
  EXPECT_TRUE(vista.contains(QStringLiteral("D|4|NULL|<D|4|=(Sin Marca Asociada)")));
  // And the window shows those nodes, in that order.
  f->CargarRubros();
  QStringList arbol;
  for (QTreeWidgetItemIterator it(f->TreeView1); *it; ++it)
    arbol << (*it)->data(0, Qt::UserRole).toString() + QLatin1Char('<') +
                 ((*it)->parent() ? (*it)->parent()->data(0, Qt::UserRole).toString() : QString()) +
                 QLatin1Char('=') + (*it)->text(0);
  EXPECT_EQ(arbol, vista);
  // Past its limit of pairs the seek gives up, and the window reads the query instead.
  const auto filas = consulta::FilasRubrosPorSaltos(1000);
  ASSERT_TRUE(filas.has_value());
  EXPECT_TRUE(consulta::FilasRubrosPorSaltos(int(filas->size())).has_value());
  EXPECT_FALSE(consulta::FilasRubrosPorSaltos(int(filas->size()) - 1).has_value());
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

TEST_F(FrmConsArticulosTest, EnterOnTheEmptyLastSimilarRowOpensNoPanel) {
  clicEn(f->TreeView1, nodo(f->TreeView1, QStringLiteral("1-Ferretería")));
  clicEn(f->ListView1, f->ListView1->topLevelItem(0));
  grid::FlexGrid& g = f->MSFlexGrid1->model();
  ASSERT_EQ(g.Rows(), 3);  // header, 108, the empty last row
  d->Focus(QStringLiteral("MSFlexGrid1"));
  g.SetRow(2);
  d->Press(grid::vbKeyReturn);
  EXPECT_FALSE(f->FrmCantidad->isVisible());
  d->Focus(QStringLiteral("MSFlexGrid1"));
  g.SetRow(1);
  d->Press(grid::vbKeyReturn);
  EXPECT_TRUE(f->FrmCantidad->isVisible());
  EXPECT_EQ(f->LblDescripcion->Caption(), QStringLiteral("Tuerca hexagonal 8 mm"));
}

TEST_F(FrmConsArticulosTest, APriceClassAboveFiveOrFractionalStopsTheSearch) {
  for (const char* clase : {"6", "9", "2.5"}) {
    f->txtFields(3)->SetText(QLatin1String(clase));
    d->Boxes().expectMsgBox(1, QStringLiteral("Clase de Precio incorrecta!"));
    d->Click(QStringLiteral("CmdBuscar"));
    EXPECT_EQ(f->txtFields(3)->Text(), QLatin1String(clase));
    EXPECT_EQ(f->ListView1->topLevelItemCount(), 0) << clase;
  }
  f->txtFields(3)->SetText(QStringLiteral("05"));
  d->Click(QStringLiteral("CmdBuscar"));
  EXPECT_EQ(f->txtFields(3)->Text(), QStringLiteral("5"));
  EXPECT_GT(f->ListView1->topLevelItemCount(), 0);
}

// Leaving the class box runs the last query again with the class typed: a fraction, which
// names no price column, leaves the list as it was, with no error; a whole class shows its
// prices, also written "03".
TEST_F(FrmConsArticulosTest, LeavingTheClassBoxWithAFractionKeepsTheListWithoutAnError) {
  clicEn(f->TreeView1, nodo(f->TreeView1, QStringLiteral("1-Ferretería")));
  const QStringList antes = codigos(f->ListView1);
  ASSERT_FALSE(antes.isEmpty());
  const QString precio = f->ListView1->topLevelItem(0)->text(3);
  ASSERT_TRUE(d->Focus(QStringLiteral("txtFields(3)")));
  f->txtFields(3)->SetText(QStringLiteral("2.5"));
  ASSERT_TRUE(d->Focus(QStringLiteral("ListView1")));  // any box not scripted fails
  EXPECT_EQ(codigos(f->ListView1), antes);
  EXPECT_EQ(f->ListView1->topLevelItem(0)->text(3), precio);
  ASSERT_TRUE(d->Focus(QStringLiteral("txtFields(3)")));
  f->txtFields(3)->SetText(QStringLiteral("03"));
  ASSERT_TRUE(d->Focus(QStringLiteral("ListView1")));
  EXPECT_EQ(codigos(f->ListView1), antes);
  EXPECT_EQ(f->ListView1->headerItem()->text(3), QStringLiteral("Precio 03"));
  // A search asked for with the fraction says why it does not run.
  f->txtFields(3)->SetText(QStringLiteral("2.5"));
  d->Boxes().expectMsgBox(1, QStringLiteral("Clase de Precio incorrecta!"));
  clicEn(f->TreeView1, nodo(f->TreeView1, QStringLiteral("1-Ferretería")));
  EXPECT_EQ(codigos(f->ListView1), antes);
}

// F5 on a box whose tag names a table (the sale condition) puts the key of the row chosen into
// the box and validates it as Enter would; a lookup left without a choice empties the box.
TEST_F(FrmConsArticulosTest, F5OnTheSaleConditionPutsTheChosenKeyAndValidatesIt) {
  auto presentador = std::make_shared<PresentadorPrueba>();
  Lib_ClsCons3::setPresentador(presentador);
  ASSERT_TRUE(d->Focus(QStringLiteral("txtFields(8)")));
  d->Press(grid::vbKeyF5);
  ASSERT_FALSE(presentador->sentencias.isEmpty());
  EXPECT_TRUE(presentador->sentencias.last().contains(
      QStringLiteral("WHERE (HABILITADOPARA = 'V' OR HABILITADOPARA IS NULL)")));
  EXPECT_EQ(f->txtFields(8)->Text().trimmed(), QStringLiteral("2"));
  EXPECT_EQ(f->LblDescCondicionVenta->Caption(),
            QStringLiteral("Cuenta corriente 30 días (Recargo: 0)"));
  EXPECT_FALSE(f->HayError);
  presentador->lista = [](ListaConsulta& l) { l.Cancelar(); };
  ASSERT_TRUE(d->Focus(QStringLiteral("txtFields(8)")));
  d->Press(grid::vbKeyF5);
  EXPECT_TRUE(f->txtFields(8)->Text().isEmpty());
  EXPECT_TRUE(f->LblDescCondicionVenta->Caption().isEmpty());
  Lib_ClsCons3::setPresentador(nullptr);
}

// A code no article has (a draft line whose article was removed): the detail is empty and the
// stock grid still lists every warehouse with 0, with no message.
TEST_F(FrmConsArticulosTest, ACodeNoArticleHasListsEveryWarehouseWithNoStock) {
  const int depositos = valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_DEPOSITO")).toInt();
  ASSERT_GT(depositos, 1);
  f->MuestraDatosArticulo(QStringLiteral("999"));
  EXPECT_TRUE(f->TxtOculto->Text().isEmpty());
  EXPECT_TRUE(f->lblDatos->Caption().isEmpty());
  const grid::FlexGrid& g = f->MSFlexGrid3->model();
  ASSERT_EQ(g.Rows(), depositos + 2);  // header, the warehouses, the empty last row
  for (long r = 1; r <= depositos; ++r) {
    EXPECT_FALSE(g.TextMatrix(r, 1).isEmpty()) << r;
    EXPECT_EQ(g.TextMatrix(r, 2), QStringLiteral("0")) << r;
  }
}

// The voucher's draft command on a window already open brings it back with a new cart and the
// article master's prices, and F2 hands the cart to the caller of that last use.
TEST_F(FrmConsArticulosTest, EveryUseOfTheDraftCommandStartsANewCart) {
  f->TxtUnidad->SetText(QStringLiteral("UN"));
  f->TxtCantidad->SetText(QStringLiteral("2"));
  f->Insertar(QStringLiteral("101"), false);
  ASSERT_EQ(f->MSFlexGrid2->model().TextMatrix(1, 0), QStringLiteral("101"));
  f->txtFields(7)->SetText(QStringLiteral("1"));
  QStringList segundo;
  ConsultaArticulosInstalada().AbreBorrador([&](stock::Grilla& carrito) {
    for (long r = 1; r < carrito.Rows(); ++r)
      if (!carrito.TextMatrix(r, 0).isEmpty()) segundo << carrito.TextMatrix(r, 0);
  });
  ASSERT_EQ(ConsultaArticulosAbierta(), f) << "one window at a time";
  EXPECT_EQ(f->MSFlexGrid2->model().Rows(), 2);
  EXPECT_TRUE(f->MSFlexGrid2->model().TextMatrix(1, 0).isEmpty());
  EXPECT_TRUE(f->txtFields(7)->Text().isEmpty());
  f->Insertar(QStringLiteral("102"), false);
  d->Press(grid::vbKeyF2);
  EXPECT_EQ(segundo, QStringList{"102"});
  EXPECT_TRUE(entregado.isEmpty());
}

// Moving along the list with the keys shows each article reached, so Enter opens the quantity
// panel with that article's description and unit.
TEST_F(FrmConsArticulosTest, ARowReachedWithTheKeysShowsItsArticle) {
  clicEn(f->TreeView1, nodo(f->TreeView1, QStringLiteral("1-Ferretería")));
  ASSERT_GE(f->ListView1->topLevelItemCount(), 2);
  clicEn(f->ListView1, f->ListView1->topLevelItem(0));
  ASSERT_EQ(f->TxtOculto->Text(), f->ListView1->topLevelItem(0)->text(0));
  d->Focus(QStringLiteral("ListView1"));
  d->Press(grid::vbKeyDown);
  const QString segundo = f->ListView1->topLevelItem(1)->text(0);
  ASSERT_EQ(f->ListView1->currentItem(), f->ListView1->topLevelItem(1));
  EXPECT_EQ(f->TxtOculto->Text(), segundo);
  EXPECT_TRUE(
      f->LblSimilares->Caption().startsWith(QStringLiteral("Articulos Similares a ") + segundo));
  d->Press(grid::vbKeyReturn);
  ASSERT_TRUE(f->FrmCantidad->isVisible());
  EXPECT_EQ(
      f->LblDescripcion->Caption(),
      valor(QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE TRIM(IDARTICULO) = '") +
            segundo + QLatin1Char('\''))
          .toString());
}

// A picture folder set as an absolute path (a shared folder) is where the thumbnails are
// filed: the detail shows the article's picture from there.
TEST_F(FrmConsArticulosTest, TheDetailFindsThePictureInAnAbsolutePictureFolder) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(QDir(carpeta.path()).mkpath(QStringLiteral("thumbs3")));
  QImage imagen(12, 10, QImage::Format_RGB32);
  imagen.fill(Qt::red);
  ASSERT_TRUE(imagen.save(carpeta.filePath(QStringLiteral("thumbs3/101.bmp")), "BMP"));
  ejecuta(
      QStringLiteral("UPDATE V_MA_ARTICULOS SET RutaImagen = 'x' WHERE TRIM(IDARTICULO) = '101'"));
  f->CarpetaImagenes = carpeta.path() + QLatin1Char('/');
  f->MuestraDatosArticulo(QStringLiteral("101"));
  EXPECT_FALSE(f->PctImagen->Picture().isNull());
}

}  // namespace
