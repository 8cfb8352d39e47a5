// The voucher window's test print with the program's services: vouchers typed and saved with
// F2 at the real window, offscreen, printed through the voucher print to the printer (a PDF
// file) or to the preview, each read back with pdftotext.

#include "app/tests/VentanaServicios.h"

namespace {

using namespace ventana_servicios;

using ImpresionVentana = VentanaServicios;

TEST_F(ImpresionVentana, ASavedReceiptPrintsOnThePrinterWithItsLotsAndTotal) {
  Destino("STK5", "Impresora");
  FrmZxAlmacen& v = Ventana(QString());
  Ingreso(v);
  Graba(v, {}, true);
  ASSERT_EQ(Filas("IR"), 2);
  const QString texto = TextoPdf(pdf_);
  Contiene(texto, {"TESTIGO DE CARGA", "Orvolan Demo", "Pintura", "L-2026-09", "Tornillo",
                   "Total del comprobante (2 líneas) 23,00", "Página 1 de 1"});
  EXPECT_TRUE(texto.contains(numero_.trimmed())) << numero_.toStdString() << "\n"
                                                 << texto.toStdString();
  EXPECT_FALSE(vistaVisible_) << "the printer destination showed the preview";
}

TEST_F(ImpresionVentana, ASavedReceiptShowsInThePreview) {
  FrmZxAlmacen& v = Ventana(QString());
  Ingreso(v);
  Graba(v, {}, true);
  EXPECT_TRUE(vistaVisible_);
  ASSERT_TRUE(QFile::exists(foto_));
  Contiene(TextoPdf(pdf_), {"TESTIGO DE CARGA", "L-2026-09", "23,00"});
}

// A supplier's long lot wraps inside its column instead of running off the page.
TEST_F(ImpresionVentana, ALongLotShowsWholeInThePreview) {
  const QString lote = QStringLiteral("L-2026-09 PROVEEDOR 00123");  // as long as a lot is
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("103"));
  EnElDialogoDeLote([&](FormDriver& d) {
    d.Type(QStringLiteral("TxtFields(1)"), lote);
    d.Type(QStringLiteral("TxtFields(0)"), QStringLiteral("1"));
    d.Type(QStringLiteral("TxtFields(2)"), QStringLiteral("Buenos Aires"));
    d.Click(QStringLiteral("CmdAceptar"));
  });
  Celda(1, c::Cantidad, QStringLiteral("3"));
  v.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  Graba(v, {}, true);
  ASSERT_TRUE(QFile::exists(foto_));
  const QString copia = testing_support::outputDir(QStringLiteral("forms")) +
                        QStringLiteral("/impresion-lote-largo.png");
  QFile::remove(copia);
  EXPECT_TRUE(QFile::copy(foto_, copia));
  Contiene(TextoPdf(pdf_), {"L-2026-09", "PROVEEDOR", "00123", "Avellaneda"});
}

TEST_F(ImpresionVentana, AnIssueAndATransferPrintFromTheWindow) {
  Destino("STK5", "Impresora");
  Destino("STK7", "Impresora");
  {
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    Celda(1, c::Articulo, QStringLiteral("101"));
    Celda(1, c::Cantidad, QStringLiteral("7"));
    Graba(v, {}, true);
    // An issue's stock rows take the quantity out: it prints negative.
    Contiene(TextoPdf(pdf_), {"TESTIGO DE CARGA", "Tornillo", "(1 líneas) -7,00"});
  }
  QFile::remove(pdf_);
  {
    FrmZxAlmacen& v = Ventana(QStringLiteral("1"));
    Nuevo(v, QStringLiteral("TR"), QStringLiteral("1"), QStringLiteral("3"));
    Celda(1, c::Articulo, QStringLiteral("101"));
    Celda(1, c::Cantidad, QStringLiteral("50"));
    Graba(v);
    Contiene(TextoPdf(pdf_), {"TESTIGO DE TRANSFERENCIA", "Tornillo", "50,00"});
  }
}

TEST_F(ImpresionVentana, AMissingReportShowsItsBoxPrintsNothingAndKeepsTheVoucher) {
  Destino("STK5", "Impresora");
  ejecuta(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('STK5-X', '%1')")
              .arg(dir_.filePath(QStringLiteral("falta/STK5.rpt"))));
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("101"));
  Celda(1, c::Cantidad, QStringLiteral("4"));
  // The configured file is missing for the report and for its first copy; the copy then has
  // no form to print.
  const QString falta = QStringLiteral("No se encuentra el Archivo ") + dir_.path();
  Graba(v, {falta, falta, QStringLiteral("No se encuentra el Formulario ")}, true);
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_EQ(Filas("IR"), 1);
}

}  // namespace
