/*
 * Runs lookups through the shared engine that gConsulta returns, with a presenter that records
 * each statement and its row count and answers in place of the user. ConsultaSearch takes a table
 * name or a full SELECT, builds the statement with the help of the mask file, hands the loaded
 * list or tree to the presenter and leaves the choice in ValorDevuelto and Valores. The engine
 * outlives each call, so the tests also check what a lookup must clear before the next one.
 */
#include <QDir>

#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascaraConsulta.h"
#include "lookup/ModMascaras.h"
#include "lookup/SentenciaConsulta.h"
#include "lookup/tests/BaseConsultas.h"
#include "lookup/tests/PresentadorPrueba.h"

class MotorConsulta : public BaseConsultasSinVentanas {
 protected:
  // Adds one mask to the file under a fixed title. The column names are each closed by a bar, and
  // the condition may be left empty.
  void mascara(const char* tabla, const char* campos, const char* condicion = "") {
    consultas::AgregaMascara(rutaMascaras(), {QStringLiteral("T"), QLatin1String(tabla),
                                              QLatin1String(campos), QLatin1String(condicion)});
  }
};

TEST_F(MotorConsulta, EachRoadBuildsItsStatementAndTheStatementRuns) {
  // The demo's customers view has no CONTACTO: a mask of its own comes first.
  mascara("VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|");
  // Runs after the mask above, whose two columns the VT_CLIENTES cases expect even with the
  // default masks added.
  GeneraMascarasDefault(rutaMascaras());
  // A bare table name gets the row limit, its columns and an order; a full SELECT keeps its own
  // text. V_MA_ARTICULOS is read through VT_MA_ARTICULOS in both forms. A condition given by the
  // caller takes the place of the default one, as the third case shows, and goes in brackets.
  struct Caso {
    const char* sql;
    const char* where;
    bool mascaras;
    const char* esperado;
  } casos[] = {
      {"V_MA_ARTICULOS", "", true,
       "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE "
       "SUSPENDIDO = 0 ORDER BY DESCRIPCION"},
      {"vt_clientes", "", true,
       "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
       "ORDER BY RAZON_SOCIAL"},
      {"VT_CLIENTES", "Dada_De_Baja = 0", true,
       "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE  (Dada_De_Baja = "
       "0)  ORDER BY RAZON_SOCIAL"},
      {"V_TA_UNIDAD", "", false,
       "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_UNIDAD ORDER BY IdUnidad"},
      {"V_TA_RUBROS", "", true,
       "SELECT TOP 1000 pesable,DESCRIPCION,idrubro FROM V_TA_RUBROS ORDER BY DESCRIPCION"},
      {"SELECT DESCRIPCION, IDTIPO FROM V_TA_TIPOARTICULO ORDER BY DESCRIPCION", "", true,
       "SELECT DESCRIPCION, IDTIPO FROM V_TA_TIPOARTICULO ORDER BY DESCRIPCION"},
      {"select IDARTICULO, DESCRIPCION from V_MA_ARTICULOS", "SUSPENDIDO = 0", true,
       "select IDARTICULO, DESCRIPCION from VT_MA_ARTICULOS WHERE  (SUSPENDIDO = 0)"},
  };
  for (const Caso& c : casos) {
    Lib_ClsCons3& m = gConsulta();
    m.gUsarMascarasConsultas = c.mascaras;
    // Set on each pass because the search empties it, as the last check of the loop confirms.
    m.CampoDevuelto = QStringLiteral("DESCRIPCION");
    QString where = QLatin1String(c.where);
    m.ConsultaSearch(QLatin1String(c.sql), nullptr, QString(), nullptr, &where);
    // Stops here when nothing was listed, since last() needs a list that is not empty.
    ASSERT_FALSE(p_->sentencias.isEmpty()) << c.sql;
    EXPECT_EQ(p_->sentencias.last(), QLatin1String(c.esperado)) << c.sql;
    // Rows came back, so the statement is not only the expected text but also runs on the
    // database.
    EXPECT_GT(p_->filas.last(), 0) << c.sql;
    EXPECT_TRUE(m.CampoDevuelto.isEmpty());
  }
}

TEST_F(MotorConsulta, TheLimitFollowsTopConsArt) {
  // Empty, zero and text that is no number fall back to 1000. Halves go to the even neighbour:
  // 12.5 gives 12 and 13.5 gives 14.
  const std::pair<const char*, long> casos[] = {{"", 1000},   {"0", 1000},  {"abc", 1000},
                                                {"250", 250}, {"12.5", 12}, {"13.5", 14}};
  for (const auto& [valor, limite] : casos) {
    fijaCfg(QStringLiteral("TopConsArt"), QLatin1String(valor));
    EXPECT_EQ(LimiteConsulta(), limite) << valor;
  }
}

TEST_F(MotorConsulta, ATableWithoutMaskListsItsColumnsReversedOrderedByTheDescription) {
  // The ID column is left out and the other two are listed last to first, so Zona comes before
  // IdZona, which gives the order.
  ejecuta(QStringLiteral("CREATE TABLE T_ZONAS (ID INTEGER, IdZona VARCHAR(4), Zona VARCHAR(20))"));
  ejecuta(QStringLiteral("INSERT INTO T_ZONAS VALUES (1, '1', 'Norte')"));
  gConsulta().ConsultaSearch(QStringLiteral("T_ZONAS"));
  EXPECT_EQ(p_->sentencias.last(),
            QStringLiteral("SELECT TOP 1000 Zona,IdZona FROM T_ZONAS ORDER BY IdZona"));
}

TEST_F(MotorConsulta, AMaskThatAsksToBeConfiguredShowsNothingAndReturnsNothing) {
  // A mask with a single column counts as not yet configured, so the operator gets a warning
  // instead of a list.
  mascara("V_TA_RUBROS", "|DESCRIPCION|");
  Lib_ClsCons3& m = gConsulta();
  // Left over from an earlier lookup on purpose: a caller must not take the old value for a new
  // choice.
  m.ValorDevuelto = QStringLiteral("anterior");
  m.CampoDevuelto = QStringLiteral("IDRUBRO");
  m.CmpsDevueltos << QStringLiteral("DESCRIPCION");
  cajas_->expectMsgBox(1, QStringLiteral("Debe configurar la consulta para esta tabla"),
                       QStringLiteral("Aviso al operador"));
  m.ConsultaSearch(QStringLiteral("V_TA_RUBROS"), &m.CmpsDevueltos);
  EXPECT_TRUE(p_->sentencias.isEmpty());
  EXPECT_TRUE(m.ValorDevuelto.isEmpty());
  EXPECT_FALSE(m.Valores.has_value());
  EXPECT_TRUE(m.CmpsDevueltos.isEmpty());
}

TEST_F(MotorConsulta, MaskColumnsAndConditionsThatAreNotTheTablesNeverReachSql) {
  // The cases in turn: a second statement inside a column name, a column the table lacks, a second
  // statement after the condition, a subquery on another table and a comment mark. Each must be
  // refused with a message before any list is made.
  const char* malos[][2] = {
      {"|DESCRIPCION|IDRUBRO; DROP TABLE V_TA_RUBROS|", ""},
      {"|DESCRIPCION|NOEXISTE|", ""},
      {"|DESCRIPCION|IDRUBRO|", "1=1; DELETE FROM V_TA_RUBROS"},
      {"|DESCRIPCION|IDRUBRO|", "IDRUBRO IN (SELECT IDARTICULO FROM V_MA_ARTICULOS)"},
      {"|DESCRIPCION|IDRUBRO|", "IDRUBRO = 1 -- x"},
  };
  for (const auto& malo : malos) {
    // The file is removed so that the bad mask is the only one for the table; otherwise one from
    // an earlier pass could be used in its place.
    QFile::remove(rutaMascaras());
    mascara("V_TA_RUBROS", malo[0], malo[1]);
    cajas_->expectMsgBox(1, QStringLiteral("no es valida"));
    gConsulta().ValorDevuelto = QStringLiteral("anterior");
    gConsulta().ConsultaSearch(QStringLiteral("V_TA_RUBROS"));
    EXPECT_TRUE(p_->sentencias.isEmpty()) << malo[0] << malo[1];
    EXPECT_TRUE(gConsulta().ValorDevuelto.isEmpty());
  }
  QFile::remove(rutaMascaras());
  // The check must still let through ordinary conditions: a quoted value with spaces, brackets,
  // AND, OR, LIKE and IS NOT NULL.
  mascara("V_TA_RUBROS", "|DESCRIPCION|IDRUBRO|",
          "IDRUBRO <> '   9' AND (DESCRIPCION LIKE 'A%' OR DESCRIPCION IS NOT NULL)");
  gConsulta().ConsultaSearch(QStringLiteral("V_TA_RUBROS"));
  // Exactly one statement in total, so none of the refused masks got as far as the presenter.
  EXPECT_EQ(p_->sentencias.size(), 1);
}

TEST_F(MotorConsulta, ACancelReturnsNothingAndTheNextLookupIsSingleChoice) {
  Lib_ClsCons3& m = gConsulta();
  m.CampoDevuelto = QStringLiteral("Descripcion");
  // With no handler set the presenter accepts the first row. This leaves a value in the engine for
  // the cancelled lookup to clear.
  m.ConsultaSearch(QStringLiteral("V_TA_UNIDAD"));
  EXPECT_FALSE(m.ValorDevuelto.trimmed().isEmpty());
  p_->lista = [](ListaConsulta& l) {
    EXPECT_TRUE(l.CheckBoxes);
    for (const FilaConsulta& f : l.Filas()) EXPECT_FALSE(f.tildada);
    l.Cancelar();
  };
  // Checks holds for one lookup: the search turns it off even when the user cancels, and the next
  // list opens without boxes.
  m.Checks = true;
  m.CampoDevuelto = QStringLiteral("Descripcion");
  m.ConsultaSearch(QStringLiteral("SELECT Descripcion, IdUnidad FROM V_TA_UNIDAD"));
  EXPECT_TRUE(m.ValorDevuelto.isEmpty());
  EXPECT_FALSE(m.Valores.has_value());
  EXPECT_FALSE(m.Checks);
  // Replaces the handler above, which would expect the boxes again.
  p_->lista = [](ListaConsulta& l) {
    EXPECT_FALSE(l.CheckBoxes);
    l.Cancelar();
  };
  m.ConsultaSearch(QStringLiteral("SELECT Descripcion FROM V_TA_UNIDAD"));
}

TEST_F(MotorConsulta, TheFamilyTreeReturnsTheChosenFamilyOnlyWhenItExists) {
  Lib_ClsCons3& m = gConsulta();
  // The last argument of ConsultaSearch asks for the tree, so the answer comes from this handler
  // and not from the list's.
  p_->arbol = [](ArbolConsulta& a) {
    for (int i = 0; i < int(a.Nodos().size()); ++i)
      if (a.Nodos()[i].Codigo() == QLatin1String("010102")) a.Selecciona(i);
    a.Aceptar();
  };
  m.CampoDevuelto = QStringLiteral("IdFAmilia");
  m.ConsultaSearch(
      QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"), nullptr,
      QString(), nullptr, nullptr, QString(), true);
  EXPECT_EQ(m.ValorDevuelto, QStringLiteral("010102"));
  // The first node accepted is not a family that exists, so the lookup returns an empty value
  // instead of that node's code.
  p_->arbol = [](ArbolConsulta& a) {
    a.Selecciona(0);
    a.Aceptar();
  };
  // Named again because the previous search emptied it.
  m.CampoDevuelto = QStringLiteral("IdFAmilia");
  m.ConsultaSearch(
      QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"), nullptr,
      QString(), nullptr, nullptr, QString(), true);
  EXPECT_TRUE(m.ValorDevuelto.isEmpty());
}

TEST_F(MotorConsulta, OptionChoosersListEveryOptionAndReturnTheChoice) {
  Lib_ClsCons3& m = gConsulta();
  p_->lista = [](ListaConsulta& l) {
    EXPECT_EQ(l.Filas().size(), 3u);
    EXPECT_EQ(l.Caption, QStringLiteral("Opciones"));
    EXPECT_FALSE(l.MuestraNuevaBusqueda);
    l.Aceptar();
  };
  // The first character of each option is its tick and is cut from the name: "1Norte" starts
  // ticked, while "0Sur" and "XOeste" do not. The choice comes back in Valores; the returned
  // string stays empty.
  EXPECT_EQ(
      m.CheckOpciones(QStringLiteral("Opciones"),
                      {QStringLiteral("1Norte"), QStringLiteral("0Sur"), QStringLiteral("XOeste")}),
      QString());
  EXPECT_EQ(m.Valores, QStringList{QStringLiteral("Norte")});
  p_->lista = [](ListaConsulta& l) {
    // The assertion leaves only the handler when it fails, before a row that is not there can be
    // chosen.
    ASSERT_EQ(l.Filas().size(), 1u);
    PresentadorPrueba::Elige(l, 0);
  };
  EXPECT_EQ(m.MenuOpciones(QStringLiteral("Menu"), {QStringLiteral("Alta")}),
            QStringLiteral("Alta"));
  // A missing file gives a message and an empty result, without a list.
  cajas_->expectMsgBox(1, QStringLiteral("No existe el archivo"));
  EXPECT_EQ(m.ConsultaDesdeArchivo(QStringLiteral("T"),
                                   QDir(carpeta()).filePath(QStringLiteral("no.txt"))),
            QString());
}

TEST_F(MotorConsulta, ATableOfLeftOutColumnsListsEverythingWithoutADanglingOrderBy) {
  // Its only column is one that is left out, so no names remain: the statement falls back to "*"
  // and must drop the ORDER BY, which would have nothing to sort by.
  ejecuta(QStringLiteral("CREATE TABLE T_SOLO_ID (ID INTEGER)"));
  ejecuta(QStringLiteral("INSERT INTO T_SOLO_ID VALUES (7)"));
  gConsulta().ConsultaSearch(QStringLiteral("T_SOLO_ID"));
  EXPECT_EQ(p_->sentencias.last(), QStringLiteral("SELECT TOP 1000  *  FROM T_SOLO_ID"));
  EXPECT_EQ(p_->filas.last(), 1);
}
