// Receipts and payment orders prepared as the automatic e-mail prepares them, rendered to PDF
// by the voucher print through the real report engine and read back with pdftotext.

#include "printing/tests/BaseRecibos.h"

#include "platform/printing/FuenteDatos.h"
#include "platform/printing/MotorInformes.h"
#include "printing/ImprimirComprobante.h"
#include "printing/InformesImpresion.h"

#include "platform/printing/testing/LecturaPdf.h"

namespace {

// Prints a voucher end to end and checks the text of the resulting PDF. The imprime helper first
// has genera write the print rows and fill formulas_, then hands that same list to
// ImprimirComprobante with a file destination, and returns the text that TextoPdf reads from the
// file. The order matters, because the print relies on the rows and formulas of the preceding
// genera call. Both tests search that text for fragments, so they check content and not layout.
class ReciboPdf : public BaseRecibos {
 protected:
  void SetUp() override {
    BaseRecibos::SetUp();
    impresion::InstalaInformesImpresion();
    fijaCfg("NOMBRE", "O'Higgins SA");
    auto motor = std::make_unique<printing::MotorInformes>(
        std::make_shared<printing::FuenteAdo>([] { return gDB().gCnn; }));
    // Keep the raw pointer before ownership moves to the installed engine. It is for use only
    // until TearDown installs nullptr.
    motor_ = motor.get();
    printing::InstalaMotorImpresion(std::move(motor));
  }
  void TearDown() override {
    // The engine goes first because its data source asks gDB() for the connection through a
    // lambda, and the base fixture is torn down next.
    printing::InstalaMotorImpresion(nullptr);
    BaseRecibos::TearDown();
  }
  QString imprime(const QString& tc, const QString& id, const QString& cuenta) {
    // The list starts with one empty entry, as the caller's list does, and genera appends the
    // formulas after it.
    formulas_ = QStringList{QString()};
    EXPECT_TRUE(genera(tc, id, cuenta, 2, 10).correcto);
    const QString pdf = dir_.filePath(tc + QStringLiteral(".pdf"));
    motor_->AsignaOpcion(QStringLiteral("PrintFileName"), pdf);
    motor_->AsignaOpcion(QStringLiteral("PrintFileType"), QString::number(printing::kArchivoPdf));
    QStringList orden{QString()};
    QString seleccion;
    int destino = motor_->DestinoArchivo();
    bool contable = false;
    EXPECT_TRUE(impresion::ImprimirComprobante(tc, id, "0", tc, orden, seleccion, formulas_,
                                               destino, false, QString(), QString(), contable,
                                               true));
    return TextoPdf(pdf);
  }
  void contiene(const QString& texto, const QStringList& esperados) {
    for (const QString& e : esperados)
      EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  }
  printing::MotorImpresion* motor_ = nullptr;
};

TEST_F(ReciboPdf, ReceiptShowsInvoicesMeansOfPaymentAndTotals) {
  genera("PG", kOrden, kProveedor);  // another voucher's rows of the same workstation go first
  const QString texto = imprime("CB", kRecibo, QString());
  contiene(texto, {"O'Higgins SA",
                   "RECIBO",
                   "FC- 100000100A",
                   "1200,00",
                   "Caja",
                   "-50,00",
                   "Valores a depositar",
                   "AB12 (20123456789)",
                   "7-Banco Nación",
                   "Tarjetas de credito",
                   "AB-12",
                   "Socio: 000123",
                   QString::fromUtf8("Nº Cuotas 3"),
                   "NC 100000077B",
                   "500,00",
                   "Totales 2.000,00 1.500,00 1.500,00",
                   "Total de valores 1.400,00",
                   "Son: Mil Cuatrocientos Pesos Con 00/100",
                   "IVA 121,50",
                   "SUSS 20,00",
                   "Descuentos 8,50",
                   "Concepto: Cobro de facturas",
                   "Total a cuenta: 50,00"});
  // imprime asks genera for two copies, so the heading must appear twice.
  EXPECT_EQ(texto.count("Comprobantes cancelados"), 2) << "one block per copy";
  // This text belongs to the payment order generated at the start, so finding it would mean that
  // rows of the other voucher reached the receipt.
  EXPECT_FALSE(texto.contains("Caja dólares"));
}

TEST_F(ReciboPdf, PaymentOrderShowsRetentionsAndTheAdvance) {
  const QString texto = imprime("PG", kOrden, kProveedor);
  // The advance is payments plus retentions less the amount applied: 35100 + 60 + 15 + 25 + 30 -
  // 1100 = 34130.
  contiene(texto, {"ORDEN DE PAGO", "FCC- 200000200A", "04/02/2025", "363,00",
                   QString::fromUtf8("Caja dólares"), "Cotiz: 350 Cant: 100", "35000,00",
                   "NCC 200000009A", "Ganancias 60,00", "IVA 15,00", "Ingresos Brutos 25,00",
                   "SUSS 30,00", "Concepto: Pago a proveedor", "Anticipo: 34.130,00"});
  EXPECT_FALSE(texto.contains("Valores a depositar"));
}

}  // namespace
