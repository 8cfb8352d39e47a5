// The line's cost follows its unit: the stock unit's cost times the present coefficient,
// however many times the operator changes the unit.

#include "voucher/entry/CampoValida.h"

#include "stock/ColumnasGrilla.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/entry/tests/VentanaPrueba.h"

namespace col = stock::col;

namespace {

class CostoUnidad : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    grilla_.SetCurrentCell(1, 0);
  }
  QString costoTras(const QString& unidad) {
    EXPECT_TRUE(validador_.CampoValida("IdUnidad", unidad, true)) << unidad.toStdString();
    return grilla_.TextMatrix(1, col::Costo);
  }

  VentanaPrueba ventana_{grilla_};
  ValidadorCampos validador_{ventana_};
};

// Screws: 2,50 a unit, a box is 100 units.
TEST_F(CostoUnidad, EachUnitChangeConvertsTheStockUnitsCost) {
  ASSERT_TRUE(validador_.CampoValida("IdArticulo", "101", true));
  ASSERT_EQ(grilla_.TextMatrix(1, col::Costo), "2,5");
  EXPECT_EQ(costoTras("3"), "250");
  EXPECT_EQ(costoTras("3"), "250") << "the same unit accepted again";
  EXPECT_EQ(costoTras("1"), "2,5") << "back at the stock unit";
  EXPECT_EQ(costoTras("3"), "250");
  // A refused unit leaves the cost as it was.
  EXPECT_FALSE(validador_.CampoValida("IdUnidad", "4", true));
  EXPECT_EQ(grilla_.TextMatrix(1, col::Costo), "250");
}

}  // namespace
