/*
 * Pins down how the bar-separated lists of lots, series and quantities are split, searched,
 * counted and joined, including texts that lack an outer bar or hold empty items. The cases
 * compare plain texts; split arrays are joined with commas first, so that an empty element shows
 * up as an extra comma.
 */
#include "stock/ListaSeriesLotes.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace lotes;

namespace {

const QString Y(kSeparadorPar);

QString Arreglo(const QString& lista) {
  QStringList a;
  DescomponeSerieLote(lista, a);
  return a.join(QLatin1Char(','));
}

// Items are trimmed and an empty one between two bars is kept: "| A ||B |" gives A, an empty item
// and B, followed by the extra element.
TEST(ListaSeriesLotes, DescomponeKeepsOneExtraEmptyElement) {
  const struct {
    const char* lista;
    const char* arreglo;
  } casos[] = {{"", ""},    {"|A|B|", "A,B,"}, {"A|B", "A,B,"}, {"A", "A,"}, {"| A ||B |", "A,,B,"},
               {"||", ","}, {"  |X|  ", "X,"}};
  for (const auto& c : casos)
    EXPECT_EQ(Arreglo(QString::fromLatin1(c.lista)), QString::fromLatin1(c.arreglo)) << c.lista;
}

TEST(ListaSeriesLotes, ExtraeBuscaYCuenta) {
  // Positions count from 1, and 0 or a position past the end gives an empty text. Unlike the
  // split, extraction leaves the blanks around an item.
  EXPECT_EQ(ExtraeSerieLote("|A|B|", 2), "B");
  EXPECT_EQ(ExtraeSerieLote("|A|B|", 0), "");
  EXPECT_EQ(ExtraeSerieLote("|A|B|", 3), "");
  EXPECT_EQ(ExtraeSerieLote("A", 1), "A");
  EXPECT_EQ(ExtraeSerieLote("A|B", 2), "");
  EXPECT_EQ(ExtraeSerieLote("| A |B|", 1), " A ");

  // The search ignores case. A missing item gives the item count plus one, here 3, while a text
  // without bars gives 0 even if it equals the item sought.
  EXPECT_EQ(Busca_Lotes_Series("|A|B|", "b"), 2);
  EXPECT_EQ(Busca_Lotes_Series("|A|B|", "C"), 3);
  EXPECT_EQ(Busca_Lotes_Series("A", "A"), 0);
  EXPECT_EQ(Busca_Lotes_Series("", "A"), 0);

  // With false, repeated items count once, regardless of case; with true each counts. The lots are
  // counted when the series list is empty.
  EXPECT_EQ(Cuenta_Series_Lotes("|S1|S2|S1|", "|L1|L2|L3|", false), 2);
  EXPECT_EQ(Cuenta_Series_Lotes("|S1|S2|S1|", "|L1|L2|L3|", true), 3);
  EXPECT_EQ(Cuenta_Series_Lotes("", "|L1|l1|L2|", false), 2);
  EXPECT_EQ(Cuenta_Series_Lotes("", "|L1|l1|L2|", true), 3);
  EXPECT_EQ(Cuenta_Series_Lotes("", "", false), 0);

  EXPECT_EQ(Cantidad_Series_Lotes(""), 0);
  EXPECT_EQ(Cantidad_Series_Lotes("|A|B|"), 2);
  EXPECT_EQ(Cantidad_Series_Lotes("||"), 1);
}

TEST(ListaSeriesLotes, TextosDerivados) {
  // Each different item appears once after a blank. In "|A|B" the B has no closing bar and is
  // dropped.
  EXPECT_EQ(StrSerieLote("|A|B|A|"), " A B");
  EXPECT_EQ(StrSerieLote("|A|B"), " A");
  EXPECT_EQ(StrSerieLote(""), "");
  EXPECT_EQ(InsertaCHR255("|A|B|"), "|A" + Y + "|B" + Y + "|");

  // The value list picks the lot: the first value is 0, the second is 2, so the second lot is
  // returned.
  QString valores = "|0|2|", lotes = "|L1" + Y + "|L2" + Y + "|";
  EXPECT_EQ(ExtraeSerieLoteConValor(valores, lotes), "L2");
  EXPECT_EQ(lotes, "|L1|L2|");  // the characters 255 are gone from the caller's text
  valores = "|0|0|";
  EXPECT_EQ(ExtraeSerieLoteConValor(valores, lotes), "");

  QStringList pos, cant, lote;
  DescomponePosicionCantidadLote("|P1*2|P2*3|", "|L1|", pos, cant, lote);
  EXPECT_EQ(pos.join(','), "P1,P2,");
  EXPECT_EQ(cant.join(','), "2,3,");
  EXPECT_EQ(lote.join(','), "L1,");
  // The arrays still hold the previous result here, so the empty text also shows that the call
  // replaces their content. A pair without bars yields no position.
  DescomponePosicionCantidadLote("P1*2", "", pos, cant, lote);
  EXPECT_EQ(pos.join(','), "");
}

// A bare lot and lists of several lines are joined without losing a character.
TEST(ListaSeriesLotes, UneListasItemPorItem) {
  EXPECT_EQ(UneListas("|A|", "L7"), "|A|L7|");
  EXPECT_EQ(UneListas("", "|B|C|"), "|B|C|");
  EXPECT_EQ(UneListas("", ""), "");
  EXPECT_EQ(ArmaLista({"-", "-"}), "|-|-|");
  EXPECT_EQ(ArmaLista({}), "");
  EXPECT_EQ(LoteDePar("L1" + Y + "S1"), "L1");
  EXPECT_EQ(SerieDePar("L1" + Y + "S1"), "S1");
}

}  // namespace
