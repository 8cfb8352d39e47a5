#include "ui/common/FuentesLinux.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// The free fonts the install script puts on the machine; without them the table falls back
// to DejaVu, and these cases say which package is missing.
TEST(FuenteLinux, WindowsFontsMapToTheirMetricCompatibleFreeFonts) {
  const char* casos[][2] = {{"Tahoma", "Tahoma"},
                            {"MS Sans Serif", "MS Sans Serif"},
                            {"microsoft sans serif", "MS Sans Serif"},
                            {"Arial", "Liberation Sans"},
                            {" Times New Roman ", "Liberation Serif"},
                            {"COURIER NEW", "Liberation Mono"},
                            {"Calibri", "Carlito"},
                            {"Segoe UI", "Liberation Sans"},
                            {"Verdana", "DejaVu Sans"},
                            {"Consolas", "DejaVu Sans Mono"},
                            {"Marlett", "Marlett"},
                            {" Desconocida ", "Desconocida"}};
  for (const auto& c : casos) {
    const QString familia = FuenteLinux(QString::fromUtf8(c[0]));
    EXPECT_EQ(familia.toStdString(), c[1]) << c[0];
    // What the table names is what a widget really draws with.
    if (!CandidatasFuente(QString::fromUtf8(c[0])).isEmpty()) {
      EXPECT_EQ(QFontInfo(QFont(familia)).family().toStdString(), c[1]) << c[0];
    }
  }
}

TEST(FuenteLinux, EveryRowEndsInAFontThatIsAlwaysThere) {
  for (const char* nombre : {"Tahoma", "MS Sans Serif", "Arial", "Calibri", "Segoe UI",
                             "Times New Roman", "Courier New", "Lucida Console"}) {
    const QStringList candidatas = CandidatasFuente(QString::fromLatin1(nombre));
    ASSERT_FALSE(candidatas.isEmpty()) << nombre;
    EXPECT_TRUE(candidatas.back().startsWith(QLatin1String("DejaVu"))) << nombre;
    EXPECT_TRUE(QFontDatabase::hasFamily(candidatas.back())) << nombre;
  }
  EXPECT_TRUE(CandidatasFuente(QStringLiteral("Wingdings 9")).isEmpty());
}

// A QFont built with a Windows name anywhere in the program gets the table's font, so that
// windows which set their fonts by hand measure their captions as the styled ones do.
TEST(InstalaFuentesLinux, WindowsNamesResolveThroughTheTable) {
  InstalaFuentesLinux();
  for (const char* nombre : {"Segoe UI", "Arial", "Calibri", "Tahoma"}) {
    const QString familia = FuenteLinux(QString::fromLatin1(nombre));
    QFont pedida{QString::fromLatin1(nombre)};
    pedida.setPointSizeF(9);
    QFont elegida(familia);
    elegida.setPointSizeF(9);
    EXPECT_EQ(QFontInfo(pedida).family(), familia) << nombre;
    EXPECT_DOUBLE_EQ(QFontMetricsF(pedida).horizontalAdvance(QStringLiteral("Impresora")),
                     QFontMetricsF(elegida).horizontalAdvance(QStringLiteral("Impresora")))
        << nombre;
  }
}

}  // namespace

// Menus and message boxes draw in the Windows font, as the styled controls do by default: a
// widget no style reaches gets the same font engine as the styled ones.
TEST(InstalaFuentesLinux, TheApplicationFontIsTheWindowsOne) {
  InstalaFuentesLinux();
  const QFont f = QGuiApplication::font();
  EXPECT_EQ(f.family(), FuenteLinux(QStringLiteral("Segoe UI")));
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 9);
  EXPECT_EQ(QFontInfo(QFont()).family(), FuenteLinux(QStringLiteral("Segoe UI")));
}
