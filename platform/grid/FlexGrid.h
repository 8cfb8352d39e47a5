#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <optional>
#include <vector>

#include "platform/grid/CellRow.h"
#include "platform/grid/TextPool.h"

namespace grid {

enum FillStyleSettings : int { flexFillSingle = 0, flexFillRepeat = 1 };

enum AlignmentSettings : int {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,
};

// The grid control's own run-time errors.
enum FlexGridError : long {
  flexErrSubscript = 381,        // "Subscript out of range"
  flexErrInvalidRow = 30009,     // "Invalid Row value"
  flexErrInvalidCol = 30010,     // "Invalid Col value"
  flexErrRemoveLastRow = 30015,  // "Cannot remove last non-fixed row"
  flexErrInvalidProperty = 380,  // "Invalid property value"
};

// What a cell may carry besides its text; unset members take the grid's defaults.
struct CellFormat {
  qint64 backColor = -1;
  qint64 foreColor = -1;
  int alignment = -1;
  bool bold = false;
  bool isEmpty() const { return backColor < 0 && foreColor < 0 && alignment < 0 && !bold; }
};

// The flexible grid, without a window: cells addressed by row and column from 0, the
// first FixedRows rows and FixedCols columns being the headers. A row keeps only its
// non-empty cells, by column, each the number of its text in a pool that holds every
// distinct text once; formats live in a sparse map, so a large grid costs about what its
// distinct texts cost. Faults raise vb::RuntimeError with the control's own
// numbers and texts. Moving the current cell raises LeaveCell, EnterCell and RowColChange
// as the control does, whether the user or the code moved it.
class FlexGrid : public QObject {
  Q_OBJECT

  static inline const QString kNoText;

 public:
  explicit FlexGrid(QObject* parent = nullptr);

  // Size. Shrinking keeps the cells that remain; growing adds empty ones.
  long Rows() const { return rows_; }
  void SetRows(long rows);
  long Cols() const { return cols_; }
  void SetCols(long cols);
  long FixedRows() const { return fixedRows_; }
  void SetFixedRows(long n);
  long FixedCols() const { return fixedCols_; }
  void SetFixedCols(long n);

  // Texts. Reading a cell is inline: forms read cells in long loops.
  QString TextMatrix(long row, long col) const {
    CheckCell(row, col);
    const QString* t = Find(row, col);
    return t ? *t : QString();
  }
  // The same text in place, without a copy, for a read done with it before the grid changes
  // again: any write may move the texts.
  const QString& TextAt(long row, long col) const {
    CheckCell(row, col);
    const QString* t = Find(row, col);
    return t ? *t : kNoText;
  }
  void SetTextMatrix(long row, long col, const QString& text);
  // The texts of a row that are not empty, in column order: each(col, text).
  template <class Each>
  void ForEachText(long row, Each&& each) const {
    CheckRow(row);
    for (const Cell& c : cells_[size_t(row)]) each(long(c.col), texts_.Text(c.text));
  }
  // Text of the current cell; with flexFillRepeat, setting it fills the selected block.
  QString Text() const;
  void SetText(const QString& text);
  // Empties every cell and drops every cell format; rows and columns stay.
  void Clear();
  // A row of tab-separated texts, at index (before the row there) or after the last.
  void AddItem(const QString& item, std::optional<long> index = std::nullopt);
  void RemoveItem(long index);

  // The current cell and the selection (Row..RowSel, Col..ColSel in either order).
  long Row() const { return row_; }
  void SetRow(long row);
  long Col() const { return col_; }
  void SetCol(long col);
  // Both at once, as a click does: one LeaveCell and one EnterCell.
  void SetCurrentCell(long row, long col);
  long RowSel() const { return rowSel_; }
  void SetRowSel(long row);
  long ColSel() const { return colSel_; }
  void SetColSel(long col);
  // Scrolling: the first non-fixed row and column shown.
  long TopRow() const { return topRow_; }
  void SetTopRow(long row);
  long LeftCol() const { return leftCol_; }
  void SetLeftCol(long col);

  // Geometry in twips. A width or height of -1 is the default one.
  long ColWidth(long col) const;
  void SetColWidth(long col, long twips);
  long RowHeight(long row) const;
  void SetRowHeight(long row, long twips);
  long RowHeightMin() const { return rowHeightMin_; }
  void SetRowHeightMin(long twips);
  long DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(long twips);
  long DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(long twips);
  // The current cell's rectangle inside the control, as shown at TopRow and LeftCol.
  long CellLeft() const;
  long CellTop() const;
  long CellWidth() const { return ColWidth(col_); }
  long CellHeight() const { return RowHeight(row_); }
  long ColPos(long col) const;
  long RowPos(long row) const;
  // The control's place on its form (kept by the view; set by hand in tests).
  long Left() const { return left_; }
  long Top() const { return top_; }
  long Width() const { return width_; }
  long Height() const { return height_; }
  void SetGeometry(long left, long top, long width, long height);

  // Formats.
  int ColAlignment(long col) const;
  void SetColAlignment(long col, int alignment);
  int FillStyle() const { return fillStyle_; }
  void SetFillStyle(int style);
  // Of the current cell; set on it, or on the whole selection with flexFillRepeat.
  int CellAlignment() const;
  void SetCellAlignment(int alignment);
  qint64 CellBackColor() const;
  void SetCellBackColor(qint64 color);
  qint64 CellForeColor() const;
  void SetCellForeColor(qint64 color);
  bool CellFontBold() const;
  void SetCellFontBold(bool bold);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  // For the view: the format of any cell, nullptr when it has none.
  const CellFormat* FormatAt(long row, long col) const;

  // Off: changes are not shown until it is turned on again.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool on);
  // False while Redraw is off or a RepaintHold lives: the view then leaves the grid as shown.
  bool Drawing() const { return redraw_ && holds_ == 0; }

  // The control's name, tab order and availability.
  QString Name() const { return name_; }
  void SetName(const QString& name);
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int index);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

 signals:
  void LeaveCell();
  void EnterCell();
  void RowColChange();
  void SelChange();
  void Scroll();
  // For the view: something shown changed (not while Redraw is off).
  void Changed();
  // For the view: the name, tab order or availability changed.
  void ControlChanged();

 private:
  friend class RepaintHold;
  template <class Cells>
  static auto Locate(Cells& r, long col);
  [[noreturn]] static void RaiseSubscript();
  // A row filled up to col holds the cell of col at index col.
  const QString* Find(long row, long col) const {
    const CellRow& r = cells_[size_t(row)];
    const size_t at = size_t(col);
    if (at < r.size() && r[at].col == at) return &texts_.Text(r[at].text);
    return FindSparse(r, col);
  }
  const QString* FindSparse(const CellRow& r, long col) const;
  void Put(long row, long col, const QString& text);
  void Hold();
  void Release();
  // Inline for the cell reads: one comparison a coordinate, a negative one being a large size_t.
  void CheckCell(long row, long col) const {
    if (size_t(row) >= size_t(rows_) || size_t(col) >= size_t(cols_)) RaiseSubscript();
  }
  void CheckRow(long row) const;
  void CheckCol(long col) const;
  void MoveTo(long row, long col);
  void Relayout(long rows, long cols);
  void ShiftFormats(long fromRow, long delta);
  template <class Apply>
  void ForTargetCells(Apply&& apply);
  template <class Set>
  void SetCellFormat(Set&& set);
  void Touch();
  void ClampScroll();
  void ClampCurrent();

  void ReleaseRow(CellRow& row);

  std::vector<CellRow> cells_;
  TextPool texts_;
  QHash<qint64, CellFormat> formats_;
  QVector<long> colWidths_;
  QVector<int> colAlignments_;
  QHash<long, long> rowHeights_;
  long rows_ = 0;
  long cols_ = 0;
  long fixedRows_ = 0;
  long fixedCols_ = 0;
  long row_ = 0;
  long col_ = 0;
  long rowSel_ = 0;
  long colSel_ = 0;
  long topRow_ = 0;
  long leftCol_ = 0;
  long rowHeightMin_ = 0;
  long defaultColWidth_ = 960;
  long defaultRowHeight_ = 240;
  long left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int fillStyle_ = flexFillSingle;
  bool wordWrap_ = false;
  bool redraw_ = true;
  bool changePending_ = false;
  int holds_ = 0;
  QString name_;
  int tabIndex_ = 0;
  bool enabled_ = true;
};

// While it lives the grid is not repainted (the original's Redraw off around a long run),
// whatever the code sets Redraw to meanwhile; at its end the grid is shown once, as it then
// is. Holds nest.
class RepaintHold {
 public:
  explicit RepaintHold(FlexGrid& grid);
  ~RepaintHold();
  RepaintHold(const RepaintHold&) = delete;
  RepaintHold& operator=(const RepaintHold&) = delete;

 private:
  QPointer<FlexGrid> grid_;
};

}  // namespace grid
