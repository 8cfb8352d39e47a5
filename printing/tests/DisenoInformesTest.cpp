// The layout of every report definition the program carries: a column title fits its box at
// its font (a cut "Unidad" reads as nothing), and no box runs past the printable width.

#include "platform/printing/DefinicionInforme.h"
#include "platform/testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gathers the full paths of the *.informe files lying directly in these three folders; subfolders
// are not searched. A folder that is missing or renamed adds nothing and raises no error, so the
// caller has to check how many paths came back.
QStringList Definiciones() {
  QStringList r;
  for (const char* carpeta : {"printing/informes", "platform/printing/informes", "mail/informes"}) {
    const QDir d(testing_support::sourceDir() + QLatin1Char('/') + QLatin1String(carpeta));
    for (const QString& f : d.entryList({QStringLiteral("*.informe")}, QDir::Files))
      r << d.filePath(f);
  }
  return r;
}

TEST(DisenoInformes, TitlesFitTheirBoxesAndNoBoxLeavesThePage) {
  QTemporaryDir dir;
  QPdfWriter pdf(dir.filePath(QStringLiteral("medida.pdf")));
  pdf.setResolution(1200);
  // Dots per millimetre of the measuring device: 1200 / 25.4 is about 47.24. It must follow the
  // resolution set on the writer, or the widths below come out in the wrong unit.
  const double mm = 1200 / 25.4;
  const QStringList archivos = Definiciones();
  // Without this floor an empty list would let the test pass with nothing measured.
  ASSERT_GE(archivos.size(), 20);
  QStringList faltas;
  for (const QString& archivo : archivos) {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
    QString error;
    const auto def = printing::LeeDefinicion(QString::fromUtf8(f.readAll()),
                                             QFileInfo(archivo).completeBaseName(), error);
    ASSERT_TRUE(def) << archivo.toStdString() << ": " << error.toStdString();
    // Width left between the margins, in the same unit as the boxes; a page 210 wide with margins
    // of 10 and 10 leaves 190. Boxes are compared with it directly, so their x counts from the
    // left margin.
    const double util = def->pagina.width() - def->margenIzquierdo - def->margenDerecho;
    for (const printing::Banda& b : def->bandas)
      for (const printing::Elemento& e : b.elementos) {
        const QString donde = def->nombre + QStringLiteral(": \"") + e.texto + '"';
        // A line's ancho is its end.
        const double fin =
            e.tipo == printing::Elemento::Linea ? std::max(e.x, e.ancho) : e.x + e.ancho;
        // The 0.01 absorbs rounding in the sum of x and ancho. A box that ends exactly on the
        // margin passes, and subreport boxes are exempt.
        if (e.tipo != printing::Elemento::Subinforme && fin > util + 0.01)
          faltas << donde + QStringLiteral(" ends past the printable width");
        // Only a fixed text has a width known here. A text with a brace is left out, and so is an
        // element with ajusta set.
        if (e.tipo != printing::Elemento::Texto || e.texto.contains(QLatin1Char('{')) || e.ajusta)
          continue;
        // The metrics are taken on the PDF device, so the advance comes in its dots: 945 dots are
        // about 20.0 mm.
        const double ancho = QFontMetricsF(e.fuente, &pdf).horizontalAdvance(e.texto) / mm;
        if (ancho > e.ancho)
          faltas << donde + QStringLiteral(" needs %1 mm in %2").arg(ancho, 0, 'f', 1).arg(e.ancho);
      }
  }
  // Faults are gathered and told together, so one run names each box to correct.
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
}

}  // namespace
