// The article query window as the voucher window opens it: "&Borrador" shows it, and F2 there
// brings the chosen articles into the voucher's grid, each validated as if typed.

#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "articles/query/ConsultaArticulosVentana.h"
#include "articles/query/FrmConsArticulos.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ComprobantesContables.h"
#include "stock/ServiciosComprobante.h"
#include "voucher/window/FrmZxAlmacen.h"

namespace {

using forms::testing::FormDriver;
namespace c = stock::col;

// Drives the voucher window and the article query it opens, from the click on the button to the
// rows that land in the voucher's grid. SetUp installs the voucher services and then the query;
// TearDown deletes a query still open before it clears both hooks and lets the base fixture go.
class ConsultaDesdeVentana : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
    InstalaConsultaArticulos();
  }
  void TearDown() override {
    // After F2 the query is already closed and this deletes a null pointer, which does nothing; a
    // test stopped earlier by an ASSERT can still have it open.
    delete ConsultaArticulosAbierta();
    InstalaConsultaArticulosBorrador(nullptr);
    stock::InstalaServiciosComprobante(nullptr);
    VentanaAlmacenPrueba::TearDown();
  }
};

TEST_F(ConsultaDesdeVentana, TheDraftButtonOpensTheQueryAndF2BringsTheArticlesIn) {
  vwin::FrmZxAlmacen& v = Abre(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  FormDriver ventana(&v);
  ventana.Click(QStringLiteral("CmdBorrador"));
  FrmConsArticulos* q = ConsultaArticulosAbierta();
  ASSERT_NE(q, nullptr) << "the query window did not open";
  EXPECT_TRUE(q->isVisible());
  EXPECT_TRUE(q->txtFields(7)->Text().isEmpty());  // no price list: the article master's prices
  {
    FormDriver consulta(q);
    // The quantity box is set before each Insertar, because an article takes the quantity standing
    // there: 101 must reach grid row 1 with 3, and 108 row 2 with 2.
    q->TxtCantidad->SetText(QStringLiteral("3"));
    q->Insertar(QStringLiteral("101"), false);
    q->TxtCantidad->SetText(QStringLiteral("2"));
    q->Insertar(QStringLiteral("108"), false);
    consulta.Screenshot(QStringLiteral("consulta-desde-ventana"));
    consulta.Press(grid::vbKeyF2);
  }
  // The open query is asked for again instead of using q, which may point to a window that no
  // longer exists.
  EXPECT_EQ(ConsultaArticulosAbierta(), nullptr) << "F2 closes the query window";
  const stock::Grilla& g = v.Grilla();
  EXPECT_EQ(g.TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_EQ(g.TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("3"));
  EXPECT_FALSE(g.TextMatrix(1, c::Descripcion).isEmpty()) << "validated as if typed";
  EXPECT_EQ(g.TextMatrix(2, c::Articulo).trimmed(), QStringLiteral("108"));
  EXPECT_EQ(g.TextMatrix(2, c::Cantidad).trimmed(), QStringLiteral("2"));
}

}  // namespace
