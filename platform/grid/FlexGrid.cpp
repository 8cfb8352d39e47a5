#include "platform/grid/FlexGrid.h"

#include <QMetaObject>
#include <QStringList>
#include <algorithm>

#include "platform/vb/RuntimeError.h"

namespace grid {

namespace {

// The control's messages are its own, in its own language.
[[noreturn]] void RaiseGrid(long number) {
  switch (number) {
    case flexErrInvalidRow:
      vb::Raise(number, QStringLiteral("Invalid Row value"));
    case flexErrInvalidCol:
      vb::Raise(number, QStringLiteral("Invalid Col value"));
    case flexErrRemoveLastRow:
      vb::Raise(number, QStringLiteral("Cannot remove last non-fixed row"));
    case flexErrInvalidProperty:
      vb::Raise(number, QStringLiteral("Invalid property value"));
    default:
      vb::Raise(flexErrSubscript, QStringLiteral("Subscript out of range"));
  }
}

qint64 KeyOf(long row, long col) { return (qint64(row) << 32) | quint32(col); }
long RowOfKey(qint64 key) { return long(key >> 32); }
long ColOfKey(qint64 key) { return long(quint32(key)); }

}  // namespace

// Where the cell of col is or would go. The cells of a row are sorted by column, one per
// column, so it lies at most at index col, and exactly there in a row filled up to it (a
// voucher's lines are): one fetch instead of a binary search's chain of them.
template <class Cells>
auto FlexGrid::Locate(Cells& r, long col) {
  const size_t n = r.size(), at = size_t(col);
  if (at < n && r[at].col == at) return r.begin() + col;
  if (at >= n && (n == 0 || r[n - 1].col < at)) return r.end();
  return std::lower_bound(r.begin(), r.begin() + long(std::min(n, at)), at,
                          [](const Cell& c, size_t wanted) { return c.col < wanted; });
}

FlexGrid::FlexGrid(QObject* parent) : QObject(parent) {
  // A new control: two rows, two columns, one of each fixed, the current cell the first
  // non-fixed one.
  Relayout(2, 2);
  fixedRows_ = fixedCols_ = 1;
  row_ = col_ = rowSel_ = colSel_ = topRow_ = leftCol_ = 1;
}

// ---- size

void FlexGrid::ReleaseRow(CellRow& row) {
  for (const Cell& c : row) texts_.Release(c.text);
  row.clear();
}

void FlexGrid::Relayout(long rows, long cols) {
  for (size_t r = size_t(std::max(rows, 0L)); r < cells_.size(); ++r) ReleaseRow(cells_[r]);
  cells_.resize(size_t(rows));
  // The cells of the columns that go are the end of each row.
  if (cols < cols_)
    for (CellRow& r : cells_) {
      Cell* gone = Locate(r, cols);
      for (Cell* c = gone; c != r.end(); ++c) texts_.Release(c->text);
      r.truncate(gone);
    }
  colWidths_.resize(cols, -1);
  colAlignments_.resize(cols, flexAlignGeneral);
  // Growing drops nothing: a long load adds its rows without walking the formats each time.
  if (rows < rows_ || cols < cols_) {
    for (auto it = formats_.begin(); it != formats_.end();) {
      if (RowOfKey(it.key()) >= rows || ColOfKey(it.key()) >= cols)
        it = formats_.erase(it);
      else
        ++it;
    }
    for (auto it = rowHeights_.begin(); it != rowHeights_.end();) {
      if (it.key() >= rows)
        it = rowHeights_.erase(it);
      else
        ++it;
    }
  }
  rows_ = rows;
  cols_ = cols;
}

void FlexGrid::SetRows(long rows) {
  if (rows < 0) RaiseGrid(flexErrInvalidProperty);
  if (rows == rows_) return;
  Relayout(rows, cols_);
  fixedRows_ = std::min(fixedRows_, rows_);
  ClampCurrent();
  Touch();
}

void FlexGrid::SetCols(long cols) {
  if (cols < 0) RaiseGrid(flexErrInvalidProperty);
  if (cols == cols_) return;
  Relayout(rows_, cols);
  fixedCols_ = std::min(fixedCols_, cols_);
  ClampCurrent();
  Touch();
}

void FlexGrid::SetFixedRows(long n) {
  if (n < 0 || n > rows_) RaiseGrid(flexErrInvalidProperty);
  // A grid not scrolled yet stays at its first non-fixed row.
  if (topRow_ == fixedRows_) topRow_ = n;
  fixedRows_ = n;
  ClampCurrent();
  Touch();
}

void FlexGrid::SetFixedCols(long n) {
  if (n < 0 || n > cols_) RaiseGrid(flexErrInvalidProperty);
  if (leftCol_ == fixedCols_) leftCol_ = n;
  fixedCols_ = n;
  ClampCurrent();
  Touch();
}

// The current cell stays inside the grid, below the fixed part where there is room.
void FlexGrid::ClampCurrent() {
  auto clamp = [](long v, long n) { return n <= 0 ? 0 : std::clamp(v, 0L, n - 1); };
  row_ = clamp(row_, rows_);
  col_ = clamp(col_, cols_);
  rowSel_ = clamp(rowSel_, rows_);
  colSel_ = clamp(colSel_, cols_);
  ClampScroll();
}

void FlexGrid::ClampScroll() {
  const long lastRow = std::max(fixedRows_, rows_ - 1);
  const long lastCol = std::max(fixedCols_, cols_ - 1);
  topRow_ = std::clamp(topRow_, fixedRows_, lastRow);
  leftCol_ = std::clamp(leftCol_, fixedCols_, lastCol);
}

// ---- texts

void FlexGrid::RaiseSubscript() { RaiseGrid(flexErrSubscript); }

void FlexGrid::CheckRow(long row) const {
  if (row < 0 || row >= rows_) RaiseGrid(flexErrSubscript);
}

void FlexGrid::CheckCol(long col) const {
  if (col < 0 || col >= cols_) RaiseGrid(flexErrSubscript);
}

const QString* FlexGrid::FindSparse(const CellRow& r, long col) const {
  const auto it = Locate(r, col);
  return it != r.end() && long(it->col) == col ? &texts_.Text(it->text) : nullptr;
}

// An empty text is no cell at all.
void FlexGrid::Put(long row, long col, const QString& text) {
  CellRow& r = cells_[size_t(row)];
  const auto it = Locate(r, col);
  const bool there = it != r.end() && long(it->col) == col;
  if (text.isEmpty()) {
    if (!there) return;
    texts_.Release(it->text);
    r.erase(it);
  } else if (there) {
    if (texts_.Text(it->text) == text) return;
    const quint32 nuevo = texts_.Add(text);
    texts_.Release(it->text);
    it->text = nuevo;
  } else {
    // Rows are mostly filled one after another with as many cells as the one before: the
    // first cell of a row makes room for that many at once.
    const auto at = it - r.begin();
    if (r.empty() && row > 0) r.reserve(cells_[size_t(row) - 1].size());
    r.insert(r.begin() + at, Cell{quint32(col), texts_.Add(text)});
  }
}

void FlexGrid::SetTextMatrix(long row, long col, const QString& text) {
  CheckCell(row, col);
  Put(row, col, text);
  Touch();
}

QString FlexGrid::Text() const {
  if (rows_ == 0 || cols_ == 0) return QString();
  return TextMatrix(row_, col_);
}

void FlexGrid::SetText(const QString& text) {
  if (rows_ == 0 || cols_ == 0) RaiseGrid(flexErrSubscript);
  ForTargetCells([&](long r, long c) { Put(r, c, text); });
  Touch();
}

void FlexGrid::Clear() {
  for (CellRow& r : cells_) r.clear();
  texts_.Clear();
  formats_.clear();
  Touch();
}

void FlexGrid::AddItem(const QString& item, std::optional<long> index) {
  const long at = index.value_or(rows_);
  if (at < 0 || at > rows_) RaiseGrid(flexErrSubscript);
  const QStringList texts = item.split(QLatin1Char('\t'));
  Relayout(rows_ + 1, cols_);
  // The rows below the new one move down a place, with their formats and heights.
  std::rotate(cells_.begin() + at, cells_.end() - 1, cells_.end());
  for (long c = 0; c < cols_ && c < texts.size(); ++c) Put(at, c, texts[c]);
  ShiftFormats(at, +1);
  Touch();
}

void FlexGrid::RemoveItem(long index) {
  CheckRow(index);
  if (index >= fixedRows_ && rows_ - fixedRows_ <= 1) RaiseGrid(flexErrRemoveLastRow);
  if (index < fixedRows_) RaiseGrid(flexErrSubscript);
  std::rotate(cells_.begin() + index, cells_.begin() + index + 1, cells_.end());
  ShiftFormats(index + 1, -1);
  Relayout(rows_ - 1, cols_);
  if (row_ > index) --row_;
  if (rowSel_ > index) --rowSel_;
  ClampCurrent();
  Touch();
}

// Formats and heights of rows from fromRow on move by delta rows (a removed row's go).
void FlexGrid::ShiftFormats(long fromRow, long delta) {
  // A row added at the end moves nothing (no format or height lies past the old last row);
  // a load adds thousands.
  if (delta > 0 && fromRow == rows_ - 1) return;
  QHash<qint64, CellFormat> formats;
  for (auto it = formats_.cbegin(); it != formats_.cend(); ++it) {
    const long r = RowOfKey(it.key());
    if (r < fromRow) {
      if (delta < 0 && r == fromRow - 1) continue;
      formats.insert(it.key(), *it);
    } else {
      formats.insert(KeyOf(r + delta, ColOfKey(it.key())), *it);
    }
  }
  formats_ = std::move(formats);
  QHash<long, long> heights;
  for (auto it = rowHeights_.cbegin(); it != rowHeights_.cend(); ++it) {
    if (it.key() < fromRow) {
      if (delta < 0 && it.key() == fromRow - 1) continue;
      heights.insert(it.key(), *it);
    } else {
      heights.insert(it.key() + delta, *it);
    }
  }
  rowHeights_ = std::move(heights);
}

// ---- current cell

void FlexGrid::MoveTo(long row, long col) {
  const bool moves = row != row_ || col != col_;
  const bool selMoves = rowSel_ != row || colSel_ != col;
  if (moves) emit LeaveCell();
  row_ = row;
  col_ = col;
  // Moving the current cell from code collapses the selection onto it.
  rowSel_ = row;
  colSel_ = col;
  if (moves) {
    emit EnterCell();
    emit RowColChange();
  }
  if (moves || selMoves) {
    emit SelChange();
    Touch();
  }
}

void FlexGrid::SetRow(long row) {
  if (row < 0 || row >= rows_) RaiseGrid(flexErrInvalidRow);
  MoveTo(row, col_);
}

void FlexGrid::SetCol(long col) {
  if (col < 0 || col >= cols_) RaiseGrid(flexErrInvalidCol);
  MoveTo(row_, col);
}

void FlexGrid::SetCurrentCell(long row, long col) {
  if (row < 0 || row >= rows_) RaiseGrid(flexErrInvalidRow);
  if (col < 0 || col >= cols_) RaiseGrid(flexErrInvalidCol);
  MoveTo(row, col);
}

void FlexGrid::SetRowSel(long row) {
  if (row < 0 || row >= rows_) RaiseGrid(flexErrInvalidRow);
  if (row == rowSel_) return;
  rowSel_ = row;
  emit SelChange();
  Touch();
}

void FlexGrid::SetColSel(long col) {
  if (col < 0 || col >= cols_) RaiseGrid(flexErrInvalidCol);
  if (col == colSel_) return;
  colSel_ = col;
  emit SelChange();
  Touch();
}

void FlexGrid::SetTopRow(long row) {
  if (row < 0 || row >= rows_) RaiseGrid(flexErrInvalidRow);
  const long before = topRow_;
  topRow_ = row;
  ClampScroll();
  if (topRow_ != before) {
    emit Scroll();
    Touch();
  }
}

void FlexGrid::SetLeftCol(long col) {
  if (col < 0 || col >= cols_) RaiseGrid(flexErrInvalidCol);
  const long before = leftCol_;
  leftCol_ = col;
  ClampScroll();
  if (leftCol_ != before) {
    emit Scroll();
    Touch();
  }
}

// ---- geometry

long FlexGrid::ColWidth(long col) const {
  CheckCol(col);
  const long w = colWidths_[col];
  return w < 0 ? defaultColWidth_ : w;
}

void FlexGrid::SetColWidth(long col, long twips) {
  CheckCol(col);
  if (twips < -1) RaiseGrid(flexErrInvalidProperty);
  colWidths_[col] = twips;
  Touch();
}

long FlexGrid::RowHeight(long row) const {
  CheckRow(row);
  const auto it = rowHeights_.constFind(row);
  const long h = it == rowHeights_.constEnd() ? defaultRowHeight_ : *it;
  // A hidden row stays hidden; the others are at least the minimum.
  return h == 0 ? 0 : std::max(h, rowHeightMin_);
}

void FlexGrid::SetRowHeight(long row, long twips) {
  CheckRow(row);
  if (twips < -1) RaiseGrid(flexErrInvalidProperty);
  if (twips < 0)
    rowHeights_.remove(row);
  else
    rowHeights_.insert(row, twips);
  Touch();
}

void FlexGrid::SetRowHeightMin(long twips) {
  if (twips < 0) RaiseGrid(flexErrInvalidProperty);
  rowHeightMin_ = twips;
  Touch();
}

void FlexGrid::SetDefaultColWidth(long twips) {
  defaultColWidth_ = std::max(0L, twips);
  Touch();
}

void FlexGrid::SetDefaultRowHeight(long twips) {
  defaultRowHeight_ = std::max(0L, twips);
  Touch();
}

// Left edge of a column as shown: the fixed columns, then the scrolled ones from LeftCol.
long FlexGrid::ColPos(long col) const {
  CheckCol(col);
  long x = 0;
  if (col < fixedCols_) {
    for (long c = 0; c < col; ++c) x += ColWidth(c);
    return x;
  }
  for (long c = 0; c < fixedCols_; ++c) x += ColWidth(c);
  if (col >= leftCol_)
    for (long c = leftCol_; c < col; ++c) x += ColWidth(c);
  else
    for (long c = col; c < leftCol_; ++c) x -= ColWidth(c);
  return x;
}

long FlexGrid::RowPos(long row) const {
  CheckRow(row);
  long y = 0;
  if (row < fixedRows_) {
    for (long r = 0; r < row; ++r) y += RowHeight(r);
    return y;
  }
  for (long r = 0; r < fixedRows_; ++r) y += RowHeight(r);
  if (row >= topRow_)
    for (long r = topRow_; r < row; ++r) y += RowHeight(r);
  else
    for (long r = row; r < topRow_; ++r) y -= RowHeight(r);
  return y;
}

long FlexGrid::CellLeft() const { return cols_ ? ColPos(col_) : 0; }
long FlexGrid::CellTop() const { return rows_ ? RowPos(row_) : 0; }

void FlexGrid::SetGeometry(long left, long top, long width, long height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

// ---- formats

int FlexGrid::ColAlignment(long col) const {
  CheckCol(col);
  return colAlignments_[col];
}

void FlexGrid::SetColAlignment(long col, int alignment) {
  CheckCol(col);
  if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
    RaiseGrid(flexErrInvalidProperty);
  colAlignments_[col] = alignment;
  Touch();
}

void FlexGrid::SetFillStyle(int style) {
  if (style != flexFillSingle && style != flexFillRepeat) RaiseGrid(flexErrInvalidProperty);
  fillStyle_ = style;
}

// The current cell, or with flexFillRepeat every cell of the selected block.
template <class Apply>
void FlexGrid::ForTargetCells(Apply&& apply) {
  if (fillStyle_ != flexFillRepeat) return apply(row_, col_);
  const long r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
  const long c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
  for (long r = r0; r <= r1; ++r)
    for (long c = c0; c <= c1; ++c) apply(r, c);
}

// A format that ends up empty is dropped, so that the map holds only cells that differ.
template <class Set>
void FlexGrid::SetCellFormat(Set&& set) {
  if (rows_ == 0 || cols_ == 0) RaiseGrid(flexErrSubscript);
  ForTargetCells([&](long r, long c) {
    const auto it = formats_.insert(KeyOf(r, c), formats_.value(KeyOf(r, c)));
    set(*it);
    if (it->isEmpty()) formats_.erase(it);
  });
  Touch();
}

const CellFormat* FlexGrid::FormatAt(long row, long col) const {
  const auto it = formats_.constFind(KeyOf(row, col));
  return it == formats_.constEnd() ? nullptr : &*it;
}

int FlexGrid::CellAlignment() const {
  if (rows_ == 0 || cols_ == 0) return flexAlignGeneral;
  const CellFormat* f = FormatAt(row_, col_);
  return f && f->alignment >= 0 ? f->alignment : colAlignments_[col_];
}

void FlexGrid::SetCellAlignment(int alignment) {
  if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
    RaiseGrid(flexErrInvalidProperty);
  SetCellFormat([&](CellFormat& f) { f.alignment = alignment; });
}

// A colour never set reads 0, as on the control; setting 0 gives the cell back its default.
qint64 FlexGrid::CellBackColor() const {
  const CellFormat* f = rows_ && cols_ ? FormatAt(row_, col_) : nullptr;
  return f && f->backColor >= 0 ? f->backColor : 0;
}

void FlexGrid::SetCellBackColor(qint64 color) {
  SetCellFormat([&](CellFormat& f) { f.backColor = color == 0 ? -1 : color; });
}

qint64 FlexGrid::CellForeColor() const {
  const CellFormat* f = rows_ && cols_ ? FormatAt(row_, col_) : nullptr;
  return f && f->foreColor >= 0 ? f->foreColor : 0;
}

void FlexGrid::SetCellForeColor(qint64 color) {
  SetCellFormat([&](CellFormat& f) { f.foreColor = color == 0 ? -1 : color; });
}

bool FlexGrid::CellFontBold() const {
  const CellFormat* f = rows_ && cols_ ? FormatAt(row_, col_) : nullptr;
  return f && f->bold;
}

void FlexGrid::SetCellFontBold(bool bold) {
  SetCellFormat([&](CellFormat& f) { f.bold = bold; });
}

void FlexGrid::SetWordWrap(bool on) {
  wordWrap_ = on;
  Touch();
}

// ---- drawing and the control

void FlexGrid::SetRedraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  if (on && holds_ == 0) {
    changePending_ = false;
    emit Changed();
  }
}

void FlexGrid::Hold() { ++holds_; }

void FlexGrid::Release() {
  if (--holds_ > 0 || !redraw_) return;
  changePending_ = false;
  emit Changed();
}

RepaintHold::RepaintHold(FlexGrid& grid) : grid_(&grid) { grid.Hold(); }

RepaintHold::~RepaintHold() {
  if (grid_) grid_->Release();
}

// One Changed per turn of the event loop, however many cells were written.
void FlexGrid::Touch() {
  if (!Drawing() || changePending_) return;
  changePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!changePending_) return;
        changePending_ = false;
        if (Drawing()) emit Changed();
      },
      Qt::QueuedConnection);
}

void FlexGrid::SetName(const QString& name) {
  name_ = name;
  emit ControlChanged();
}

void FlexGrid::SetTabIndex(int index) {
  tabIndex_ = index;
  emit ControlChanged();
}

void FlexGrid::SetEnabled(bool on) {
  enabled_ = on;
  emit ControlChanged();
}

}  // namespace grid
