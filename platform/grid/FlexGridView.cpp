/*
 * Paints a FlexGrid model on a scroll area and turns keys and mouse presses into moves of its
 * current cell. The model's Changed and Scroll signals bring the scroll bars up to date and ask
 * for a repaint; a bar moved by the user goes the other way, through scrollContentsBy into the
 * model's top row and left column, with syncingBars_ keeping the two directions apart. The model
 * measures in twips and the widget in pixels, 15 twips a pixel. InSight gives both painting and
 * hit testing the rows and columns that fit the viewport.
 */
#include "platform/grid/FlexGridView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/Conversion.h"

namespace grid {

namespace {

// Splits an alignment number into column and row of a 3 by 3 table: 7 gives 7 / 3 = 2, right, and
// 7 % 3 = 1, centre. Apart from flexAlignGeneral, which puts numbers right and other text left,
// the number must lie in 0 to 8, as it indexes the arrays unchecked.
Qt::Alignment QtAlignmentOf(int alignment, const QString& text) {
  if (alignment == flexAlignGeneral)
    return Qt::AlignVCenter | (vb::IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft);
  static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return horizontal[alignment / 3] | vertical[alignment % 3];
}

}  // namespace

FlexGridView::FlexGridView(QWidget* parent, FlexGrid* model)
    : QAbstractScrollArea(parent), model_(model ? model : new FlexGrid(this)) {
  setProperty("TipoControl", QStringLiteral("MSFlexGrid"));
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  connect(model_, &FlexGrid::Changed, this, &FlexGridView::Refresh);
  connect(model_, &FlexGrid::Scroll, this, &FlexGridView::SyncScrollBars);
  connect(model_, &FlexGrid::ControlChanged, this, &FlexGridView::SyncControl);
  // The control's Name is the widget's, whichever side sets it.
  connect(this, &QObject::objectNameChanged, model_, [this](const QString& name) {
    // The comparison ends the round trip: SyncControl copies the model's name to the widget, which
    // fires this signal again with a name the model already has.
    if (model_->Name() != name) model_->SetName(name);
  });
  // Rows follow the font: a font 15 pixels high gives 18 pixels, or 270 twips. changeEvent repeats
  // this sum when the font changes.
  model_->SetDefaultRowHeight(TwipsOf(fontMetrics().height() + 3));
  SyncControl();
  SyncScrollBars();
}

// ---- model to widget

void FlexGridView::Refresh() {
  SyncScrollBars();
  viewport()->update();
}

void FlexGridView::SyncControl() {
  // An empty model name leaves the widget's name alone, so a name given to the widget first is not
  // wiped.
  if (!model_->Name().isEmpty() && objectName() != model_->Name()) setObjectName(model_->Name());
  setProperty("TabIndex", model_->TabIndex());
  setEnabled(model_->Enabled());
}

// Measures the viewport, not the widget, since the frame pushes the cell area inwards. Both
// origins are mapped to the window and subtracted: a viewport at x 50 in a parent at x 30 gives 20
// pixels, 300 twips.
void FlexGridView::SyncGeometry() {
  const QPoint origin = viewport()->mapTo(window(), QPoint(0, 0)) -
                        (parentWidget() ? parentWidget()->mapTo(window(), QPoint(0, 0)) : QPoint());
  model_->SetGeometry(TwipsOf(origin.x()), TwipsOf(origin.y()), TwipsOf(viewport()->width()),
                      TwipsOf(viewport()->height()));
}

// While the model holds its repaint the bars stay too; the model's Changed at the end of the
// hold brings both up to date.
void FlexGridView::SyncScrollBars() {
  if (!model_->Drawing()) return;
  // Setting a range or value makes the bars call scrollContentsBy, which would write half-updated
  // bar positions back into the model. The flag must cover every bar change below.
  syncingBars_ = true;
  const FlexGrid& g = *model_;
  // The bars count rows and columns, not pixels, and start at the first one that scrolls. With
  // fixed rows alone, the inner maximum keeps the range from turning upside down.
  verticalScrollBar()->setRange(g.FixedRows(), std::max(g.FixedRows(), g.Rows() - 1));
  // A viewport 300 pixels high with 18 pixel rows gives a page of 16. The inner maximum avoids
  // dividing by zero for rows under 15 twips, the outer one keeps a page at one row or more;
  // MoveByKey pages by the same step.
  verticalScrollBar()->setPageStep(
      std::max(1, viewport()->height() / std::max(1, PixelsOf(int(g.DefaultRowHeight())))));
  verticalScrollBar()->setValue(int(g.TopRow()));
  horizontalScrollBar()->setRange(g.FixedCols(), std::max(g.FixedCols(), g.Cols() - 1));
  horizontalScrollBar()->setValue(int(g.LeftCol()));
  syncingBars_ = false;
  viewport()->update();
}

// The pixel deltas are ignored because the bars hold row and column numbers. Nothing is shifted on
// screen here: the model takes the new position and its Scroll signal leads to SyncScrollBars,
// which repaints.
void FlexGridView::scrollContentsBy(int, int) {
  if (syncingBars_) return;
  if (model_->Rows() > 0) model_->SetTopRow(verticalScrollBar()->value());
  if (model_->Cols() > 0) model_->SetLeftCol(horizontalScrollBar()->value());
}

// ---- geometry

QRect FlexGridView::CellRect(long row, long col) const {
  return QRect(PixelsOf(int(model_->ColPos(col))), PixelsOf(int(model_->RowPos(row))),
               PixelsOf(int(model_->ColWidth(col))), PixelsOf(int(model_->RowHeight(row))));
}

// Goes through global coordinates because the editor may sit in another parent than the grid; an
// editor without a parent is a window and takes the global point as it is. With no rows or columns
// there is no current cell, and the editor stays where it was.
void FlexGridView::PlaceOverCurrentCell(QWidget* editor) const {
  if (!editor || model_->Rows() == 0 || model_->Cols() == 0) return;
  const QRect cell = CellRect(model_->Row(), model_->Col());
  QPoint topLeft = viewport()->mapToGlobal(cell.topLeft());
  if (editor->parentWidget()) topLeft = editor->parentWidget()->mapFromGlobal(topLeft);
  editor->setGeometry(QRect(topLeft, cell.size()));
}

// The bars follow the model one turn of the event loop later, and Qt lays the viewport and
// the bars out from posted events: in a form's load, before the form is shown and without
// events run, the viewport may still be a few pixels wide. What the grid measures against
// the viewport is measured after this.
void FlexGridView::LayOutNow() {
  // The bar ranges come first, since they decide whether the bars take room from the viewport.
  // sendEvent then runs the layout before returning, where a posted event would wait for the event
  // loop.
  SyncScrollBars();
  QEvent layout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &layout);
}

// The rows (or columns) in sight, fixed ones first, each with its far edge in pixels.
QVector<std::pair<long, int>> FlexGridView::InSight(bool rows) const {
  const FlexGrid& g = *model_;
  const long count = rows ? g.Rows() : g.Cols();
  const long fixed = std::min(count, rows ? g.FixedRows() : g.FixedCols());
  // Starting no earlier than the end of the fixed part keeps a fixed row from being listed twice.
  const long first = std::max(fixed, rows ? g.TopRow() : g.LeftCol());
  const int limit = rows ? viewport()->height() : viewport()->width();
  QVector<std::pair<long, int>> out;
  int edge = 0;
  // Adds up the pixel sizes as it goes, so a hidden row or column repeats the edge of the one
  // before it.
  auto add = [&](long i) {
    edge += PixelsOf(int(rows ? g.RowHeight(i) : g.ColWidth(i)));
    out.append({i, edge});
  };
  // The test is on the edge before adding, so a cell cut off by the viewport still counts: with 20
  // pixel rows and a limit of 50 the edges are 20, 40 and 60.
  for (long i = 0; i < fixed && edge < limit; ++i) add(i);
  for (long i = first; i < count && edge < limit; ++i) add(i);
  return out;
}

// Takes the first row and column whose far edge lies beyond the point: with edges 20 and 40, pixel
// 19 is in the first and pixel 20 in the second. A hidden one shares its predecessor's edge and is
// passed over. When the answer is false, row may already have been written.
bool FlexGridView::CellAt(const QPoint& pos, long* row, long* col) const {
  auto find = [](const QVector<std::pair<long, int>>& line, int at, long* out) {
    for (const auto& [index, edge] : line)
      if (at < edge) return *out = index, true;
    return false;
  };
  return find(InSight(true), pos.y(), row) && find(InSight(false), pos.x(), col);
}

// Leaves the scroll position alone when the cell is already whole in sight, and ignores an axis on
// which the cell is fixed, as fixed cells do not scroll. The layout must be brought up to date
// before the viewport is measured.
void FlexGridView::ShowCurrentCell() {
  FlexGrid& g = *model_;
  if (g.Rows() == 0 || g.Cols() == 0) return;
  LayOutNow();
  if (g.Row() >= g.FixedRows()) {
    if (g.Row() < g.TopRow()) g.SetTopRow(g.Row());
    if (g.TopRow() < g.Row() &&
        PixelsOf(int(g.CellTop() + g.CellHeight())) > viewport()->height()) {
      // The first top row that shows the whole current row, found by walking up from it
      // (stepping the top row down one at a time costs a pass over the rows per step).
      long room = TwipsOf(viewport()->height()) + kTwipsPerPixel - 1;
      // The 14 twips added to the room match the rounding down in PixelsOf: in 100 pixels a cell
      // may end at 1514 twips and still count as inside.
      for (long r = 0; r < g.FixedRows(); ++r) room -= g.RowHeight(r);
      long top = g.Row();
      long used = g.RowHeight(top);
      // With 1000 twips of room and rows of 300, the walk takes 300, 600, 900 and stops before
      // 1200, two rows above the current one. The present top row is left out because it has just
      // proved too high up. A row taller than the room becomes the top row itself.
      while (top - 1 > g.TopRow() && used + g.RowHeight(top - 1) <= room)
        used += g.RowHeight(--top);
      g.SetTopRow(top);
    }
  }
  if (g.Col() >= g.FixedCols()) {
    if (g.Col() < g.LeftCol()) g.SetLeftCol(g.Col());
    // Steps right until the column fits, and at the latest stops with the current column leftmost,
    // so one wider than the viewport cannot loop for ever.
    while (g.LeftCol() < g.Col() &&
           PixelsOf(int(g.CellLeft() + g.CellWidth())) > viewport()->width())
      g.SetLeftCol(g.LeftCol() + 1);
  }
}

// ---- drawing

QColor FlexGridView::Colour(const char* property, const QColor& fallback) const {
  const QVariant v = this->property(property);
  if (!v.isValid()) return fallback;
  // Asks for the exact type because other values, such as text, can also be converted to QColor;
  // whatever is not a QColor is read as a colour number below.
  if (v.canConvert<QColor>() && v.typeId() == QMetaType::QColor) return v.value<QColor>();
  return ColorOf(v.toLongLong());
}

void FlexGridView::PaintCell(QPainter& p, long row, long col, const QRect& rect) const {
  const FlexGrid& g = *model_;
  const bool fixed = row < g.FixedRows() || col < g.FixedCols();
  const CellFormat* f = g.FormatAt(row, col);
  QColor back = fixed ? Colour("BackColorFixed", palette().color(QPalette::Button))
                      : Colour("BackColor", palette().color(QPalette::Base));
  QColor fore = fixed ? Colour("ForeColorFixed", palette().color(QPalette::ButtonText))
                      : Colour("ForeColor", palette().color(QPalette::Text));
  // A negative colour in a format means none set, so 0, black, is a real choice. The selection
  // colours further down override these.
  if (f && f->backColor >= 0) back = ColorOf(f->backColor);
  if (f && f->foreColor >= 0) fore = ColorOf(f->foreColor);
  // The selection may run up or left from the current cell, so its corners are sorted first.
  const long r0 = std::min(g.Row(), g.RowSel()), r1 = std::max(g.Row(), g.RowSel());
  const long c0 = std::min(g.Col(), g.ColSel()), c1 = std::max(g.Col(), g.ColSel());
  const bool current = row == g.Row() && col == g.Col();
  const bool byRow = property("SelectionMode").toInt() == flexSelectionByRow;
  // The current cell keeps its own colours inside a free selection, to stand out from the block;
  // selecting by row highlights it with the rest. Fixed cells are never highlighted.
  const bool selected =
      !fixed && (!current || byRow) && row >= r0 && row <= r1 && col >= c0 && col <= c1;
  if (selected) {
    back = palette().color(QPalette::Highlight);
    fore = palette().color(QPalette::HighlightedText);
  }
  p.fillRect(rect, back);
  p.setPen(fixed ? Colour("GridColorFixed", QColor(0, 0, 0))
                 : Colour("GridColor", QColor(192, 192, 192)));
  // Each cell draws just its right and bottom lines; its other two belong to the neighbours above
  // and to the left, so lines are not doubled.
  p.drawLine(rect.topRight(), rect.bottomRight());
  p.drawLine(rect.bottomLeft(), rect.bottomRight());
  const QString text = g.TextMatrix(row, col);
  if (!text.isEmpty()) {
    const int align = f && f->alignment >= 0 ? f->alignment : g.ColAlignment(col);
    // A cell's bold adds to the grid's own font (a list drawn bold stays bold).
    QFont font = this->font();
    if (f && f->bold) font.setBold(true);
    p.setFont(font);
    p.setPen(fore);
    // Headers with general alignment go left even when they read as numbers, instead of following
    // the numeric rule of QtAlignmentOf.
    int flags =
        int(QtAlignmentOf(fixed && align == flexAlignGeneral ? flexAlignLeftCenter : align, text));
    if (g.WordWrap()) flags |= Qt::TextWordWrap;
    p.drawText(rect.adjusted(2, 1, -3, -1), flags, text);
  }
  if (current && !fixed && hasFocus()) {
    p.setPen(QPen(fore, 1, Qt::DotLine));
    p.drawRect(rect.adjusted(1, 1, -2, -2));
  }
}

// Only the rows and columns in sight are visited: the cost does not grow with the grid.
void FlexGridView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  // The background is filled first and stays visible where the cells end before the viewport does.
  p.fillRect(viewport()->rect(), Colour("BackColorBkg", QColor(128, 128, 128)));
  const FlexGrid& g = *model_;
  const auto rows = InSight(true);
  const auto cols = InSight(false);
  for (const auto& [r, bottom] : rows) {
    // A row without height would still draw its bottom line, one pixel up, over the row above it;
    // hidden columns are skipped for the same reason.
    if (g.RowHeight(r) <= 0) continue;
    for (const auto& [c, right] : cols) {
      if (g.ColWidth(c) <= 0) continue;
      PaintCell(p, r, c, CellRect(r, c));
    }
  }
}

// ---- input

void FlexGridView::MoveByKey(int keyCode) {
  FlexGrid& g = *model_;
  if (g.Rows() == 0 || g.Cols() == 0) return;
  long row = g.Row(), col = g.Col();
  // When all rows are fixed this falls back to the last one: 1 row, 1 fixed gives row 0 rather
  // than row 1, which does not exist.
  const long firstRow = std::min(g.FixedRows(), g.Rows() - 1);
  const long firstCol = std::min(g.FixedCols(), g.Cols() - 1);
  const long page = std::max(1L, long(verticalScrollBar()->pageStep()));
  switch (keyCode) {
    case vbKeyUp:
      row = std::max(firstRow, row - 1);
      break;
    case vbKeyDown:
      row = std::min(g.Rows() - 1, row + 1);
      break;
    case vbKeyLeft:
      col = std::max(firstCol, col - 1);
      break;
    case vbKeyRight:
      col = std::min(g.Cols() - 1, col + 1);
      break;
    case vbKeyPageUp:
      // With a page of 16, row 20 goes to row 4, while row 10 stops at the first scrolling row.
      row = std::max(firstRow, row - page);
      break;
    case vbKeyPageDown:
      row = std::min(g.Rows() - 1, row + page);
      break;
    case vbKeyHome:
      col = firstCol;
      break;
    case vbKeyEnd:
      col = g.Cols() - 1;
      break;
    default:
      return;
  }
  g.SetCurrentCell(row, col);
  ShowCurrentCell();
}

void FlexGridView::keyPressEvent(QKeyEvent* event) {
  int keyCode = VbKeyCodeOf(event->key());
  // The handler gets keyCode by reference, so it is tested again afterwards: 0 stops the move, and
  // another code moves as that key would. KeyPress takes its character from the event itself.
  if (keyCode) emit KeyDown(keyCode, VbShiftOf(event->modifiers()));
  if (keyCode) MoveByKey(keyCode);
  int ascii = KeyAsciiOf(*event);
  if (ascii) emit KeyPress(ascii);
  // Accepting keeps the key from travelling on to the parent widget, even if it has no code here.
  event->accept();
}

void FlexGridView::keyReleaseEvent(QKeyEvent* event) {
  int keyCode = VbKeyCodeOf(event->key());
  // A held key sends repeated releases as well as presses; KeyUp waits for the real one.
  if (keyCode && !event->isAutoRepeat()) emit KeyUp(keyCode, VbShiftOf(event->modifiers()));
  event->accept();
}

void FlexGridView::mousePressEvent(QMouseEvent* event) {
  long row = 0, col = 0;
  const bool onCell = CellAt(event->position().toPoint(), &row, &col);
  // Stored before the focus changes and the cell moves, so that handlers raised by either, and by
  // Click, already read the pressed cell. A press outside the cells keeps the previous values.
  if (onCell) mouseRow_ = row, mouseCol_ = col;
  setFocus(Qt::MouseFocusReason);
  // A press on a header raises Click but leaves the current cell where it is.
  if (onCell && event->button() == Qt::LeftButton && row >= model_->FixedRows() &&
      col >= model_->FixedCols()) {
    model_->SetCurrentCell(row, col);
  }
  if (event->button() == Qt::LeftButton) emit Click();
}

// Qt sends this in place of the second press, so a double click raises Click once and the first
// press has already moved the current cell.
void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void FlexGridView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The dotted frame of the current cell is drawn just while the grid has focus, so gaining or
  // losing it needs a repaint.
  viewport()->update();
  emit GotFocus();
}

void FlexGridView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
  emit LostFocus();
}

// A new size changes both the cell area reported to the model and the page step of the vertical
// bar.
void FlexGridView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  SyncGeometry();
  SyncScrollBars();
}

void FlexGridView::moveEvent(QMoveEvent* event) {
  QAbstractScrollArea::moveEvent(event);
  SyncGeometry();
}

void FlexGridView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange)
    model_->SetDefaultRowHeight(TwipsOf(fontMetrics().height() + 3));
  // SyncControl enables or disables the widget from the model, which ends up here again; the
  // comparison stops the echo.
  if (event->type() == QEvent::EnabledChange && model_->Enabled() != isEnabled())
    model_->SetEnabled(isEnabled());
}

}  // namespace grid
