/*
 * Prints reports with the real engine over the fixture's database and checks what comes out: PDF
 * text, page counts and ink, HTML and workbook rows, printer output, and the preview window. Tests
 * usually insert rows, set the destination, call ImprimeReporte and read the file back. Others use
 * Prepara to get the laid-out document without sending it anywhere. Faults are expected as
 * vb::RuntimeError with a number and a message naming the report. Printers are turned to PDF
 * files, and dialogs are closed by timers, so nobody has to attend the run.
 */
#include "BaseInformes.h"

#include "platform/printing/DialogoArchivo.h"
#include "platform/printing/Salidas.h"
#include "platform/printing/SoporteImpresion.h"
#include "platform/printing/VistaPrevia.h"
#include "platform/vb/LazyLibrary.h"
#include "platform/vb/RuntimeError.h"
#include "platform/workbook/testing/LecturaLibro.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

using namespace printing;

namespace {

// Selects the voucher most tests insert. The field names differ in case from the table's columns
// and must match all the same.
const QString kSeleccion =
    QStringLiteral("{ZX_ALMACEN.TC} = 'IR' AND {ZX_ALMACEN.IDCOMPROBANTE} = '000100001234A'");

using TestPrint = BaseInformes;

// pdftotext's layout keeps the columns but not every blank between words.
bool Contiene(const QString& texto, const char* esperado) {
  return texto.simplified().contains(QString::fromUtf8(esperado).simplified());
}

TEST_F(TestPrint, RendersTheVoucherLinesWithHeaderTotalsAndPageNumbers) {
  LlenaComprobante("IR", "000100001234A", 4);
  LlenaComprobante("IR", "000100009999A", 3);  // another voucher: not selected
  const QString pdf = Ruta("testigo.pdf");
  ArchivoEn(kArchivoPdf, pdf);
  // A doubled apostrophe inside a formula's value prints as one: D''Or comes out as D'Or. The
  // empty entry must do no harm.
  motor->AsignaFormulas({"NombreEmpresa = 'Orvolan D''Or'", "Direccion = 'Calle 1'", ""}, 0);
  // The connection text carries a password on purpose; the checks below look for it in the output.
  // The data itself comes from the fixture's connection.
  motor->ImprimeReporte("STK5", {"", ""}, kSeleccion, "DSN=demo; UID=sa; PWD=secreto", {""},
                        {"", "", ""});
  EXPECT_EQ(PaginasPdf(pdf), 1);
  // The expected counts show that the second voucher was left out: 4 lines in total, 2 for each
  // warehouse, and not 7.
  const QString texto = TextoPdf(pdf);
  for (const char* esperado :
       {"Orvolan D'Or", "TESTIGO DE CARGA", "Comprobante IR 000100001234A", "Fecha 20/12/2026",
        "Depósito    1", "Tornillo 1 ñandú", "Tornillo 4 ñandú", "Total depósito    1 (2 líneas)",
        "Total depósito    2 (2 líneas)", "Total del comprobante (4 líneas)", "Página 1 de 1"})
    EXPECT_TRUE(Contiene(texto, esperado)) << esperado << "\n" << texto.toStdString();
  // 1.5 + 3 + 4.5 + 6, in the regional format.
  EXPECT_TRUE(texto.contains(QStringLiteral("15,00"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("Tornillo 5 ")));
  EXPECT_FALSE(texto.contains(QStringLiteral("secreto")));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_FALSE(bytes.contains("secreto"));
  // /FontFile2 is the PDF key under which an embedded TrueType font is stored.
  EXPECT_TRUE(bytes.contains("/FontFile2")) << "fonts are embedded";
}

TEST_F(TestPrint, AThousandLinesPaginateWithGroupAndPageFootersInPlace) {
  // Rows 1 to 500 fall in the first warehouse and 501 to 1000 in the second, so the change of
  // group comes in the middle of the document.
  LlenaComprobante("IR", "000100001234A", 1000);
  const QString pdf = Ruta("largo.pdf");
  ArchivoEn(kArchivoPdf, pdf);
  motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
  const int paginas = PaginasPdf(pdf);
  ASSERT_GT(paginas, 15);
  int paginaPieGrupo1 = 0, paginaPieInforme = 0, lineas = 0;
  for (int p = 1; p <= paginas; ++p) {
    QStringList filas;
    // Read page by page with the line breaks kept. Lines of blanks are dropped, so the last entry
    // is the last printed line.
    for (const QString& f : TextoPdf(pdf, p).split(u'\n', Qt::SkipEmptyParts))
      if (!f.simplified().isEmpty()) filas << f.simplified();
    ASSERT_FALSE(filas.isEmpty());
    // The page footer is the page's last line, on every page, with the right numbers.
    EXPECT_TRUE(filas.back().contains(QStringLiteral("Página %1 de %2").arg(p).arg(paginas)))
        << p << ": " << filas.back().toStdString();
    EXPECT_TRUE(filas.back().contains(QStringLiteral("Testigo de Carga IR 000100001234A")));
    // Column titles head every page.
    EXPECT_TRUE(filas.join(u'\n').contains(QStringLiteral("Descripción"))) << p;
    for (int i = 0; i < filas.size(); ++i) {
      // The word is in every article description and not in the titles or totals, so it counts
      // detail lines.
      if (filas[i].contains(QStringLiteral("ñandú"))) ++lineas;
      // The warehouse is stored as "   1"; simplified() has reduced its blanks to one.
      if (filas[i].contains(QStringLiteral("Total depósito 1 (500 líneas)"))) {
        paginaPieGrupo1 = p;
        // The first warehouse's last line comes right before its footer.
        EXPECT_TRUE(filas[i - 1].contains(QStringLiteral("Tornillo 500 ")))
            << filas[i - 1].toStdString();
      }
      if (filas[i].contains(QStringLiteral("Total del comprobante (1000 líneas)")))
        paginaPieInforme = p;
      // A group header never ends a page's body.
      if (filas[i].contains(QStringLiteral("Depósito 2")) && !filas[i].contains(u'(')) {
        // Row 501 is the first of the second warehouse, so it has to follow that group's header on
        // the same page. Lines with a parenthesis are passed over, as totals have their count in
        // one.
        EXPECT_TRUE(filas[i + 1].contains(QStringLiteral("Tornillo 501 "))) << p;
      }
    }
  }
  // Neither a lost nor a repeated row at a page break would leave this count at 1000.
  EXPECT_EQ(lineas, 1000);
  // The first group's footer falls on an inner page and the report's footer on the last one. Both
  // variables start at 0, so a footer that was not found fails here as well.
  EXPECT_GT(paginaPieGrupo1, 1);
  EXPECT_LT(paginaPieGrupo1, paginas);
  EXPECT_EQ(paginaPieInforme, paginas);
}

TEST_F(TestPrint, InkLandsWhereTheLayoutPutsIt) {
  LlenaComprobante("IR", "000100001234A", 3);
  // Solid black, so the share of dark pixels tells whether the picture is in its place.
  QImage logo(40, 40, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(Ruta("logo.png")));
  EscribeDefinicion(
      "MARCAS",
      "TABLA ZX_ALMACEN\nMARGENES 10 10 10 10\n"
      "ENCABEZADO_INFORME 40\n"
      "  IMAGEN 0 0 30 30 ARCHIVO \"logo.png\"\n"
      "  CAJA 100 0 50 20 GROSOR 1\n"
      "DETALLE 6\n  TEXTO 0 0 100 6 \"{ZX_ALMACEN.Descripcion}\" TAMANO 14 NEGRITA\n");
  const QString pdf = Ruta("marcas.pdf");
  ArchivoEn(kArchivoPdf, pdf);
  motor->ImprimeReporte("MARCAS", {}, kSeleccion, QString(), {}, {});
  const QImage p = PaginaComoImagen(pdf, 1);
  ASSERT_FALSE(p.isNull());
  // The picture covers 10 to 40 mm each way: the margin and then its 30 mm. The sample stays 2 mm
  // inside it, clear of blurred edges.
  EXPECT_GT(Tinta(p, QRectF(12, 12, 26, 26)), 0.9) << "the logo, 10 mm from the corner";
  // The box starts 100 mm into the band, which is 110 mm from the paper's edge with the margin.
  // The narrow strip straddles that line.
  EXPECT_GT(Tinta(p, QRectF(109.5, 9.5, 1.5, 21)), 0.5) << "the box's left side";
  // The box spans 110 to 160 mm across and 10 to 30 mm down; this sample keeps well away from its
  // 1 mm line.
  EXPECT_LT(Tinta(p, QRectF(115, 13, 30, 14)), 0.01) << "the box is empty inside";
  // The header ends at 10 + 40 = 50 mm, and three lines of 6 mm reach 68 mm.
  EXPECT_GT(Tinta(p, QRectF(10, 50, 60, 18)), 0.03) << "three detail lines under the header";
  // Starts 7 mm under the last line, so a fourth detail line or a stray footer would show.
  EXPECT_LT(Tinta(p, QRectF(10, 75, 190, 200)), 0.001) << "nothing below them";
}

TEST_F(TestPrint, APictureFromABlobColumnAndASubreportPerLine) {
  // The empty braces make a null array, so nothing is bound to this statement.
  GuardaBlob(
      "CREATE TABLE LOTES (IdArticulo VARCHAR(25), NroLote VARCHAR(25), "
      "Cantidad NUMERIC(18,4), QR BLOB)",
      {});
  LlenaComprobante("IR", "000100001234A", 2);
  // LA and LB belong to the first line's article and LC to the second's. LZ has an article that is
  // not in the voucher and also fails the subreport's own condition, so it must not print.
  Sql("INSERT INTO LOTES VALUES ('ART1', 'LA', 1, NULL), ('ART1', 'LB', 2, NULL), "
      "('ART2', 'LC', 3, NULL), ('ART9', 'LZ', 9, NULL)");
  QImage qr(20, 20, QImage::Format_RGB32);
  qr.fill(Qt::black);
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    qr.save(&b, "PNG");
  }
  // One lot gets a picture; the others keep NULL and must print their text without one.
  GuardaBlob("UPDATE LOTES SET QR = ? WHERE NroLote = 'LA'", png);
  // The subreport has its own table, order and condition. The main report's ENLACE, below, adds
  // the article of the current line to that condition.
  EscribeDefinicion("LOTES_SUB",
                    "TABLA LOTES\nORDEN {LOTES.NroLote}\nSELECCION {LOTES.Cantidad} < 5\n"
                    "DETALLE 5\n  TEXTO 0 0 60 5 \"lote {LOTES.NroLote} x {LOTES.Cantidad}\"\n"
                    "  IMAGEN 70 0 20 20 CAMPO {LOTES.QR}\n");
  EscribeDefinicion("CONLOTES",
                    "TABLA ZX_ALMACEN\nORDEN {ZX_ALMACEN.Secuencia}\n"
                    "DETALLE 5\n  TEXTO 0 0 60 5 \"{ZX_ALMACEN.IdArticulo}\"\n"
                    "  SUBINFORME 10 0 0 0 LOTES_SUB ENLACE {LOTES.IdArticulo} = "
                    "{ZX_ALMACEN.IdArticulo}\n");
  const QString pdf = Ruta("lotes.pdf");
  ArchivoEn(kArchivoPdf, pdf);
  // The last list names the subreport, with empty entries after it.
  motor->ImprimeReporte("CONLOTES", {}, kSeleccion, QString(), {}, {"LOTES_SUB", "", ""});
  const QStringList filas = TextoPdf(pdf).split(u'\n', Qt::SkipEmptyParts);
  QStringList vistas;
  for (const QString& f : filas) vistas << f.simplified();
  // Removes lines that held just blanks or a page break, which simplified() left empty.
  vistas.removeAll(QString());
  // Each voucher line is followed by its own lots, so the subreport was run again for each line
  // with that line's article.
  EXPECT_EQ(vistas, QStringList({"ART1", "lote LA x 1", "lote LB x 2", "ART2", "lote LC x 3"}));
  const QImage p = PaginaComoImagen(pdf, 1);
  // The first lot's picture: 10 mm margin + 10 + 70 across, under the first line.
  EXPECT_GT(Tinta(p, QRectF(92, 17, 16, 16)), 0.9);
}

TEST_F(TestPrint, TheListReportOfLedgerEntriesPrintsItsGroups) {
  // The first two rows are the debit and credit of entry 45. The third has another entry and
  // voucher number and must be left out by the selection.
  Sql("INSERT INTO MV_ASIENTOS VALUES (1, '1.1.01', 1, 3, 45, '2026-03-02 00:00:00.000', "
      "'Caja', 'RM', '   1', '00000005', 'X', 2026, 'D', 1234.5),"
      "(2, '2.1.01', 2, 3, 45, '2026-03-02 00:00:00.000', 'Proveedores', 'RM', '   1', "
      "'00000005', 'X', 2026, 'H', 1234.5),"
      "(3, '9.9.99', 1, 3, 46, '2026-03-02 00:00:00.000', 'Otro', 'RM', '   1', '00000006', "
      "'X', 2026, 'D', 1)");
  const QString pdf = Ruta("asientos.pdf");
  ArchivoEn(kArchivoPdf, pdf);
  // A column name with a blank in it, [Numero Asiento], is reached from the selection in another
  // case, and is compared with a number without quotes.
  motor->ImprimeReporte("Asientos", {""},
                        "{MV_ASIENTOS.TC} = 'RM' AND {MV_ASIENTOS.NUMERO} = '00000005' AND "
                        "{MV_ASIENTOS.NUMERO ASIENTO} = 45",
                        "DSN=demo", {"EMPRESA = 'Orvolan'", "ENQUEMONEDA = '1'"}, {"", "", ""});
  const QString texto = TextoPdf(pdf);
  for (const char* esperado :
       {"Orvolan", "ASIENTOS", "Asiento 45 del 02/03/2026 - RM    1-00000005 X", "Caja",
        "Proveedores", "1.234,50", "2 renglones", "Página 1 de 1"})
    EXPECT_TRUE(Contiene(texto, esperado)) << esperado << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("Otro")));
}

TEST_F(TestPrint, HtmlAndSpreadsheetFilesAreTablesOfTheDetailRows) {
  LlenaComprobante("IR", "000100001234A", 3);
  // Row 3 gets characters that mean something in HTML, to see them escaped there and left as they
  // are in the workbook. It is alone in the second warehouse, so rows 1 and 2 are the pair that
  // shows the order.
  Sql("UPDATE ZX_ALMACEN SET Descripcion = 'Caja <b>chica</b> & Cía' WHERE Secuencia = 3");
  const QString html = Ruta("testigo.html");
  ArchivoEn(kArchivoHtml, html);
  // The minus asks for descending order by that field.
  motor->ImprimeReporte("STK5", {"-{ZX_ALMACEN.Secuencia}"}, kSeleccion, QString(), {}, {});
  QFile f(html);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString t = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(t.contains(QStringLiteral("<th>Artículo</th><th>Descripción</th>")))
      << t.toStdString();
  // One row of titles and three of detail: group headers and totals are not in the table.
  EXPECT_EQ(t.count(QStringLiteral("<tr>")), 4);
  // Sorted by the caller's field, within the warehouse groups.
  EXPECT_LT(t.indexOf(QStringLiteral("Tornillo 2 ")), t.indexOf(QStringLiteral("Tornillo 1 ")));
  // HTML gets the quantity as the report prints it, "4,50", whereas the workbook below has the
  // plain number 4.5.
  EXPECT_TRUE(t.contains(QStringLiteral("<td>4,50</td>")));
  EXPECT_TRUE(t.contains(QStringLiteral("<td>Caja &lt;b&gt;chica&lt;/b&gt; &amp; Cía</td>")));

  const QString xlsx = Ruta("testigo.xlsx");
  ArchivoEn(kArchivoLibro, xlsx);
  motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
  const QStringList filas = workbook_testing::FilasLibro(xlsx);
  EXPECT_TRUE(
      filas.contains(QStringLiteral("Nº|Artículo|Descripción|Lote / Serie|Unidad|Cantidad")))
      << filas.join('\n').toStdString();
  EXPECT_TRUE(filas.contains(QStringLiteral("3|ART3|Caja <b>chica</b> & Cía|L3|UN|4.5")))
      << filas.join('\n').toStdString();
}

// A fault names the report, prints nothing and leaves the file as it was.
TEST_F(TestPrint, FaultsNameTheReportAndWriteNothing) {
  LlenaComprobante("IR", "000100001234A", 2);
  // This text uses a formula it does not declare, so reading the definition already fails.
  EscribeDefinicion("DANADO", "TABLA ZX_ALMACEN\nDETALLE 5\nTEXTO 0 0 10 5 \"{@Falta}\"\n");
  // This definition reads well; the missing column is found when the report meets the table, which
  // is why the expected number is the data error.
  EscribeDefinicion("CAMPO",
                    "TABLA ZX_ALMACEN\nDETALLE 5\nTEXTO 0 0 10 5 \"{ZX_ALMACEN.NoHay}\"\n");
  // Each case gives the report, selection, file type and path, then the error number and a piece
  // of the message. The name with a folder and .RPT checks that the message has just the report's
  // name, DANADO.
  const struct {
    const char* reporte;
    const char* seleccion;
    int tipo;
    const char* ruta;
    long numero;
    const char* texto;
  } casos[] = {
      {"NOEXISTE", "", kArchivoPdf, "x.pdf", kErrSinDefinicion,
       "No se puede imprimir el reporte NOEXISTE: no se encuentra su definición "
       "(NOEXISTE.informe)"},
      {"C:\\Reportes\\DANADO.RPT", "", kArchivoPdf, "x.pdf", kErrDefinicionDanada,
       "reporte DANADO: la definición"},
      {"CAMPO", "", kArchivoPdf, "x.pdf", kErrDatos,
       "reporte CAMPO: el campo {ZX_ALMACEN.NoHay} no existe en la tabla"},
      {"STK5", "{ZX_ALMACEN.TC} like 'I*'", kArchivoPdf, "x.pdf", kErrSeleccion,
       "reporte STK5: la fórmula de selección \"{ZX_ALMACEN.TC} like 'I*'\" no se puede usar"},
      {"STK5", "{V_MV_CPTE.TC} = 'IR'", kArchivoPdf, "x.pdf", kErrSeleccion,
       "el campo {V_MV_CPTE.TC} de la selección no es de la tabla ZX_ALMACEN"},
      {"STK5", "{ZX_ALMACEN.NoHay} = 'IR'", kArchivoPdf, "x.pdf", kErrDatos,
       "reporte STK5: no se pudo leer ZX_ALMACEN"},
      {"STK5", "", kArchivoRtf, "x.rtf", kErrTipoArchivo,
       "el tipo de archivo 15 (RTF) no está disponible"},
      {"STK5", "", kArchivoReporte, "x.rpt", kErrTipoArchivo, "el tipo de archivo 7 (reporte)"},
      {"STK5", "", 99, "x.pdf", kErrTipoArchivo, "el tipo de archivo 99 no existe"},
      {"STK5", "", kArchivoPdf, "sub/../../x.pdf", kErrArchivo, "no es válido"},
      {"STK5", "", kArchivoPdf, "no-existe/x.pdf", kErrArchivo, "no existe la carpeta"},
  };
  for (const auto& c : casos) {
    const QString ruta = Ruta(QString::fromUtf8(c.ruta));
    // Most cases print to this file. It is written again before each one, so any change made by a
    // failed report is seen.
    QFile previo(Ruta("x.pdf"));
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("anterior");
    previo.close();
    ArchivoEn(c.tipo, ruta);
    try {
      motor->ImprimeReporte(QString::fromUtf8(c.reporte), {}, QString::fromUtf8(c.seleccion),
                            QStringLiteral("DSN=demo; UID=sa; PWD=secreto"), {}, {});
      // Getting here means that no error was raised, which fails the case.
      ADD_FAILURE() << c.reporte << " printed";
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number, c.numero) << e.Description.toStdString();
      EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.texto)))
          << e.Description.toStdString();
      // The connection text is passed in every case, and its password must not reach the message.
      EXPECT_FALSE(e.Description.contains(QStringLiteral("secreto")));
    }
    QFile despues(Ruta("x.pdf"));
    ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
    // Compared in every case, also when the path asked for was another one.
    EXPECT_EQ(despues.readAll(), "anterior") << c.reporte;
    EXPECT_FALSE(QFile::exists(Ruta("x.rtf")));
  }
}

TEST_F(TestPrint, ADefinitionInTheProgramFolderTakesThePlaceOfTheShippedOne) {
  // Without a file in the program folder, the definition built into the program is used.
  EXPECT_EQ(ArchivoDefinicion("STK5", Ruta("")), ":/informes/STK5.informe");
  // The folder and the extension of the name asked for are dropped, and an empty program folder is
  // accepted.
  EXPECT_EQ(ArchivoDefinicion("c:\\ORVOLAN\\STK5.rpt", QString()), ":/informes/STK5.informe");
  EscribeDefinicion(
      "stk5", "TABLA ZX_ALMACEN\nDETALLE 5\nTEXTO 0 0 80 5 \"propio {ZX_ALMACEN.IdArticulo}\"\n");
  // The file is "stk5" and the name asked for "STK5.RPT": case does not matter in the search, and
  // the file's own spelling is returned.
  EXPECT_EQ(ArchivoDefinicion("STK5.RPT", Ruta("")), Ruta("stk5.informe"));
  LlenaComprobante("IR", "000100001234A", 1);
  const QString pdf = Ruta("propio.pdf");
  ArchivoEn(kArchivoPdf, pdf);
  // SetUp gave the engine this same folder, so printing must pick the test's definition and not
  // the built-in one.
  motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
  EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("propio ART1")));
}

TEST_F(TestPrint, ThePrinterDestinationPrintsThroughQPrinter) {
  LlenaComprobante("IR", "000100001234A", 2);
  const QString pdf = Ruta("impresora.pdf");
  int copias = 0;
  // Runs after the engine has set the number of copies, so it can read it here. It then turns the
  // output to a PDF file, which spares the test a real printer.
  motor->preparaImpresora = [&](QPrinter& p) {
    copias = p.copyCount();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
  };
  motor->SetDestinoSalida(motor->DestinoImpresora());
  // An empty name stands for the system's default printer.
  motor->FijaImpresora("");
  motor->AsignaImpresora("");
  // The number of copies is given as text.
  motor->AsignaDatoImpresora("2");
  motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
  EXPECT_EQ(copias, 2);
  EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("Tornillo 2 ñandú")));

  // A name that is not installed must raise an error and not fall back to the default printer.
  motor->AsignaImpresora("Impresora que no existe");
  try {
    motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
    ADD_FAILURE() << "printed";
  } catch (const vb::RuntimeError& e) {
    EXPECT_EQ(e.Number, kErrImpresora);
    EXPECT_TRUE(e.Description.contains("no se encuentra la impresora Impresora que no existe"));
  }
}

// Print support whose module cannot be loaded: the printer, the preview and the preview's print
// fail with the loader's reason; the files, which do not need it, are still written.
TEST_F(TestPrint, WithoutThePrintModuleThePrinterAndThePreviewFailWithTheLoadersReason) {
  LlenaComprobante("IR", "000100001234A", 2);
  // The folder does not exist, so opening the library has to fail.
  const QString falta = Ruta("falta/orvolan-impresora-qt.so");
  // Declared before modulo so that the bytes its pointer refers to outlive it.
  const QByteArray ruta = QFile::encodeName(falta);
  vb::LazyLibrary modulo(ruta.constData());
  // Puts the former module back however the test ends, also when an ASSERT returns early. Being
  // declared after modulo, it is destroyed first, so the global pointer does not outlive the
  // library it points to.
  struct Vuelve {
    vb::LazyLibrary* antes;
    ~Vuelve() { UsaModuloImpresion(antes); }
  } vuelve{UsaModuloImpresion(&modulo)};
  const QString motivo = QStringLiteral("No se pudo cargar ") + falta;

  bool vista = false;
  // Would be called with the preview window; it must not be reached when the module fails to load.
  motor->muestraVista = [&](VistaPrevia&) { vista = true; };
  // Both destinations need the module, so both must give the same error number and reason.
  for (const int destino : {motor->DestinoImpresora(), motor->DestinoPantalla()}) {
    SCOPED_TRACE(destino);
    motor->SetDestinoSalida(destino);
    try {
      motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
      ADD_FAILURE() << "printed";
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number, kErrImpresora);
      EXPECT_TRUE(e.Description.startsWith("No se puede imprimir el reporte STK5: " + motivo))
          << e.Description.toStdString();
    }
  }
  EXPECT_FALSE(vista);

  // Laying out the pages does not need the module, so the document is still obtained and its
  // printing can be tried directly.
  const Documento doc = motor->Prepara("STK5", {}, kSeleccion, {});
  QString error;
  // Here the failure comes back as false with the reason in error and not as an exception.
  EXPECT_FALSE(ImprimeConDialogo(doc, nullptr, error));
  EXPECT_TRUE(error.startsWith(motivo)) << error.toStdString();

  const QString pdf = Ruta("sin-modulo.pdf");
  ArchivoEn(kArchivoPdf, pdf);
  motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
  EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("Tornillo 2")));
}

TEST_F(TestPrint, ThePreviewOpensPagesZoomsPrintsAndSavesAPdf) {
  // Enough rows for the more than two pages that the steps below need.
  LlenaComprobante("IR", "000100001234A", 200);
  bool vista = false;
  // Receives the preview while ImprimeReporte, at the end of the test, is running. An ASSERT in
  // here leaves this function and not the whole test.
  motor->muestraVista = [&](VistaPrevia& v) {
    vista = true;
    v.show();
    QApplication::processEvents();
    auto* qt = qobject_cast<QPrintPreviewWidget*>(v.vista());
    ASSERT_NE(qt, nullptr);
    // The document's own count must agree with the number of pages that Qt's widget has painted.
    EXPECT_EQ(v.Paginas(), qt->pageCount());
    ASSERT_GT(v.Paginas(), 2);
    EXPECT_EQ(v.PaginaActual(), 1);
    v.IrAPagina(2);
    EXPECT_EQ(v.PaginaActual(), 2);
    // Past the end, the request is brought back to the last page.
    v.IrAPagina(v.Paginas() + 5);
    EXPECT_EQ(v.PaginaActual(), v.Paginas());
    // Takes the widget out of its fitting modes, so that the zoom compared is a factor of its own.
    qt->setZoomMode(QPrintPreviewWidget::CustomZoom);
    const double antes = v.Zoom();
    v.Acercar();
    EXPECT_GT(v.Zoom(), antes);
    QString error;
    const QString guardado = Ruta("vista.pdf");
    ASSERT_TRUE(v.GuardaPdf(guardado, error)) << error.toStdString();
    EXPECT_EQ(PaginasPdf(guardado), v.Paginas());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Ruta("vista-impresa.pdf"));
    ASSERT_TRUE(v.ImprimeEn(printer, error)) << error.toStdString();
    // The second page of the printed file must be numbered 2 of the document's total.
    EXPECT_TRUE(TextoPdf(Ruta("vista-impresa.pdf"), 2)
                    .contains(QStringLiteral("Página 2 de %1").arg(v.Paginas())));

    // Its print button's dialog offers the document's pages; closed, it prints nothing.
    int hasta = 0;
    // The dialog blocks in an event loop of its own, so the timer is started before it opens. It
    // looks every 20 ms for the active modal dialog, notes its last page and closes it.
    QTimer cierra;
    QObject::connect(&cierra, &QTimer::timeout, &cierra, [&] {
      if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        hasta = d->maxPage();
        d->reject();
      }
    });
    cierra.start(20);
    error.clear();
    // Closing the dialog is not a failure: the result is true and error stays empty.
    EXPECT_TRUE(ImprimeConDialogo(v.documento(), &v, error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // hasta starts at 0, so this also proves that the dialog was found.
    EXPECT_EQ(hasta, v.Paginas());
    cierra.stop();

    // "Guardar como PDF..." proposes the document's name in the user's documents folder, not
    // in the folder the program was started from.
    QString carpeta, propuesto;
    QTimer cancela;
    // The same method for the save dialog: notes the folder and the proposed file, then cancels,
    // so no file is written and no message box opens.
    QObject::connect(&cancela, &QTimer::timeout, &cancela, [&] {
      if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        carpeta = d->directory().absolutePath();
        propuesto = d->selectedFiles().value(0);
        d->reject();
      }
    });
    cancela.start(20);
    // GuardarPdf is private, so the button is triggered through its action, found by its text. If
    // that text changes, nothing is triggered and the folder check below fails.
    for (QAction* a : v.findChildren<QAction*>())
      if (a->text() == QLatin1String("Guardar como PDF...")) a->trigger();
    cancela.stop();
    EXPECT_EQ(carpeta, QDir(CarpetaDocumentos()).absolutePath());
    EXPECT_NE(carpeta, QDir::currentPath());
    EXPECT_EQ(QFileInfo(propuesto).absolutePath(), carpeta);
    EXPECT_TRUE(propuesto.endsWith(QLatin1String(".pdf"))) << propuesto.toStdString();
  };
  motor->SetDestinoSalida(motor->DestinoPantalla());
  // The function above runs within this call.
  motor->ImprimeReporte("STK5", {}, kSeleccion, QString(), {}, {});
  // Without this the test would pass with none of the checks in the function having run.
  EXPECT_TRUE(vista);
}

// The pages chosen in the print dialog reach the printer as its page range: only those print.
TEST_F(TestPrint, APrinterWithAPageRangePrintsOnlyThosePages) {
  LlenaComprobante("IR", "000100001234A", 200);
  const Documento doc = motor->Prepara("STK5", {}, kSeleccion, {});
  ASSERT_GT(doc.paginas.size(), 3u);
  const QString pdf = Ruta("rango.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // Both settings are needed: the range mode and, next, its first and last page.
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 3);
  QString error;
  ASSERT_TRUE(ImprimeEn(doc, printer, error)) << error.toStdString();
  // The range includes both ends, so 2 to 3 is two pages.
  EXPECT_EQ(PaginasPdf(pdf), 2);
  // The file's first page is still numbered 2 of the full total: the range picks pages of the
  // finished layout and does not number them again.
  EXPECT_TRUE(TextoPdf(pdf, 1).contains(QStringLiteral("Página 2 de %1").arg(doc.paginas.size())));
  EXPECT_TRUE(TextoPdf(pdf, 2).contains(QStringLiteral("Página 3 de %1").arg(doc.paginas.size())));
}

TEST_F(TestPrint, ReadsGoThroughTheSessionsRewritingWithTheValuesBound) {
  LlenaComprobante("IR", "000100001234A", 6);
  // Stands for a session's restricted view of the table: of the 6 rows, the 3 of the first
  // warehouse.
  Sql("CREATE VIEW SS_ZX_ALMACEN AS SELECT * FROM ZX_ALMACEN WHERE IdDeposito = '   1'");
  QStringList textos;
  // Notes the statement as the source received it, then changes the table it reads from.
  auto reescribe = [&](const QString& sql) {
    textos << sql;
    return QString(sql).replace(QStringLiteral("FROM ZX_ALMACEN"),
                                QStringLiteral("FROM SS_ZX_ALMACEN"));
  };
  MotorInformes propio(std::make_shared<FuenteAdo>([this] { return cnn; }, reescribe));
  const Documento doc = propio.Prepara("STK5", {}, kSeleccion, {}, true);
  // Three rows and not six prove that the rewritten statement is the one that ran.
  EXPECT_EQ(doc.filas.size(), 3u);
  ASSERT_EQ(textos.size(), 1);
  // The selection's values appear as question marks, apart from the text. Field names go in
  // brackets with the selection's own spelling, and the order is the group's field followed by the
  // line number.
  EXPECT_EQ(textos[0],
            "SELECT * FROM ZX_ALMACEN WHERE ([TC] = ? AND [IDCOMPROBANTE] = ?) ORDER BY "
            "[IdDeposito], [Secuencia]");
}

TEST(NombreArchivoSeguro, ANameMadeOfAVoucherNumberStaysInItsFolder) {
  const QString carpeta = QStringLiteral("/tmp/salida");
  // Names with separators, parent folders, reserved characters, a lone blank and a control
  // character.
  for (const char* nombre :
       {"0001-00001234/A", "../../etc/passwd", "..", "a\\b:c*?", " ", "\x01x"}) {
    const QString seguro = printing::NombreArchivoSeguro(QString::fromUtf8(nombre));
    EXPECT_FALSE(seguro.contains(u'/')) << nombre;
    EXPECT_NE(seguro, QStringLiteral(".."));
    // absolutePath() resolves the file's folder, so a name that climbed out of it would give
    // another one.
    EXPECT_EQ(QFileInfo(carpeta + u'/' + seguro).absolutePath(), carpeta) << nombre;
  }
  // The slash becomes an underscore and the rest of the name is kept.
  EXPECT_EQ(printing::NombreArchivoSeguro("0001-00001234/A"), "0001-00001234_A");
}

// The same road drives the recording engine and the real one.
void ImprimeTestigo(MotorImpresion& m, const QString& pdf) {
  m.SetDestinoSalida(m.DestinoArchivo());
  m.AsignaOpcion("PrintFileName", pdf);
  m.AsignaOpcion("PrintFileType", kArchivoPdf);
  m.ImprimeReporte("STK5", {""}, kSeleccion, "DSN=demo", {""}, {"", "", ""});
  m.ValorCierre(30);
}

TEST_F(TestPrint, TheRecordingEngineAndTheRealOneStandBehindOneInterface) {
  LlenaComprobante("IR", "000100001234A", 1);
  MotorImpresionGrabador grabador;
  ImprimeTestigo(grabador, Ruta("a.pdf"));
  // The recorder notes each call with its values: the file destination is 3 and the PDF type 31.
  EXPECT_EQ(
      grabador.llamadas,
      QStringList({"DestinoSalida=3", "AsignaOpcion=PrintFileName|" + Ruta("a.pdf"),
                   "AsignaOpcion=PrintFileType|31", "ImprimeReporte=STK5", "ValorCierre=30"}));
  // Recording does no printing, so the file is not there until the real engine runs below.
  EXPECT_FALSE(QFile::exists(Ruta("a.pdf")));
  ImprimeTestigo(gMotorImpresion(), Ruta("a.pdf"));
  EXPECT_EQ(PaginasPdf(Ruta("a.pdf")), 1);
  // motor is the installed engine itself, so it shows the closing value received through the
  // interface.
  EXPECT_EQ(motor->ultimoCierre(), 30);
}

}  // namespace
