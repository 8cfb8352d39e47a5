/*
 * Drives a ListaConsulta against a small database table and checks the list without showing it. A
 * test sets the SQL and options, calls Cargar, then does what a user would do, such as typing,
 * clicking headers, ticking rows or accepting, and reads back the rows, the SQL text or the
 * returned values. Options that shape the load, such as CheckBoxes with its default values or
 * MuestraStock, are set before Cargar. Rows count from 0, but Celda and ClickEncabezado count
 * columns from 1, while search boxes and celdas count from 0.
 */
#include <QDir>

#include "lookup/AnchosConsulta.h"
#include "lookup/ListaConsulta.h"
#include "lookup/tests/BaseConsultas.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Regional.h"

class ListaConsultaPrueba : public BaseConsultas {
 protected:
  void SetUp() override {
    BaseConsultas::SetUp();
    ejecuta(QStringLiteral(
        "CREATE TABLE T_CLI (CODIGO VARCHAR(10) COLLATE TSQL, NOMBRE VARCHAR(255) COLLATE TSQL, "
        "FECHA DATETIME, IMPORTE NUMERIC(18,4), ZONA VARCHAR(4) COLLATE TSQL)"));
    // The rows sort differently by each column, so a result tells which sort ran: by code 1, 10,
    // 2, 3 (the codes are text), by name 3, 2, 1, 10 and by date 10, 2, 1, 3.
    ejecuta(QStringLiteral(
        "INSERT INTO T_CLI VALUES ('1', 'O''Brien Hnos', '2026-03-01 00:00:00.000', 10, 'N'),"
        "('10', 'Perez Juan', '2026-01-01 00:00:00.000', 20, 'S'),"
        "('2', 'Lopez 50% SA', '2026-02-01 00:00:00.000', 30, 'N'),"
        "('3', 'Juan de la Cruz Perez', '2026-04-01 00:00:00.000', 40, 'S')"));
  }
  // Loads at once, so an option set on the returned list acts on later calls only; one that the
  // load must see needs a second Cargar or a list built by hand.
  ListaConsulta carga(const QString& sql) {
    ListaConsulta l;
    l.sql = sql;
    l.Cargar();
    return l;
  }
  // Reads the first column whatever it is, so for the grouped query below it yields zones.
  QStringList codigos(const ListaConsulta& l) {
    QStringList c;
    for (const FilaConsulta& f : l.Filas()) c << f.celdas[0];
    return c;
  }
};

TEST_F(ListaConsultaPrueba, AnEmptyQueryGivesAnEmptyListAndAcceptReturnsNothing) {
  ListaConsulta l = carga(QStringLiteral("  "));
  EXPECT_TRUE(l.Columnas().isEmpty());
  EXPECT_TRUE(l.Filas().empty());
  // Accepting with no row to take still hides the list and leaves the value empty.
  l.Aceptar();
  EXPECT_TRUE(l.Oculto());
  EXPECT_TRUE(l.ValorDevuelto.isEmpty());
}

TEST_F(ListaConsultaPrueba, TypingPlacesTheSelectionOnTheFirstRowThatBeginsWithTheText) {
  ListaConsulta l = carga(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_CLI ORDER BY CODIGO"));
  ASSERT_EQ(l.Filas().size(), 4u);
  // Case is ignored and the match is at the start of the name: "pe" finds "Perez Juan" (code 10),
  // not "Juan de la Cruz Perez", which only ends in it.
  l.CambiaTextoBusqueda(1, QStringLiteral("pe"));
  EXPECT_EQ(l.Celda(l.Seleccion(), 1), QStringLiteral("10"));
  // Busqueda answers with a position counted from 1, so row index 3 gives 4 and a miss gives 0.
  // The miss leaves the selection on the row found before.
  EXPECT_EQ(l.Busqueda(0, QStringLiteral("3")), 4);
  EXPECT_EQ(l.Busqueda(1, QStringLiteral("zz")), 0);
  EXPECT_EQ(l.Seleccion(), 3);
  // IndiceBusqueda names the box that receives a key typed in the list; the text then moves the
  // selection as typing in the box does.
  l.IndiceBusqueda = 0;
  l.TeclaEnLista(QStringLiteral("2"));
  EXPECT_EQ(l.TextosBusqueda()[0], QStringLiteral("2"));
  EXPECT_EQ(l.Celda(l.Seleccion(), 1), QStringLiteral("2"));
}

TEST_F(ListaConsultaPrueba, ServerSearchesAddBoundConditionsAndANewSearchBringsTheListBack) {
  // The text has to match literally or by pattern depending on its marks. A leading "*" finds
  // "juan" anywhere in the name. With LIKE on, "juan perez" allows other words between but keeps
  // their order, so "Perez Juan" is left out. "_erez" finds nothing because the underscore is no
  // wildcard; as one it would match "Perez Juan". The quote in "O'Brien" must reach the comparison
  // intact.
  struct Caso {
    const char* sql;
    bool like;
    int caja;
    const char* texto;
    QStringList esperados;
  } casos[] = {
      {"SELECT CODIGO, NOMBRE FROM T_CLI", false, 1, "O'Brien", {"1"}},
      {"SELECT CODIGO, NOMBRE FROM T_CLI ORDER BY CODIGO", false, 1, "*juan", {"10", "3"}},
      {"SELECT CODIGO, NOMBRE FROM T_CLI ORDER BY CODIGO", true, 1, "juan perez", {"3"}},
      {"SELECT CODIGO, NOMBRE FROM T_CLI ORDER BY CODIGO", true, 1, "50%", {"2"}},
      {"SELECT CODIGO, NOMBRE FROM T_CLI ORDER BY CODIGO", false, 1, "_erez", {}},
      {"SELECT ZONA, COUNT(*) AS N FROM T_CLI GROUP BY ZONA", false, 0, "S", {"S"}},
  };
  for (const Caso& c : casos) {
    // A new list for each case, since a search leaves its condition in sql and the next case would
    // be narrowed by it.
    ListaConsulta l = carga(QLatin1String(c.sql));
    l.CfgUsaConsultaLIKE = c.like;
    l.TextosBusqueda()[c.caja] = QString::fromUtf8(c.texto);
    l.BusquedaServidor(c.caja);
    EXPECT_EQ(codigos(l), c.esperados) << c.sql << " / " << c.texto << " / " << l.sql.toStdString();
    EXPECT_TRUE(l.TextosBusqueda()[c.caja].isEmpty());
  }
  ListaConsulta l = carga(QStringLiteral("SELECT CODIGO, NOMBRE FROM T_CLI ORDER BY CODIGO"));
  l.CfgUsaConsultaLIKE = true;
  l.TextosBusqueda()[1] = QStringLiteral("juan");
  l.BusquedaServidor(1);
  // The second search narrows the first: "juan" leaves 10 and 3, and of these only 10 contains a
  // "1". Code 1 would come back if the first condition were lost.
  l.TextosBusqueda()[0] = QStringLiteral("1");
  l.BusquedaServidor(0);
  EXPECT_EQ(codigos(l), QStringList{QStringLiteral("10")});
  EXPECT_TRUE(l.sql.contains(QLatin1String(" AND CODIGO LIKE '%1%'")));
  // The added condition has to go in ahead of the ORDER BY, or the statement would not parse.
  EXPECT_TRUE(l.sql.trimmed().endsWith(QLatin1String("ORDER BY CODIGO")));
  l.NuevaBusqueda();
  EXPECT_EQ(l.Filas().size(), 4u);
}

TEST_F(ListaConsultaPrueba, HeaderClicksSortTheListAndADateHeaderSortsOnTheServerOnce) {
  ListaConsulta l = carga(QStringLiteral("SELECT CODIGO, NOMBRE, FECHA FROM T_CLI"));
  l.OrdenarPorLwv = true;
  // The first load ran before OrdenarPorLwv was set, so the list is loaded again with it on.
  l.Cargar();
  EXPECT_EQ(codigos(l), (QStringList{"1", "10", "2", "3"}));
  // The first click on the name header sorts descending, from Perez to Juan, and the second turns
  // it round.
  l.ClickEncabezado(2);
  EXPECT_EQ(codigos(l), (QStringList{"10", "1", "2", "3"}));
  l.ClickEncabezado(2);
  EXPECT_EQ(codigos(l), (QStringList{"3", "2", "1", "10"}));
  // Dates come back in time order, January to April. The sort is not kept in sql, so the later
  // search does not inherit an ORDER BY either.
  l.ClickEncabezado(3);
  EXPECT_EQ(codigos(l), (QStringList{"10", "2", "1", "3"}));
  EXPECT_FALSE(l.sql.contains(QLatin1String("order"), Qt::CaseInsensitive));
  l.TextosBusqueda()[0] = QStringLiteral("1");
  l.BusquedaServidor(0);
  EXPECT_FALSE(l.sql.contains(QLatin1String("order"), Qt::CaseInsensitive));
}

TEST_F(ListaConsultaPrueba, TicksAndChoicesReturnTheNamedColumns) {
  ListaConsulta l;
  l.sql = QStringLiteral("SELECT CODIGO, NOMBRE, ZONA FROM T_CLI ORDER BY CODIGO");
  l.CheckBoxes = true;
  l.CampoDevuelto = QStringLiteral("CODIGO");
  // Defaults are matched with the CampoDevuelto column during Cargar, so both are set first: codes
  // 1, 10, 2, 3 against "10,3" tick the second and fourth rows.
  l.ValoresDefault = QStringLiteral("10,3");
  l.Cargar();
  std::vector<bool> tildes;
  for (const FilaConsulta& f : l.Filas()) tildes.push_back(f.tildada);
  EXPECT_EQ(tildes, (std::vector<bool>{false, true, false, true}));
  // Two calls cancel out, and the ticks are again those of 10 and 3.
  l.Marcar();
  l.Marcar();
  // Without a named field the ticked rows still give their codes in Valores, but ValorDevuelto
  // stays empty.
  l.CampoDevuelto.clear();
  l.Aceptar();
  EXPECT_EQ(l.Valores, (QStringList{"10", "3"}));
  EXPECT_TRUE(l.ValorDevuelto.isEmpty());

  ListaConsulta u = carga(QStringLiteral("SELECT CODIGO, NOMBRE, ZONA FROM T_CLI ORDER BY CODIGO"));
  // Valores follows the order of the names asked for, not that of the query. A name the query
  // lacks gives an empty string, so the positions of the others hold.
  u.CmpsDevueltos =
      QStringList{QStringLiteral("ZONA"), QStringLiteral("NO_HAY"), QStringLiteral("NOMBRE")};
  u.Selecciona(1);
  u.Aceptar();
  EXPECT_EQ(u.Valores, (QStringList{"S", "", "Perez Juan"}));
  EXPECT_EQ(u.ValorDevuelto, QStringLiteral("Perez Juan"));

  ListaConsulta c = carga(QStringLiteral("SELECT CODIGO FROM T_CLI"));
  // A row is selected first to show that Cancelar drops it. Both lists end without a value, which
  // differs from an empty list.
  c.Selecciona(0);
  c.Cancelar();
  EXPECT_TRUE(c.ValorDevuelto.isEmpty());
  EXPECT_FALSE(c.Valores.has_value());
  EXPECT_FALSE(c.CmpsDevueltos.has_value());
}

TEST_F(ListaConsultaPrueba, ArticleRowsTakeTheirStockColour) {
  ListaConsulta l;
  // The levels get the colours 1 to 4, so the colour returned tells which rule was applied.
  l.StkNivel1 = 1;
  l.StkNivel2 = 2;
  l.StkNivel3 = 3;
  l.StkNivel4 = 4;
  const struct {
    int pp, st;
    qint64 color;
  } casos[] = {{0, 5, 1}, {10, 20, 2}, {10, 4, 3}, {0, 0, 4}, {10, 10, 4}, {-1, 5, 4}};
  // With a reorder point of 10, a stock of 20 takes level 2 and one of 4 takes level 3. A point of
  // 0 with stock takes level 1. Equal figures and a negative point fall to level 4.
  for (const auto& c : casos) EXPECT_EQ(l.ColorStock(c.pp, c.st), c.color) << c.pp << " " << c.st;
  l.MuestraStock = QStringLiteral("si");
  l.sql =
      QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PuntoPedido, Stock FROM STK_MA_ARTICULOS");
  l.Cargar();
  ASSERT_FALSE(l.Filas().empty());
  for (const FilaConsulta& f : l.Filas()) EXPECT_GE(f.color, 1);
}

TEST_F(ListaConsultaPrueba, ColumnWidthsComeFromTheFieldsAndFromTheWidthFile) {
  ListaConsulta l = carga(QStringLiteral("SELECT NOMBRE, IMPORTE, ZONA FROM T_CLI"));
  ASSERT_EQ(l.Columnas().size(), 3);
  // A text field's width stops at 60 although NOMBRE holds 255, the numeric field takes 12, and a
  // short text field takes its own length.
  EXPECT_EQ(l.Columnas()[0].ancho, ListaConsulta::AnchoDeX(60));
  EXPECT_EQ(l.Columnas()[1].ancho, ListaConsulta::AnchoDeX(12));
  EXPECT_EQ(l.Columnas()[2].ancho, ListaConsulta::AnchoDeX(4));
  ListaConsulta d;
  d.sql = QStringLiteral("SELECT NOMBRE FROM T_CLI");
  // "@10" here is a width and not a value to tick: it adds 10 to the usual 60.
  d.ValoresDefault = QStringLiteral("@10");
  d.Cargar();
  EXPECT_EQ(d.Columnas()[0].ancho, ListaConsulta::AnchoDeX(70));

  // The saved widths replace those of the fields by position. "1500,5" is read with a decimal
  // comma and its half goes up to 1501; the third column has no entry and keeps its field's width.
  consultas::ReescribeAnchos(carpeta(), QStringLiteral("T_CLI"), QStringLiteral("1500,5|900|"));
  ListaConsulta w = carga(QStringLiteral("SELECT NOMBRE, IMPORTE, ZONA FROM T_CLI"));
  EXPECT_EQ(w.Columnas()[0].ancho, 1501);
  EXPECT_EQ(w.Columnas()[1].ancho, 900);
  EXPECT_EQ(w.Columnas()[2].ancho, ListaConsulta::AnchoDeX(4));
  w.GrabarCfg = true;
  w.GrabaAnchosLista();
  EXPECT_EQ(
      consultas::AnchosDeTabla(carpeta(), QStringLiteral("T_CLI")),
      QStringLiteral("1501|900|") + QString::number(ListaConsulta::AnchoDeX(4)) + QLatin1Char('|'));

  // A column wider than the scroll bar's range is held at 32700, while the window is the given
  // 20000 less 480.
  w.Columnas()[0].ancho = 40000;
  const MedidasLista m = w.CalcularAncho(20000);
  EXPECT_EQ(m.maximoScroll, 32700);
  EXPECT_EQ(m.anchoVentana, 20000 - 480);
}

TEST_F(ListaConsultaPrueba, QuantityKeysReadBackWhatTheyWroteUnderEitherSeparator) {
  ejecuta(
      QStringLiteral("CREATE TABLE T_CANT (IDARTICULO VARCHAR(25), [**Cantidad**] VARCHAR(20))"));
  ejecuta(QStringLiteral("INSERT INTO T_CANT VALUES ('101', '0')"));
  for (const vb::Regional& r : {vb::Regional::spanish(), vb::Regional::spanishWithPoint()}) {
    vb::ScopedRegional regional(r);
    const QString sep = QString(r.decimalSeparator);
    // The keys change only the list, so the second pass loads the same "0" and counts from zero
    // again.
    ListaConsulta l = carga(QStringLiteral("SELECT IDARTICULO, [**Cantidad**] FROM T_CANT"));
    l.UsaCantidades = true;
    l.Selecciona(0);
    l.TeclaCantidad(grid::vbKeyInsert, 0);
    l.TeclaCantidad(grid::vbKeyInsert, 0);
    EXPECT_EQ(l.Celda(0, 2), QStringLiteral("2") + sep + QStringLiteral("0"));
    // The third key has to read back the "2,0" or "2.0" just written as two; read as 20 it would
    // not reach 3.
    l.TeclaCantidad(grid::vbKeyInsert, 0);
    EXPECT_EQ(l.Celda(0, 2), QStringLiteral("3") + sep + QStringLiteral("0"));
    EXPECT_TRUE(l.Filas()[0].tildada);
    l.TeclaCantidad(grid::vbKeyDelete, 0);
    l.TeclaCantidad(grid::vbKeyDelete, 0);
    // Reaching zero writes "0.00" with a point under both settings and takes the tick away.
    l.TeclaCantidad(grid::vbKeyDelete, 0);
    EXPECT_EQ(l.Celda(0, 2), QStringLiteral("0.00"));
    EXPECT_FALSE(l.Filas()[0].tildada);
    // With Shift the quantity is asked for, so the answer is queued before the key. It is written
    // with two decimals, where the plain key writes one.
    cajas_->expectInputBox(QStringLiteral("5"),
                           QStringLiteral("Ingrese la Cantidad del Articulo..."));
    l.TeclaCantidad(grid::vbKeyInsert, grid::vbShiftMask);
    EXPECT_EQ(l.Celda(0, 2), QStringLiteral("5") + sep + QStringLiteral("00"));
    l.TeclaCantidad(grid::vbKeyDelete, grid::vbCtrlMask);
    EXPECT_EQ(l.Celda(0, 2), QStringLiteral("5") + sep + QStringLiteral("00"));
  }
}

// A cell's leading number takes "." or the regional separator as its decimal point: a query's
// "2.00" is two on a comma workstation, not two hundred.
TEST_F(ListaConsultaPrueba, QuantityKeysReadACellsNumberWithEitherDecimalPoint) {
  ejecuta(
      QStringLiteral("CREATE TABLE T_CANT (IDARTICULO VARCHAR(25), [**Cantidad**] VARCHAR(20))"));
  struct Caso {
    QString celda;
    int tecla;
    QString coma, punto;  // the cell after the key, under each separator
  };
  // Text after the number is ignored, so "2.5 u" less one is 1.5, and a cell without a number
  // counts as zero, so "x" plus one is 1.0.
  const Caso casos[] = {
      {QStringLiteral("2.00"), grid::vbKeyInsert, QStringLiteral("3,0"), QStringLiteral("3.0")},
      {QStringLiteral("2,50"), grid::vbKeyInsert, QStringLiteral("3,5"), QStringLiteral("3.5")},
      {QStringLiteral("2.5 u"), grid::vbKeyDelete, QStringLiteral("1,5"), QStringLiteral("1.5")},
      {QStringLiteral("1.0"), grid::vbKeyDelete, QStringLiteral("0.00"), QStringLiteral("0.00")},
      {QStringLiteral("x"), grid::vbKeyInsert, QStringLiteral("1,0"), QStringLiteral("1.0")},
  };
  for (const Caso& caso : casos) {
    for (const bool coma : {true, false}) {
      vb::ScopedRegional regional(coma ? vb::Regional::spanish()
                                       : vb::Regional::spanishWithPoint());
      // Leaves one row in the table, so row 0 is the current case's.
      ejecuta(QStringLiteral("DELETE FROM T_CANT"));
      ejecuta(QStringLiteral("INSERT INTO T_CANT VALUES ('101', '") + caso.celda +
              QStringLiteral("')"));
      ListaConsulta l = carga(QStringLiteral("SELECT IDARTICULO, [**Cantidad**] FROM T_CANT"));
      l.UsaCantidades = true;
      l.Selecciona(0);
      l.TeclaCantidad(caso.tecla, 0);
      EXPECT_EQ(l.Celda(0, 2), coma ? caso.coma : caso.punto) << caso.celda.toStdString();
    }
  }
}

TEST_F(ListaConsultaPrueba, F12RecordsTheSelectedArticleAsAShortage) {
  ListaConsulta otra = carga(QStringLiteral("SELECT CODIGO FROM T_CLI"));
  // A list without an article column does not take the key, hence false.
  EXPECT_FALSE(otra.ReportaFaltante());
  ejecuta(
      QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Llave 1/2'' x' WHERE IDARTICULO = ' "
                     "                     101'"));
  ListaConsulta l = carga(
      QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY IDARTICULO"));
  l.Selecciona(0);
  // The answer 7 is No: the call still returns true, since the key was attended to, but no record
  // is written.
  cajas_->expectMsgBox(7, QStringLiteral("como un faltante de stock?"),
                       QStringLiteral("Atención!"));
  EXPECT_TRUE(l.ReportaFaltante());
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES")).toInt(), 0);
  // The answer 6 is Yes. The article code is stored padded with spaces and shown without them, and
  // the quote in the description must come through to the record unchanged.
  cajas_->expectMsgBox(6, QStringLiteral("Desea informar el articulo 101 Llave 1/2' x"));
  EXPECT_TRUE(l.ReportaFaltante());
  EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM V_MV_FALTANTES")).toString(),
            QStringLiteral("Llave 1/2' x"));
  EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM V_MV_FALTANTES")).toString(),
            QStringLiteral("ANA"));
  EXPECT_EQ(valor(QStringLiteral("SELECT FechaHora FROM V_MV_FALTANTES")).toDateTime().date(),
            QDate::currentDate());
}
