/*
 * Checks the queries behind the article window without opening it: the article list, the detail
 * texts, the stock by deposit and the similar articles. A list test builds a request, for a tree
 * node or through busqueda for a search condition, hands it with the shared entorno to
 * cargarArticulos and reads the rows back with codigos and fila. The list remembers its last query
 * and level between loads, so the order of the loads matters within a test. Many steps first
 * change demo rows with SQL, and such a change stays in force for the later steps of the same
 * test.
 */
#include "articles/query/Carrito.h"
#include "articles/query/DetalleArticulo.h"
#include "articles/query/ListaArticulos.h"

#include "data/testing/BaseDatosPrueba.h"
#include "platform/vb/Regional.h"
#include "stock/ClsCmnCptes.h"

#include <gtest/gtest.h>

using namespace consulta;

namespace {

class ListaArticulosTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    // Prices are compared as formatted text such as "2,50", so the number of decimals is fixed
    // here.
    fijaCfg(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
  }

  // Keeps the order of the list, so comparing the result checks the sorting as well as the
  // contents.
  QStringList codigos() const {
    QStringList r;
    for (const FilaLista& f : lista.Filas()) r << f.codigo;
    return r;
  }
  // The reference points into the rows of the list, so it is to be taken again after each load. A
  // missing code records a failure and falls back to the first row, which needs a list that is not
  // empty.
  const FilaLista& fila(const QString& codigo) const {
    for (const FilaLista& f : lista.Filas())
      if (f.codigo == codigo) return f;
    ADD_FAILURE() << "no row " << codigo.toStdString();
    return lista.Filas().front();
  }
  // With repetir set the tests pass an empty request, because the query then comes from the
  // previous load. The environment is handed over each time and is not remembered.
  bool carga(PedidoArticulos p, bool repetir = false) {
    return lista.cargarArticulos(p, repetir, entorno);
  }
  // Marks the request as a search, so that the condition decides the rows and no tree node is
  // named.
  static PedidoArticulos busqueda(const Condicion& c) {
    PedidoArticulos p;
    p.Where = c;
    p.Busqueda = true;
    return p;
  }

  ListaArticulos lista;
  EntornoLista entorno;
};

TEST_F(ListaArticulosTest, TreeNodesListTheirArticlesWithTheColumnsOfTheirLevel) {
  ejecuta(
      QStringLiteral("UPDATE V_MA_ARTICULOS SET Presentacion = 'Caja x 1' WHERE IDARTICULO = "
                     "'                      102'"));
  PedidoArticulos rubro;
  rubro.Rubro = QStringLiteral("1");
  ASSERT_TRUE(carga(rubro));
  EXPECT_EQ(codigos(), (QStringList{"101", "102", "107", "108"}));
  // This row is read completely before the next load replaces the rows.
  const FilaLista& f = fila(QStringLiteral("101"));
  // the presentation in brackets, none without one
  EXPECT_EQ(f.columnas[1], QStringLiteral("Tornillo autoperforante 8 x 1\""));
  EXPECT_EQ(fila(QStringLiteral("102")).columnas[1],
            QStringLiteral("Taladro percutor 750 W (Caja x 1)"));
  EXPECT_EQ(f.columnas[4], QStringLiteral("   1-Genérica"));
  EXPECT_EQ(f.columnas[5], QStringLiteral("   1-Ferretería"));
  EXPECT_EQ(f.columnas[6], QStringLiteral("010101-Tornillos"));
  EXPECT_EQ(f.columnas[7], QStringLiteral("2.1.01.001-Bulonera del Plata S.R.L."));
  // Icon 4 belongs to a row outside any draft. The same article shows icon 3 once a cart holds it,
  // as the repeat test checks.
  EXPECT_EQ(f.icono, 4);

  // Adding the type narrows the four articles to 102 and takes the list to level 3, where column 5
  // is still filled but columns 6 and 7 are left empty.
  PedidoArticulos marca;
  marca.Rubro = QStringLiteral("1");
  marca.Tipo = QStringLiteral("2");
  ASSERT_TRUE(carga(marca));
  EXPECT_EQ(codigos(), QStringList{"102"});
  EXPECT_EQ(lista.Nivel(), 3);
  EXPECT_FALSE(fila(QStringLiteral("102")).columnas[5].isEmpty());
  EXPECT_TRUE(fila(QStringLiteral("102")).columnas[6].isEmpty());
  EXPECT_TRUE(fila(QStringLiteral("102")).columnas[7].isEmpty());

  PedidoArticulos familia;
  // A shorter family code takes in the longer ones below it: "0101" finds 101, whose row above
  // showed 010101.
  familia.Familia = QStringLiteral("0101");
  ASSERT_TRUE(carga(familia));
  EXPECT_EQ(codigos(), (QStringList{"101", "107", "108"}));
  EXPECT_EQ(lista.Nivel(), 5);

  ejecuta(QStringLiteral(
      "UPDATE V_MA_ARTICULOS SET IdFamilia = NULL WHERE IDARTICULO = '                      104'"));
  // The word NULL asks for the articles without a family, and 104 has just lost its own.
  familia.Familia = QStringLiteral("NULL");
  ASSERT_TRUE(carga(familia));
  EXPECT_EQ(codigos(), QStringList{"104"});
}

TEST_F(ListaArticulosTest, SearchesFindWhatWasTypedAndNothingElse) {
  // The blanks around a scanned or typed barcode are dropped before the search.
  ASSERT_TRUE(carga(busqueda(CondicionCodigoBarra(QStringLiteral(" 7790001000103 ")))));
  EXPECT_EQ(codigos(), QStringList{"103"});
  // The words are looked for one by one and without regard to case: "tornillo" and "8" both occur
  // in "Tornillo autoperforante 8 x 1", although not side by side.
  ASSERT_TRUE(carga(
      busqueda(CondicionBusquedaRapida(QStringLiteral("tornillo 8"), ModoBusqueda::Contiene))));
  EXPECT_EQ(codigos(), QStringList{"101"});
  ASSERT_TRUE(
      carga(busqueda(CondicionBusquedaRapida(QStringLiteral("tor"), ModoBusqueda::ComienzaCon))));
  EXPECT_EQ(codigos(), QStringList{"101"});
  ASSERT_TRUE(
      carga(busqueda(CondicionBusquedaRapida(QStringLiteral("tor"), ModoBusqueda::Contiene))));
  EXPECT_EQ(codigos(), (QStringList{"101", "102"}));  // "Taladro percutor"
  // An apostrophe is searched for, not read as SQL.
  ASSERT_TRUE(carga(
      busqueda(CondicionBusquedaRapida(QStringLiteral("x' OR 1=1 --"), ModoBusqueda::Contiene))));
  EXPECT_TRUE(codigos().isEmpty());
  ejecuta(
      QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Llave O''Brien' WHERE IDARTICULO = "
                     "'                      107'"));
  Filtros f;
  f.descripcion = QStringLiteral("o'brien");
  ASSERT_TRUE(carga(busqueda(CondicionFiltros(f, ModoBusqueda::Contiene, false))));
  EXPECT_EQ(codigos(), QStringList{"107"});
  // Suspended articles are never listed.
  ejecuta(QStringLiteral(
      "UPDATE V_MA_ARTICULOS SET Suspendido = 1 WHERE IDARTICULO = '                      107'"));
  // The same filter found 107 a moment ago, so only the suspension can have removed it.
  ASSERT_TRUE(carga(busqueda(CondicionFiltros(f, ModoBusqueda::Contiene, false))));
  EXPECT_TRUE(codigos().isEmpty());
}

TEST_F(ListaArticulosTest, PricesOfTheListAndClassWithTheSurchargeAndStockOfEveryWarehouse) {
  // The expected prices carry a decimal comma, so the Spanish settings must hold while they are
  // formatted. The guard ends with the test.
  vb::ScopedRegional espanol(vb::Regional::spanish());
  entorno.contexto.lista = QStringLiteral("1");
  entorno.clase = QStringLiteral("1");
  ASSERT_TRUE(carga(busqueda(CondicionCodigoBarra(QStringLiteral("7790001000101")))));
  ASSERT_EQ(codigos(), QStringList{"101"});
  EXPECT_EQ(lista.jPrecio(), QStringLiteral("Precio1"));
  // The amount is padded on the left to ten characters, and the tax mark follows outside that
  // width.
  EXPECT_EQ(fila(QStringLiteral("101")).columnas[3], QStringLiteral("      4,84 c/iva"));
  // 2500 is the total of the three deposits that the detail test lists singly: 2000 + 500 + 0.
  EXPECT_EQ(fila(QStringLiteral("101")).columnas[10], QStringLiteral("2500"));

  // The environment is changed between loads and the request is built again. The price of list 2
  // shows no tax mark.
  entorno.recargo = vb::Currency(10);
  entorno.contexto.lista = QStringLiteral("2");
  ASSERT_TRUE(carga(busqueda(CondicionCodigoBarra(QStringLiteral("7790001000101")))));
  EXPECT_EQ(fila(QStringLiteral("101")).columnas[3], QStringLiteral("      3,72"));

  // No price list: the class's price of the article master; class 0 is the cost.
  entorno.contexto.lista.clear();
  // The surcharge of 10 would still apply to the next load, so it is set back to zero and the cost
  // appears bare.
  entorno.recargo = vb::Currency();
  entorno.clase = QStringLiteral("0");
  ASSERT_TRUE(carga(busqueda(CondicionCodigoBarra(QStringLiteral("7790001000101")))));
  EXPECT_EQ(lista.jPrecio(), QStringLiteral("Costo"));
  EXPECT_EQ(fila(QStringLiteral("101")).columnas[3], QStringLiteral("      2,50"));
  // The balance view has a row for every article: one without movements shows 0.
  ejecuta(QStringLiteral("DELETE FROM ZX_ALMACEN WHERE IDARTICULO = '                      107'"));
  ASSERT_TRUE(carga(busqueda(CondicionCodigoBarra(QStringLiteral("7790001000107")))));
  EXPECT_EQ(fila(QStringLiteral("107")).columnas[10], QStringLiteral("0"));
}

TEST_F(ListaArticulosTest, RepeatRunsTheLastQueryAgainAndMarksWhatTheDraftHolds) {
  // Nothing has been queried yet, so a repeat has no query to run: it returns false and leaves the
  // list empty.
  EXPECT_FALSE(carga({}, /*repetir=*/true));
  EXPECT_TRUE(lista.Filas().empty());

  // Row 0 is the header, and both lines name article 101, the second with blanks around the code.
  // The list shows 5, the quantity of the first matching line, not 7 and not the sum of 12.
  grid::FlexGrid carrito;
  carrito.SetCols(120);
  carrito.SetRows(3);
  carrito.SetTextMatrix(1, kColCodigo, QStringLiteral("101"));
  carrito.SetTextMatrix(1, kColCantidad, QStringLiteral("5"));
  carrito.SetTextMatrix(2, kColCodigo, QStringLiteral(" 101 "));
  carrito.SetTextMatrix(2, kColCantidad, QStringLiteral("7"));
  entorno.carrito = &carrito;
  ASSERT_TRUE(
      carga(busqueda(CondicionBusquedaRapida(QStringLiteral("t"), ModoBusqueda::ComienzaCon))));
  EXPECT_EQ(codigos(), (QStringList{"101", "102", "108"}));
  EXPECT_TRUE(fila(QStringLiteral("101")).enBorrador);
  EXPECT_EQ(fila(QStringLiteral("101")).columnas[8], QStringLiteral("5"));
  EXPECT_EQ(fila(QStringLiteral("101")).icono, 3);
  EXPECT_FALSE(fila(QStringLiteral("102")).enBorrador);
  EXPECT_TRUE(fila(QStringLiteral("102")).columnas[8].isEmpty());

  // A new price list is shown on the same rows.
  entorno.contexto.lista = QStringLiteral("2");
  entorno.clase = QStringLiteral("1");
  ASSERT_TRUE(carga({}, /*repetir=*/true));
  EXPECT_EQ(codigos(), (QStringList{"101", "102", "108"}));  // the rows the list prices
  EXPECT_TRUE(fila(QStringLiteral("101")).columnas[3].trimmed().startsWith(QStringLiteral("3")));
  // With the list cleared the price follows the class again, which is what the next step needs.
  entorno.contexto.lista.clear();

  // A new price class is taken afresh on the same rows.
  entorno.clase = QStringLiteral("0");
  ASSERT_TRUE(carga({}, /*repetir=*/true));
  EXPECT_EQ(codigos(), (QStringList{"101", "102", "108"}));
  EXPECT_EQ(lista.jPrecio(), QStringLiteral("Costo"));
}

TEST_F(ListaArticulosTest, DetailStockByWarehouseAndSimilarArticles) {
  // The last argument is the picture folder, put in front of "thumbs3/101.bmp" in the result.
  // Article 102 has no picture, so its path is empty although it is given the same folder.
  const DetalleArticulo d = MuestraDatosArticulo(QStringLiteral("101"), ModoUnidad::Stock, false,
                                                 QStringLiteral("/img/"));
  ASSERT_TRUE(d.encontrado);
  EXPECT_EQ(d.codigo, QStringLiteral("101"));
  EXPECT_EQ(d.unidad, QStringLiteral("1"));
  EXPECT_TRUE(d.datos.contains(QStringLiteral("Marca...........: Genérica")));
  EXPECT_TRUE(d.datos.endsWith(QStringLiteral("Cod. Barra....: 7790001000101")));
  // the first 18 characters of the supplier's name
  EXPECT_TRUE(d.masDatos.contains(QStringLiteral("Nombre Prov.: Bulonera del Plata\r\n")));
  EXPECT_TRUE(d.masDatos2.contains(QStringLiteral("Compartido....: NO")));
  EXPECT_TRUE(d.notas.startsWith(QStringLiteral("Tornillo autoperforante 8 x 1\"\r\n")));
  EXPECT_EQ(d.notas.count(QStringLiteral("\r\n")), 7);
  EXPECT_EQ(d.imagen, QStringLiteral("/img/thumbs3/101.bmp"));  // the demo's picture
  EXPECT_TRUE(
      MuestraDatosArticulo(QStringLiteral("102"), ModoUnidad::Stock, false, QStringLiteral("/img/"))
          .imagen.isEmpty());
  // An unknown code is reported through encontrado and not by an error.
  EXPECT_EQ(MuestraDatosArticulo(QStringLiteral("999"), ModoUnidad::Stock, false, {}).encontrado,
            false);

  ClsCmnCptes cptes;
  // This call is given the code padded to 25 characters, as it is stored, while the detail and the
  // similar articles are asked for with the bare "101". A deposit without stock still has its row,
  // with 0.
  const auto depositos =
      CargarDepositos(gUtiles().FormateaCodigo(QStringLiteral("101"), 25), cptes);
  ASSERT_EQ(depositos.size(), 3u);
  EXPECT_EQ(depositos[0].deposito, QStringLiteral("1-Depósito Central"));
  EXPECT_EQ(depositos[0].stock, QStringLiteral("2000"));
  EXPECT_EQ(depositos[1].stock, QStringLiteral("500"));
  EXPECT_EQ(depositos[2].stock, QStringLiteral("0"));

  // jPrecio is filled by the call with the name of the price column it used. The article itself is
  // not among its similar ones: for 101 only 108 comes back.
  QString jPrecio;
  const auto similares = CargaArticulosSimilares(QStringLiteral("101"), jPrecio, {}, {});
  EXPECT_EQ(jPrecio, QStringLiteral("Precio1"));
  ASSERT_EQ(similares.size(), 1u);
  EXPECT_EQ(similares[0].codigo, QStringLiteral("108"));
  EXPECT_EQ(similares[0].descripcion, QStringLiteral("Tuerca hexagonal 8 mm"));
  EXPECT_TRUE(CargaArticulosSimilares(QStringLiteral("103"), jPrecio, {}, {}).empty());
}

TEST_F(ListaArticulosTest, SimilarPriceWithAListReadsTheRightAlignedStoredCode) {
  // The tax flag is set on the price row of 108, so the " c/iva" at the end of the price can only
  // appear if that row was found under its padded code.
  ejecuta(
      QStringLiteral("UPDATE V_MA_PRECIOS SET ConIVA = 1 WHERE IdArticulo = "
                     "'                      108'"));
  QString jPrecio;
  const auto similares =
      CargaArticulosSimilares(QStringLiteral("101"), jPrecio, {}, QStringLiteral("1"));
  ASSERT_EQ(similares.size(), 1u);
  EXPECT_EQ(similares[0].codigo, QStringLiteral("108"));
  EXPECT_TRUE(similares[0].precio.endsWith(QStringLiteral(" c/iva")))
      << similares[0].precio.toStdString();
  // No price row at all: the cell stays empty.
  ejecuta(
      QStringLiteral("DELETE FROM V_MA_PRECIOS WHERE IdArticulo = '                      108'"));
  // The similar article is still listed without its price row, so index 0 exists and only the
  // price is blank.
  EXPECT_TRUE(CargaArticulosSimilares(QStringLiteral("101"), jPrecio, {}, QStringLiteral("1"))[0]
                  .precio.isEmpty());
}

}  // namespace
