#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace workbook;

namespace {

// What openpyxl reads back from the file, as JSON.
QJsonObject ReadBack(const QString& path) {
  const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def rgb(color):
    return color.rgb if color is not None and isinstance(color.rgb, str) else None
def cell(ref):
    c = ws[ref]
    v = c.value
    return {"value": v.isoformat() if hasattr(v, "isoformat") else v, "format": c.number_format,
            "bold": bool(c.font.b), "size": c.font.sz, "color": rgb(c.font.color),
            "fill": rgb(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
            "border": c.border.left.style, "align": c.alignment.horizontal}
print(json.dumps({"sheets": wb.sheetnames,
  "A1": cell("A1"), "B1": cell("B1"), "A3": cell("A3"), "B3": cell("B3"), "C3": cell("C3"), "D3": cell("D3"),
  "widthA": ws.column_dimensions["A"].width, "widthB": ws.column_dimensions["B"].width,
  "orientation": ws.page_setup.orientation, "titles": ws.print_title_rows}))
)";
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral("-c"), QString::fromUtf8(script), path});
  p.waitForFinished(30000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(Workbook, ExportedListReadsBackWithItsStylesFormatsAndPageSetup) {
  QTemporaryDir dir;
  Workbook wb;
  Worksheet* ws = wb.AddSheet(QStringLiteral("Artículos"));
  ASSERT_NE(ws, nullptr);
  CellStyle header;
  header.bold = true;
  header.fontColor = Qt::white;
  header.fill = QColor(0x00, 0x00, 0xFF);
  header.border = true;
  header.align = CellStyle::Center;
  ws->Cells(1, 1) = {QStringLiteral("Código"), header};
  ws->Cells(1, 2) = {QStringLiteral("Precio"), header};
  CellStyle amount;
  amount.numberFormat = QStringLiteral("#,##0.00");
  ws->Cells(3, 1).value = QStringLiteral("A-001 ñandú");
  ws->Cells(3, 2) = {1234.5, amount};
  ws->Cells(3, 3).value = QDate(2024, 3, 15);
  ws->Cells(3, 4).value = true;
  ws->SetColumnWidth(1, 20);
  ws->SetColumnWidth(2, 12.5);
  ws->SetLandscape(true);
  ws->SetPrintTitleRows(1, 1);
  const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
  ASSERT_TRUE(wb.Save(path)) << wb.error().toStdString();

  const QJsonObject r = ReadBack(path);
  EXPECT_EQ(r["sheets"].toVariant().toStringList(), QStringList{QStringLiteral("Artículos")});
  const QJsonObject a1 = r["A1"].toObject();
  EXPECT_EQ(a1["value"].toString(), QStringLiteral("Código"));
  EXPECT_TRUE(a1["bold"].toBool());
  EXPECT_EQ(a1["color"].toString(), "FFFFFFFF");
  EXPECT_EQ(a1["fill"].toString(), "FF0000FF");
  EXPECT_EQ(a1["border"].toString(), "thin");
  EXPECT_EQ(a1["align"].toString(), "center");
  EXPECT_EQ(r["A3"].toObject()["value"].toString(), QStringLiteral("A-001 ñandú"));
  EXPECT_DOUBLE_EQ(r["B3"].toObject()["value"].toDouble(), 1234.5);
  EXPECT_EQ(r["B3"].toObject()["format"].toString(), "#,##0.00");
  EXPECT_EQ(r["C3"].toObject()["value"].toString(), "2024-03-15T00:00:00");
  EXPECT_EQ(r["C3"].toObject()["format"].toString(), "dd/mm/yyyy");
  EXPECT_TRUE(r["D3"].toObject()["value"].toBool());
  EXPECT_NEAR(r["widthA"].toDouble(), 20, 1);
  EXPECT_NEAR(r["widthB"].toDouble(), 12.5, 1);
  EXPECT_EQ(r["orientation"].toString(), "landscape");
  EXPECT_EQ(r["titles"].toString(), "$1:$1");
}

TEST(Workbook, BadSheetNamesAreRefusedWithTheReason) {
  Workbook wb;
  for (const char* name : {"", "a/b", "[x]", "una hoja con un nombre de más de 31 letras"}) {
    EXPECT_EQ(wb.AddSheet(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_TRUE(wb.error().contains(QStringLiteral("no es válido"))) << name;
  }
  ASSERT_NE(wb.AddSheet(QStringLiteral("Hoja1")), nullptr);
  EXPECT_EQ(wb.AddSheet(QStringLiteral("HOJA1")), nullptr);
}

TEST(Workbook, AFailedSaveLeavesTheOldFileAndNoLeftovers) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("anterior");
  old.close();
  Workbook wb;
  Worksheet* ws = wb.AddSheet(QStringLiteral("Hoja1"));
  ws->Cells(2000000, 1).value = 1;  // past the last row a sheet can hold
  EXPECT_FALSE(wb.Save(path));
  EXPECT_TRUE(wb.error().contains(QStringLiteral("lista.xlsx")));
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), "anterior");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_FALSE(wb.Save(dir.filePath(QStringLiteral("no-existe/lista.xlsx"))));
}

}  // namespace
