/*
 * Turns report selection formulas into parameterised SQL conditions and checks the text, the bound
 * values and the refusals. A formula goes through AnalizaSeleccion, or AnalizaEnlace for the terms
 * of a join, and the condition found there goes to ComoSql. ComoSql writes a ? for each literal
 * and lists the values in the same order, so quoted text never becomes part of the SQL. Given a
 * list of tables it also puts an alias before each column, and refuses a table that is not in the
 * list.
 */
#include "platform/printing/Seleccion.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

// Returns a null string both for a refused formula and for an empty one, leaving valores
// untouched; only error tells the two apart.
QString Sql(const QString& formula, QVariantList* valores = nullptr, QString* error = nullptr) {
  const Seleccion s = AnalizaSeleccion(formula);
  // Copied before the early return, so a refused formula still hands back its message.
  if (error) *error = s.error;
  if (!s.valida() || !s.condicion) return {};
  const CondicionSql sql = ComoSql(*s.condicion);
  if (valores) *valores = sql.valores;
  return sql.texto;
}

TEST(Seleccion, FormulasBecomeBoundConditions) {
  const struct {
    const char* formula;
    const char* sql;
    // In the order of the ? marks. Numbers are expected as doubles, and text keeps its leading
    // spaces, as in '  FC'.
    QVariantList valores;
  } casos[] = {
      {"{ZX_ALMACEN.TC} = 'IR'", "[TC] = ?", {"IR"}},
      {" {ZX_ALMACEN.TC} = 'IR' AND {ZX_ALMACEN.IDCOMPROBANTE} = '000100001234A' ",
       "([TC] = ? AND [IDCOMPROBANTE] = ?)",
       {"IR", "000100001234A"}},
      {"{T.A} <> 'x'", "[A] <> ?", {"x"}},
      {"{T.A} < 5", "[A] < ?", {5.0}},
      {"{T.A} > -2.5", "[A] > ?", {-2.5}},
      {"{T.A} <= 1 and {T.B} >= 2", "([A] <= ? AND [B] >= ?)", {1.0, 2.0}},
      // AND binds tighter than OR; NOT tighter than AND.
      {"{T.A} = 1 OR {T.B} = 2 AND {T.C} = 3",
       "([A] = ? OR ([B] = ? AND [C] = ?))",
       {1.0, 2.0, 3.0}},
      {"({T.A} = 1 OR {T.B} = 2) AND {T.C} = 3",
       "(([A] = ? OR [B] = ?) AND [C] = ?)",
       {1.0, 2.0, 3.0}},
      {"NOT {T.A} = 1 AND {T.B} = 2", "(NOT ([A] = ?) AND [B] = ?)", {1.0, 2.0}},
      {"not ({T.A} = 1 or {T.B} = 2)", "NOT (([A] = ? OR [B] = ?))", {1.0, 2.0}},
      // Quoting: a doubled apostrophe is one, double quotes work too, SQL stays out.
      {"{T.A} = 'O''Higgins SA'", "[A] = ?", {"O'Higgins SA"}},
      {"{T.A} = \"x' OR '1'='1\"", "[A] = ?", {"x' OR '1'='1"}},
      {"{Aux_MV_CPte.USUARIO} = 'PC01|juan'", "[USUARIO] = ?", {"PC01|juan"}},
      {"{MV_ASIENTOS.NUMERO ASIENTO} = 45", "[NUMERO ASIENTO] = ?", {45.0}},
      {"{V_MV_CPTE.TC} = '  FC'", "[TC] = ?", {"  FC"}},
  };
  for (const auto& c : casos) {
    QVariantList valores;
    QString error;
    EXPECT_EQ(Sql(QString::fromUtf8(c.formula), &valores, &error), QString::fromUtf8(c.sql))
        << c.formula << ": " << error.toStdString();
    EXPECT_EQ(valores, c.valores) << c.formula;
  }
}

TEST(Seleccion, AnEmptyFormulaSelectsEveryRow) {
  for (const char* f : {"", "   "}) {
    const Seleccion s = AnalizaSeleccion(QString::fromUtf8(f));
    EXPECT_TRUE(s.valida());
    // Valid with a null condition means no filter, so validity alone does not allow dereferencing
    // condicion.
    EXPECT_EQ(s.condicion, nullptr);
  }
}

TEST(Seleccion, FormulasOutsideTheSubsetAreRefusedSayingWhere) {
  const struct {
    const char* formula;
    const char* error;
  } casos[] = {
      {"{T.A} like 'x*'", "se esperaba una comparación"},
      {"{T.A} in ['a', 'b']", "se esperaba una comparación"},
      {"{T.A} = 'x", "falta cerrar un texto"},
      {"{T.A = 'x'", "falta la llave"},
      {"{TA} = 'x'", "no es de la forma {TABLA.CAMPO}"},
      {"{T.A]; DROP TABLE X} = 1", "no es de la forma"},
      {"'x' = {T.A}", "se esperaba un campo"},
      {"{T.A} = {T.B}", "se esperaba un texto entre apóstrofos o un número"},
      {"{T.A} = 1 AND", "el final de la fórmula"},
      {"({T.A} = 1", "se esperaba \")\""},
      {"{T.A} = 1 {T.B} = 2", "se esperaba AND, OR o el final"},
      {"IsNull({T.A})", "se esperaba un campo"},
      {"{@Formula} = 1", "no es de la forma"},
      {"{T.A} = 1 Y {T.B} = 2", "se esperaba AND, OR o el final"},
  };
  for (const auto& c : casos) {
    QString error;
    // The SQL is discarded: here only the message counts, and a fragment of it is enough.
    Sql(QString::fromUtf8(c.formula), nullptr, &error);
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error)))
        << c.formula << ": " << error.toStdString();
  }
}

// A join's terms, and a selection over two tables: every column after its table's alias.
TEST(Seleccion, JoinTermsAndTwoTableSelectionsNameEachColumnsTable) {
  // The position gives the alias: V_MV_CPTE is t0 and AUX_MV_CPTE is t1. Table names match in any
  // case, so aux_mv_cpte is t1 too, while the column keeps the case written in the formula.
  const QStringList tablas{"V_MV_CPTE", "AUX_MV_CPTE"};
  const struct {
    // True parses with AnalizaEnlace, which takes a field on the right-hand side and Y for AND;
    // AnalizaSeleccion refuses both. A field on the right binds no value, hence the empty list in
    // the first case.
    bool enlace;
    const char* formula;
    const char* sql;
    QVariantList valores;
  } casos[] = {
      {true, "{AUX_MV_CPTE.TC} = {V_MV_CPTE.TC}", "t1.[TC] = t0.[TC]", {}},
      {true,
       "{aux_mv_cpte.TC} = {V_MV_CPTE.TC} Y {AUX_MV_CPTE.Tipo} = 'x'' OR 1=1' y "
       "{V_MV_CPTE.IDCOMPLEMENTO} <= {AUX_MV_CPTE.IdComplemento}",
       "(t1.[TC] = t0.[TC] AND t1.[Tipo] = ? AND t0.[IDCOMPLEMENTO] <= t1.[IdComplemento])",
       {"x' OR 1=1"}},
      {true,
       "{AUX_MV_CPTE.TC} = {V_MV_CPTE.TC} AND {AUX_MV_CPTE.ID} > 3",
       "(t1.[TC] = t0.[TC] AND t1.[ID] > ?)",
       {3.0}},
      {false,
       "{V_MV_CPTE.TC} = 'OPG' AND {V_MV_CPTE.IDCOMPROBANTE} = '   100000055X' and "
       "{AUX_MV_CPTE.USUARIO} = 'PC1|JUAN'",
       "(t0.[TC] = ? AND t0.[IDCOMPROBANTE] = ? AND t1.[USUARIO] = ?)",
       {"OPG", "   100000055X", "PC1|JUAN"}},
  };
  for (const auto& c : casos) {
    const QString formula = QString::fromUtf8(c.formula);
    const Seleccion s = c.enlace ? AnalizaEnlace(formula) : AnalizaSeleccion(formula);
    // ASSERT rather than EXPECT, because the next step dereferences condicion.
    ASSERT_TRUE(s.valida() && s.condicion) << c.formula << ": " << s.error.toStdString();
    const CondicionSql sql = ComoSql(*s.condicion, tablas);
    EXPECT_EQ(sql.texto, QString::fromUtf8(c.sql)) << sql.error.toStdString();
    EXPECT_EQ(sql.valores, c.valores) << c.formula;
  }
  // The parser knows no tables, so this formula parses; the refusal comes from ComoSql, with an
  // empty text and its own error.
  const CondicionSql otra = ComoSql(*AnalizaSeleccion("{OTRA.TC} = 'x'").condicion, tablas);
  EXPECT_TRUE(otra.texto.isEmpty());
  EXPECT_TRUE(otra.error.contains("{OTRA.TC} no es de las tablas V_MV_CPTE, AUX_MV_CPTE"))
      << otra.error.toStdString();
  // Two terms with no conjunction between them: the join parser's message asks for Y, where the
  // selection parser's names AND and OR.
  EXPECT_TRUE(AnalizaEnlace("{U.A} = {T.A} {U.B} = 1").error.contains("se esperaba Y o el final"));
}

}  // namespace
