// The lot, list and accent texts of the print rows.

#include "printing/UtilesImpresion.h"

#include <gtest/gtest.h>

namespace {

using namespace impresion;

// Lots and quantities pair by position, and a kept lot is followed by a blank. Missing, zero,
// negative or non-numeric quantities drop the lot, while "0,5" and "007" keep it.
TEST(UtilesImpresion, LotTextKeepsTheLotsWithAQuantity) {
  const QString ff(QChar(0xFF));
  const struct {
    QString lotes, cantidades, esperado;
  } casos[] = {
      {"|A|B|C|", "|2|0|1|", "A C "},
      {"|A|B|C|", "|2|", "A "},
      {"|A|B|", "|1|1|5|", "A B  "},  // the closing empty lot counts too
      {"|A|B|", "", ""},
      {"|A|B|", "|-1|3|", "B "},
      {"|A" + ff + "x|B|", "|1|1|", "Ax B "},
      {"|A|B|C|D|E|", "|00|0,5|abc|007|0000000000000000|", "B D "},  // digits and others
  };
  for (const auto& c : casos) {
    // A copy, because the call strips the 0xFF characters from its argument in place and the case
    // table is const.
    QString lotes = c.lotes;
    EXPECT_EQ(ArmaTextoLotes(lotes, c.cantidades), c.esperado) << c.lotes.toStdString();
    EXPECT_FALSE(lotes.contains(ff));
  }
}

// One leading bar is dropped and items are trimmed, but an inner empty item stays: "A||B" gives A,
// empty, B and the closing empty.
TEST(UtilesImpresion, ListItemsEndWithOneEmptyElement) {
  const struct {
    const char* lista;
    QStringList partes;
  } casos[] = {{"|A|B|", {"A", "B", ""}},    {"A", {"A", ""}},           {"", {""}}, {"   ", {""}},
               {"A||B", {"A", "", "B", ""}}, {" |A | B", {"A", "B", ""}}};
  for (const auto& c : casos) {
    // The old element must vanish, showing that the output list is replaced and not appended to.
    QStringList partes{"viejo"};
    DescomponeLista(QString::fromLatin1(c.lista), partes);
    EXPECT_EQ(partes, c.partes) << c.lista;
  }
}

// A backslash and two hex digits of either case become the unaccented lower-case letter, so \E1
// gives a; an accent typed directly stays. The argument is changed as well as returned.
TEST(UtilesImpresion, AccentEscapesAndApostrophes) {
  QString t = QStringLiteral("Revisi\\f3n \\E1rbol c\\fa ó");
  EXPECT_EQ(QuitaAcentos(t), QStringLiteral("Revision arbol cu ó"));
  EXPECT_EQ(t, QStringLiteral("Revision arbol cu ó"));
  EXPECT_FALSE(TieneApostrofe(QString()));
  EXPECT_TRUE(TieneApostrofe(QStringLiteral("'")));
  // The RTF mark counts in either case and anywhere in the text, not just at its start.
  EXPECT_TRUE(EsTextoRtf(QStringLiteral("  x {\\RTF1\\ANSI y")));
  EXPECT_TRUE(EsTextoRtf(QStringLiteral("{\\rtf1\\fbidis")));
  EXPECT_FALSE(EsTextoRtf(QStringLiteral("texto simple")));
}

}  // namespace
