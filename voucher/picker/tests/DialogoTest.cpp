// The picker's dialog driven offscreen as a user would.
#include "voucher/picker/tests/BaseSelector.h"

#include "data/Dll_Entorno.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "voucher/picker/FrmConsComprobantes.h"
#include "voucher/picker/SelectorFrmConsComprobantes.h"

#include <QApplication>
#include <QTimer>

namespace {

using forms::testing::FormDriver;

// Tests declare the form before its driver, so the driver, which holds a plain pointer to the
// form, is destroyed first.
class Dialogo : public BaseSelector {
 protected:
  // A dialog loaded for TC, as the caller leaves it before showing it.
  std::unique_ptr<FrmConsComprobantes> abre(const QString& TC, const QString& filtro = {}) {
    // Type and filter are set before Form_Load, so that the load already works with them. Database
    // rows and settings a test needs must also be written before this call.
    auto f = std::make_unique<FrmConsComprobantes>();
    f->TC = TC;
    f->Filtro = filtro;
    f->Form_Load();
    return f;
  }
  // Row 0 holds the captions, so the vouchers start at row 1 and a grid of 4 rows lists 3. Grid
  // columns count from 0, while the list model counts from 1: column 1 here is the model's column
  // 2, except for purchase orders, where the tick boxes take column 0.
  static QStringList columna(const grid::FlexGrid& g, long col) {
    QStringList r;
    for (long i = 1; i < g.Rows(); ++i) r << g.TextMatrix(i, col);
    return r;
  }
};

TEST_F(Dialogo, SearchBoxesLeadToTheSearchAndNarrowTheList) {
  auto f = abre(QStringLiteral("RM"));
  FormDriver d(f.get());
  grid::FlexGrid& g = d.Grid(QStringLiteral("ListView1"));
  // The captions and three delivery notes; the complementary one is not listed.
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("FECHA"));
  d.Focus(QStringLiteral("TxtNombre"));
  EXPECT_EQ(f->TxtNombre->SelLength(), f->TxtNombre->Text().size());  // typing replaces the prompt
  // The search ignores case and matches inside the name, so this finds O'Higgins. The number box
  // keeps its prompt and therefore does not narrow the result.
  d.Type(QStringLiteral("higgins\r"));
  EXPECT_EQ(d.Focused(), QStringLiteral("TxtNumero"));
  d.Type(QStringLiteral("\r"));
  EXPECT_EQ(d.Focused(), QStringLiteral("CmdBuscar"));
  d.Type(QStringLiteral("\r"));  // a further Enter runs the search
  EXPECT_EQ(columna(g, 1),
            (QStringList{QStringLiteral("000100000011A"), QStringLiteral("000100000013A")}));
  d.Screenshot(QStringLiteral("selector-busqueda"));
  // Enter in the list takes the selected row
  d.Focus(QStringLiteral("ListView1"));
  // No row was clicked after the search, so Enter takes the first one, 11A. The answer stays in
  // the form's fields although the list itself is emptied.
  d.Press(13);
  EXPECT_EQ(f->NroComprobante, QStringLiteral("000100000011A"));
  EXPECT_TRUE(f->IdComplemento.isEmpty());  // a delivery note's column 3 is empty
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->Lista().Filas(), 0);
}

TEST_F(Dialogo, AClickOnTheDateHeaderSortsByDate) {
  // With the fixture's 04/01/26 these dates tell a date sort from a text sort: descending as text
  // would begin with 31/12/25, descending as dates begins with 01/02/26. They are inserted before
  // the dialog loads, because the load reads the list.
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, FECHA) VALUES "
                     "('XX', '000100000091A', '20251231'), ('XX', '000100000092A', '20260201')"));
  auto f = abre(QStringLiteral("T3"));
  FormDriver d(f.get());
  grid::FlexGrid& g = d.Grid(QStringLiteral("ListView1"));
  const QStringList antes = columna(g, 1);
  d.ClickCell(QStringLiteral("ListView1"), 0, 0);  // the first column never sorts
  EXPECT_EQ(columna(g, 1), antes);
  d.ClickCell(QStringLiteral("ListView1"), 0, 1);
  EXPECT_EQ(columna(g, 1), (QStringList{QStringLiteral("01/02/26"), QStringLiteral("04/01/26"),
                                        QStringLiteral("31/12/25")}));
  d.ClickCell(QStringLiteral("ListView1"), 0, 1);
  EXPECT_EQ(columna(g, 1), (QStringList{QStringLiteral("31/12/25"), QStringLiteral("04/01/26"),
                                        QStringLiteral("01/02/26")}));
}

TEST_F(Dialogo, TickedPurchaseOrdersComeBackAndTheirLinesCanBeLoaded) {
  // opened just after the program let events run, its load runs none before it is shown
  forms::DoEvents(forms::Yield::Now);
  auto f = abre(QStringLiteral("OC"));
  FormDriver d(f.get());
  grid::FlexGrid& g = d.Grid(QStringLiteral("ListView1"));
  // Three approved orders under the captions, highest number first: 4X, 2X and 1X.
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.LeftCol(), 0);  // the boxes are in sight
  EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("\u2610"));
  // A click in column 0 ticks the row's box, turning the empty box sign into the ticked one. Rows
  // 1 and 2 are orders 4X and 2X.
  d.ClickCell(QStringLiteral("ListView1"), 1, 0);
  d.ClickCell(QStringLiteral("ListView1"), 2, 0);
  EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("\u2611"));
  // This selects order 1X without ticking it. The answer then holds the ticked orders alone,
  // joined by a comma in list order, with one complement for all of them.
  d.ClickCell(QStringLiteral("ListView1"), 3, 2);
  d.Click(QStringLiteral("CmdAceptar"));
  EXPECT_EQ(f->NroComprobante, QStringLiteral("000100000004X,000100000002X"));
  EXPECT_EQ(f->IdComplemento, QStringLiteral("0"));
  // the answer names the orders whose lines the caller loads
  QStringList lineas;
  // Each number is looked up by itself, so the descriptions follow the order of the answer: 4X
  // gives the paint and 2X the yogurt.
  for (const QString& orden : f->NroComprobante.split(QLatin1Char(','))) {
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM C_MV_CPTEINSUMOS WHERE TC = 'OC' "
                                        "AND IDCOMPROBANTE = ") +
                             gDB().SQLValue(orden, QStringLiteral("'")),
                         rs);
    for (; !rs->EOF(); rs->MoveNext()) lineas << rs->Fields(0).Value().toString();
  }
  EXPECT_EQ(lineas, (QStringList{QStringLiteral("Pintura latex"),
                                 QStringLiteral("Yogur bebible frutilla 1 L")}));
}

TEST_F(Dialogo, AClickOnAnyCellOfARowChoosesIt) {
  // A new dialog for each column keeps the first choice from carrying over to the second. The list
  // runs from the newest date, 11A, 10A, 13A, so row 2 is 10A.
  for (long col : {0L, 3L}) {
    auto f = abre(QStringLiteral("RM"));
    FormDriver d(f.get());
    const grid::FlexGrid& g = d.Grid(QStringLiteral("ListView1"));
    ASSERT_EQ(g.Rows(), 4);
    d.ClickCell(QStringLiteral("ListView1"), 2, col);
    d.Click(QStringLiteral("CmdAceptar"));
    EXPECT_EQ(f->NroComprobante, QStringLiteral("000100000010A")) << "column " << col;
  }
}

TEST_F(Dialogo, BelowItsRowsTheListShowsItsOwnBackground) {
  auto f = abre(QStringLiteral("FC"));  // one row
  FormDriver d(f.get());
  // With a single row the bottom of the viewport is uncovered. The sample is taken at half the
  // width and 5 pixels above the lower edge, away from the row and the border.
  const QImage imagen = f->ListView1->viewport()->grab().toImage();
  EXPECT_EQ(imagen.pixelColor(imagen.width() / 2, imagen.height() - 5),
            f->ListView1->palette().color(QPalette::Base));
}

TEST_F(Dialogo, EveryColumnIsLeftAligned) {
  auto f = abre(QStringLiteral("OC"));
  FormDriver d(f.get());
  const grid::FlexGrid& g = d.Grid(QStringLiteral("ListView1"));
  ASSERT_EQ(g.Cols(), 7);  // the tick boxes and six columns
  // Starts at 1 because column 0 holds the tick boxes and not text.
  for (long c = 1; c < g.Cols(); ++c)
    EXPECT_EQ(g.ColAlignment(c), grid::flexAlignLeftCenter) << g.TextMatrix(0, c).toStdString();
}

TEST_F(Dialogo, CommentsOfOrderNotesAndInvoicesStandOut) {
  auto f = abre(QStringLiteral("FC"));
  FormDriver d(f.get());
  const grid::FlexGrid& g = d.Grid(QStringLiteral("ListView1"));
  ASSERT_EQ(g.Rows(), 2);
  // Grid column 4 is the reference, here the text Pagada. The pointer is asserted before use,
  // since a cell without a format of its own may give none.
  const grid::CellFormat* fmt = g.FormatAt(1, 4);
  ASSERT_TRUE(fmt);
  EXPECT_TRUE(fmt->bold);
  EXPECT_EQ(fmt->foreColor, 33023);
}

TEST_F(Dialogo, CancelAndTheCloseBoxAnswerNothing) {
  // Both ways out are tried on a fresh dialog, and each must hide it and leave all three answer
  // fields empty.
  for (bool cierra : {false, true}) {
    auto f = abre(QStringLiteral("RM"));
    FormDriver d(f.get());
    if (cierra)
      d.Close();
    else
      d.Click(QStringLiteral("CmdCancelar"));
    EXPECT_TRUE(f->NroComprobante.isEmpty());
    EXPECT_TRUE(f->IdComplemento.isEmpty());
    EXPECT_TRUE(f->Proveedor.isEmpty());
    EXPECT_FALSE(f->isVisible());
  }
}

TEST_F(Dialogo, TheTouchLayoutOfThisWorkstation) {
  // The key ends in the name of this machine, so the setting touches no other workstation. It has
  // to be stored before the dialog loads for the layout to take effect.
  fijaCfg(QStringLiteral("SABO_USATOUCH_") + gEntorno().ObtieneNombreEquipo(),
          QStringLiteral("si"));
  auto f = abre(QStringLiteral("RM/TRANSPORTE"));
  FormDriver d(f.get());
  EXPECT_TRUE(f->Tactil());
  const grid::FlexGrid& g = d.Grid(QStringLiteral("ListView1"));
  ASSERT_EQ(g.Cols(), 5);
  const long anchos[] = {2200, 3000, 1000, 3500, 3500};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(g.ColWidth(c), anchos[c]) << c;
  EXPECT_EQ(f->ListView1->font().family(), QStringLiteral("Arial"));
  EXPECT_TRUE(f->ListView1->font().bold());
  // Whole-number division: 13730 / 15 gives 915.
  EXPECT_EQ(f->width(), 13730 / 15);
  // full-row selection, shown while another control has the focus
  d.ClickCell(QStringLiteral("ListView1"), 1, 2);
  d.Focus(QStringLiteral("TxtNombre"));
  EXPECT_EQ(f->ListView1->property("SelectionMode").toInt(), grid::flexSelectionByRow);
  EXPECT_EQ(g.RowSel(), 1);
  // The selection may run from either end, so the lower and the higher of the two columns are
  // compared: 0 and 4 cover all five columns.
  EXPECT_EQ(std::min(g.Col(), g.ColSel()), 0);
  EXPECT_EQ(std::max(g.Col(), g.ColSel()), 4);
  // a search lays the columns out again with their own widths; the font stays
  d.Click(QStringLiteral("CmdBuscar"));
  EXPECT_NE(g.ColWidth(1), 3000);
  EXPECT_TRUE(f->ListView1->font().bold());
}

// The lookup of the line grid opens the dialog modally and reads it back.
TEST_F(Dialogo, TheInstalledLookupShowsTheDialogModally) {
  // The lookup blocks until the dialog closes, so the test must act from inside the dialog's own
  // event loop. The timer is therefore set up and started before the call.
  vpick::InstalaSelectorFrmConsComprobantes();
  // the load lets events run before the dialog is shown: wait for it
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, &espera, [&espera] {
    // The cast gives null while no modal window is up or another kind is, and the next tick tries
    // again. The timer stops before the row is accepted, so the answer is given just once.
    auto* f = qobject_cast<FrmConsComprobantes*>(QApplication::activeModalWidget());
    if (!f) return;
    espera.stop();
    f->Lista().Selecciona(0);
    f->Aceptar();
  });
  // An interval of 0 fires whenever the event loop has nothing else waiting, so the dialog is
  // answered soon after it appears.
  espera.start(0);
  QString numero, complemento, proveedor;
  vgrid::ConsultaComprobante(QStringLiteral("FCC"), numero, QString(), &complemento, &proveedor);
  // The installed selector outlives the test unless it is removed, and later lookups in the same
  // process would then open the dialog.
  vgrid::InstalaSelectorComprobantes(nullptr);
  EXPECT_EQ(numero, QStringLiteral("000100000070A"));
  EXPECT_EQ(proveedor, QStringLiteral("2.1.01.003"));
}

}  // namespace
