// Conversions between an article's units: the one towards a position's unit is not rounded.

#include "stock/tests/BaseStock.h"

#include "stock/Equivalencias.h"

using vb::Currency;

class EquivalenciasTest : public BaseStock {
 protected:
  // The base set-up has to run first, since it opens the database that receives these rows.
  void SetUp() override {
    BaseStock::SetUp();
    // One box is 3 pieces.
    ejecuta(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad) VALUES "
        "('                      120', 'Caja de tres', '   1')");
    ejecuta(
        "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
        "('                      120', '   3', '   1', 3)");
  }
};

TEST_F(EquivalenciasTest, FromUnitKeepsFullPrecisionWhereToUnitRounds) {
  // The two functions take their units in opposite order: here 1 of unit 1 goes to unit 3, while
  // the calls below name the target first. With coefficient 3, 1 piece is 0,3333 boxes as
  // currency, and 2 boxes are 6 pieces.
  EXPECT_EQ(ConvierteAUnidad("120", "1", Currency(1), "3"),
            Currency::fromString(QStringLiteral("0,3333")));
  EXPECT_DOUBLE_EQ(ConvierteDesdeUnidad("120", "3", 1, "1"), 1.0 / 3);
  EXPECT_DOUBLE_EQ(ConvierteDesdeUnidad("120", "1", 2, "3"), 6);
  EXPECT_DOUBLE_EQ(ConvierteDesdeUnidad("120", "3", 0, "1"), 0);
}
