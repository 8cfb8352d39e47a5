/*
 * Exercises the FlexGrid model by itself, without a widget: shape, cell texts, formats, selection,
 * geometry, errors and signals. Most tests fill a small grid through Fill, whose texts name the
 * cell they were written to, so a text that moved or vanished shows where it came from. Tables of
 * cases build a fresh grid for each case. The repaint test also runs the event loop, because
 * Changed is delivered later.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/grid/FlexGrid.h"
#include "platform/vb/RuntimeError.h"

using grid::FlexGrid;

namespace {

// A grid of rows x cols whose cells read "r,c".
void Fill(FlexGrid& g, long rows, long cols) {
  // The shape must be set before the writes, as writing outside it raises an error.
  g.SetCols(cols);
  g.SetRows(rows);
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < cols; ++c) g.SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

QStringList Column(const FlexGrid& g, long col) {
  QStringList texts;
  for (long r = 0; r < g.Rows(); ++r) texts << g.TextMatrix(r, col);
  return texts;
}

// Gives the number of the runtime error f raises, or 0 when it raises none; other exceptions pass
// through and fail the test.
long ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

TEST(FlexGrid, NewControlHasTwoByTwoWithOneFixedOfEach) {
  FlexGrid g;
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.Cols(), 2);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 1);
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.TextMatrix(1, 1), QString());
}

TEST(FlexGrid, OutsideTheGridRaisesSubscriptOutOfRange) {
  FlexGrid g;
  Fill(g, 3, 4);
  // Takes in the first row and column past the end, 3 and 4, as well as negative and far-off ones.
  const std::pair<long, long> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 4}, {3, 4}, {100, 100}};
  for (auto [r, c] : outside) {
    // Written out instead of using ErrorOf because the description is checked along with the
    // number.
    try {
      g.TextMatrix(r, c);
      ADD_FAILURE() << "read " << r << "," << c;
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number, 381);
      EXPECT_EQ(e.Description, QStringLiteral("Subscript out of range"));
    }
    EXPECT_EQ(ErrorOf([&] { g.SetTextMatrix(r, c, QStringLiteral("x")); }), 381) << r << "," << c;
    EXPECT_EQ(ErrorOf([&] { g.TextAt(r, c); }), 381) << r << "," << c;
  }
  // Nothing was written anywhere.
  EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("2,3"));
  EXPECT_EQ(ErrorOf([&] { g.ColWidth(4); }), 381);
  // Moving the current cell outside has its own error numbers, one for rows and one for columns,
  // apart from the 381 of cell access.
  EXPECT_EQ(ErrorOf([&] { g.SetRow(3); }), 30009);
  EXPECT_EQ(ErrorOf([&] { g.SetCol(-1); }), 30010);
}

// A row takes room for as many cells as the row above: the cells land in column order whatever
// the order they are set in, and however many more or fewer the row gets.
TEST(FlexGrid, ARowFilledInAnyOrderAfterAnotherKeepsItsCells) {
  // The row above each is a different length: six cells in order, six backwards, four mixed, a
  // single one, then all ten, more than any row before it.
  const std::vector<std::vector<long>> orders = {
      {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {3, 0, 5, 1}, {2}, {9, 0, 8, 1, 7, 2, 6, 3, 5, 4}};
  FlexGrid g;
  g.SetCols(10);
  g.SetRows(long(orders.size()) + 1);
  for (long c = 0; c < 6; ++c) g.SetTextMatrix(0, c, QStringLiteral("top"));
  for (size_t r = 0; r < orders.size(); ++r)
    for (long c : orders[r]) g.SetTextMatrix(long(r) + 1, c, QStringLiteral("%1").arg(c));
  for (size_t r = 0; r < orders.size(); ++r)
    for (long c = 0; c < 10; ++c) {
      const bool set = std::find(orders[r].begin(), orders[r].end(), c) != orders[r].end();
      EXPECT_EQ(g.TextMatrix(long(r) + 1, c), set ? QString::number(c) : QString())
          << r + 1 << "," << c;
      // TextAt and TextMatrix must agree on cells never set as well, where both are empty.
      EXPECT_EQ(g.TextAt(long(r) + 1, c), g.TextMatrix(long(r) + 1, c)) << r + 1 << "," << c;
    }
}

TEST(FlexGrid, RowsShrunkAndGrownKeepTheRemainingCells) {
  struct Case {
    long rows, cols;
    QStringList col1;
  };
  // Each case starts from 4 by 3 and lists what column 1 holds after the change: fewer rows cut
  // the list, more rows add empty texts, and a change of columns leaves it alone.
  const Case cases[] = {
      {2, 3, {"0,1", "1,1"}},
      {6, 3, {"0,1", "1,1", "2,1", "3,1", "", ""}},
      {4, 2, {"0,1", "1,1", "2,1", "3,1"}},
      {1, 5, {"0,1"}},
  };
  for (const auto& c : cases) {
    FlexGrid g;
    Fill(g, 4, 3);
    // The current cell and a colour are put in the last row, the one a shrink removes, so the
    // checks below show that the current row is pulled back inside and the colour does not return.
    g.SetRow(3);
    g.SetCellBackColor(255);
    g.SetRows(c.rows);
    g.SetCols(c.cols);
    EXPECT_EQ(Column(g, 1), c.col1) << c.rows << "x" << c.cols;
    EXPECT_LT(g.Row(), g.Rows());
    if (c.cols > 2) {
      EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("0,2"));
    }
    if (c.cols > 3) {
      EXPECT_EQ(g.TextMatrix(0, 3), QString());
    }
    // A row that went and came back comes back empty and plain.
    g.SetRows(4);
    g.SetRow(3);
    g.SetCol(1);
    if (c.rows < 4) {
      EXPECT_EQ(g.TextMatrix(3, 1), QString());
      EXPECT_EQ(g.CellBackColor(), 0);
    }
  }
}

// A single row may stay fixed and then holds the current cell; with no rows at all the fixed count
// falls to 0 and Text reads empty rather than raising an error.
TEST(FlexGrid, RowsBelowTheFixedOnesLowerThem) {
  FlexGrid g;
  Fill(g, 3, 3);
  g.SetRows(1);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.Row(), 0);
  g.SetRows(0);
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_EQ(g.Text(), QString());
}

TEST(FlexGrid, AddItemAndRemoveItemAtARow) {
  struct Case {
    const char* op;
    long index;  // -1: no index
    QStringList col0, col1;
  };
  // Tabs split the added text into columns. An index equal to the row count, 3, appends like no
  // index; index 0 goes above even the fixed row; a short text leaves the other columns empty, and
  // a fourth field in a grid of three columns is dropped.
  const Case cases[] = {
      {"add a\tb", -1, {"0,0", "1,0", "2,0", "a"}, {"0,1", "1,1", "2,1", "b"}},
      {"add a\tb", 1, {"0,0", "a", "1,0", "2,0"}, {"0,1", "b", "1,1", "2,1"}},
      {"add a\tb", 3, {"0,0", "1,0", "2,0", "a"}, {"0,1", "1,1", "2,1", "b"}},
      {"add a", 0, {"a", "0,0", "1,0", "2,0"}, {"", "0,1", "1,1", "2,1"}},
      {"add a\tb\tc\td", 2, {"0,0", "1,0", "a", "2,0"}, {"0,1", "1,1", "b", "2,1"}},
      {"add ", 1, {"0,0", "", "1,0", "2,0"}, {"0,1", "", "1,1", "2,1"}},
      {"remove", 1, {"0,0", "2,0"}, {"0,1", "2,1"}},
      {"remove", 2, {"0,0", "1,0"}, {"0,1", "1,1"}},
  };
  for (const auto& c : cases) {
    FlexGrid g;
    Fill(g, 3, 3);
    const QString op = QString::fromUtf8(c.op);
    // The text starts after the four characters of the prefix, so the bare prefix adds an empty
    // row.
    if (op.startsWith(QLatin1String("add ")))
      g.AddItem(op.mid(4), c.index < 0 ? std::nullopt : std::optional<long>(c.index));
    else
      g.RemoveItem(c.index);
    EXPECT_EQ(Column(g, 0), c.col0) << c.op << " " << c.index;
    EXPECT_EQ(Column(g, 1), c.col1) << c.op << " " << c.index;
  }
}

TEST(FlexGrid, AddItemAndRemoveItemMoveFormatsWithTheirRows) {
  FlexGrid g;
  Fill(g, 4, 3);
  g.SetRow(2);
  g.SetCellBackColor(0x00FFFF);
  g.SetRowHeight(2, 500);
  // Inserting at 1 pushes the coloured row from 2 to 3 with its height and text. Removing 3 then
  // takes the format away with it, and row 2, once row 1, must be plain.
  g.AddItem(QStringLiteral("n"), 1);
  EXPECT_EQ(g.RowHeight(3), 500);
  g.SetRow(3);
  EXPECT_EQ(g.CellBackColor(), 0x00FFFF);
  EXPECT_EQ(g.Text(), QStringLiteral("2,1"));
  g.RemoveItem(3);
  g.SetRow(2);
  EXPECT_EQ(g.CellBackColor(), 0);
  EXPECT_EQ(g.RowHeight(2), g.DefaultRowHeight());
}

TEST(FlexGrid, AddItemAndRemoveItemFaults) {
  FlexGrid g;
  Fill(g, 2, 2);
  // With two rows, 2 would append, so 3 is the first index out of range.
  EXPECT_EQ(ErrorOf([&] { g.AddItem(QStringLiteral("x"), 3); }), 381);
  EXPECT_EQ(ErrorOf([&] { g.AddItem(QStringLiteral("x"), -1); }), 381);
  // Index 1 exists, but removing it would leave just the fixed row, hence a different error from
  // that of index 5. The checks at the end show that a refused call changes nothing.
  EXPECT_EQ(ErrorOf([&] { g.RemoveItem(1); }), 30015);  // the only non-fixed row
  EXPECT_EQ(ErrorOf([&] { g.RemoveItem(5); }), 381);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1,1"));
}

TEST(FlexGrid, FillStyleRepeatColoursTheSelectedBlock) {
  FlexGrid g;
  Fill(g, 6, 5);
  // The current cell is set before the selection, since moving it collapses the block.
  g.SetRow(4);
  g.SetCol(3);
  g.SetRowSel(2);  // the block runs either way from the current cell
  g.SetColSel(1);
  g.SetFillStyle(grid::flexFillRepeat);
  g.SetCellBackColor(0x0000FF);
  g.SetCellFontBold(true);
  g.SetFillStyle(grid::flexFillSingle);
  g.SetCellForeColor(0xFF0000);  // the current cell only
  for (long r = 0; r < 6; ++r)
    for (long c = 0; c < 5; ++c) {
      // Rows 2 to 4 by columns 1 to 3, nine cells; the text colour, set after the switch back to
      // single fill, must reach 4,3 alone.
      const bool inBlock = r >= 2 && r <= 4 && c >= 1 && c <= 3;
      const grid::CellFormat* f = g.FormatAt(r, c);
      EXPECT_EQ(f ? f->backColor : -1, inBlock ? 0x0000FF : -1) << r << "," << c;
      EXPECT_EQ(f && f->bold, inBlock) << r << "," << c;
      EXPECT_EQ(f ? f->foreColor : -1, r == 4 && c == 3 ? 0xFF0000 : -1) << r << "," << c;
    }
  // Text with repeat fills the block too; moving the current cell collapses the selection.
  g.SetFillStyle(grid::flexFillRepeat);
  g.SetText(QStringLiteral("x"));
  EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("x"));
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("1,1"));
  // Column 3 stays current, so the selection shrinks to 1,3. That cell was outside the block, and
  // colour 0 must not leave a format behind on it.
  g.SetRow(1);
  EXPECT_EQ(g.RowSel(), 1);
  EXPECT_EQ(g.ColSel(), 3);
  g.SetCellBackColor(0);  // back to the default
  EXPECT_EQ(g.FormatAt(1, 3), nullptr);
}

TEST(FlexGrid, ClearEmptiesCellsAndFormatsButKeepsTheShape) {
  FlexGrid g;
  Fill(g, 3, 3);
  // Goes to the current cell of a new grid, 1,1, which is read back after Clear; the width of
  // column 2 belongs to the shape and must survive.
  g.SetCellBackColor(0x00FF00);
  g.SetColWidth(2, 2000);
  g.Clear();
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(0, 0), QString());
  EXPECT_EQ(g.TextMatrix(2, 2), QString());
  EXPECT_EQ(g.CellBackColor(), 0);
  EXPECT_EQ(g.ColWidth(2), 2000);
}

TEST(FlexGrid, MovingTheCurrentCellRaisesItsEvents) {
  FlexGrid g;
  Fill(g, 4, 4);
  QStringList events;
  // The handlers record the row they see, which proves the timing: LeaveCell still reads the old
  // row 1, EnterCell already the new row 2.
  QObject::connect(&g, &FlexGrid::LeaveCell,
                   [&] { events << QStringLiteral("Leave%1").arg(g.Row()); });
  QObject::connect(&g, &FlexGrid::EnterCell,
                   [&] { events << QStringLiteral("Enter%1").arg(g.Row()); });
  QObject::connect(&g, &FlexGrid::RowColChange, [&] { events << QStringLiteral("RowCol"); });
  QObject::connect(&g, &FlexGrid::Scroll, [&] { events << QStringLiteral("Scroll"); });
  g.SetRow(2);
  g.SetRow(2);  // no move, no event
  g.SetTopRow(2);
  g.SetTopRow(2);
  EXPECT_EQ(events.join(' ').toStdString(), "Leave1 Enter2 RowCol Scroll");
}

TEST(FlexGrid, CellRectangleFollowsWidthsHeightsAndScrolling) {
  FlexGrid g;
  Fill(g, 10, 4);
  g.SetColWidth(0, 300);
  g.SetColWidth(1, 1000);
  g.SetColWidth(2, 0);  // hidden
  g.SetRowHeightMin(300);
  g.SetRowHeight(0, 400);
  g.SetRow(3);
  g.SetCol(3);
  // Columns 0 to 2 add up to 300 + 1000 + 0 = 1300; the hidden one takes no room.
  EXPECT_EQ(g.CellLeft(), 1300);
  EXPECT_EQ(g.CellWidth(), g.DefaultColWidth());
  // Row 0 takes its own 400 and rows 1 and 2 the minimum of 300 each, so row 3 starts at 1000.
  // With top row 2, row 1 drops out and it starts at 700.
  EXPECT_EQ(g.CellTop(), 400 + 2 * 300);
  EXPECT_EQ(g.CellHeight(), 300);
  g.SetTopRow(2);
  EXPECT_EQ(g.CellTop(), 400 + 300);
  g.SetTopRow(0);  // the fixed rows never scroll
  EXPECT_EQ(g.TopRow(), 1);
  // Without fixed columns the first column is in sight.
  g.SetFixedCols(0);
  EXPECT_EQ(g.LeftCol(), 0);
  EXPECT_EQ(g.CellLeft(), 1300);
}

}  // namespace

namespace {

TEST(FlexGrid, RedrawOffHoldsTheRepaintsUntilItIsOnAgain) {
  FlexGrid g;
  g.SetRows(50);
  int changes = 0;
  QObject::connect(&g, &FlexGrid::Changed, [&] { ++changes; });
  // Delivers the Changed still pending from SetRows, so that the count can start from 0.
  QCoreApplication::processEvents();
  changes = 0;
  g.SetRedraw(false);
  for (long r = 1; r < 50; ++r) g.SetTextMatrix(r, 1, QStringLiteral("x"));
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 0);
  g.SetRedraw(true);
  // Checked without running the event loop: switching Redraw on raises Changed at once, and once
  // for all 49 held writes.
  EXPECT_EQ(changes, 1);
  // Many writes in one turn of the event loop ask for one repaint.
  for (long r = 1; r < 50; ++r) g.SetTextMatrix(r, 1, QStringLiteral("y"));
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 2);
}

}  // namespace
