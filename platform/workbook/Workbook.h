#pragma once
// A spreadsheet workbook as the export fills it through spreadsheet automation: cells with
// values, fonts, fills, borders and number formats, column widths, landscape pages and the
// rows repeated on every printed page. Everything stays in memory until Save writes a real
// .xlsx through libxlsxwriter, whole or not at all.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace workbook {

// The look of one cell. An empty numberFormat is the General format.
struct CellStyle {
  bool bold = false;
  double fontSize = 11;
  QColor fontColor;  // invalid: automatic
  QColor fill;       // invalid: no fill
  bool border = false;
  QString numberFormat;  // "#,##0.00", "dd/mm/yyyy"...
  enum Align { General, Left, Center, Right } align = General;
  bool operator==(const CellStyle&) const = default;
};

struct Cell {
  QVariant value;  // text, number, bool, QDate/QDateTime; Null is a blank cell
  CellStyle style;
};

class Worksheet {
 public:
  explicit Worksheet(const QString& name) : name_(name) {}
  QString Name() const { return name_; }

  // Rows and columns count from 1, as Cells(r, c) does.
  Cell& Cells(int row, int column);
  const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }

  // A width in characters of the default font, as ColumnWidth takes it.
  void SetColumnWidth(int column, double width) { widths_[column] = width; }
  const std::map<int, double>& columnWidths() const { return widths_; }
  // Each column as wide as its longest text (Columns.AutoFit).
  void AutoFit();

  void SetLandscape(bool landscape) { landscape_ = landscape; }
  bool landscape() const { return landscape_; }
  // Rows first..last printed at the top of every page; 0, 0 for none.
  void SetPrintTitleRows(int first, int last) { titleRows_ = {first, last}; }
  std::pair<int, int> printTitleRows() const { return titleRows_; }

 private:
  QString name_;
  std::map<std::pair<int, int>, Cell> cells_;
  std::map<int, double> widths_;
  bool landscape_ = false;
  std::pair<int, int> titleRows_{0, 0};
};

class Workbook {
 public:
  // The sheet named (31 characters at most, none of []:*?/\); nullptr with the reason in
  // error() when the name cannot be a sheet's.
  Worksheet* AddSheet(const QString& name);
  Worksheet* Sheet(int index) { return &sheets_.at(static_cast<size_t>(index)); }
  int SheetCount() const { return static_cast<int>(sheets_.size()); }

  // Writes the .xlsx beside path first and puts it in place only when it is complete: an
  // existing file is never left half-written. False with a Spanish reason in error().
  bool Save(const QString& path);
  QString error() const { return error_; }

 private:
  std::deque<Worksheet> sheets_;
  QString error_;
};

}  // namespace workbook
