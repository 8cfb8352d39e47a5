// A payment order "OPG" prepared as the automatic e-mail prepares it, printed through the voucher
// print with its family's selection over the voucher header joined with the workstation's print
// rows, rendered to PDF by the real report engine and read back with pdftotext.

#include "printing/tests/BaseRecibos.h"

#include "platform/printing/MotorInformes.h"
#include "printing/ImprimirComprobante.h"
#include "printing/InformesImpresion.h"
#include "printing/NombreReporte.h"

#include "platform/printing/testing/LecturaPdf.h"

#include <QFileInfo>

namespace {

// Order 60 balances at 760: it applies 600 and 160 to two invoices, and pays with 500 in cash, 200
// in a cheque and retentions of 40 and 20. Order 61, for 90, has the same supplier and shares
// accounts with it, so a read that forgets the order number would bring its lines in.
const char* kOrdenGeneral = R"SQL(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, RAZON_SOCIAL, IMPORTE) VALUES
  ('OPG', '   100000060X', 0, '2025-03-25 00:00:00.000', '2.1.01.001', 'Bulonera del Plata', 760),
  ('OPG', '   100000061X', 0, '2025-03-26 00:00:00.000', '2.1.01.001', 'Bulonera del Plata', 90);
INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE) VALUES
  ('2.1.01.001', 'OPG', '   100000060X', 'FCC', '   200000200A', '   2', '00000200', 'A', 'OPG', '   100000060X', 600),
  ('2.1.01.001', 'OPG', '   100000060X', 'FCC', '   200000202A', '   2', '00000202', 'A', 'OPG', '   100000060X', 160),
  ('2.1.01.001', 'OPG', '   100000061X', 'FCC', '   200000211A', '   2', '00000211', 'A', 'OPG', '   100000061X', 90);
INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, TC, SUCURSAL, NUMERO, LETRA, [DEBE-HABER], Importe, Moneda, Cotizacion, Detalle, Fecha, FechaSubDiario, CABImporte, NROCOMPROBANTEBANCARIO, IdBanco, vencimiento, tj_observaciones, ChPropio, TJ_NroCupon, TJ_NroSocio, TJ_cuotas) VALUES
  ('2.1.01.001', 1, 3, 13, 2025, 'OPG', '   1', '00000060', 'X', 'D', 760, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.01.001', 2, 3, 13, 2025, 'OPG', '   1', '00000060', 'X', 'H', 500, '   1', 1, 'Pago de facturas', NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.02.001', 3, 3, 13, 2025, 'OPG', '   1', '00000060', 'X', 'H', 200, '   1', 1, NULL, NULL, NULL, 0, 'cd34', '   7', '2025-04-30 00:00:00.000', '30-71111111-2', 0, NULL, NULL, 0),
  ('1.1.05.002', 4, 3, 13, 2025, 'OPG', '   1', '00000060', 'X', 'H', 40, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.05.003', 5, 3, 13, 2025, 'OPG', '   1', '00000060', 'X', 'H', 20, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('2.1.01.001', 1, 3, 14, 2025, 'OPG', '   1', '00000061', 'X', 'D', 90, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.01.001', 2, 3, 14, 2025, 'OPG', '   1', '00000061', 'X', 'H', 90, '   1', 1, 'Otra orden', NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0);
)SQL";

// Joins the payment order fixture with the real engine, installed globally because the voucher
// print looks for it there.
class OrdenPagoGeneralPdf : public BaseRecibos {
 protected:
  void SetUp() override {
    BaseRecibos::SetUp();
    // Comes after the base SetUp, which prepares the database that these rows go into.
    ejecuta(QString::fromUtf8(kOrdenGeneral));
    fijaCfg("NOMBRE", "O'Higgins SA");
    impresion::InstalaInformesImpresion();
    // Installed as the program installs it: the joined read goes through the session's
    // security views too.
    printing::InstalaMotorInformes([] { return gDB().gCnn; },
                                   [](const QString& sql) { return gDB().SS_TSinonimos(sql); });
    // Taken after the installation, since the global engine is a different object before it.
    motor_ = &printing::gMotorImpresion();
  }
  void TearDown() override {
    // Removes the engine while the database its connection function refers to is still open.
    printing::InstalaMotorImpresion(nullptr);
    BaseRecibos::TearDown();
  }
  // The e-mail's road: the print rows and formulas, then one copy to a PDF file.
  QString imprime(const QString& id) {
    // Starts again from one empty entry, so a second call in the same test does not carry over the
    // formulas of the first.
    formulas_ = QStringList{QString()};
    // The print rows must exist before the voucher print runs, because its selection joins the
    // voucher header with them.
    const impresion::ResultadoImpresion r = genera("OPG", id, kProveedor);
    EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
    const QString pdf = dir_.filePath(QStringLiteral("opg.pdf"));
    motor_->AsignaOpcion(QStringLiteral("PrintFileName"), pdf);
    motor_->AsignaOpcion(QStringLiteral("PrintFileType"), QString::number(printing::kArchivoPdf));
    QStringList orden{QString()};
    int destino = motor_->DestinoArchivo();
    bool contable = false;
    // Goes in empty and is filled by the voucher print with the family's selection, which the
    // first test then compares.
    seleccion_.clear();
    EXPECT_TRUE(impresion::ImprimirComprobante("OPG", id, "0", "OPG", orden, seleccion_, formulas_,
                                               destino, false, QString(), QString(), contable,
                                               true));
    // Each call writes the same opg.pdf, so the text is read before another call can replace it.
    return TextoPdf(pdf);
  }
  // Adds the whole PDF text to a failure, because a missing piece is often there with other
  // spacing or in another order.
  static void contiene(const QString& texto, const QStringList& esperados) {
    for (const QString& e : esperados)
      EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  }
  printing::MotorImpresion* motor_ = nullptr;
  QString seleccion_;
  static inline const QString kGeneral = QStringLiteral("   100000060X");
};

TEST_F(OrdenPagoGeneralPdf, ShowsItsNumberAppliedVouchersPaymentLinesAndRetentions) {
  const QString texto = imprime(kGeneral);
  // Besides type and number, the selection names the workstation, which keeps apart rows that
  // others prepared for the same order.
  EXPECT_EQ(seleccion_,
            "{V_MV_CPTE.TC} = 'OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '   100000060X'"
            " and {AUX_MV_CPTE.USUARIO} = 'PC1|JUAN'");
  // The invoices total 600 + 242 = 842, of which the order applies 600 + 160 = 760. Cash and
  // cheque make 500 + 200 = 700, and the retentions of 40 and 20 complete the 760. The cheque
  // number comes out in capitals and the tax number without its dashes.
  contiene(
      texto,
      {"O'Higgins SA", "ORDEN DE PAGO", "N° OPG 100000060X", "Fecha 25/03/2025",
       "Proveedor: 2.1.01.001 Bulonera del Plata",
       // Date, voucher, its total and what this order applies to it.
       "01/02/2025 FCC- 200000200A 600,00 600,00", "05/02/2025 FCC- 200000202A 242,00 160,00",
       "Caja 500,00", "Valores a depositar CD34 (30711111112) 7-Banco Nación 30/04/2025 200,00",
       "Totales 842,00 760,00", "Total de valores 700,00", "Ganancias 40,00",
       "Ingresos Brutos 20,00", "Concepto: Pago de facturas", "Anticipo: 0", "Página 1 de 1"});
  // This concept and the voucher below belong to order 61.
  EXPECT_FALSE(texto.contains("Otra orden"));
  EXPECT_FALSE(texto.contains("200000211A")) << "another order's applied voucher";
}

TEST_F(OrdenPagoGeneralPdf, AnotherWorkstationsRowsOfTheSameOrderAreNotPrinted) {
  formulas_ = QStringList{QString()};
  // Prepares the same order for another workstation first, so both sets of rows are in the table
  // when imprime prints its own.
  ASSERT_TRUE(genera("OPG", kGeneral, kProveedor, 3, 10, "PC2|ANA").correcto);
  const QString texto = imprime(kGeneral);
  // A join that ignored the workstation would show the invoice twice, once for each set of rows.
  EXPECT_EQ(texto.count("FCC- 200000200A"), 1) << texto.toStdString();
  EXPECT_EQ(texto.count("Comprobantes pagados"), 1);
  // Preparing and printing for one workstation must not delete the rows of the other.
  EXPECT_EQ(filas("OPG", kGeneral, "PC2|ANA").size(), 30) << "the other workstation's rows stay";
}

TEST_F(OrdenPagoGeneralPdf, EveryLetterPrintsFromTheOneDefinition) {
  // The letter is part of the requested name but not of the file found. The name is compared in
  // capitals because the extension can come in either case, and the copies must all point to that
  // same path.
  for (const char* reporte : {"OPG-X", "OPG-A", "OPG-B"}) {
    QStringList archivos;
    const QString r = impresion::NombreReporte(reporte, QString(), &archivos, QString());
    EXPECT_EQ(QFileInfo(r).fileName().toUpper(), "OPG.RPT") << reporte << ": " << r.toStdString();
    for (const QString& a : archivos) EXPECT_EQ(a, r) << reporte;
  }
}

}  // namespace
