/*
 * Drives a FlexGridView with synthetic key and mouse events and with calls on its model, then
 * checks the model's state, the signals and the geometry. Several tests build a Voucher, a filled
 * grid on a visible form, and work through its reference to the model; the others set up a view of
 * their own. Press and ClickAt deliver events synchronously, so results can be read straight after
 * them. The model gives cell positions in twips, so comparisons with widgets go through PixelsOf.
 * A QApplication must exist before the tests run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/testing/TestSupport.h"

using grid::FlexGrid;
using grid::FlexGridView;

namespace {

void Press(QWidget* w, int qtKey, const QString& text = QString()) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QApplication::sendEvent(w, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QApplication::sendEvent(w, &up);
}

// Only the press is sent, never a release: the test that uses this expects both the cell change
// and Click from the press alone.
void ClickAt(QWidget* w, const QPoint& at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// The voucher-like grid: 120 columns, a header row, a few coloured cells.
struct Voucher {
  QWidget form;
  // The form owns the view and deletes it, so form must be declared first; g refers into the view
  // and is valid only as long as the view lives.
  FlexGridView* view = new FlexGridView(&form);
  FlexGrid& g = view->model();
  Voucher() {
    form.resize(900, 360);
    view->setGeometry(10, 10, 880, 340);
    g.SetCols(120);
    g.SetRows(40);
    g.SetFixedCols(0);
    g.SetColWidth(0, 1200);
    g.SetColWidth(1, 3000);
    for (long c = 0; c < 120; ++c) g.SetTextMatrix(0, c, QStringLiteral("Col %1").arg(c));
    for (long r = 1; r < 40; ++r) {
      g.SetTextMatrix(r, 0, QStringLiteral("ART%1").arg(r, 4, 10, QLatin1Char('0')));
      g.SetTextMatrix(r, 1, QStringLiteral("Artículo de prueba %1").arg(r));
      // The decimal point becomes a comma: row 3 gives 3 * 1.5 = 4.5, stored as "4,50".
      g.SetTextMatrix(r, 2, QString::number(r * 1.5, 'f', 2).replace('.', ','));
    }
    g.SetColAlignment(1, grid::flexAlignLeftCenter);
    form.show();
  }
};

TEST(FlexGridView, DeclaresItselfAFlexGridForTheFormStyling) {
  FlexGridView view;
  EXPECT_EQ(view.property("TipoControl").toString(), QStringLiteral("MSFlexGrid"));
  view.model().SetName(QStringLiteral("MSFlexGrid1"));
  view.model().SetEnabled(false);
  // Name is mirrored in both directions, model to objectName here and objectName back to the model
  // below.
  EXPECT_EQ(view.objectName(), QStringLiteral("MSFlexGrid1"));
  view.setObjectName(QStringLiteral("MSFlexGrid2"));
  EXPECT_EQ(view.model().Name(), QStringLiteral("MSFlexGrid2"));
  EXPECT_FALSE(view.isEnabled());
}

TEST(FlexGridView, EditorPlacedFromTwipsLiesOverTheCell) {
  Voucher v;
  v.g.SetRow(3);
  v.g.SetCol(2);
  auto* editor = new QLineEdit(&v.form);
  // The form code's way: the grid's place plus the cell's, in twips.
  const long left = v.g.Left() + v.g.CellLeft(), top = v.g.Top() + v.g.CellTop();
  editor->setGeometry(grid::PixelsOf(int(left)), grid::PixelsOf(int(top)),
                      grid::PixelsOf(int(v.g.CellWidth())), grid::PixelsOf(int(v.g.CellHeight())));
  // CellRect is in viewport coordinates, while the editors are children of the form; mapTo adds
  // the offset between the two.
  const QRect cell =
      v.view->CellRect(3, 2).translated(v.view->viewport()->mapTo(&v.form, QPoint()));
  EXPECT_EQ(editor->geometry(), cell);
  auto* other = new QLineEdit(&v.form);
  v.view->PlaceOverCurrentCell(other);
  EXPECT_EQ(other->geometry(), cell);
}

TEST(FlexGridView, ClickMovesTheCurrentCellAndKeysMoveIt) {
  Voucher v;
  QStringList events;
  QObject::connect(v.view, &FlexGridView::Click, [&] { events << QStringLiteral("Click"); });
  QObject::connect(&v.g, &FlexGrid::EnterCell,
                   [&] { events << QStringLiteral("Enter%1,%2").arg(v.g.Row()).arg(v.g.Col()); });
  ClickAt(v.view->viewport(), v.view->CellRect(4, 1).center());
  EXPECT_EQ(v.g.Row(), 4);
  EXPECT_EQ(v.g.Col(), 1);
  Press(v.view, Qt::Key_Down);
  EXPECT_EQ(v.g.Row(), 5);
  // A handler that zeroes KeyCode keeps the cell where it is.
  auto keep = QObject::connect(v.view, &FlexGridView::KeyDown, [](int& KeyCode, int) {
    if (KeyCode == grid::vbKeyDown) KeyCode = 0;
  });
  Press(v.view, Qt::Key_Down);
  EXPECT_EQ(v.g.Row(), 5);
  QObject::disconnect(keep);
  // One click that changes both row and column gives a single EnterCell, sent before Click and
  // with both coordinates already set. The cancelled key adds no entry.
  EXPECT_EQ(events.join(' ').toStdString(), "Enter4,1 Click Enter5,1");
}

TEST(FlexGridView, KeyEventsCarryTheOriginalArguments) {
  FlexGridView view;
  QStringList seen;
  QObject::connect(&view, &FlexGridView::KeyDown,
                   [&](int& k, int s) { seen << QStringLiteral("Down%1/%2").arg(k).arg(s); });
  QObject::connect(&view, &FlexGridView::KeyPress,
                   [&](int& a) { seen << QStringLiteral("Press%1").arg(a); });
  QObject::connect(&view, &FlexGridView::KeyUp,
                   [&](int& k, int) { seen << QStringLiteral("Up%1").arg(k); });
  Press(&view, Qt::Key_A, QStringLiteral("a"));
  Press(&view, Qt::Key_Return, QStringLiteral("\r"));
  Press(&view, Qt::Key_F5);
  // Letters report the upper-case key code in KeyDown and KeyUp but the typed character in
  // KeyPress: 65 against 97 for "a". F5 carries no text, so no KeyPress stands between its Down
  // and Up.
  EXPECT_EQ(seen.join(' ').toStdString(),
            "Down65/0 Press97 Up65 Down13/0 Press13 Up13 Down116/0 Up116");
}

TEST(FlexGridView, KeepingTheCurrentCellInSightScrollsByRows) {
  Voucher v;
  int scrolls = 0;
  QObject::connect(&v.g, &FlexGrid::Scroll, [&] { ++scrolls; });
  v.g.SetRow(39);
  v.view->ShowCurrentCell();
  EXPECT_GT(v.g.TopRow(), 1);
  EXPECT_LE(grid::PixelsOf(int(v.g.CellTop() + v.g.CellHeight())), v.view->viewport()->height());
  EXPECT_GT(scrolls, 0);
  EXPECT_EQ(v.view->verticalScrollBar()->value(), v.g.TopRow());
  // The lowest top row that shows it: one row higher would not.
  const long top = v.g.TopRow();
  // CellTop follows the scroll position, so moving the top row back by one pushes the cell's lower
  // edge past the viewport; that proves ShowCurrentCell scrolled no further than needed.
  v.g.SetTopRow(top - 1);
  EXPECT_GT(grid::PixelsOf(int(v.g.CellTop() + v.g.CellHeight())), v.view->viewport()->height());

  // A jump to the end of a long list is one step, not one scroll per row.
  v.g.SetRows(100001);
  v.g.SetRow(100000);
  v.view->ShowCurrentCell();
  EXPECT_LE(grid::PixelsOf(int(v.g.CellTop() + v.g.CellHeight())), v.view->viewport()->height());
  v.g.SetTopRow(v.g.TopRow() - 1);
  EXPECT_GT(grid::PixelsOf(int(v.g.CellTop() + v.g.CellHeight())), v.view->viewport()->height());
}

// A form's load puts the current cell in sight before the form is shown, when Qt has not
// laid the view's parts out yet: the grid is measured at the size it is given.
TEST(FlexGridView, ACellInSightOfAViewNotYetShownStaysWhereItIs) {
  QWidget form;
  auto* view = new FlexGridView(&form);
  view->setGeometry(0, 0, 700, 250);
  FlexGrid& g = view->model();
  g.SetCols(7);
  g.SetRows(12);
  g.SetFixedCols(0);
  g.SetColWidth(0, 300);
  // The columns add up to 300 + 6 * 1500 = 9300 twips, and the case at column 6 expects them to
  // fit in the 700 pixels without moving LeftCol.
  for (long c = 1; c < 7; ++c) g.SetColWidth(c, 1500);
  struct Caso {
    long row, col, top, left;
  };
  // each of these cells is in sight at the view's size: nothing scrolls
  for (const Caso& k : {Caso{1, 1, 1, 0}, Caso{3, 6, 1, 0}, Caso{11, 1, 1, 0}}) {
    g.SetCurrentCell(k.row, k.col);
    view->ShowCurrentCell();
    EXPECT_EQ(g.TopRow(), k.top) << k.row << "," << k.col;
    EXPECT_EQ(g.LeftCol(), k.left) << k.row << "," << k.col;
  }
  g.SetRows(40);
  g.SetCurrentCell(39, 1);
  view->ShowCurrentCell();
  EXPECT_GT(g.TopRow(), 20);
  EXPECT_EQ(g.LeftCol(), 0);
  // scrolled to the last row as it is shown, with its bars
  form.resize(700, 250);
  form.show();
  // Showing the form lets Qt lay out the real viewport, which the scroll bars make smaller; the
  // row chosen before that must still end inside it.
  QCoreApplication::processEvents();
  EXPECT_LE(grid::PixelsOf(int(g.CellTop() + g.CellHeight())), view->viewport()->height());
}

TEST(FlexGridView, ScreenshotOfAWideGridWithAnEditor) {
  Voucher v;
  v.view->setProperty("BackColorFixed", QColor(214, 224, 240));
  v.view->setProperty("GridColor", QColor(200, 200, 200));
  v.g.SetRow(2);
  v.g.SetCol(1);
  v.g.SetRowSel(4);
  v.g.SetColSel(2);
  // Repeat mode spreads the colour over the selected block, rows 2 to 4 by columns 1 to 2. Single
  // mode is put back so that the red, bold style reaches just cell (6, 1).
  v.g.SetFillStyle(grid::flexFillRepeat);
  v.g.SetCellBackColor(grid::RGB(255, 255, 0));  // yellow, as a line under edit
  v.g.SetFillStyle(grid::flexFillSingle);
  v.g.SetRow(6);
  v.g.SetCellForeColor(grid::RGB(200, 0, 0));
  v.g.SetCellFontBold(true);
  v.g.SetRow(8);
  v.g.SetCol(2);
  auto* editor = new QLineEdit(QStringLiteral("12,5"), &v.form);
  v.view->PlaceOverCurrentCell(editor);
  // A child created after its parent is already visible stays hidden until it is shown, and grab
  // would leave it out.
  editor->show();
  const QImage img = v.form.grab().toImage();
  ASSERT_FALSE(img.isNull());
  EXPECT_TRUE(
      img.save(testing_support::outputDir(QStringLiteral("grid")) + "/FlexGrid_120_columnas.png"));
  // The yellow block is drawn where the cells are.
  const QPoint yellow = v.view->viewport()->mapTo(&v.form, v.view->CellRect(3, 1).center());
  // The exact comparison needs a pixel free of glyphs. Column 1 is left-aligned, so the sample is
  // taken to the right of the centre, away from where the text starts.
  EXPECT_EQ(img.pixelColor(yellow.x() + 30, yellow.y()), QColor(255, 255, 0));
}

}  // namespace
