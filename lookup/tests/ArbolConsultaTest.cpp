/*
 * Tests the tree lookup without a window: each test gives an ArbolConsulta its sql, calls Cargar
 * and looks at the nodes that were built. Caminos turns the flat node array into paths of codes,
 * so one list of strings checks both nesting and order. Typing, the F5 search, ticking, accepting
 * and cancelling are then called directly, and their outcome is read from Seleccion, ValorDevuelto
 * and Valores.
 */
#include "lookup/ArbolConsulta.h"
#include "lookup/tests/BaseConsultas.h"

class ArbolConsultaPrueba : public BaseConsultas {
 protected:
  // The path of codes from the root to each node: "1>11".
  static QStringList Caminos(const ArbolConsulta& a) {
    // padre is an index into the same array. The root at index 0 has a negative padre and is left
    // out, and the climb stops before reaching it, so its code never enters a path.
    QStringList c;
    for (const NodoConsulta& n : a.Nodos()) {
      QString camino = n.Codigo();
      for (int p = n.padre; p > 0; p = a.Nodos()[p].padre)
        camino = a.Nodos()[p].Codigo() + QLatin1Char('>') + camino;
      if (n.padre >= 0) c << camino;
    }
    return c;
  }
  void familias(const QStringList& codigos) {
    // Empties the demo families first, so the codes given are the whole table. The text is pasted
    // into the SQL, so a code must hold no quote.
    ejecuta(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
    for (const QString& c : codigos)
      ejecuta(QStringLiteral("INSERT INTO V_TA_FAMILIAS VALUES ('%1', 'Familia %1')").arg(c));
  }
};

TEST_F(ArbolConsultaPrueba, FamiliesHangUnderTheFamilyTheirCodeBeginsWith) {
  familias({"1", "11", "12", "2", "21"});
  ArbolConsulta a;
  a.sql = QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA");
  a.Cargar();
  EXPECT_EQ(Caminos(a), (QStringList{"1", "1>11", "1>12", "2", "2>21"}));
  // A family whose parent is missing hangs under the root, not under an unrelated code.
  familias({"1", "25"});
  // Loads the same object again: nodes of the first load must be gone, and 25 finds no 2 to hang
  // under.
  a.Cargar();
  EXPECT_EQ(Caminos(a), (QStringList{"1", "25"}));
}

TEST_F(ArbolConsultaPrueba, TheGenericTreeKeepsTheOrderRowsCameIn) {
  ejecuta(QStringLiteral("CREATE TABLE T_COD (C VARCHAR(10), D VARCHAR(20))"));
  ejecuta(
      QStringLiteral("INSERT INTO T_COD VALUES ('01','a'),('0101','b'),('010101','c'),('9','x')"));
  ArbolConsulta a;
  a.sql = QStringLiteral("SELECT C, D FROM T_COD ORDER BY C");
  a.Cargar();
  EXPECT_EQ(Caminos(a), (QStringList{"01", "01>0101", "01>0101>010101", "9"}));
  // Descending, 010101 arrives before 0101 and 01, so no ancestor exists yet when it is placed and
  // each code ends at the top level.
  a.sql = QStringLiteral("SELECT C, D FROM T_COD ORDER BY C DESC");
  a.Cargar();
  EXPECT_EQ(Caminos(a), (QStringList{"9", "010101", "0101", "01"}));
}

TEST_F(ArbolConsultaPrueba, TypingF5AndTheChoice) {
  ArbolConsulta a;
  a.sql = QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA");
  a.CampoDevuelto = QStringLiteral("IDFAMILIA");
  a.Cargar();
  a.CambiaTextoBusqueda(QStringLiteral("con"));
  // Index 0 is the root, so no family is selected here.
  EXPECT_EQ(a.Seleccion(), 0);
  a.CambiaTextoBusqueda(QStringLiteral("tuer"));
  EXPECT_EQ(a.Nodos()[a.Seleccion()].Codigo(), QStringLiteral("010102"));
  a.CambiaTextoBusqueda(QStringLiteral("0201"));
  EXPECT_EQ(a.Nodos()[a.Seleccion()].Codigo(), QStringLiteral("0201"));
  const size_t todos = a.Nodos().size();
  // On the families F5 keeps all the nodes; on the generic tree further down it leaves only the
  // matching rows.
  a.BusquedaServidor();
  EXPECT_EQ(a.Nodos().size(), todos);
  a.CambiaTextoBusqueda(QStringLiteral("0201"));
  a.Aceptar();
  EXPECT_EQ(a.ValorDevuelto, QStringLiteral("0201"));

  ejecuta(QStringLiteral("CREATE TABLE T_COD (C VARCHAR(10), Descripcion VARCHAR(20))"));
  // The doubled quote stores O'Sur, so the search for O'S shows that a typed quote neither breaks
  // the search nor gets lost.
  ejecuta(QStringLiteral("INSERT INTO T_COD VALUES ('1','Norte'),('2','O''Sur')"));
  ArbolConsulta g;
  g.sql = QStringLiteral("SELECT C, Descripcion FROM T_COD ORDER BY C");
  g.Cargar();
  g.CambiaTextoBusqueda(QStringLiteral("O'S"));
  g.BusquedaServidor();
  EXPECT_EQ(Caminos(g), QStringList{QStringLiteral("2")});
  g.Cancelar();
  EXPECT_TRUE(g.ValorDevuelto.isEmpty());
  EXPECT_FALSE(g.Valores.has_value());
}

TEST_F(ArbolConsultaPrueba, TickingFollowsTheSubtreeAndMultiChoiceGivesCodes) {
  ArbolConsulta a;
  a.sql = QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA");
  a.CampoDevuelto = QStringLiteral("IDFAMILIA");
  a.CheckBoxes = true;
  a.Cargar();
  int f01 = -1;
  for (int i = 0; i < int(a.Nodos().size()); ++i)
    if (a.Nodos()[i].Codigo() == QLatin1String("01")) f01 = i;
  ASSERT_GT(f01, 0);
  a.Tilda(f01, true);
  a.Aceptar();
  // The ticked branch comes back whole, parent before children, while the root above it stays
  // unticked.
  EXPECT_EQ(a.Valores, (QStringList{"01", "0101", "010101", "010102", "0102"}));
  EXPECT_FALSE(a.Nodos()[0].tildado);
}
