// Saved stock vouchers printed through the voucher print and the real report engine to PDF,
// read back with pdftotext.

#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/printing/FuenteDatos.h"
#include "platform/printing/MotorInformes.h"
#include "platform/printing/testing/LecturaPdf.h"
#include "printing/ImprimirComprobante.h"

#include <QProcess>

using namespace impresion;

namespace {

// Runs the voucher print against the real report engine, with the text of the finished PDF as the
// only evidence.
class ImpresionPdf : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("pdf.db"), false);
    fijaCfg("NOMBRE", "O'Higgins SA");
    fijaCfg("LOCALIDAD", "Villa Norte");
    // The data source receives a function instead of a connection, so it asks gDB() for the
    // current one when it needs it.
    auto motor = std::make_unique<printing::MotorInformes>(
        std::make_shared<printing::FuenteAdo>([] { return gDB().gCnn; }));
    // The pointer is taken before the move. The installed engine belongs to the print layer from
    // then on, so motor_ is valid only until TearDown replaces it.
    motor_ = motor.get();
    printing::InstalaMotorImpresion(std::move(motor));
    // Every voucher has a single line with its own article, so an article found in another
    // voucher's PDF proves that the selection let foreign rows through.
    ejecuta(
        "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, Descripcion, "
        "Cantidad, IdDeposito, Fecha) VALUES "
        "('IR', '   100000045X', 1, 'TOR8', 'Tornillo 8 x 1', 64, '   1', '2025-03-10'), "
        "('EG', '   100000046X', 1, 'CLA2', 'Clavo 2 pulgadas', 12, '   1', '2025-03-11'), "
        "('TR', '   100000047X', 1, 'ARA5', 'Arandela 5 mm', 7, '   2', '2025-03-12')");
  }
  void TearDown() override {
    // The engine goes first because its data source reads through the database that the base class
    // then tears down.
    printing::InstalaMotorImpresion(nullptr);
    BaseDatosPrueba::TearDown();
  }
  QString imprime(const QString& reporte, const QString& tc, const QString& id) {
    // The file is named after the type, so the three vouchers of the test do not overwrite one
    // another.
    const QString pdf = dir_.filePath(tc + QStringLiteral(".pdf"));
    motor_->AsignaOpcion(QStringLiteral("PrintFileName"), pdf);
    motor_->AsignaOpcion(QStringLiteral("PrintFileType"), QString::number(printing::kArchivoPdf));
    QStringList orden{QString(), QString()};
    // The selection is written in the report's own syntax, with the table and field in braces, and
    // the id keeps its leading blanks.
    QString seleccion =
        "{ZX_ALMACEN.TC} = '" + tc + "' AND {ZX_ALMACEN.IDCOMPROBANTE} = '" + id + "'";
    int destino = motor_->DestinoArchivo();
    bool contable = false;
    EXPECT_TRUE(ImprimirComprobante(reporte, id, "0", reporte, orden, seleccion, {QString()},
                                    destino, false, QString(), QString(), contable, true));
    return TextoPdf(pdf);
  }
  printing::MotorImpresion* motor_ = nullptr;
};

}  // namespace

TEST_F(ImpresionPdf, ReceiptIssueAndTransferPrintWithTheirLines) {
  const struct {
    const char *reporte, *tc, *id, *articulo;
  } casos[] = {
      {"STK5", "IR", "   100000045X", "Tornillo 8 x 1"},
      {"STK5", "EG", "   100000046X", "Clavo 2 pulgadas"},
      {"STK7", "TR", "   100000047X", "Arandela 5 mm"},
  };
  for (const auto& c : casos) {
    const QString texto = imprime(c.reporte, c.tc, c.id);
    for (const char* esperado : {"O'Higgins SA", c.articulo})
      EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << c.tc << ": " << esperado << "\n"
                                                               << texto.toStdString();
    // Both loops take references because the current voucher is recognised by its address. With
    // copies the addresses would differ and the voucher's own article would be counted as foreign.
    for (const auto& otro : casos) {
      if (&otro != &c) {
        EXPECT_FALSE(texto.contains(QString::fromUtf8(otro.articulo))) << c.tc;
      }
    }
  }
}
