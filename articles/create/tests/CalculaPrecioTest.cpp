// The price, cost and margin arithmetic on values, with two session decimals, under the
// Spanish comma and under a point.

#include "articles/create/CalculaPrecio.h"
#include "platform/vb/Regional.h"
#include "session/ModSesion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One row of the table: the boxes before the call, the arguments, and what must stand afterwards.
// Numbers are texts because the boxes hold text.
struct Caso {
  const char* nombre;
  const char* campo;
  bool porUtilidad;
  struct {
    const char *costo, *precio, *tasa, *margen;
    bool exento;
  } entrada;
  bool conIva;
  // Rate used when the box tasa is empty: cost 100, margin 30 and PIVA 21 give 157.30. With conIva
  // false it has no effect.
  const char* piva;
  const char* precio;  // the price box afterwards
  const char* margen;  // the margin box afterwards
  // A negative value means the call must leave UltimoPrecio alone. Zero can't play that part,
  // since a zero cost with a margin really yields 0.
  qint64 ultimo;       // UltimoPrecio afterwards, scaled by 10000
};

class CalculaPrecio : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    gCantidadDecimales = QStringLiteral("2");
    coma_ = GetParam();
    // Held by pointer so that the regional settings begin here and last through the test body,
    // until TearDown ends them.
    regional_ = std::make_unique<vb::ScopedRegional>(coma_ ? vb::Regional::spanish()
                                                           : vb::Regional::spanishWithPoint());
  }
  void TearDown() override { regional_.reset(); }
  // Texts of the cases are written with a point.
  QString t(const char* s) const {
    QString r = QString::fromLatin1(s);
    return coma_ ? r.replace('.', ',') : r;
  }
  bool coma_ = true;
  std::unique_ptr<vb::ScopedRegional> regional_;
};

// With VAT the price is cost x margin x rate: 100 x 1.30 x 1.21 = 157.30. Typing the price goes
// the other way: 157.30 / 1.21 = 130, a margin of 30. An exempt article skips the rate even when
// conIva is true. A price at or below the cost gives margin 0, and so does a zero cost, where no
// percentage exists.
TEST_P(CalculaPrecio, MargenCostoPrecioIvaYRedondeo) {
  // The box is rounded to the session's two decimals while UltimoPrecio keeps four: 3.3333 x
  // 1.3333 = 4.44428..., so the box shows 4.44 and the scaled value is 44443.
  const Caso casos[] = {
      {"margen",
       "Utl_P1",
       true,
       {"100", "", "", "30", false},
       false,
       "21",
       "130.00",
       "30",
       1300000},
      {"margen con IVA",
       "utl_p1",
       true,
       {"100", "", "21", "30", false},
       true,
       "",
       "157.30",
       "30",
       1573000},
      {"margen exento",
       "Utl_P1",
       true,
       {"100", "", "21", "30", true},
       true,
       "",
       "130.00",
       "30",
       1300000},
      {"tasa vacia usa PIVA",
       "Utl_P1",
       true,
       {"100", "", "", "30", false},
       true,
       "21",
       "157.30",
       "30",
       1573000},
      {"margen cero no cambia",
       "Utl_P1",
       true,
       {"100", "99", "", "0", false},
       false,
       "",
       "99",
       "0",
       -1},
      {"margen negativo no cambia",
       "Utl_P1",
       true,
       {"100", "99", "", "-5", false},
       false,
       "",
       "99",
       "-5",
       -1},
      {"precio da margen con IVA",
       "PRECIO",
       false,
       {"100", "157.30", "21", "", false},
       true,
       "",
       "157.30",
       "30",
       -1},
      {"precio da margen",
       "Precio",
       false,
       {"80", "100", "", "", false},
       false,
       "",
       "100",
       "25",
       -1},
      {"precio bajo el costo",
       "Precio",
       false,
       {"100", "90", "", "7", false},
       false,
       "",
       "90",
       "0",
       -1},
      {"precio igual al costo",
       "Precio",
       false,
       {"100", "100", "", "7", false},
       false,
       "",
       "100",
       "0",
       -1},
      {"costo cero con precio",
       "Precio",
       false,
       {"0", "50", "", "", false},
       false,
       "",
       "50",
       "0",
       -1},
      {"margen redondeado",
       "Precio",
       false,
       {"3", "4", "", "", false},
       false,
       "",
       "4",
       "33.33",
       -1},
      {"costo con margen",
       "COSTO",
       false,
       {"50", "", "", "40", false},
       false,
       "",
       "70.00",
       "40",
       700000},
      {"costo sin margen", "Costo", false, {"50", "12", "", "", false}, false, "", "12", "", -1},
      {"costo cero con margen",
       "Costo",
       false,
       {"0", "12", "", "40", false},
       false,
       "",
       "0.00",
       "40",
       0},
      {"cuatro decimales",
       "Utl_P1",
       true,
       {"3.3333", "", "", "33.33", false},
       false,
       "",
       "4.44",
       "33.33",
       44443},
      {"otro campo", "TasaIVA", false, {"100", "5", "", "30", false}, true, "21", "5", "30", -1},
  };
  for (const Caso& c : casos) {
    BoxesPrecio b{t(c.entrada.costo), t(c.entrada.precio), t(c.entrada.tasa), t(c.entrada.margen),
                  c.entrada.exento};
    QString campo = QString::fromLatin1(c.campo);
    // Starts at -1.0000, a price that no row expects, so an untouched value can be told from a
    // computed one.
    vb::Currency ultimo = vb::Currency::fromScaled(-10000);
    CalculaPrecioUtilidad(campo, c.porUtilidad, b, c.conIva, t(c.piva), ultimo);
    EXPECT_EQ(b.precio, t(c.precio)) << c.nombre;
    EXPECT_EQ(b.margen, t(c.margen)) << c.nombre;
    EXPECT_EQ(ultimo.scaled(), c.ultimo < 0 ? -10000 : c.ultimo) << c.nombre;
    // The margin field hands back "Precio" as the field name, even in the rows where a zero or
    // negative margin leaves the price as it was.
    if (QString::fromLatin1(c.campo).compare("utl_p1", Qt::CaseInsensitive) == 0) {
      EXPECT_EQ(campo, QStringLiteral("Precio")) << c.nombre;
    }
  }
}

// Runs the whole table twice: true is the comma, false the point.
INSTANTIATE_TEST_SUITE_P(Separadores, CalculaPrecio, ::testing::Values(true, false));

}  // namespace
