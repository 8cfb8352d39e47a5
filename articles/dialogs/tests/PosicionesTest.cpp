/*
 * Checks, against database rows, how stock positions are proposed for an article: the layout read
 * from configuration, the ranked candidates, the free room in each position and the dialog that
 * returns one. SetUp adds positions and balances on top of the base fixture, and the figures
 * expected later derive from them, so changing a row there shifts several tests. Tests that open
 * the picker register the user's actions first, because PidePosicionLinea returns only after the
 * dialog has been answered.
 */
#include "articles/dialogs/EspacioPosiciones.h"
#include "articles/dialogs/FrmPosicionConsulta.h"
#include "articles/dialogs/WLZ_RTLocator.h"
#include "articles/dialogs/tests/BaseDialogos.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Regional.h"
#include "stock/ColumnasGrilla.h"

using forms::testing::FormDriver;
using F = FrmPosicionConsulta;

namespace {

// Both codes carry the left padding of the rows inserted in SetUp. ObtienePosicionesArticulo is
// called below with a bare 108 as well and must still find the padded rows.
const QString kDeposito = QStringLiteral("   1");
const QString kArticulo = QStringLiteral("                      108");

class PosicionesTest : public BaseDialogos {
 protected:
  void SetUp() override {
    BaseDialogos::SetUp();
    // Article 108: family 010102 (parents 0101 and 01), type and rubro 1; a box is 100 units.
    ejecuta(QStringLiteral(
        "INSERT INTO MA_POSICIONES (idposicion, idDeposito, descripcion, IdArticulo, IdFamilia, "
        "IdTipo, IdRubro, idunidad, CAPACIDAD, TITULO, ordeningreso) VALUES "
        "('P1', '   1', 'PROPIA DEL ARTICULO', '                      108', NULL, NULL, NULL, "
        "'   1', 500, 0, 10), "
        "('P1', '   1', 'PROPIA DEL ARTICULO', NULL, '0101', NULL, NULL, '   1', 500, 0, 10), "
        "('P2', '   1', 'De la familia', NULL, '010102', NULL, NULL, '   1', 0, 0, 5), "
        "('P3', '   1', 'Del abuelo', NULL, '01', NULL, NULL, '   3', 10, 0, 1), "
        "('P4', '   1', 'Del tipo', NULL, NULL, '   1', NULL, '   1', 100, 0, 1), "
        "('p1', '   2', 'Otro deposito', '                      108', NULL, NULL, NULL, '   1', "
        "50, 0, 1)"));
    // P1 holds 120 loose units plus one box of 100, so 220 of its 500 are taken and 280 remain.
    // Mixing units here makes the tests fail if balances are added without conversion.
    saldo(QStringLiteral("P1"), QStringLiteral("108"), QStringLiteral("1"), QStringLiteral("120"));
    saldo(QStringLiteral("P1"), QStringLiteral("108"), QStringLiteral("3"), QStringLiteral("1"));
    saldo(QStringLiteral("P2"), QStringLiteral("108"), QStringLiteral("1"), QStringLiteral("30"));
    // P3 has its capacity in boxes but its balance in loose units: 10 boxes are 1000 units, less
    // 50 leaves 950.
    saldo(QStringLiteral("P3"), QStringLiteral("108"), QStringLiteral("1"), QStringLiteral("50"));
  }
  // The brackets make the underscore literal, since a bare one matches any character in LIKE. The
  // leading percent sign also removes the ARTICULO_ and PLURAL_ keys, so InicializaLayout finds
  // none of them.
  void quitaLayout() {
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE '%LAYOUT[_]NIVEL%'"));
  }
};

TEST_F(PosicionesTest, TheLayoutKeysThatAreBlankAreWrittenWithTheirDefaults) {
  quitaLayout();
  InicializaLayout();
  // The reference is taken once and read again after the second InicializaLayout, so that call has
  // to refill the same object rather than put another in its place.
  const LayoutDeposito& l = gLayout();
  EXPECT_EQ(l.Ancho, (std::array<qint16, 4>{1, 1, 1, 0}));
  // Fin is the running sum of the widths: 1, 1+1, 2+1, and 3+0 for the fourth level, which has no
  // width.
  EXPECT_EQ(l.Fin, (std::array<qint16, 4>{1, 2, 3, 3}));
  EXPECT_EQ(l.AnchoTotal, 3);
  EXPECT_EQ(l.LongitudCodigo, 3);
  EXPECT_EQ(l.Titulo[0], QStringLiteral("Calle"));
  EXPECT_EQ(l.Titulo[1], QStringLiteral("Posicion"));
  EXPECT_EQ(l.Titulo[3], QString());
  EXPECT_EQ(
      valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'LAYOUT_NIVEL4'"))
          .toString(),
      QStringLiteral("0"));
  // Blanks count as blank; fractions go to the even neighbour; a text gives 0.
  fijaCfg(QStringLiteral("LAYOUT_NIVEL1"), QStringLiteral("   "));
  fijaCfg(QStringLiteral("LAYOUT_NIVEL2"), QStringLiteral("2.5"));
  fijaCfg(QStringLiteral("LAYOUT_NIVEL3"), QStringLiteral("3.5"));
  fijaCfg(QStringLiteral("LAYOUT_NIVEL4"), QStringLiteral("dos"));
  fijaCfg(QStringLiteral("ARTICULO_LAYOUT_NIVEL_1"), QStringLiteral("LA"));
  fijaCfg(QStringLiteral("PLURAL_LAYOUT_NIVEL_1"), QStringLiteral("CALLES"));
  InicializaLayout();
  EXPECT_EQ(l.Ancho, (std::array<qint16, 4>{1, 2, 4, 0}));
  // The widths 1, 2, 4 and 0 add up to ends at 1, 3, 7 and 7; a level of width 0 repeats the end
  // before it.
  EXPECT_EQ(l.Fin, (std::array<qint16, 4>{1, 3, 7, 7}));
  EXPECT_EQ(l.Frase[0], QStringLiteral("La Calle"));
  EXPECT_EQ(l.Plural[0], QStringLiteral("Calles"));
}

// Closeness to the article outranks ordeningreso: P1 comes first with 10, while P3, tied to the
// top family, comes after it with 1. The p1 row of warehouse 2 adds nothing to the list of
// warehouse 1.
TEST_F(PosicionesTest, CandidatesGoFromTheArticleUpItsFamiliesToItsTypeAndRubro) {
  QStringList lista;
  ObtienePosicionesArticulo(QStringLiteral("108"), kDeposito, lista, QString());
  // P1 is tied to the article and to family 0101: listed once, at the article's rank.
  EXPECT_EQ(lista, (QStringList{"P1", "P2", "A0102", "P3", "P4", ""}));
  // The last argument leaves one position out and is matched without regard to case, as p2 removes
  // P2.
  ObtienePosicionesArticulo(QStringLiteral("108"), kDeposito, lista, QStringLiteral("p2"));
  EXPECT_EQ(lista, (QStringList{"P1", "A0102", "P3", "P4", ""}));
  // An unknown article still yields the closing empty entry, so a caller cannot take a non-empty
  // list as proof that a position was found.
  ObtienePosicionesArticulo(QStringLiteral("999"), kDeposito, lista, QString());
  EXPECT_EQ(lista, (QStringList{""}));
  // With nothing specific the generic positions of the warehouse are offered.
  ejecuta(
      QStringLiteral("UPDATE V_MA_ARTICULOS SET IdFamilia = '99', IdTipo = '   9', "
                     "IdRubro = '   9' WHERE IDARTICULO = '                      102'"));
  ObtienePosicionesArticulo(QStringLiteral("102"), kDeposito, lista, QString());
  EXPECT_EQ(lista, (QStringList{"A0201", ""}));
}

// Balances and capacities are converted to the unit asked for before subtracting. For P1 in boxes,
// 500 units become 5 and the 220 held become 2,2, leaving 2,8. A0102 has no unit, so its 5000
// stays 5000 in both cases, while its balance of 3000 units counts as 30 boxes: 5000 - 30 = 4970.
TEST_F(PosicionesTest, FreeRoomSumsEveryBalanceOfThePositionInTheLinesUnit) {
  struct Caso {
    const char* unidad;
    QStringList esperado;  // position, capacity, free room
  } const casos[] = {
      {"   1",
       {"P1", "500", "280", "P2", "0", "-30", "A0102", "5000", "2000", "P3", "1000", "950"}},
      // A position without a unit keeps its capacity as it stands.
      {"   3", {"P1", "5", "2,8", "P2", "0", "-0,3", "A0102", "5000", "4970", "P3", "10", "9,5"}},
  };
  for (const auto& c : casos) {
    QStringList obtenido;
    for (const FilaPosicion& f :
         PosicionesConSaldo(kArticulo, kDeposito, QString::fromUtf8(c.unidad)))
      obtenido << f.posicion << f.capacidad.toString() << f.disponible.toString();
    EXPECT_EQ(obtenido, c.esperado) << c.unidad;
  }
  QString mensaje;
  // The limit is inclusive: 280 fits exactly and 281 does not. The lower-case p1 must find P1.
  EXPECT_TRUE(CabeEnPosicion(kArticulo, kDeposito, QStringLiteral("p1"), QStringLiteral("   1"),
                             280, &mensaje));
  EXPECT_FALSE(CabeEnPosicion(kArticulo, kDeposito, QStringLiteral("P1"), QStringLiteral("   1"),
                              281, &mensaje));
  EXPECT_EQ(mensaje, QStringLiteral("No puede asignarle a esa posicion\r\nAhi puede asignar "
                                    "solamente 280    1"));
  // A capacity of 0 means unlimited, so P2 accepts 5000 although its computed room is -30.
  EXPECT_TRUE(CabeEnPosicion(kArticulo, kDeposito, QStringLiteral("P2"), QStringLiteral("   1"),
                             5000));  // no limit
}

// The balances view gives one row per lot: a position holding two lots counts both, once each
// although P1 is joined twice.
TEST_F(PosicionesTest, APositionHoldingTwoLotsCountsTheBalanceOfEach) {
  ejecuta(QStringLiteral(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, IdDeposito, "
      "IdPosicion, IdArticulo, NroLote, Cantidad, CantidadUD, IdUnidadBase, Anulado) VALUES "
      "('AJP', '000100000009X', 0, 90, '   1', 'P1', '                      108', 'L1', 15, 15, "
      "'   1', 0), ('AJP', '000100000009X', 0, 91, '   1', 'p1', '                      108', "
      "'l1', 5, 5, '   1', 0), ('AJP', '000100000009X', 0, 92, '   1', NULL, "
      "'                      108', 'L1', 7, 7, '   1', 0)"));
  // The first two rows add 15 + 5 = 20 to P1 despite the different case of position and lot. The
  // third has no position, so its 7 must not be counted.
  FilaPosicion f;
  ASSERT_TRUE(
      EspacioPosicion(kArticulo, kDeposito, QStringLiteral("P1"), QStringLiteral("   1"), f));
  EXPECT_EQ(f.disponible.toString(), QStringLiteral("260"));  // 500 - 120 - 100 - 20
}

TEST_F(PosicionesTest, ThePickerOffersPositionsWithRoomAndRefusesMoreThanTheRoom) {
  grid::FlexGrid g;
  g.SetCols(101);
  g.SetRows(2);
  g.SetTextMatrix(1, stock::col::Articulo, QStringLiteral("108"));
  g.SetTextMatrix(1, stock::col::Descripcion, QStringLiteral("TUERCA HEXAGONAL 8 MM"));
  g.SetTextMatrix(1, stock::col::Unidad, QStringLiteral("1"));
  // Half a unit over P1's room of 280 but well under P3's 950, so the same line is refused by one
  // and accepted by the other.
  g.SetTextMatrix(1, stock::col::Cantidad, QStringLiteral("280,5"));
  AlMostrarse([](QWidget* modal) {
    FormDriver d(modal);
    auto* frm = static_cast<F*>(modal);
    EXPECT_EQ(modal->windowTitle(), QStringLiteral("Posiciones (Deposito: 1)"));
    EXPECT_EQ(d.Text(QStringLiteral("lblArticulo")), QStringLiteral("Tuerca Hexagonal 8 Mm"));
    // Four positions plus the heading row, which is row 0.
    ASSERT_EQ(frm->g().Rows(), 5);
    EXPECT_EQ(frm->g().Row(), 4);  // the last one listed
    EXPECT_EQ(frm->g().TextMatrix(1, F::cDisponible), QStringLiteral("280"));
    d.Screenshot(QStringLiteral("FrmPosicionConsulta"));
    // The capacity cannot be retouched to get past the check.
    frm->g().SetCurrentCell(1, F::cCapacidad);
    d.Focus(QStringLiteral("MSFlexGrid1"));
    d.Type(QStringLiteral("0"));
    EXPECT_FALSE(frm->txtEdit->isVisible());
    // The expected box is set up before the click, because it appears while the click is still
    // being handled.
    d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Ahi puede asignar solamente 280"));
    d.Click(QStringLiteral("CmdAceptar"));
    EXPECT_TRUE(modal->isVisible());
    // After the refusal the dialog stays open and another row can be chosen; row 4 is P3.
    frm->g().SetCurrentCell(4, F::cPosicion);
    d.Click(QStringLiteral("CmdAceptar"));
  });
  EXPECT_EQ(PidePosicionLinea(g, 1, QStringLiteral("1")), QStringLiteral("P3"));
  // Esc is no choice; a position whose room equals the quantity is taken.
  AlMostrarse([](QWidget* modal) {
    FormDriver d(modal);
    d.Focus(QStringLiteral("MSFlexGrid1"));
    d.Press(grid::vbKeyEscape);
  });
  EXPECT_EQ(PidePosicionLinea(g, 1, QStringLiteral("1")), QString());
  g.SetTextMatrix(1, stock::col::Cantidad, QStringLiteral("280"));
  AlMostrarse([](QWidget* modal) {
    static_cast<F*>(modal)->g().SetRow(1);
    static_cast<F*>(modal)->Aceptar();
  });
  EXPECT_EQ(PidePosicionLinea(g, 1, QStringLiteral("1")), QStringLiteral("P1"));
}

// Only the heading row is left when no position matches, and Aceptar must not take that row as a
// choice.
TEST_F(PosicionesTest, WithNothingListedAceptarChoosesNothing) {
  F frm;
  frm.Articulo = QStringLiteral("                      101");
  frm.Deposito = QStringLiteral("2");
  frm.IUNIDAD = QStringLiteral("   1");
  frm.CargaDatos();
  EXPECT_EQ(frm.g().Rows(), 1);
  frm.Aceptar();
  EXPECT_EQ(frm.iPosicionDevuelta, QString());
}

}  // namespace
