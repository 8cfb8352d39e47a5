// The list export read back by a real spreadsheet reader (python3-openpyxl).

#include "articles/query/ConsultaArticulosVentana.h"
#include "articles/query/ExportaListaExcel.h"
#include "articles/query/FrmConsArticulos.h"

#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/vb/UserFolders.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/testing/LecturaLibro.h"
#include "session/ModSesion.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using workbook_testing::LeeLibro;

// Each test exports a list with ExportaListaExcel, reads the saved workbook back as JSON through
// LeeLibro and compares cells, widths and page settings with the source list. The fixture puts its
// own file opener in place, so no desktop program starts and each path handed over lands in
// abiertos. The first two tests export the hand-made list of lista(); the last one drives the real
// query window and its export button.
class ExportacionTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    // Answering true tells the exporter that the file was opened. The lambda holds this fixture's
    // pointer, so TearDown has to take it out before the fixture goes.
    consulta::InstalaAbridorArchivo([this](const QString& ruta) {
      abiertos << ruta;
      return true;
    });
  }
  void TearDown() override {
    consulta::InstalaAbridorArchivo(nullptr);
    BaseDatosPrueba::TearDown();
  }
  QStringList abiertos;
};

// Each column is its title, its width in twips and its display position; each row is its texts
// plus whether it is ticked. Row texts follow the order of the columns here, not the display
// order: the fifth text, a date, belongs to Fecha and ends up in sheet column F because its
// position is 6. Rows stop at six texts, so the seventh column has none.
consulta::ListaExportable lista() {
  consulta::ListaExportable l;
  // The third column is hidden, and so is the last; the two before it are shown in swapped
  // order.
  l.columnas = {{QStringLiteral("Código"), 1800, 1}, {QStringLiteral("Descripción"), 3600, 2},
                {QStringLiteral("Oculta"), 0, 3},    {QStringLiteral("Precio"), 900, 4},
                {QStringLiteral("Fecha"), 1350, 6},  {QStringLiteral("Cod.Prov."), 1170, 5},
                {QStringLiteral("Al final"), 0, 7}};
  l.filas = {{{"00124", "Tornillo", "x", "1.234,5", "5/03/2024", "00077"}, true},
             {{"101", "Tuerca", "y", "0", "15/03/2024", "-3"}, false},
             {{"7790001000103", "Pintura", "z", "-12,5", "no es fecha", "7790001000103"}, true}};
  return l;
}

TEST_F(ExportacionTest, TheWorkbookHoldsRealNumbersDatesAndTextsWithTheListsLook) {
  const QString ruta = dir_.filePath(QStringLiteral("lista.xlsx"));
  // With true, false all three rows go out, ticked or not, which with the header makes the four
  // sheet rows checked below.
  ASSERT_EQ(consulta::ExportaListaExcel(lista(), true, false, ruta), ruta);
  EXPECT_EQ(abiertos, QStringList{ruta}) << "shown with the desktop's program";
  const QJsonObject w = LeeLibro(ruta);
  const QJsonObject c = w[QStringLiteral("cells")].toObject();
  // A cell or field that is absent gives an empty variant rather than an error. The empty title
  // expected in C1 would therefore pass without a cell; the bold, fill and border checks are what
  // prove that it is there.
  const auto v = [&](const char* ref, const char* campo) {
    return c[QLatin1String(ref)].toObject()[QLatin1String(campo)].toVariant();
  };
  EXPECT_EQ(w[QStringLiteral("sheets")].toInt(), 2);
  // The header: every column at its display position, the hidden one (C) kept there empty,
  // styled as the others.
  EXPECT_EQ(w[QStringLiteral("cols")].toInt(), 6) << "a hidden column after the last leaves none";
  EXPECT_EQ(w[QStringLiteral("rows")].toInt(), 4) << "data right under the header";
  const char* titulos[][2] = {{"A1", "Código"}, {"B1", "Descripción"}, {"C1", ""},
                              {"D1", "Precio"}, {"E1", "Cod.Prov."},   {"F1", "Fecha"}};
  for (const auto& t : titulos) {
    EXPECT_EQ(v(t[0], "value").toString(), QString::fromUtf8(t[1])) << t[0];
    EXPECT_TRUE(v(t[0], "bold").toBool());
    EXPECT_EQ(v(t[0], "fill").toString(), QStringLiteral("FF0000FF"));
    EXPECT_EQ(v(t[0], "color").toString(), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(v(t[0], "border").toString(), QStringLiteral("thin"));
    EXPECT_EQ(v(t[0], "size").toDouble(), 11);
  }
  // Codes keep their zeros; amounts are numbers; dates are dates, one-digit days too.
  struct Celda {
    // Values are written as the reader gives them: "1.234,5" is read with a decimal comma and
    // becomes 1234.5, and "5/03/2024" is day first, so 5 March. Under Cod.Prov. "-3" turns into a
    // number while "00077" stays text, and in the code column even "101" stays text.
    const char *ref, *tipo, *valor, *formato;
  } celdas[] = {{"A2", "str", "00124", "General"},
                {"B2", "str", "Tornillo", "General"},
                {"D2", "float", "1234.5", "#,##0.00"},
                {"E2", "str", "00077", "General"},
                {"F2", "datetime", "2024-03-05T00:00:00", "dd/mm/yyyy"},
                {"A3", "str", "101", "General"},
                {"D3", "float", "0", "General"},
                {"E3", "float", "-3", "General"},
                {"F3", "datetime", "2024-03-15T00:00:00", "dd/mm/yyyy"},
                {"A4", "str", "7790001000103", "General"},
                {"D4", "float", "-12.5", "General"},
                {"E4", "str", "7790001000103", "General"},
                {"F4", "str", "no es fecha", "General"}};
  for (const Celda& e : celdas) {
    const QString tipo = v(e.ref, "type").toString();
    // The reader may report a whole number such as 0 or -3 as int, so int is accepted where float
    // is expected.
    EXPECT_TRUE(tipo == QLatin1String(e.tipo) ||
                (QLatin1String(e.tipo) == QLatin1String("float") && tipo == QLatin1String("int")))
        << e.ref << " " << tipo.toStdString();
    if (tipo == QLatin1String("str") || tipo == QLatin1String("datetime"))
      EXPECT_EQ(v(e.ref, "value").toString(), QLatin1String(e.valor)) << e.ref;
    else
      EXPECT_DOUBLE_EQ(v(e.ref, "value").toDouble(), QString::fromLatin1(e.valor).toDouble())
          << e.ref;
    EXPECT_EQ(v(e.ref, "format").toString(), QLatin1String(e.formato)) << e.ref;
  }
  for (const char* oculta : {"C2", "C3", "C4"}) EXPECT_FALSE(c.contains(QLatin1String(oculta)));
  // Every column its width (twips / 90), the hidden one none; landscape, the header on every
  // page.
  const QJsonObject anchos = w[QStringLiteral("widths")].toObject();
  // Listed by sheet column, after the swap: E is Cod.Prov., 1170 / 90 = 13, and F is Fecha, 1350 /
  // 90 = 15.
  const std::pair<const char*, double> esperados[] = {
      {"A", 20}, {"B", 40}, {"D", 10}, {"E", 13}, {"F", 15}};
  for (const auto& [col, ancho] : esperados)
    EXPECT_NEAR(anchos[QLatin1String(col)].toDouble(), ancho, 0.75) << col;
  // A missing entry would also read as 0.0 below, so its presence is checked first.
  ASSERT_TRUE(anchos.contains(QStringLiteral("C")));
  EXPECT_EQ(anchos[QStringLiteral("C")].toDouble(), 0.0) << "width 0 hides the column";
  EXPECT_EQ(w[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
  EXPECT_EQ(w[QStringLiteral("titles")].toString(), QStringLiteral("$1:$1"));
}

TEST_F(ExportacionTest, OnlyTheTickedRowsFollowEachOtherAndAnUnwritableFileIsSaid) {
  workbook::Workbook libro;
  const QString ruta = dir_.filePath(QStringLiteral("marcadas.xlsx"));
  consulta::ListaExportable l = lista();
  // This row has fewer texts than there are columns and must still be exported. The unticked 101
  // is skipped without leaving a gap, so the codes fall in A2, A3 and A4.
  l.filas.push_back({{"108", "Vacía"}, true});
  ASSERT_EQ(consulta::ExportaListaExcel(l, false, true, ruta), ruta);
  const QJsonObject c = LeeLibro(ruta)[QStringLiteral("cells")].toObject();
  EXPECT_EQ(c[QStringLiteral("A2")].toObject()[QStringLiteral("value")].toString(),
            QStringLiteral("00124"));
  EXPECT_EQ(c[QStringLiteral("A3")].toObject()[QStringLiteral("value")].toString(),
            QStringLiteral("7790001000103"));
  EXPECT_EQ(c[QStringLiteral("A4")].toObject()[QStringLiteral("value")].toString(),
            QStringLiteral("108"));

  // The message is announced before the export that raises it. A failed export returns an empty
  // path and opens nothing, so abiertos still holds just the first file.
  cajas_->expectMsgBox(1, QStringLiteral("No se pudo generar la planilla: "),
                       QStringLiteral("Aviso al Operador!"));
  EXPECT_TRUE(consulta::ExportaListaExcel(l, true, false,
                                          dir_.filePath(QStringLiteral("no/existe/lista.xlsx")))
                  .isEmpty());
  EXPECT_EQ(abiertos.size(), 1);
}

TEST_F(ExportacionTest, TheQueryWindowExportsItsListAsShown) {
  abreBaseDemo();
  gTopDefault.clear();
  InstalaConsultaArticulos();
  // The cart is not looked at here, so the callback does nothing.
  ConsultaArticulosInstalada().AbreBorrador([](stock::Grilla&) {});
  FrmConsArticulos* f = ConsultaArticulosAbierta();
  ASSERT_NE(f, nullptr);
  // The window goes also when a check fails: left open, the next test would find its list.
  struct Cierra {
    // A failed ASSERT returns from the test at once; the destructor still runs then. The driver
    // lives in the inner block and so is gone before its window is deleted.
    FrmConsArticulos* f;
    ~Cierra() {
      delete f;
      InstalaConsultaArticulosBorrador(nullptr);
    }
  } cierra{f};
  {
    forms::testing::FormDriver d(f);
    f->cargarArticulos({}, {}, {}, {}, {}, false, false);
    const int filas = f->ListView1->topLevelItemCount();
    ASSERT_GT(filas, 0);
    const consulta::ListaExportable l = consulta::LeeLista(*f->ListView1);
    EXPECT_EQ(l.columnas[2].ancho, 0) << "the list's hidden third column";
    d.Click(QStringLiteral("CmdExpExcel"));
    ASSERT_EQ(abiertos.size(), 1);
    // in the user's own temporary folder, closed to other users
    const QString carpeta = QFileInfo(abiertos[0]).absolutePath();
    EXPECT_EQ(carpeta, vb::UserTempPath() + QStringLiteral("/exportaciones"));
    // In Qt's permission bits 0x7000 is read, write and enter for the owner, 0x0070 the group and
    // 0x0007 the others. The mask leaves out 0x0700, the current user's bits, which repeat what
    // the owner may do.
    EXPECT_EQ(int(QFile::permissions(carpeta)) & 0x7077, 0x7000);
    const QJsonObject w = LeeLibro(abiertos[0]);
    EXPECT_EQ(w[QStringLiteral("rows")].toInt(), filas + 1);
    EXPECT_EQ(w[QStringLiteral("cells")]
                  .toObject()[QStringLiteral("A2")]
                  .toObject()[QStringLiteral("value")]
                  .toString(),
              f->ListView1->topLevelItem(0)->text(0));
    // The window chose this path, not the test, so the test removes the file itself.
    QFile::remove(abiertos[0]);
  }
}

}  // namespace
