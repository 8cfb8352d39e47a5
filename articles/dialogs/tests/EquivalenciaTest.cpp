/*
 * Tests how a stock line gets its quantity in packages: the arithmetic of the proposal, the modal
 * dialog that lets the user change it, and the lookup of the unit. The fixture stores three
 * equivalences and a grid whose row 1 is the line. A modal test queues its script with
 * AlMostrarse, calls PideEquivalenciaLinea, which returns once the script has closed the dialog,
 * and then reads the result from the row.
 */
#include "articles/dialogs/ConsultaDialogos.h"
#include "articles/dialogs/EquivalenciaLinea.h"
#include "articles/dialogs/FrmPideEquivalencia.h"
#include "articles/dialogs/ListasVariantes.h"
#include "articles/dialogs/tests/BaseDialogos.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Regional.h"
#include "stock/ColumnasGrilla.h"

using forms::testing::FormDriver;
namespace col = stock::col;

namespace {

class EquivalenciaTest : public BaseDialogos {
 protected:
  void SetUp() override {
    BaseDialogos::SetUp();
    // 108: one unit is 2,5 packages; 102: one package is 0,4 units; 103: a coefficient of 0.
    ejecuta(QStringLiteral(
        "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
        "('                      108', '   1', '   6', 2.5), "
        "('                      102', '   6', '   1', 0.4), "
        "('                      103', '   1', '   6', 0)"));
    // Wide enough for the stock::col indexes used here; row 1 is the line under test.
    g.SetCols(101);
    g.SetRows(2);
  }
  void TearDown() override {
    // Removes any fake lookup a test installed, so that the next test does not meet it.
    InstalaConsultaDialogos(nullptr);
    BaseDialogos::TearDown();
  }
  void linea(const QString& articulo, const QString& unidad, const QString& cantidad) {
    g.SetTextMatrix(1, col::Articulo, articulo);
    g.SetTextMatrix(1, col::Descripcion, QStringLiteral("Tornillo"));
    g.SetTextMatrix(1, col::Unidad, unidad);
    g.SetTextMatrix(1, col::Cantidad, cantidad);
  }
  grid::FlexGrid g;
};

TEST_F(EquivalenciaTest, TheProposalUsesTheExactCoefficientEitherWay) {
  struct Caso {
    const char* articulo;
    const char* unidad;
    int cantidad;
    // The coefficient depends on the direction stored: 3 units of 108 give 3 x 2.5 = 7,5, while 2
    // units of 102 give 2 / 0.4 = 5.
    const char* propuesta;
  } const casos[] = {
      {"108", "   1", 3, "7,5"},  // times the coefficient from the line's unit
      {"102", "   1", 2, "5"},    // divided by the one from the package unit
      {"103", "   1", 4, "4"},    // a coefficient of 0 counts as 1
      {"105", "   1", 4, "4"},    // no equivalence
  };
  for (const auto& c : casos)
    EXPECT_EQ(TextoCantidad(PropuestaEquivalencia(QString::fromUtf8(c.articulo),
                                                  QString::fromUtf8(c.unidad),
                                                  QStringLiteral("   6"), c.cantidad))
                  .toStdString(),
              c.propuesta)
        << c.articulo;
}

TEST_F(EquivalenciaTest, APackageUnitLineProposesTheCoefficientAndChecksWhatIsTyped) {
  linea(QStringLiteral("108"), QStringLiteral("   1"), QStringLiteral("3"));
  AlMostrarse([](QWidget* modal) {
    FormDriver d(modal);
    auto* frm = static_cast<FrmPideEquivalencia*>(modal);
    EXPECT_EQ(d.Text(QStringLiteral("lblArticulo")), QStringLiteral("108 - Tornillo"));
    EXPECT_EQ(d.Text(QStringLiteral("txtUD")), QStringLiteral("   6"));
    EXPECT_EQ(d.Text(QStringLiteral("txtEquiv")), QStringLiteral("7,5"));
    d.Screenshot(QStringLiteral("FrmPideEquivalencia"));
    frm->txtUD->SetText(QStringLiteral("99"));
    // The expected box is queued before the keys that raise it. The dialog stays open after the
    // refusal, as the next steps go on using it.
    d.Boxes().expectMsgBox(dialogs::vbOK,
                           QStringLiteral("unidad de medida informada es incorrecta"),
                           QStringLiteral("Aviso al Usuario"));
    d.Focus(QStringLiteral("txtEquiv"));
    d.Press(grid::vbKeyReturn);
    // The unit is accepted without its padding, so the next refusal is about the quantity "x"
    // alone.
    frm->txtUD->SetText(QStringLiteral("6"));
    frm->txtEquiv->SetText(QStringLiteral("x"));
    d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("equivalencia informada es incorrecta"));
    d.Press(grid::vbKeyReturn);
    EXPECT_TRUE(modal->isVisible());
    // A valid quantity other than the proposed 7,5 is accepted, and this Enter closes the dialog.
    frm->txtEquiv->SetText(QStringLiteral("8"));
    d.Press(grid::vbKeyReturn);
  });
  PideEquivalenciaLinea(g, 1);
  // The packages are the 8 typed, not the proposal; the equivalent columns keep the line's own
  // unit and quantity.
  EXPECT_EQ(g.TextMatrix(1, col::Bultos), QStringLiteral("8"));
  EXPECT_EQ(g.TextMatrix(1, col::UDEquiv), QStringLiteral("   1"));
  EXPECT_EQ(g.TextMatrix(1, col::CantEquiv), QStringLiteral("3"));
}

TEST_F(EquivalenciaTest, ACancelKeepsThePackagesAndALineInThePackageUnitAsksNothing) {
  linea(QStringLiteral("108"), QStringLiteral("   1"), QStringLiteral("3"));
  g.SetTextMatrix(1, col::Bultos, QStringLiteral("7"));
  AlMostrarse([](QWidget* modal) {
    FormDriver d(modal);
    d.Press(grid::vbKeyEscape);
  });
  PideEquivalenciaLinea(g, 1);
  EXPECT_EQ(g.TextMatrix(1, col::Bultos), QStringLiteral("7"));
  // "6" is the package unit "   6" without its padding. No script is queued here, so a dialog
  // would block the test; the quantity 4 is copied straight to the packages.
  linea(QStringLiteral("108"), QStringLiteral("6"), QStringLiteral("4"));
  PideEquivalenciaLinea(g, 1);
  EXPECT_EQ(g.TextMatrix(1, col::Bultos), QStringLiteral("4"));
}

TEST_F(EquivalenciaTest, F5LooksTheUnitUpAndAnEmptyChoiceEmptiesIt) {
  // Records the table and field asked for and hands out the queued answers in order. takeFirst
  // needs a non-empty list, so there must be one answer for each lookup.
  struct Fake : ConsultaDialogos {
    QStringList respuestas;
    QString pedido;
    QString ConsultaSearch(const QString& tabla, const QString& campo) override {
      pedido = tabla + QLatin1Char('.') + campo;
      return respuestas.takeFirst();
    }
  };
  auto fake = std::make_unique<Fake>();
  // Taken before the move below, which gives up ownership; the test still needs the pointer to
  // read what was asked.
  Fake* consulta = fake.get();
  // The first answer must arrive trimmed as "3"; the second, an empty one, must clear the box.
  consulta->respuestas = {QStringLiteral("   3 "), QString()};
  InstalaConsultaDialogos(std::move(fake));
  FrmPideEquivalencia frm;
  FormDriver d(&frm);
  d.Focus(QStringLiteral("txtUD"));
  d.Press(grid::vbKeyF5);
  EXPECT_EQ(consulta->pedido, QStringLiteral("V_TA_UNIDAD.Idunidad"));
  EXPECT_EQ(frm.txtUD->Text(), QStringLiteral("3"));
  // The button runs the same lookup as F5 and uses up the second answer.
  d.Click(QStringLiteral("cmdConsultar"));
  EXPECT_EQ(frm.txtUD->Text(), QString());
}

}  // namespace
