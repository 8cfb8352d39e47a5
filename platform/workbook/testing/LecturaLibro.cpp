/*
 * Runs short openpyxl scripts in a python3 process and hands their output back as Qt values, so
 * tests compare a written workbook with what an independent reader sees. Both readers take the
 * first sheet and go through the same process runner: one parses printed JSON, the other splits
 * printed lines into rows.
 */
#include "platform/workbook/testing/LecturaLibro.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace workbook_testing {

namespace {

// Runs the script with python3 over the file; its standard output.
QByteArray Python(const char* script, const QStringList& argumentos) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + argumentos);
  p.waitForFinished(30000);
  // A non-fatal check: a failing script marks the test failed with Python's own error text, yet
  // the caller still gets whatever was printed. No output gives an empty object or list.
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

}  // namespace

QJsonObject LeeLibro(const QString& ruta) {
  const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def rgb(c):
    return c.rgb if c is not None and isinstance(c.rgb, str) else None
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.font.b:
            continue
        v = c.value
        cells[c.coordinate] = {"value": v.isoformat() if hasattr(v, "isoformat") else v,
            "type": type(v).__name__, "format": c.number_format, "bold": bool(c.font.b),
            "color": rgb(c.font.color), "size": c.font.sz,
            "fill": rgb(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
            "border": c.border.left.style, "align": c.alignment.horizontal}
widths = {k: d.width for k, d in ws.column_dimensions.items()}
print(json.dumps({"sheets": len(wb.sheetnames), "sheetnames": wb.sheetnames, "cells": cells,
  "widths": widths, "rows": ws.max_row, "cols": ws.max_column,
  "orientation": ws.page_setup.orientation, "titles": ws.print_title_rows}))
)";
  return QJsonDocument::fromJson(Python(script, {ruta})).object();
}

QStringList FilasLibro(const QString& ruta, int columnas) {
  const char* script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cols = int(sys.argv[2]) or None
for row in ws.iter_rows(max_col=cols, values_only=True):
    print("|".join("" if v is None else str(v) for v in row))
)";
  // Splitting drops empty lines, so a blank row vanishes when one column is read, while over three
  // columns it stays as "||".
  return QString::fromUtf8(Python(script, {ruta, QString::number(columnas)}))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace workbook_testing
