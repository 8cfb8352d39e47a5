/*
 * Checks the article query's pure logic: tree nodes built from rows, tree keys split back into
 * codes, search conditions with their bound values, price classes, and the window's layout
 * arithmetic. Rows, keys and filters are written by hand and passed straight to the functions,
 * without a fixture. The groups follow the path of a user's choice: a node key such as D|12|3| is
 * split into codes, the codes become a condition, and the condition goes into the statement. Most
 * tests are tables of cases, so a new rule usually needs just one more row.
 */
#include "articles/query/ArbolesArticulos.h"
#include "articles/query/BusquedaArticulos.h"
#include "articles/query/DisenoConsulta.h"

#include "data/testing/BaseDatosPrueba.h"

#include <gtest/gtest.h>

using namespace consulta;

namespace {

// Compares bound values by their text, whatever type each variant holds.
QStringList textos(const QVariantList& v) {
  QStringList r;
  for (const QVariant& x : v) r << x.toString();
  return r;
}

// Where is stored even when busqueda is false, which lets a case pass in a condition and expect it
// to be ignored.
PedidoArticulos pedido(const char* r, const char* t, const char* f, const char* p,
                       Condicion where = {}, bool busqueda = false) {
  PedidoArticulos x;
  x.Rubro = QString::fromUtf8(r);
  x.Tipo = QString::fromUtf8(t);
  x.Familia = QString::fromUtf8(f);
  x.Proveedor = QString::fromUtf8(p);
  x.Where = where;
  x.Busqueda = busqueda;
  return x;
}

// Writes each node as key<parent, so one list comparison covers keys, nesting and order together.
// The root shows nothing after the sign.
QStringList claves(const std::vector<NodoArbol>& nodos) {
  QStringList r;
  for (const NodoArbol& n : nodos) r << n.clave + QLatin1Char('<') + n.padre;
  return r;
}

TEST(ArbolesArticulos, RubroTreeGroupsBrandsUnderTheirRubroAndNamesTheMissingOnes) {
  // No rows means no nodes at all, not even the root; the family tree below differs and keeps its
  // root.
  EXPECT_TRUE(ArmaArbolRubros({}, false).empty());
  // Codes arrive padded and leave trimmed, so "   1" and "1" give the same key. A null rubro and a
  // blank brand both become NULL in the key, and each gets its own caption.
  const std::vector<FilaRubro> filas{
      {"   1", "Ferretería", "   1", "Acme", {}, {}},
      {"   1", "Ferretería", "   2", "Bosco", {}, {}},
      {{}, {}, " ", {}, {}, {}},
      // Met again after others: the key is already there, nothing is added twice.
      {"1", "Ferretería", "1", "Acme", {}, {}}};
  const auto nodos = ArmaArbolRubros(filas, false);
  // Each key extends its parent's, and a parent comes before its children. The checks by index
  // that follow rely on this order.
  EXPECT_EQ(claves(nodos), (QStringList{"D|<", "D|1|<D|", "D|1|1|<D|1|", "D|1|2|<D|1|",
                                        "D|NULL|<D|", "D|NULL|NULL|<D|NULL|"}));
  EXPECT_EQ(nodos[1].texto, QStringLiteral("1-Ferretería"));
  EXPECT_EQ(nodos[4].texto, QStringLiteral("(Sin Rubro Asociado)"));
  EXPECT_EQ(nodos[5].texto, QStringLiteral("(Sin Marca Asociada)"));
  EXPECT_EQ(nodos[0].texto, QStringLiteral("(Todos)"));
}

TEST(ArbolesArticulos, FamiliesNestByTheLengthOfTheirCodes) {
  EXPECT_EQ(claves(ArmaArbolFamilias({})), QStringList{"A<"});
  // Two characters make one level, so 010201 hangs from 0102 and that from 01. The second 0102
  // adds no node and does not change the nesting of later rows. A null code becomes ANULL,
  // directly under the root.
  const std::vector<FilaFamilia> filas{
      {"01", "Ferretería"}, {"0101", "Tornillos"}, {"0102", "Mechas"},      {"010201", "Finas"},
      {"0102", "Repetida"}, {"02", "Lácteos"},     {QVariant(), QVariant()}};
  const auto nodos = ArmaArbolFamilias(filas);
  EXPECT_EQ(claves(nodos), (QStringList{"A<", "A01<A", "A0101<A01", "A0102<A01", "A010201<A0102",
                                        "A02<A", "ANULL<A"}));
  EXPECT_EQ(nodos[1].texto, QStringLiteral("01 - Ferretería"));
  // The family-less node is no child of the family read before it.
  EXPECT_EQ(nodos.back().texto, QStringLiteral("(Sin Familia Asociada)"));
}

TEST(ArbolesArticulos, AFamilyWhoseParentLevelIsMissingHangsUnderNoOtherFamily) {
  // 0201 has no 02 above it, so it goes to the root instead of under 01, the last family of the
  // level above; 020101 still finds 0201. 0301 is read before 03 and stays at the root, because a
  // parent that arrives later does not adopt it.
  const std::vector<FilaFamilia> filas{
      {"01", "Ferretería"}, {"0101", "Tornillos"}, {"0201", "Quesos"}, {"020101", "Duros"},
      {"0301", "Sueltos"},  {"03", "Bazar"},       {"04", "Limpieza"}};
  EXPECT_EQ(claves(ArmaArbolFamilias(filas)),
            (QStringList{"A<", "A01<A", "A0101<A01", "A0201<A", "A020101<A0201", "A0301<A", "A03<A",
                         "A04<A"}));
}

TEST(ArbolesArticulos, RubroKeySplitsIntoRubroBrandAndSupplier) {
  struct Caso {
    const char* clave;
    // Only the bar separates parts, so the dots of an account such as 2.1.01 survive. Missing
    // levels come back empty, while NULL comes back as that word, which the conditions below turn
    // into IS NULL.
    const char *rubro, *tipo, *proveedor;
  } casos[] = {{"D|", "", "", ""},
               {"D|12|", "12", "", ""},
               {"D|12|3|", "12", "3", ""},
               {"D|12|3|2.1.01|", "12", "3", "2.1.01"},
               {"D|NULL|NULL|", "NULL", "NULL", ""}};
  for (const Caso& c : casos) {
    const RubroTipoProveedor r = ExtraeRubroTipoProveedor(QString::fromUtf8(c.clave));
    EXPECT_EQ(r.Rubro, QString::fromUtf8(c.rubro)) << c.clave;
    EXPECT_EQ(r.Tipo, QString::fromUtf8(c.tipo)) << c.clave;
    EXPECT_EQ(r.Proveedor, QString::fromUtf8(c.proveedor)) << c.clave;
    EXPECT_TRUE(r.Familia.isEmpty());
  }
}

TEST(BusquedaArticulos, TreeConditionsAndTheColumnLevelTheyLeave) {
  struct Caso {
    PedidoArticulos p;
    const char* texto;
    QVariantList valores;
    // The level expected for the columns. In these cases it is 5 for nothing, a rubro or a family
    // alone, 4 for a rubro with a family, 3 once a brand is chosen, and 2 with a supplier as well.
    int nivel;
  } casos[] = {
      {pedido("", "", "", ""), "", {}, 5},
      {pedido("12", "", "", ""), "IdRubro = ?", {"  12"}, 5},
      {pedido("12", "3", "", ""), "IdRubro = ? AND IdTipo = ?", {"  12", "   3"}, 3},
      {pedido("NULL", "null", "", ""), " IdRubro IS NULL AND  IdTipo IS NULL", {}, 3},
      {pedido("", "", "01", ""), "IdFamilia LIKE ?", {"01%"}, 5},
      {pedido("", "", "NULL", ""), " IdFamilia IS NULL", {}, 5},
      {pedido("1", "", "01", ""), "IdRubro = ? AND IdFamilia LIKE ?", {"   1", "01%"}, 4},
      {pedido("1", "2", "", "2.1.01"),
       "IdRubro = ? AND IdTipo = ? AND Proveedor = ?",
       {"   1", "   2", "2.1.01"},
       2},
      // Without Busqueda the caller's condition is dropped.
      {pedido("", "", "", "", {"Descripcion LIKE ?", {"%x%"}}), "", {}, 5},
      {pedido("1", "", "", "", {"Descripcion LIKE ?", {"%x%"}}, true),
       "Descripcion LIKE ? AND IdRubro = ?",
       {"%x%", "   1"},
       5},
  };
  for (const Caso& c : casos) {
    const CondicionArbol r = CondicionesArbol(c.p);
    EXPECT_EQ(r.where.texto, QString::fromUtf8(c.texto));
    EXPECT_EQ(textos(r.where.valores), textos(c.valores)) << c.texto;
    EXPECT_EQ(r.nivel, c.nivel) << c.texto;
  }
}

TEST(BusquedaArticulos, SearchesBindWhatWasTypedWithItsWildcards) {
  Filtros f;
  f.descripcion = QStringLiteral(" tor ");
  f.codigo = QStringLiteral("O'Brien");
  f.nombreProveedor = QStringLiteral("Acme");
  // The conditions come out as code, description, supplier, not in the order the fields were set,
  // and the values must follow the same order as their placeholders. The quote in O'Brien is not
  // doubled because the value is bound.
  Condicion c = CondicionFiltros(f, ModoBusqueda::ComienzaCon, false);
  EXPECT_EQ(c.texto, QStringLiteral("VT_RubroTipoArtDesc.IdArticulo LIKE ? AND Descripcion LIKE ? "
                                    "AND NombreProveedor LIKE ?"));
  EXPECT_EQ(textos(c.valores), (QStringList{"O'Brien%", "tor%", "Acme%"}));
  // The last argument changes the supplier's column from NombreProveedor to Razon_Social; the mode
  // changes only the wildcards.
  c = CondicionFiltros(f, ModoBusqueda::Contiene, true);
  EXPECT_EQ(textos(c.valores), (QStringList{"%O'Brien%", "%tor%", "%Acme%"}));
  EXPECT_TRUE(c.texto.endsWith(QLatin1String("Razon_Social LIKE ?")));
  EXPECT_TRUE(CondicionFiltros({}, ModoBusqueda::Contiene, false).vacia());

  // When searching anywhere in the text, inner blanks become wildcards too, so the words may stand
  // apart but must keep their order. A search from the start keeps its blank as typed.
  EXPECT_EQ(CondicionBusquedaRapida(QStringLiteral(" tornillo 8 "), ModoBusqueda::Contiene)
                .valores.value(0),
            QStringLiteral("%tornillo%8%"));
  EXPECT_EQ(CondicionBusquedaRapida(QStringLiteral("tornillo 8"), ModoBusqueda::ComienzaCon)
                .valores.value(0),
            QStringLiteral("tornillo 8%"));
  EXPECT_TRUE(CondicionBusquedaRapida(QStringLiteral("  "), ModoBusqueda::Contiene).vacia());
  // A barcode is trimmed and then right-aligned to 25 characters: three digits behind 22 blanks.
  EXPECT_EQ(CondicionCodigoBarra(QStringLiteral(" 779 ")).valores.value(0),
            QString(22, QLatin1Char(' ')) + QStringLiteral("779"));
  EXPECT_TRUE(CondicionCodigoBarra(QStringLiteral("   ")).vacia());
}

TEST(BusquedaArticulos, PriceClassRewriteLimitAndPriceField) {
  struct Caso {
    const char *texto, *normal;
    bool admitida;
    // Normalising, admitting and choosing the field are separate answers. 03 becomes 3, and text
    // that is no number becomes 0, which reads Costo. Classes 6 to 8 still name a price field
    // although they are not admitted. 9 and -1 fall back to Costo and are refused, and 2.5 is left
    // as it is, with no field.
    const char* campo;
  } casos[] = {
      {"03", "3", true, "Precio3"}, {"abc", "0", true, "Costo"},  {"2.5", "2.5", false, ""},
      {"5", "5", true, "Precio5"},  {"6", "6", false, "Precio6"}, {"7", "7", false, "Precio7"},
      {"9", "9", false, "Costo"},   {"", "0", true, "Costo"},     {"0", "0", true, "Costo"},
      {"8", "8", false, "Precio8"}, {"-1", "-1", false, "Costo"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(NormalizaClase(QString::fromUtf8(c.texto)), QString::fromUtf8(c.normal)) << c.texto;
    EXPECT_EQ(ClaseAdmitida(NormalizaClase(QString::fromUtf8(c.texto))), c.admitida) << c.texto;
    EXPECT_EQ(CampoPrecio(NormalizaClase(QString::fromUtf8(c.texto))), QString::fromUtf8(c.campo))
        << c.texto;
  }
}

TEST(BusquedaArticulos, StatementAddsTheSuspensionConditionAndBindsTheList) {
  ContextoLista c;
  // With no condition the suspension test opens the WHERE itself; with one, it is joined by "and".
  // The blanks and the letter case are part of what is compared.
  EXPECT_EQ(SentenciaArticulos({}, c).texto,
            QStringLiteral("SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  where  suspendido = 0 "));
  c.esCompras = true;
  EXPECT_TRUE(SentenciaArticulos({}, c).texto.endsWith(
      QLatin1String(" where  suspendidoc = 0 and suspendido = 0 ")));
  c = {};
  c.lista = QStringLiteral("2'");
  const Condicion s = SentenciaArticulos({QStringLiteral("IdTipo = ?"), {"   1"}}, c);
  EXPECT_TRUE(s.texto.contains(
      QLatin1String(" WHERE IdTipo = ? and  suspendido = 0  AND (V_MA_Precios.IdLista = ?)")));
  // The list is bound after the caller's values because its placeholder comes last in the text.
  EXPECT_EQ(textos(s.valores), (QStringList{"   1", "2'"}));
}

TEST(DisenoConsulta, DesignSizeWithoutAndWithSimilarArticlesAndInCatalogueMode) {
  DisenoConsulta d;
  d.Form_Resize(12720, 7770, false, false);
  EXPECT_EQ(d.SSTab2.Width, 9695);
  // 7770 - 1800 - 2895 = 3075. The list inside is 400 lower, at 2675, and 150 narrower than the
  // tab, at 9545.
  EXPECT_EQ(d.SSTab2.Height, 3075);
  EXPECT_EQ(d.ListView1.Width, 9545);
  EXPECT_EQ(d.ListView1.Height, 2675);
  EXPECT_EQ(d.ListView1.Left, 100);
  EXPECT_EQ(d.MSFlexGrid2.Height, 2005);
  EXPECT_EQ(d.FrmDetalle.Top, 3965);
  EXPECT_EQ(d.FrmDetalle.Width, 9545);
  EXPECT_EQ(d.SSTab1.Height, 3125);
  EXPECT_EQ(d.TreeView1.Height, 2725);
  EXPECT_EQ(d.FrmFiltros.Top, 4065);
  EXPECT_EQ(d.FrmBuscar.Left, 4850);
  EXPECT_EQ(d.FrmBC.Left, 2675);
  EXPECT_EQ(d.chkImagenes.Left, 10910);
  EXPECT_EQ(d.chkImagenes.Top, 875);
  EXPECT_EQ(d.TxtNotas.Width, 975);
  EXPECT_EQ(d.MSFlexGrid3.Left, 3265);
  EXPECT_EQ(d.CmdFichaStock.Left, 7865);
  EXPECT_EQ(d.CmdMaestroart.Left, 7865);
  EXPECT_FALSE(d.MSFlexGrid1.Visible);

  DisenoConsulta s;
  s.Form_Resize(12720, 7770, true, false);
  // Showing similar articles takes 1335 from the tab's height, 3075 down to 1740, and the list
  // keeps its margin of 400 within it.
  EXPECT_EQ(s.SSTab2.Height, 1740);
  EXPECT_EQ(s.ListView1.Height, 1340);
  EXPECT_EQ(s.LblSimilares.Top, 2630);
  EXPECT_EQ(s.MSFlexGrid1.Top, 2855);
  EXPECT_EQ(s.MSFlexGrid1.Height, 1200);
  EXPECT_EQ(s.FrmDetalle.Top, 3985);
  EXPECT_TRUE(s.MSFlexGrid1.Visible && s.LblSimilares.Visible);

  DisenoConsulta c;
  c.Form_Resize(12720, 7770, false, true);
  // The picture frame takes 0.3 of the tab's width, 9695 * 0.3 = 2908.5. The list then starts 100
  // to its right, at 100 + 2908.5 + 100 = 3108.5. The halves are why these widths are compared as
  // floats.
  EXPECT_FLOAT_EQ(c.frmImgCatalogo.Width, 2908.5f);
  EXPECT_EQ(c.frmImgCatalogo.Height, 2575);
  EXPECT_EQ(c.frmImgCatalogo.Left, 100);
  EXPECT_FLOAT_EQ(c.ListView1.Width, 6386.5f);
  EXPECT_FLOAT_EQ(c.ListView1.Left, 3108.5f);
  EXPECT_TRUE(c.frmImgCatalogo.Visible);
}

TEST(DisenoConsulta, ATooSmallWindowKeepsTheSizesItCannotTake) {
  DisenoConsulta d;
  d.Form_Resize(2000, 1000, false, false);
  // 2520 is the height the object starts with. A negative result is not assigned, and the resize
  // carries on with the remaining controls instead of stopping there.
  EXPECT_EQ(d.SSTab2.Height, 2520);                 // 1000 - 1800 - 2895 < 0: kept
  EXPECT_EQ(d.cmdCancelar.Left, 2000 - 855 - 100);  // the others still placed
}

}  // namespace
