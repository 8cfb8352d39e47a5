/*
 * Holds sheets and cells in memory and writes them as an xlsx file when Save is called. Save opens
 * a libxlsxwriter workbook on a temporary file, WriteSheet passes on the widths, page settings and
 * cells of each sheet, and WriteCell picks the library call from the type of the value. One
 * Formats object serves the whole save, so cells with equal styles share a format across sheets.
 * Only a file that was closed without error is renamed to its final name; AddSheet and Save leave
 * the reason for a failure in error_.
 */
#include "platform/workbook/Workbook.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace workbook {

// Asking for a cell creates it if it was not there, even when the caller only reads it.
Cell& Worksheet::Cells(int row, int column) { return cells_[{row, column}]; }

void Worksheet::AutoFit() {
  std::map<int, double> longest;
  for (const auto& [key, cell] : cells_) {
    // Width is counted in characters of 11 points, plus one of margin: ten characters at 22 points
    // give 10 * 2 + 1 = 21.
    const double chars = cell.value.toString().size() * (cell.style.fontSize / 11.0) + 1;
    longest[key.second] = std::max(longest[key.second], chars);
  }
  // Columns without cells keep the width they had.
  for (const auto& [column, width] : longest) widths_[column] = width;
}

Worksheet* Workbook::AddSheet(const QString& name) {
  // These characters and the limit of 31 are Excel's own rules for sheet names.
  static const QString prohibidos = QStringLiteral("[]:*?/\\");
  const bool mala = name.trimmed().isEmpty() || name.size() > 31 ||
                    std::any_of(name.begin(), name.end(),
                                [](QChar c) { return prohibidos.contains(c) || c < u' '; });
  if (mala) {
    error_ = QStringLiteral("El nombre de hoja \"%1\" no es válido.").arg(name);
    return nullptr;
  }
  for (const Worksheet& s : sheets_)
    if (s.Name().compare(name, Qt::CaseInsensitive) == 0) {
      error_ = QStringLiteral("Ya existe una hoja llamada \"%1\".").arg(name);
      return nullptr;
    }
  sheets_.emplace_back(name);
  return &sheets_.back();
}

namespace {

// QColor gives 0xAARRGGBB and the library expects 0xRRGGBB, so the alpha byte is removed.
lxw_color_t Color(const QColor& c) { return static_cast<lxw_color_t>(c.rgb() & 0xFFFFFF); }

// One libxlsxwriter format per distinct style: the workbook keeps them until it closes.
class Formats {
 public:
  explicit Formats(lxw_workbook* wb) : wb_(wb) {}
  lxw_format* For(const CellStyle& s, bool isDate) {
    CellStyle key = s;
    // A date is stored as a serial number and would be shown as one without a date format.
    // Changing the key keeps such cells apart from undated ones of the same style.
    if (isDate && key.numberFormat.isEmpty()) key.numberFormat = QStringLiteral("dd/mm/yyyy");
    // Null stands for the default format, so plain cells create none.
    if (key == CellStyle()) return nullptr;
    for (const auto& [style, format] : made_)
      if (style == key) return format;
    lxw_format* f = workbook_add_format(wb_);
    if (key.bold) format_set_bold(f);
    format_set_font_size(f, key.fontSize);
    if (key.fontColor.isValid()) format_set_font_color(f, Color(key.fontColor));
    if (key.fill.isValid()) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, Color(key.fill));
    }
    if (key.border) format_set_border(f, LXW_BORDER_THIN);
    if (!key.numberFormat.isEmpty())
      format_set_num_format(f, key.numberFormat.toUtf8().constData());
    // Indexed by the value of CellStyle's align, so the order here must follow that enumeration.
    static const uint8_t aligns[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                     LXW_ALIGN_RIGHT};
    if (key.align != CellStyle::General) format_set_align(f, aligns[key.align]);
    made_.emplace_back(key, f);
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::vector<std::pair<CellStyle, lxw_format*>> made_;
};

bool IsDate(const QVariant& v) {
  return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

lxw_error WriteCell(lxw_worksheet* ws, int row, int col, const Cell& cell, Formats& formats) {
  const QVariant& v = cell.value;
  lxw_format* f = formats.For(cell.style, IsDate(v));
  // Cells are numbered from 1 here and from 0 in the library.
  const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
  const lxw_col_t c = static_cast<lxw_col_t>(col - 1);
  // An empty cell matters only for its style, such as a border or a fill.
  if (v.isNull()) return f ? worksheet_write_blank(ws, r, c, f) : LXW_NO_ERROR;
  switch (v.typeId()) {
    case QMetaType::Bool:
      return worksheet_write_boolean(ws, r, c, v.toBool(), f);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return worksheet_write_number(ws, r, c, v.toDouble(), f);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
      const QDateTime t = v.toDateTime();
      // Milliseconds go in as a fraction of the seconds: 30 s and 250 ms become 30.25. A plain
      // QDate arrives with midnight as its time.
      lxw_datetime d = {t.date().year(),   t.date().month(),
                        t.date().day(),    t.time().hour(),
                        t.time().minute(), t.time().second() + t.time().msec() / 1000.0};
      return worksheet_write_datetime(ws, r, c, &d, f);
    }
    default:
      return worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), f);
  }
}

lxw_error WriteSheet(lxw_workbook* wb, const Worksheet& sheet, Formats& formats) {
  lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name().toUtf8().constData());
  if (!ws) return LXW_ERROR_SHEETNAME_ALREADY_USED;
  for (const auto& [column, width] : sheet.columnWidths()) {
    const auto c = static_cast<lxw_col_t>(column - 1);
    if (lxw_error e = worksheet_set_column(ws, c, c, width, nullptr)) return e;
  }
  if (sheet.landscape()) worksheet_set_landscape(ws);
  // A first row of 0 means that no title rows were set.
  if (const auto [first, last] = sheet.printTitleRows(); first > 0)
    if (lxw_error e = worksheet_repeat_rows(ws, static_cast<lxw_row_t>(first - 1),
                                            static_cast<lxw_row_t>(last - 1)))
      return e;
  for (const auto& [key, cell] : sheet.cells())
    if (lxw_error e = WriteCell(ws, key.first, key.second, cell, formats)) return e;
  return LXW_NO_ERROR;
}

}  // namespace

bool Workbook::Save(const QString& path) {
  error_.clear();
  const QFileInfo destino(path);
  // The temporary file sits in the destination folder so that the final rename stays within one
  // file system.
  QTemporaryFile temporal(destino.absolutePath() + QStringLiteral("/.libro-XXXXXX.xlsx"));
  if (!temporal.open()) {
    error_ = QStringLiteral("No se puede escribir en la carpeta %1.").arg(destino.absolutePath());
    return false;
  }
  const QByteArray nombre = QFile::encodeName(temporal.fileName());
  // Closing frees the handle but keeps the file and its name for the library to write to.
  temporal.close();
  lxw_workbook* wb = workbook_new(nombre.constData());
  if (!wb) {
    error_ = QStringLiteral("No se puede crear el libro %1.").arg(path);
    return false;
  }
  Formats formats(wb);
  lxw_error e = LXW_NO_ERROR;
  if (sheets_.empty())
    e = workbook_add_worksheet(wb, nullptr) ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (const Worksheet& s : sheets_)
    if (e == LXW_NO_ERROR) e = WriteSheet(wb, s, formats);
  // The workbook is closed even after an error, because closing also frees it and its formats. The
  // earlier error is the one reported.
  const lxw_error cierre = workbook_close(wb);
  if (e == LXW_NO_ERROR) e = cierre;
  if (e == LXW_NO_ERROR &&
      std::rename(nombre.constData(), QFile::encodeName(path).constData()) != 0)
    e = LXW_ERROR_CREATING_XLSX_FILE;
  if (e != LXW_NO_ERROR) {
    error_ = QStringLiteral("No se pudo grabar el libro %1: %2")
                 .arg(path, QString::fromUtf8(lxw_strerror(e)));
    return false;
  }
  // The temporary name no longer exists after the rename, so there is nothing left to remove. On
  // the failure paths above, the destructor still deletes the file.
  temporal.setAutoRemove(false);
  return true;
}

}  // namespace workbook
