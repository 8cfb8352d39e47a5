/*
 * Checks how RepaintHold delays the grid's Changed signal and its painting, and that the cell
 * storage reads back correctly after edits. The hold tests use Shown for a visible grid, with
 * Paints counting viewport paints and Spy counting Changed. Changed arrives synchronously, whereas
 * paints need the event loop, hence the processEvents calls before paints are counted. The storage
 * tests apply the same edits to a plain table and compare the two.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>
#include <algorithm>
#include <numeric>
#include <random>

#include "platform/grid/FlexGridView.h"

using grid::FlexGrid;
using grid::FlexGridView;
using grid::RepaintHold;

namespace {

// Counts the paints of a widget.
struct Paints : QObject {
  int count = 0;
  // Returning false lets the event go on to the widget, so counting does not suppress the
  // painting.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

struct Shown {
  QWidget form;
  FlexGridView* view = new FlexGridView(&form);
  FlexGrid& g = view->model();
  Paints paints;
  Shown() {
    form.resize(600, 300);
    view->setGeometry(0, 0, 600, 300);
    g.SetCols(8);
    g.SetRows(2);
    form.show();
    // Scroll areas paint on their viewport, so the filter goes there. The first paints are flushed
    // and the count zeroed, leaving only what a test itself causes.
    view->viewport()->installEventFilter(&paints);
    QApplication::processEvents();
    paints.count = 0;
  }
};

struct Spy {
  int n = 0;
  explicit Spy(FlexGrid& g) {
    // The connection holds this object's address and is not dropped with it, so a Spy must stay in
    // place and live until the grid's last change.
    QObject::connect(&g, &FlexGrid::Changed, [this] { ++n; });
  }
  int count() const { return n; }
};

}  // namespace

// The save writes cells, moves rows, even sets Redraw back on: nothing is painted until the
// outermost hold ends, and then once.
TEST(RepaintHold, NothingIsPaintedUntilTheLastHoldEnds) {
  Shown s;
  Spy changed(s.g);
  {
    RepaintHold outer(s.g);
    {
      RepaintHold inner(s.g);
      s.g.SetRows(500);
      for (long r = 1; r < 500; ++r) s.g.SetTextMatrix(r, 1, QString::number(r));
      s.g.SetRedraw(false);
      s.g.SetRedraw(true);
      s.g.SetTopRow(400);
      QApplication::processEvents();
    }
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(s.paints.count, 0);
    EXPECT_FALSE(s.g.Drawing());
  }
  EXPECT_TRUE(s.g.Drawing());
  EXPECT_EQ(changed.count(), 1);
  QApplication::processEvents();
  EXPECT_GE(s.paints.count, 1);
  // the scroll bar follows the grid as it is at the end
  EXPECT_EQ(s.view->verticalScrollBar()->maximum(), 499);
  EXPECT_EQ(s.view->verticalScrollBar()->value(), 400);
}

TEST(RepaintHold, RedrawTurnedOffStaysOffAfterTheHold) {
  Shown s;
  s.g.SetRedraw(false);
  Spy changed(s.g);
  { RepaintHold hold(s.g); }
  EXPECT_EQ(changed.count(), 0);
  // Turning Redraw on sends the Changed that the end of the hold kept back.
  s.g.SetRedraw(true);
  EXPECT_EQ(changed.count(), 1);
}

TEST(RepaintHold, OutlivingTheGridIsHarmless) {
  auto* g = new FlexGrid;
  RepaintHold hold(*g);
  // The hold's destructor runs after this, at the end of the body. There is no expectation to
  // check: the test fails only if that destructor breaks on the deleted grid.
  delete g;
}

// Only non-empty cells are kept: every edit of the rows and columns must read back as a plain
// table of texts would.
TEST(SparseCells, EditsReadBackAsAPlainTable) {
  FlexGrid g;
  g.SetCols(6);
  g.SetRows(4);
  QVector<QVector<QString>> ref(4, QVector<QString>(6));
  // The fixed seed makes a failing step repeat on the next run.
  QRandomGenerator rnd(7);
  auto text = [&] { return rnd.bounded(3) == 0 ? QString() : QString::number(rnd.bounded(100)); };
  for (int step = 0; step < 3000; ++step) {
    const long rows = g.Rows(), cols = g.Cols();
    switch (rnd.bounded(7)) {
      case 0:
      case 1: {
        const long r = rnd.bounded(int(rows)), c = rnd.bounded(int(cols));
        const QString t = text();
        g.SetTextMatrix(r, c, t);
        ref[r][c] = t;
        break;
      }
      case 2: {
        // Positions run from 0 to rows inclusive; the last one appends.
        const long at = rnd.bounded(int(rows) + 1);
        QStringList parts;
        // The bound is drawn anew on each pass, so lines vary in length and can hold up to cols +
        // 2 parts; parts beyond the last column are expected to be dropped.
        for (int c = 0; c < rnd.bounded(int(cols) + 3); ++c) parts << text();
        g.AddItem(parts.join(QLatin1Char('\t')), at);
        QVector<QString> row(cols);
        for (long c = 0; c < cols && c < parts.size(); ++c) row[c] = parts[c];
        ref.insert(at, row);
        break;
      }
      case 3:
        // Keeps at least one row that is not fixed and removes only such rows: with 4 rows and 1
        // fixed, at is 1 to 3.
        if (rows - g.FixedRows() > 1) {
          const long at = g.FixedRows() + rnd.bounded(int(rows - g.FixedRows()));
          g.RemoveItem(at);
          ref.remove(at);
        }
        break;
      case 4: {
        const long n = 2 + rnd.bounded(8);
        g.SetCols(n);
        // Cells cut off here must come back empty when a later step widens the table again.
        for (auto& row : ref) row.resize(n);
        break;
      }
      case 5: {
        const long n = 2 + rnd.bounded(12);
        g.SetRows(n);
        ref.resize(n, QVector<QString>(g.Cols()));
        break;
      }
      case 6:
        // Clearing is kept rare, about 1 step in 140, so that contents can build up between
        // clears.
        if (rnd.bounded(20) == 0) {
          g.Clear();
          for (auto& row : ref) row.fill(QString());
        }
        break;
    }
    ASSERT_EQ(g.Rows(), ref.size());
    for (long r = 0; r < g.Rows(); ++r)
      for (long c = 0; c < g.Cols(); ++c)
        ASSERT_EQ(g.TextMatrix(r, c), ref[r][c]) << "step " << step << " cell " << r << "," << c;
  }
}

TEST(SparseCells, FillRepeatWritesAndEmptiesTheBlock) {
  FlexGrid g;
  g.SetCols(5);
  g.SetRows(5);
  g.SetTextMatrix(2, 2, QStringLiteral("x"));
  g.SetCurrentCell(1, 1);
  g.SetRowSel(3);
  g.SetColSel(3);
  g.SetFillStyle(grid::flexFillRepeat);
  g.SetText(QStringLiteral("y"));
  EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("y"));
  EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("y"));
  g.SetText(QString());
  for (long r = 1; r <= 3; ++r)
    for (long c = 1; c <= 3; ++c) EXPECT_TRUE(g.TextMatrix(r, c).isEmpty());
  EXPECT_TRUE(g.TextMatrix(4, 4).isEmpty());
}

// A row of many cells written in any order, emptied in part and cut: its room grows several
// times and its cells move inside it.
TEST(SparseCells, AWideRowReadsBackWhateverOrderItsCellsCameIn) {
  constexpr long kCols = 50;
  std::vector<long> ascending(kCols);
  std::iota(ascending.begin(), ascending.end(), 0L);
  const std::vector<long> descending(ascending.rbegin(), ascending.rend());
  std::vector<long> shuffled = ascending;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  for (const auto& order : {ascending, descending, shuffled}) {
    FlexGrid g;
    g.SetCols(kCols);
    g.SetRows(3);
    QVector<QString> ref(kCols);
    // The assignment inside the call gives the reference table and the grid the same text.
    for (long c : order) g.SetTextMatrix(1, c, ref[c] = QStringLiteral("c%1").arg(c));
    for (long c : order)
      if (c % 3 == 0) g.SetTextMatrix(1, c, ref[c] = QString());
    auto row = [&](long r) {
      QVector<QString> t;
      for (long c = 0; c < g.Cols(); ++c) t << g.TextMatrix(r, c);
      return t;
    };
    EXPECT_EQ(row(1), ref);
    QVector<QString> each(kCols);
    // Unvisited columns stay empty in each, so the comparison holds whether or not empty cells are
    // reported.
    g.ForEachText(1, [&](long c, const QString& t) { each[c] = t; });
    EXPECT_EQ(each, ref);
    g.SetCols(20);
    ref.resize(20);
    EXPECT_EQ(row(1), ref);
    EXPECT_EQ(row(0), QVector<QString>(20));
    EXPECT_EQ(row(2), QVector<QString>(20));
  }
}
