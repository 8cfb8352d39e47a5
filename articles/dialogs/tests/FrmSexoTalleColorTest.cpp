/*
 * Tests the dialog that lists the variants of a base code and turns the quantities typed against
 * them into lines. The fixture inserts articles coded as base, letter, size and colour joined by
 * bars, plus stock for one of them. Each test sets the inputs and calls Form_Load through abre,
 * then works on the grid directly or through FormDriver. Accepting compares the sum typed with
 * pCantOriginal, and LineasElegidas gives the resulting lines.
 */
#include "articles/dialogs/FrmSexoTalleColor.h"
#include "articles/dialogs/tests/BaseDialogos.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/KeyCodes.h"

using forms::testing::FormDriver;
using F = FrmSexoTalleColor;

namespace {

class FrmSexoTalleColorTest : public BaseDialogos {
 protected:
  void SetUp() override {
    BaseDialogos::SetUp();
    // The rows differ on purpose: a size with blanks around it, a suspended variant, a letter F
    // that the list shows as empty, and a base REX that must not appear under REM.
    ejecuta(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, TalleDefault, ColorDefault, "
        "Suspendido) VALUES "
        "('REM|H|M|01', 'Remera hombre M blanca', ' M ', 'BLANCO', 0), "
        "('REM|D|L|02', 'Remera L negra', 'L', 'NEGRO', 1), "
        "('REM|F|S|03', 'Remera S azul', 'S', 'AZUL', 0), "
        "('REX|H|M|01', 'Otra base', 'M', 'BLANCO', 0)"));
    // Two balances of the same variant, which the list must add up: 7 + 2.5 is shown as 9,5.
    saldo(QString(), QStringLiteral("REM|H|M|01"), QStringLiteral("1"), QStringLiteral("7"));
    saldo(QString(), QStringLiteral("REM|H|M|01"), QStringLiteral("1"), QStringLiteral("2.5"));
  }
  // The inputs have to be set before Form_Load reads them. A test may call this twice on the same
  // form, so each load must rebuild the list.
  void abre(const QString& base, double original) {
    frm.pArticulo = base;
    frm.DepositoBuscado = QStringLiteral("1");
    frm.pCantOriginal = original;
    frm.Form_Load();
  }
  QStringList fila(long r) {
    QStringList f;
    for (long c = F::cCodigo; c <= F::cStock; ++c) f << frm.g().TextMatrix(r, c);
    return f;
  }
  F frm;
};

TEST_F(FrmSexoTalleColorTest, ListsTheVariantsOfTheBaseWithTheirLetterSizeColourAndStock) {
  // The blanks around the base must not prevent the match.
  abre(QStringLiteral(" REM "), 5);
  ASSERT_EQ(frm.g().Rows(), 5);  // three variants and the empty row
  EXPECT_EQ(fila(1), (QStringList{"REM|D|L|02", "Remera L negra", "D", "L", "NEGRO", "", "0"}));
  EXPECT_EQ(fila(2), (QStringList{"REM|F|S|03", "Remera S azul", "", "S", "AZUL", "", "0"}));
  EXPECT_EQ(fila(3),
            (QStringList{"REM|H|M|01", "Remera hombre M blanca", "H", "M", "BLANCO", "", "9,5"}));
  EXPECT_EQ(fila(4), (QStringList{"", "", "", "", "", "", ""}));
  // The suspended variant is red from its code to its stock.
  EXPECT_EQ(frm.g().FormatAt(1, F::cCodigo)->backColor, 255);
  EXPECT_EQ(frm.g().FormatAt(1, F::cStock)->backColor, 255);
  // A null format means that nothing was set on the cell, so a variant that is not suspended keeps
  // the plain look.
  EXPECT_EQ(frm.g().FormatAt(2, F::cCodigo), nullptr);
  EXPECT_EQ(frm.g().Row(), 1);
  EXPECT_EQ(frm.g().Col(), F::cCantidad);
}

TEST_F(FrmSexoTalleColorTest, WildcardsOfTheCodeMatchOnlyThemselves) {
  // As a pattern RE_ would match REM and REX. Two rows, the heading and the empty one, show that
  // it matched nothing.
  abre(QStringLiteral("RE_"), 5);
  EXPECT_EQ(frm.g().Rows(), 2);
  abre(QStringLiteral("%"), 5);
  EXPECT_EQ(frm.g().Rows(), 2);
  // Each wildcard is enclosed in brackets, including the opening bracket itself, which becomes
  // [[].
  EXPECT_EQ(EscapaLike(QStringLiteral("A%B_C[D")), QStringLiteral("A[%]B[_]C[[]D"));
  EXPECT_TRUE(TieneVariantes(QStringLiteral("REM")));
  EXPECT_FALSE(TieneVariantes(QStringLiteral("RE_")));
}

TEST_F(FrmSexoTalleColorTest, QuantitiesTypedPerVariantBecomeTheLines) {
  abre(QStringLiteral("REM"), 5);
  FormDriver d(&frm);
  d.Focus(QStringLiteral("MSFlexGrid1"));
  frm.g().SetCurrentCell(1, F::cCantidad);
  d.DblClick(QStringLiteral("MSFlexGrid1"));  // a suspended variant: no editor on double click
  EXPECT_FALSE(frm.txtEdit->isVisible());
  // The point typed is stored as the regional comma, the second one is dropped, and Enter moves
  // down to row 2.
  d.Type(QStringLiteral("1.5.\r"));  // typing opens it; a second separator is refused
  EXPECT_EQ(frm.g().TextMatrix(1, F::cCantidad), QStringLiteral("1,5"));
  EXPECT_EQ(frm.g().Row(), 2);
  // The invalid text still lets Enter move on, so the 2 goes to row 3 and the 1,5 to row 4.
  d.Type(QStringLiteral("x\r"));  // no number: no line
  d.Type(QStringLiteral("2\r"));
  d.Type(QStringLiteral("1,5\r"));  // the empty last row takes a quantity and stays current
  EXPECT_EQ(frm.g().Row(), 4);
  // The empty last row has no code or description, so the label shows its prefix alone.
  EXPECT_EQ(d.Text(QStringLiteral("lbldetalle")), QStringLiteral("Articulo: "));
  d.Screenshot(QStringLiteral("FrmSexoTalleColor"));
  // 1,5 + 2 + 1,5 = 5 against an original of 4 raises the question, and No leaves the dialog
  // unaccepted. With an original of 5 the totals agree and no box is expected.
  d.Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Cantidad Ingresada : 5"),
                         QStringLiteral("Aviso"));
  frm.pCantOriginal = 4;
  d.Press(grid::vbKeyF2);
  EXPECT_FALSE(frm.pAceptar);
  frm.pCantOriginal = 5;
  d.Click(QStringLiteral("cmdAceptar"));
  EXPECT_TRUE(frm.pAceptar);
  const QList<LineaVariante> lineas = frm.LineasElegidas();
  // Row 2 held no number and gives no line. The quantity typed on the empty row gives one with an
  // empty code.
  ASSERT_EQ(lineas.size(), 3);
  EXPECT_EQ(lineas[0].codigo, QStringLiteral("REM|D|L|02"));
  EXPECT_EQ(lineas[0].cantidad, vb::Currency::fromDouble(1.5));
  EXPECT_EQ(lineas[1].codigo, QStringLiteral("REM|H|M|01"));
  EXPECT_EQ(lineas[2].codigo, QString());
}

TEST_F(FrmSexoTalleColorTest, EscapeKeepsTheCellAndUpStopsAtTheFirstRow) {
  abre(QStringLiteral("REM"), 5);
  FormDriver d(&frm);
  frm.g().SetTextMatrix(1, F::cCantidad, QStringLiteral("4"));
  frm.g().SetCurrentCell(1, F::cCantidad);
  d.Focus(QStringLiteral("MSFlexGrid1"));
  // Typing opens the editor over the 4; Escape must drop the 9 and leave the cell alone.
  d.Type(QStringLiteral("9"));
  d.Press(grid::vbKeyEscape);
  EXPECT_EQ(frm.g().TextMatrix(1, F::cCantidad), QStringLiteral("4"));
  EXPECT_FALSE(frm.txtEdit->isVisible());
  d.Type(QStringLiteral("3"));
  // Unlike Escape, Up stores the 3 before trying to move, and row 1 is as far up as it goes.
  d.Press(grid::vbKeyUp);
  EXPECT_EQ(frm.g().TextMatrix(1, F::cCantidad), QStringLiteral("3"));
  EXPECT_EQ(frm.g().Row(), 1);
  // Enter on the grid moves down and opens the editor there with that cell's text.
  frm.g().SetTextMatrix(2, F::cCantidad, QStringLiteral("2"));
  d.Focus(QStringLiteral("MSFlexGrid1"));
  d.Press(grid::vbKeyReturn);
  EXPECT_EQ(frm.g().Row(), 2);
  EXPECT_EQ(frm.txtEdit->Text(), QStringLiteral("2"));
}

TEST_F(FrmSexoTalleColorTest, ATotalOfZeroIsNoticedAndANegativeQuantityCountsForNothing) {
  abre(QStringLiteral("REM"), 5);
  FormDriver d(&frm);
  frm.g().SetTextMatrix(2, F::cCantidad, QStringLiteral("-5"));
  frm.g().SetTextMatrix(3, F::cCantidad, QStringLiteral("10"));
  // 10 - 5 would equal the original; only the line of 10 would be made.
  d.Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Cantidad Ingresada : 10"));
  frm.Aceptar();
  EXPECT_TRUE(frm.pAceptar);
  // This leaves just the -5, which counts as nothing, so the total is 0 and the notice appears
  // instead of the question.
  frm.g().SetTextMatrix(3, F::cCantidad, QString());
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("La cantidad informada es 0"));
  frm.Aceptar();
  EXPECT_TRUE(frm.pCantCero);
  // Cancelling clears both results of the earlier calls.
  frm.Cancelar();
  EXPECT_FALSE(frm.pAceptar);
  EXPECT_FALSE(frm.pCantCero);
}

}  // namespace
