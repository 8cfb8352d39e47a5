/*
 * Tests the text handling behind the variant dialogs: splitting a list, separating each variant
 * into size, colour and sex, and reading and writing quantities. The resulting lists end with one
 * empty element, even for empty input. Malformed variants raise a message box, answered here by
 * ScriptedDialogs, and the answer decides whether reading goes on.
 */
#include "articles/dialogs/ListasVariantes.h"

#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/vb/Regional.h"

#include <gtest/gtest.h>

namespace {

struct CasoDivide {
  const char* texto;
  const char* separador;
  QStringList partes;
};

TEST(DivideCadena, SplitsKeepingEmptyPartsAndBlanksAndEndsWithOneEmptyElement) {
  // A separator at the end does not add a second empty element: "S,M," gives the same parts as
  // "S,M" would.
  const CasoDivide casos[] = {
      {"S,M,L", ",", {"S", "M", "L", ""}}, {"", ",", {""}},
      {",S", ",", {"", "S", ""}},          {"S,,M", ",", {"S", "", "M", ""}},
      {"S,M,", ",", {"S", "M", ""}},       {"S, M", ",", {"S", " M", ""}},
      {"2|1", "|", {"2", "1", ""}},
  };
  for (const auto& c : casos) {
    QString texto = QString::fromUtf8(c.texto);
    // Old content shows that the result replaces the list instead of adding to it; the source text
    // is used up and must end empty.
    QStringList partes{QStringLiteral("basura")};
    DivideCadena(texto, QString::fromUtf8(c.separador), partes);
    EXPECT_EQ(partes, c.partes) << c.texto;
    EXPECT_TRUE(texto.isEmpty()) << c.texto;
  }
}

struct CasoVariantes {
  const char* lista;
  QStringList talles, colores, sexos;
};

TEST(ExtraeTallesColoresSexo, SplitsEachVariantAtItsFirstTwoSeparators) {
  // Only the first two separators divide a variant, so in M-AZUL-CLARO-H the rest, CLARO-H, stays
  // whole in the sex.
  const CasoVariantes casos[] = {
      {"|M-ROJO-H|L-AZUL-M|", {"M", "L", ""}, {"ROJO", "AZUL", ""}, {"H", "M", ""}},
      {"M-ROJO-H|", {"M", ""}, {"ROJO", ""}, {"H", ""}},
      {"", {""}, {""}, {""}},
      {"|", {""}, {""}, {""}},
      {"   ", {""}, {""}, {""}},
      {"|  M-ROJO-H  |", {"M", ""}, {"ROJO", ""}, {"H", ""}},
      {"|M-AZUL-CLARO-H|", {"M", ""}, {"AZUL", ""}, {"CLARO-H", ""}},
  };
  for (const auto& c : casos) {
    QStringList t, co, s;
    ExtraeTalles_colores_sexo(QString::fromUtf8(c.lista), QStringLiteral("-"), t, co, s);
    EXPECT_EQ(t, c.talles) << c.lista;
    EXPECT_EQ(co, c.colores) << c.lista;
    EXPECT_EQ(s, c.sexos) << c.lista;
  }
}

TEST(ExtraeTallesColoresSexo, AMalformedVariantIsReportedAndIgnoreSkipsIt) {
  dialogs::ScriptedDialogs cajas;
  // 5 is the Ignore button: the unclosed L-AZUL-M is left out and the variant before it is kept.
  cajas.expectMsgBox(5, QStringLiteral("sin cerrar"));
  QStringList t, co, s;
  ExtraeTalles_colores_sexo(QStringLiteral("|M-ROJO-H|L-AZUL-M"), QStringLiteral("-"), t, co, s);
  EXPECT_EQ(t, (QStringList{"M", ""}));
  EXPECT_EQ(s, (QStringList{"H", ""}));
  // A variant without its separators; abort leaves the arrays as far as they were read.
  cajas.expectMsgBox(3, QStringLiteral("mal formada"));
  ExtraeTalles_colores_sexo(QStringLiteral("|M-ROJO-H|XL|S-AZUL-U|"), QStringLiteral("-"), t, co,
                            s);
  EXPECT_EQ(t, (QStringList{"M", ""}));
  EXPECT_EQ(co, (QStringList{"ROJO", ""}));
}

TEST(Cantidades, FollowTheRegionalSeparatorBothWays) {
  struct Caso {
    vb::Regional regional;
    const char* texto;
    const char* leida;  // written back
  };
  // Reading stops at the first character that does not fit: "1,25abc" gives 1,25, "x5" gives 0,
  // and under the point separator "2,5" gives 2.
  const Caso casos[] = {
      {vb::Regional::spanish(), "2,5", "2,5"},
      {vb::Regional::spanish(), "3", "3"},
      {vb::Regional::spanish(), "1,25abc", "1,25"},
      {vb::Regional::spanish(), "", "0"},
      {vb::Regional::spanish(), "x5", "0"},
      {vb::Regional::spanishWithPoint(), "2.5", "2.5"},
      {vb::Regional::spanishWithPoint(), "2,5", "2"},
      {vb::Regional::spanish(), "-1,5", "-1,5"},
  };
  for (const auto& c : casos) {
    // Lives for one turn of the loop, so each case is both read and written with its own
    // separator.
    vb::ScopedRegional r(c.regional);
    EXPECT_EQ(TextoCantidad(LeeCantidad(QString::fromUtf8(c.texto))), QString::fromUtf8(c.leida))
        << c.texto;
  }
}

}  // namespace
