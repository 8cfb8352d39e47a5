/*
 * Tests the dialog that splits a line's quantity among variants of size, colour and sex. The
 * variants and their quantities travel as two parallel lists between bars, read by Form_Load and
 * written back by Aceptar. While it is open, txtCantidad proposes what is left of CantidadPedida
 * once the grid is added up. The tests cover the combos, typing, editing and removal of rows, the
 * question raised when the totals differ, and PideTallesLinea, which runs the dialog for a row of
 * the stock grid.
 */
#include "articles/dialogs/FrmTalle.h"
#include "articles/dialogs/TallesLinea.h"
#include "articles/dialogs/tests/BaseDialogos.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Regional.h"
#include "stock/ColumnasGrilla.h"

using forms::testing::FormDriver;

namespace {

// Holds one dialog per test; abre fills its inputs and loads it without a modal loop, so the tests
// can call its methods directly.
class FrmTalleTest : public BaseDialogos {
 protected:
  // The dialog for the sized demo article, loaded.
  void abre(const QString& lista = QString(), const QString& cantidades = QString(),
            double pedida = 5, bool permite = true) {
    // The fields come first because Form_Load builds the grid and the proposal from them. The nth
    // quantity belongs to the nth variant.
    frm.eIdArticulo = QStringLiteral("104");
    frm.TalleColorSexo = lista;
    frm.Cantidades = cantidades;
    frm.CantidadPedida = pedida;
    frm.ePermiteModificarCantidades = permite;
    frm.Form_Load();
  }
  QStringList items(forms::ComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->ListCount(); ++i) r << c->List(i);
    return r;
  }
  // Chooses a variant and types its quantity with Enter, as the user does.
  void agrega(FormDriver& d, const char* talle, const char* color, const char* sexo,
              const char* cantidad) {
    d.Choose(QStringLiteral("dpdTalle"), QString::fromUtf8(talle));
    d.Choose(QStringLiteral("dpdColor"), QString::fromUtf8(color));
    d.Choose(QStringLiteral("dpdSexo"), QString::fromUtf8(sexo));
    // The quantity goes last, since its Enter is what adds the chosen variant to the grid.
    d.Focus(QStringLiteral("txtCantidad"));
    d.Type(QString::fromUtf8(cantidad) + QStringLiteral("\r"));
  }
  FrmTalle frm;
};

TEST_F(FrmTalleTest, OpensOnTheEnabledSizesAndColoursAndTheArticlesDefaults) {
  // Lower-case defaults, to show that they are matched without regard to case: 'l' selects L and
  // 'm' selects M - MUJER.
  ejecuta(
      QStringLiteral("UPDATE V_MA_ARTICULOS SET SexoDefault = 'm', TalleDefault = 'l' "
                     "WHERE IDARTICULO = '                      104'"));
  abre();
  EXPECT_EQ(items(frm.dpdTalle), (QStringList{"S", "M", "L", "XL"}));
  EXPECT_EQ(items(frm.dpdColor), (QStringList{"BLANCO", "NEGRO", "AZUL"}));
  EXPECT_EQ(frm.dpdTalle->Text(), QStringLiteral("L"));
  EXPECT_EQ(frm.dpdColor->Text(), QStringLiteral("BLANCO"));
  EXPECT_EQ(frm.dpdSexo->Text(), QStringLiteral("M - MUJER"));
  EXPECT_EQ(frm.g().Rows(), 2);
  EXPECT_EQ(frm.txtCantidad->Text(), QStringLiteral("5"));  // the whole quantity asked
}

TEST_F(FrmTalleTest, AMissingOrEmptySettingOpensWithSinDefinir) {
  // One setting is deleted and the other emptied, so both cases are covered in a single load.
  quitaCfg(QStringLiteral("TallesHabilitados"));
  fijaCfg(QStringLiteral("ColoresHabilitados"), QString());
  abre();
  EXPECT_EQ(items(frm.dpdTalle), (QStringList{"SIN DEFINIR"}));
  EXPECT_EQ(items(frm.dpdColor), (QStringList{"SIN DEFINIR"}));
}

TEST_F(FrmTalleTest, IncomingVariantsAreShownAlsoWhenNoLongerEnabled) {
  // XXL and ROJO are not among the enabled values but must still be listed. 2 + 1,5 equals the 3,5
  // asked, so the proposal is 0 and accepting needs no box.
  abre(QStringLiteral(" |M-BLANCO-U|XXL-ROJO-H| "), QStringLiteral("|2|1,5|"), 3.5);
  EXPECT_EQ(frm.g().TextMatrix(1, 0), QStringLiteral("M-BLANCO-U"));
  EXPECT_EQ(frm.g().TextMatrix(2, 0), QStringLiteral("XXL-ROJO-H"));
  EXPECT_EQ(frm.g().TextMatrix(2, 1), QStringLiteral("1,5"));
  EXPECT_EQ(frm.CantidadEnGrilla(), 3.5);
  EXPECT_EQ(frm.txtCantidad->Text(), QStringLiteral("0"));
  frm.Aceptar();  // equal total: no message
  EXPECT_TRUE(frm.Aceptado);
  // The lists come back without the blanks that surrounded them.
  EXPECT_EQ(frm.TalleColorSexo, QStringLiteral("|M-BLANCO-U|XXL-ROJO-H|"));
  EXPECT_EQ(frm.Cantidades, QStringLiteral("|2|1,5|"));
}

TEST_F(FrmTalleTest, QuantitiesFollowThePointSeparatorToo) {
  // Set before the load, because the quantities are read with the separator in force at that
  // moment; it lasts until the end of the test.
  vb::ScopedRegional punto(vb::Regional::spanishWithPoint());
  abre(QStringLiteral("|M-BLANCO-U|S-AZUL-U|"), QStringLiteral("|2.5|1|"), 4);
  EXPECT_EQ(frm.CantidadEnGrilla(), 3.5);
  // 4 asked less 2.5 + 1 in the grid.
  EXPECT_EQ(frm.txtCantidad->Text(), QStringLiteral("0.5"));
  FormDriver d(&frm);
  d.ClickCell(QStringLiteral("MSFlexGrid1"), 2, 1);
  d.Type(QStringLiteral("1,5\r"));  // the comma typed becomes the separator
  EXPECT_EQ(frm.g().TextMatrix(2, 1), QStringLiteral("1.5"));
  frm.Aceptar();
  // The total now equals the 4 asked, so no box is expected, and the list is written with the
  // point.
  EXPECT_EQ(frm.Cantidades, QStringLiteral("|2.5|1.5|"));
}

TEST_F(FrmTalleTest, TypedVariantsBecomeTheLinesListsAndTotal) {
  abre(QString(), QString(), 5);
  FormDriver d(&frm);
  // The proposal falls with each entry: 5 - 2 = 3, then 3 - 1,5 = 1,5, then 1,5 - 1 = 0,5. After
  // each one the focus goes back to the size for the next variant.
  agrega(d, "M", "NEGRO", "H - HOMBRE", "2");
  EXPECT_EQ(frm.txtCantidad->Text(), QStringLiteral("3"));
  EXPECT_EQ(d.Focused(), QStringLiteral("dpdTalle"));
  agrega(d, "L", "AZUL", "M - MUJER", "1,5");
  agrega(d, "M", "NEGRO", "H - HOMBRE", "1");  // the same variant adds up on its row
  EXPECT_EQ(frm.g().Rows(), 3);
  EXPECT_EQ(frm.g().TextMatrix(1, 1), QStringLiteral("3"));
  EXPECT_EQ(frm.txtCantidad->Text(), QStringLiteral("0,5"));
  d.Screenshot(QStringLiteral("FrmTalle"));
  // A proposal of 0 goes to Aceptar without adding anything.
  agrega(d, "S", "BLANCO", "U - UNISEX", "0");
  EXPECT_EQ(frm.g().Rows(), 3);
  // 4,5 is less than the 5 asked, so the dialog asks; Yes accepts and brings CantidadPedida down
  // to 4,5.
  d.Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("son inferiores"));
  d.Press(grid::vbKeyF2);
  EXPECT_TRUE(frm.Aceptado);
  EXPECT_EQ(frm.TalleColorSexo, QStringLiteral("|M-NEGRO-H|L-AZUL-M|"));
  EXPECT_EQ(frm.Cantidades, QStringLiteral("|3|1,5|"));
  EXPECT_EQ(frm.CantidadPedida, 4.5);
}

TEST_F(FrmTalleTest, AQuantityOfZeroRemovesTheLineAndOnlyPositiveRowsCount) {
  abre(QStringLiteral("|S-BLANCO-U|M-BLANCO-U|L-BLANCO-U|"), QStringLiteral("|1|2|3|"), 6);
  FormDriver d(&frm);
  d.ClickCell(QStringLiteral("MSFlexGrid1"), 2, 1);
  // Row 2 disappears and the L variant moves up into its place.
  d.Type(QStringLiteral("0\r"));
  EXPECT_EQ(frm.g().Rows(), 3);
  EXPECT_EQ(frm.g().TextMatrix(2, 0), QStringLiteral("L-BLANCO-U"));
  // On the first line the cells are emptied instead.
  d.ClickCell(QStringLiteral("MSFlexGrid1"), 1, 1);
  d.Type(QStringLiteral("0\r"));
  EXPECT_EQ(frm.g().TextMatrix(1, 0), QString());
  // Of the 6 asked only the 3 of the L variant remain in the grid, so 3 are proposed again.
  EXPECT_EQ(frm.txtCantidad->Text(), QStringLiteral("3"));
  // Delete removes a row below the first without asking.
  frm.g().SetRows(4);
  frm.g().SetTextMatrix(3, 0, QStringLiteral("XL-AZUL-U"));
  d.ClickCell(QStringLiteral("MSFlexGrid1"), 3, 1);
  d.Press(grid::vbKeyDelete);
  EXPECT_EQ(frm.g().Rows(), 3);
  // A negative quantity is refused in the program's words.
  d.ClickCell(QStringLiteral("MSFlexGrid1"), 2, 1);
  d.Press(grid::vbKeyReturn);
  // Puts the text straight into the editor, without key presses, so the check made on Enter is the
  // one that meets the negative value.
  frm.txtEdit->SetText(QStringLiteral("-2"));
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("no es válida"),
                         QStringLiteral("Aviso al operador..."));
  d.Press(grid::vbKeyReturn);
  // The refused value never reaches the cell, so the total is still 3.
  EXPECT_EQ(frm.g().TextMatrix(2, 1), QStringLiteral("3"));
  EXPECT_EQ(frm.CantidadEnGrilla(), 3.0);
}

TEST_F(FrmTalleTest, ADifferentTotalIsWarnedOrAskedAsTheCallerAllows) {
  // 7 against 5 with changes not permitted: the box only informs, and the dialog stays open
  // unaccepted.
  abre(QStringLiteral("|M-BLANCO-U|"), QStringLiteral("|7|"), 5, false);
  FormDriver d(&frm);
  d.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("superan a las pedidas"));
  frm.Aceptar();
  EXPECT_FALSE(frm.Aceptado);
  EXPECT_TRUE(frm.isVisible());
  EXPECT_TRUE(d.Boxes().shown().last().prompt.contains(QStringLiteral("Cantidad Informada= 7")));
  // Once changes are permitted the same excess becomes a question: No keeps the dialog open, Yes
  // accepts and raises CantidadPedida to 7.
  frm.ePermiteModificarCantidades = true;
  d.Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Desea modificar"));
  frm.Aceptar();
  EXPECT_TRUE(frm.isVisible());
  d.Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Desea modificar"));
  frm.Aceptar();
  EXPECT_TRUE(frm.Aceptado);
  EXPECT_EQ(frm.CantidadPedida, 7.0);
}

TEST_F(FrmTalleTest, CancelLeavesTheLineAsItWas) {
  grid::FlexGrid g;
  g.SetCols(101);
  g.SetRows(2);
  g.SetTextMatrix(1, stock::col::Articulo, QStringLiteral("104"));
  // For a sized article the row keeps the variants in NroLote and their quantities in NroSerie, in
  // the same order.
  g.SetTextMatrix(1, stock::col::NroLote, QStringLiteral("|M-BLANCO-U|"));
  g.SetTextMatrix(1, stock::col::NroSerie, QStringLiteral("|4|"));
  g.SetTextMatrix(1, stock::col::Cantidad, QStringLiteral("4"));
  QString cantidad = QStringLiteral("4");
  AlMostrarse([](QWidget* modal) {
    FormDriver d(modal);
    d.ClickCell(QStringLiteral("MSFlexGrid1"), 1, 1);
    // The 9 is still in the editor when Escape is pressed, and nothing of it may reach the row or
    // the variable cantidad.
    d.Type(QStringLiteral("9"));
    d.Press(grid::vbKeyEscape);
  });
  EXPECT_FALSE(PideTallesLinea(g, 1, cantidad));
  EXPECT_EQ(g.TextMatrix(1, stock::col::NroLote), QStringLiteral("|M-BLANCO-U|"));
  EXPECT_EQ(g.TextMatrix(1, stock::col::NroSerie), QStringLiteral("|4|"));
  EXPECT_EQ(cantidad, QStringLiteral("4"));
  // Accepted, the line's quantity is the sum of its variants.
  AlMostrarse([](QWidget* modal) {
    FormDriver d(modal);
    d.ClickCell(QStringLiteral("MSFlexGrid1"), 1, 1);
    // 6 exceeds the 4 of the line, so F2 brings up the question, and the Yes must already be
    // queued.
    d.Type(QStringLiteral("6\r"));
    d.Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("superan"));
    d.Press(grid::vbKeyF2);
  });
  EXPECT_TRUE(PideTallesLinea(g, 1, cantidad));
  EXPECT_EQ(g.TextMatrix(1, stock::col::NroSerie), QStringLiteral("|6|"));
  EXPECT_EQ(g.TextMatrix(1, stock::col::Cantidad), QStringLiteral("6"));
  // The caller's variable is updated by reference along with the row.
  EXPECT_EQ(cantidad, QStringLiteral("6"));
}

}  // namespace
