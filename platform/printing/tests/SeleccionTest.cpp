#include "platform/printing/Seleccion.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

QString Sql(const QString& formula, QVariantList* valores = nullptr, QString* error = nullptr) {
  const Seleccion s = AnalizaSeleccion(formula);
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
  };
  for (const auto& c : casos) {
    QString error;
    Sql(QString::fromUtf8(c.formula), nullptr, &error);
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error)))
        << c.formula << ": " << error.toStdString();
  }
}

}  // namespace
