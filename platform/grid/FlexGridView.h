#pragma once
#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>
#include <QVector>
#include <utility>

#include "platform/grid/FlexGrid.h"

namespace grid {

// The property SelectionMode: by row, the current cell is drawn selected with its row.
enum SelectionModeSettings : int { flexSelectionFree = 0, flexSelectionByRow = 1 };

// The flexible grid on a form: draws its FlexGrid (only the cells in sight), the fixed
// rows and columns as headers, and raises the control's input events. The system's code
// reads and writes cells through model(); the view keeps the model's Left, Top, Width
// and Height (twips) as the place of the cell area on the form, so that an editor put at
// Left + CellLeft, Top + CellTop on the same form lies over the current cell.
// The form styling sets the colours through the properties BackColor, BackColorFixed,
// ForeColor, ForeColorFixed, GridColor and GridColorFixed (QColor values).
class FlexGridView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Shows model, or a grid of its own when none is given.
  explicit FlexGridView(QWidget* parent = nullptr, FlexGrid* model = nullptr);

  FlexGrid& model() { return *model_; }
  const FlexGrid& model() const { return *model_; }

  // A cell's rectangle in pixels of the viewport, as shown now.
  QRect CellRect(long row, long col) const;
  // Puts editor (a widget of any parent) over the current cell.
  void PlaceOverCurrentCell(QWidget* editor) const;
  // The cell under a point of the viewport; false outside the cells.
  bool CellAt(const QPoint& pos, long* row, long* col) const;
  // The cell under the mouse at the last mouse event.
  long MouseRow() const { return mouseRow_; }
  long MouseCol() const { return mouseCol_; }

  // Scrolls so that the current cell is in sight.
  void ShowCurrentCell();

 signals:
  // KeyCode and KeyAscii may be changed by a handler; 0 swallows the key.
  void KeyDown(int& KeyCode, int Shift);
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);
  void Click();
  void DblClick();
  void GotFocus();
  void LostFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QVector<std::pair<long, int>> InSight(bool rows) const;
  void LayOutNow();
  void Refresh();
  void SyncControl();
  void SyncGeometry();
  void SyncScrollBars();
  void MoveByKey(int keyCode);
  QColor Colour(const char* property, const QColor& fallback) const;
  void PaintCell(QPainter& p, long row, long col, const QRect& rect) const;

  FlexGrid* model_;
  long mouseRow_ = 0;
  long mouseCol_ = 0;
  bool syncingBars_ = false;
};

}  // namespace grid
