#include <gtest/gtest.h>

#include <QApplication>

#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"

using namespace forms;
using forms::testing::FormDriver;

namespace {

// A line grid with the usual floating editor: a key typed on a cell opens the editor over
// it; Enter in the editor writes the cell back and returns to the grid, unless Validate
// refuses the text.
struct FrmLineas : Form {
  grid::FlexGridView* MSFlexGrid1 = new grid::FlexGridView(this);
  TextBox* TxtEdit = new TextBox(this, QStringLiteral("TxtEdit"));
  grid::FlexGrid& g = MSFlexGrid1->model();
  QStringList log;

  FrmLineas() {
    resize(500, 200);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(10, 10, 480, 150);
    g.SetCols(6);
    g.SetRows(20);
    TxtEdit->hide();
    connect(MSFlexGrid1, &grid::FlexGridView::KeyPress, this, [this](int& KeyAscii) {
      if (g.Col() < 2) return;
      TxtEdit->SetText(KeyAscii <= 32 ? g.Text() : QString(QChar(KeyAscii)));
      TxtEdit->SetSelStart(1000);
      TxtEdit->setGeometry(grid::PixelsOf(int(g.Left() + g.CellLeft())),
                           grid::PixelsOf(int(g.Top() + g.CellTop())),
                           grid::PixelsOf(int(g.CellWidth())), grid::PixelsOf(int(g.CellHeight())));
      TxtEdit->show();
      if (g.Height() < g.CellTop() + g.CellHeight()) g.SetTopRow(g.TopRow() + 1);
      TxtEdit->SetFocus();
    });
    connect(Events(TxtEdit), &ControlEvents::KeyDown, this, [this](int& KeyCode, int) {
      if (KeyCode != grid::vbKeyReturn) return;
      if (!TxtEdit->Text().isEmpty() && TxtEdit->Text().toDouble() <= 0) {
        log << QStringLiteral("refused");
        return;
      }
      g.SetText(TxtEdit->Text());
      TxtEdit->hide();
      MSFlexGrid1->setFocus();
      if (g.Row() < g.Rows() - 1) g.SetRow(g.Row() + 1);
    });
    connect(Events(TxtEdit), &ControlEvents::KeyPress, this, [](int& KeyAscii) {
      if (KeyAscii == grid::vbKeyReturn) KeyAscii = 0;  // no beep, no default button
    });
    connect(MSFlexGrid1, &grid::FlexGridView::GotFocus, this,
            [this] { log << QStringLiteral("GridGotFocus"); });
  }
};

TEST(GridEditor, ACharacterTypedOnACellOpensTheEditorOverItAndEnterWritesItBack) {
  FrmLineas f;
  FormDriver d(&f);
  d.ClickCell(QStringLiteral("MSFlexGrid1"), 2, 3);
  EXPECT_EQ(f.g.Row(), 2);
  EXPECT_EQ(f.g.Col(), 3);
  d.Type(QStringLiteral("5"));
  EXPECT_EQ(d.Focused(), QStringLiteral("TxtEdit"));
  EXPECT_EQ(f.TxtEdit->Text(), QStringLiteral("5"));
  const QRect cell =
      f.MSFlexGrid1->CellRect(2, 3).translated(f.MSFlexGrid1->viewport()->mapTo(&f, QPoint()));
  EXPECT_EQ(f.TxtEdit->geometry(), cell);
  d.Type(QStringLiteral("0\r"));
  EXPECT_EQ(f.g.TextMatrix(2, 3), QStringLiteral("50"));
  EXPECT_EQ(d.Focused(), QStringLiteral("MSFlexGrid1"));
  EXPECT_EQ(f.g.Row(), 3);
  // Enter on a cell edits what it holds, with the caret at the end.
  f.g.SetRow(2);
  d.Press(grid::vbKeyReturn);
  EXPECT_EQ(f.TxtEdit->Text(), QStringLiteral("50"));
  EXPECT_EQ(f.TxtEdit->SelStart(), 2);
  // A refused text keeps the editor open with its text.
  d.Type(QStringLiteral("\b\b-1\r"));
  EXPECT_EQ(f.log.last(), QStringLiteral("refused"));
  EXPECT_EQ(d.Focused(), QStringLiteral("TxtEdit"));
  EXPECT_EQ(f.g.TextMatrix(2, 3), QStringLiteral("50"));
}

TEST(GridEditor, ACellBelowTheGridsEdgeScrollsTheGridByARow) {
  FrmLineas f;
  FormDriver d(&f);
  long last = 1;
  while (f.g.RowPos(last + 1) + f.g.RowHeight(last + 1) <= f.g.Height()) ++last;
  f.g.SetRow(last + 1);  // half out of sight
  f.g.SetCol(2);
  d.Focus(QStringLiteral("MSFlexGrid1"));
  d.Type(QStringLiteral("7"));
  EXPECT_EQ(f.g.TopRow(), 2);
}

}  // namespace
