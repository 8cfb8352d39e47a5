#pragma once
// Workbooks read back by a real spreadsheet reader (python3-openpyxl), for the tests of every
// folder that writes one.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace workbook_testing {

// The first sheet as openpyxl reads it: "cells" (each cell with a value, or bold, by its
// reference: value, type, format, bold, color, size, fill, border, align), "widths" by column
// letter, "rows" and "cols" used, "orientation", "titles" (the rows printed on every page),
// and the workbook's "sheets" (how many) and "sheetnames".
QJsonObject LeeLibro(const QString& ruta);

// The first sheet's rows, each cell's value as text ("" for none) joined by "|"; at most that
// many columns (0: all of them).
QStringList FilasLibro(const QString& ruta, int columnas = 0);

}  // namespace workbook_testing
