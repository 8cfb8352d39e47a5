/*
 * Checks the workbook by saving real files in temporary folders and looking at the result from
 * outside. One test writes a styled sheet and reads it back through openpyxl, another tries sheet
 * names that must be refused, and the last makes Save fail and inspects the folder afterwards.
 * Each test builds its own Workbook, so no state passes between them.
 */
#include "platform/workbook/Workbook.h"
#include "platform/workbook/testing/LecturaLibro.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace workbook;

namespace {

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
  // No number format is given here, yet the date must read back as dd/mm/yyyy: a date cell needs a
  // default format, or a spreadsheet would show its serial number.
  ws->Cells(3, 3).value = QDate(2024, 3, 15);
  ws->Cells(3, 4).value = true;
  ws->SetColumnWidth(1, 20);
  ws->SetColumnWidth(2, 12.5);
  ws->SetLandscape(true);
  ws->SetPrintTitleRows(1, 1);
  const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
  ASSERT_TRUE(wb.Save(path)) << wb.error().toStdString();

  const QJsonObject r = workbook_testing::LeeLibro(path);
  EXPECT_EQ(r["sheetnames"].toVariant().toStringList(), QStringList{QStringLiteral("Artículos")});
  const QJsonObject cells = r["cells"].toObject();
  const QJsonObject a1 = cells["A1"].toObject();
  EXPECT_EQ(a1["value"].toString(), QStringLiteral("Código"));
  EXPECT_TRUE(a1["bold"].toBool());
  // openpyxl gives colours as alpha, red, green and blue in hexadecimal, so opaque white is
  // FFFFFFFF and the blue fill FF0000FF.
  EXPECT_EQ(a1["color"].toString(), "FFFFFFFF");
  EXPECT_EQ(a1["fill"].toString(), "FF0000FF");
  EXPECT_EQ(a1["border"].toString(), "thin");
  EXPECT_EQ(a1["align"].toString(), "center");
  EXPECT_EQ(cells["A3"].toObject()["value"].toString(), QStringLiteral("A-001 ñandú"));
  EXPECT_DOUBLE_EQ(cells["B3"].toObject()["value"].toDouble(), 1234.5);
  EXPECT_EQ(cells["B3"].toObject()["format"].toString(), "#,##0.00");
  EXPECT_EQ(cells["C3"].toObject()["value"].toString(), "2024-03-15T00:00:00");
  EXPECT_EQ(cells["C3"].toObject()["format"].toString(), "dd/mm/yyyy");
  EXPECT_TRUE(cells["D3"].toObject()["value"].toBool());
  // Widths are compared within one character, since the stored width may include cell padding and
  // differ slightly from the one set.
  EXPECT_NEAR(r["widths"]["A"].toDouble(), 20, 1);
  EXPECT_NEAR(r["widths"]["B"].toDouble(), 12.5, 1);
  EXPECT_EQ(r["orientation"].toString(), "landscape");
  EXPECT_EQ(r["titles"].toString(), "$1:$1");
}

TEST(Workbook, BadSheetNamesAreRefusedWithTheReason) {
  Workbook wb;
  // One name for each rule: empty, a forbidden slash, forbidden brackets, and 42 characters where
  // 31 is the limit.
  for (const char* name : {"", "a/b", "[x]", "una hoja con un nombre de más de 31 letras"}) {
    EXPECT_EQ(wb.AddSheet(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_TRUE(wb.error().contains(QStringLiteral("no es válido"))) << name;
  }
  ASSERT_NE(wb.AddSheet(QStringLiteral("Hoja1")), nullptr);
  // Names that differ only in case count as duplicates within a workbook.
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
  // Hidden files are listed too, so a temporary file left behind by the failed save would make the
  // count 2.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_FALSE(wb.Save(dir.filePath(QStringLiteral("no-existe/lista.xlsx"))));
}

}  // namespace
