// Receipts, payment orders and cash closures mailed by their triggers to a real SMTP server:
// the receipt rows come from the installed filler, the closure prints its own report.

#include "mail/CierreCaja.h"
#include "mail/DatosImpresionRecibos.h"
#include "mail/tests/PruebaCorreoAutomatico.h"
#include "platform/printing/FuenteDatos.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/printing/MotorInformes.h"
#include "session/ModSesion.h"

using namespace mail;

namespace {

// The receipt print data as the real filler leaves it: one row per receipt and a formula.
class RecibosPrueba : public DatosImpresionRecibos {
 public:
  // The arguments of one call to the filler, kept so that a test can check how the voucher was
  // split and which settings reached it.
  struct Llamada {
    QString tc, sucursal, numero, letra, cuenta;
    int copias, items;
  };
  QList<Llamada> llamadas;
  bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal,
                                         const QString& Numero, const QString& Letra,
                                         const QString& Cuenta, QStringList& Formulas,
                                         int CopiasPorPagina, int Items, QString&) override {
    llamadas << Llamada{TC, Sucursal, Numero, Letra, Cuenta, CopiasPorPagina, Items};
    // The three parts are joined again into the voucher id, 0003 + 00000012 + B. The text in
    // Columna1 is what the tests later look for in the PDF, which shows that the report was
    // printed from this row.
    gDB().gCnn->Execute(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, IdComprobante, Columna1) "
                                       "VALUES ('%1', '%2', 'Recibido de %3: 1.250,00')")
                            .arg(TC, Sucursal + Numero + Letra,
                                 Cuenta.isEmpty() ? QStringLiteral("cobranza") : Cuenta));
    // Handed back through the reference; the renderings must receive it among their formulas.
    Formulas << QStringLiteral("TotalRecibo = '1.250,00'");
    return true;
  }
};

// Adds a recording receipt filler to the automatic mail fixture. The installer owns the filler,
// and recibos_ only looks at it, so it must not be used once another filler or nullptr has been
// installed.
class CorreoFamilias : public CorreoAutomatico {
 protected:
  void SetUp() override {
    CorreoAutomatico::SetUp();
    auto recibos = std::make_unique<RecibosPrueba>();
    // Taken before the move, which leaves the local pointer null.
    recibos_ = recibos.get();
    InstalaDatosImpresionRecibos(std::move(recibos));
  }
  // Taken down in the reverse order of SetUp. The engine is removed here for all tests, though
  // only some install one, so that none is left for the next.
  void TearDown() override {
    InstalaDatosImpresionRecibos(nullptr);
    printing::InstalaMotorImpresion(nullptr);
    CorreoAutomatico::TearDown();
  }
  RecibosPrueba* recibos_ = nullptr;
};

// One trigger lists four types, and five vouchers are mailed in turn within the same test. Mails,
// filler calls and renderings therefore add up, and each pass checks the totals so far and the
// newest entry.
TEST_F(CorreoFamilias, RecibosYPagosSalenConLosDatosDeSuRellenador) {
  activador("CB, CBFP, OPG, GAN", 0, "1", "Comprobante");
  fijaCfg(QStringLiteral("CobranzasCopiasPorPagina"), QStringLiteral("2"));
  fijaCfg(QStringLiteral("CobranzasItems"), QStringLiteral("15"));
  const struct {
    const char *tc, *cuenta, *alRellenador, *texto;
  } casos[] = {
      // Only the payment family hands the account to the filler.
      {"CB", "CLI01", "", "Recibido de cobranza"},
      {"CBFP", "", "", "Recibido de cobranza"},
      {"OPG", "PROV01", "PROV01", "Recibido de PROV01"},
      // Without an account, a payment order is filled for the one its voucher holds.
      {"GAN", "", "PROV02", "Recibido de PROV02"},
      {"OPG", "", "", "Recibido de cobranza"},
  };
  // Only GAN has a saved voucher under this number. The last case, OPG with the same number and no
  // account, finds no row of its own type, so the filler gets an empty account.
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA) "
                     "VALUES ('GAN', '000300000012B', 0, 'PROV02')"));
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tc);
    const QString tc = QString::fromLatin1(c.tc);
    verifica(tc, QString::fromLatin1(c.cuenta), QStringLiteral("000300000012B"));
    // n grows by one per case, so the third voucher must bring the count to three mails.
    const auto mails = peer_->mails(++n);
    ASSERT_EQ(mails.size(), n);
    ASSERT_EQ(recibos_->llamadas.size(), n);
    const RecibosPrueba::Llamada& r = recibos_->llamadas.back();
    // The id 000300000012B is cut into four characters of branch, eight of number and the letter.
    EXPECT_EQ(r.sucursal + u'|' + r.numero + u'|' + r.letra, QStringLiteral("0003|00000012|B"));
    EXPECT_EQ(r.cuenta, QString::fromLatin1(c.alRellenador));
    EXPECT_EQ(r.copias, 2);
    EXPECT_EQ(r.items, 15);
    // Two renderings with the filler's formula and no form text.
    const auto& ll = impresion_->llamadas;
    // Each voucher adds two renderings. After the third there are six: index 2 * 3 - 2 = 4 is its
    // preview and the last, 5, its attachment.
    ASSERT_EQ(ll.size(), 2 * n);
    EXPECT_TRUE(ll.back().formulas.contains(QStringLiteral("TotalRecibo = '1.250,00'")));
    EXPECT_TRUE(ll.back().formulario.isEmpty());
    EXPECT_TRUE(ll[2 * n - 2].archivo.endsWith(QStringLiteral(".htm")));
    const QList<QByteArray> pdf = Adjuntos(mails.back(), "application/pdf");
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_EQ(pdf[0], LeeArchivo(ll.back().archivo));
    EXPECT_TRUE(TextoPdf(ll.back().archivo).contains(QString::fromLatin1(c.texto)));
    EXPECT_EQ(mails.back().info["headers"].toObject()["Subject"].toString(),
              QStringLiteral("Comprobante(%1 000300000012B)").arg(tc));
  }
  EXPECT_EQ(log("status"), QStringList(5, QStringLiteral("OK")));
}

// With no filler installed the print data cannot be made, so the mail must stop before any
// rendering and leave the reason both in a box and in the log.
TEST_F(CorreoFamilias, SinRellenadorDeRecibosNoSaleNadaYSeAvisa) {
  InstalaDatosImpresionRecibos(nullptr);
  activador("CB", 0, "1", "Recibo");
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("Los datos de impresión de recibos y órdenes de pago"));
  verifica(QStringLiteral("CB"));
  EXPECT_TRUE(impresion_->llamadas.isEmpty());
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
  ASSERT_EQ(log("status").size(), 1);
  // The status has two lines: which voucher failed, then why. The box above is only checked for
  // the reason.
  EXPECT_EQ(log("status")[0],
            QStringLiteral("No se pudieron preparar los datos de impresión del comprobante CB "
                           "000100000045A\nLos datos de impresión de recibos y órdenes de pago no "
                           "están disponibles."));
}

// The closure prints through the print engine, here one that records what it is given, and not
// through the voucher renderings.
TEST_F(CorreoFamilias, ElCierreDeCajaImprimeSuReporteYSaleSinAdjunto) {
  auto motor = std::make_unique<printing::MotorImpresionGrabador>();
  // Kept for the checks below; the engine itself belongs to the installer after the move.
  printing::MotorImpresionGrabador* grabador = motor.get();
  printing::InstalaMotorImpresion(std::move(motor));
  fijaCfg(QStringLiteral("NOMBRE"), QStringLiteral("O'Higgins SA"));
  activador("@CJA", 0, "1", "Cierre");
  // The session's connection text carries the database password: the engine never gets it.
  const QString conexion = gConexionODBC;
  gConexionODBC = QStringLiteral("DSN=demo;UID=ana;PWD=secreta;");
  // The closure number comes padded with blanks. The subject keeps them, but the report's
  // selection must hold the bare number, 27.
  verifica(QStringLiteral("@CJA"), QString(), QStringLiteral("  27"));
  // Put back before the first ASSERT: a failed one leaves the test at once, and the changed
  // connection text would stay for the tests that follow.
  gConexionODBC = conexion;

  const auto mails = peer_->mails(1);
  ASSERT_EQ(mails.size(), 1);
  EXPECT_EQ(mails[0].info["headers"].toObject()["Subject"].toString(),
            QStringLiteral("Cierre(@CJA   27)"));
  // A part with a file name would be an attachment; a closure's mail must have none.
  for (const QJsonValue& p : mails[0].info["parts"].toArray())
    EXPECT_TRUE(p.toObject()["filename"].toString().isEmpty());
  EXPECT_TRUE(impresion_->llamadas.isEmpty());  // neither voucher print data nor renderings
  ASSERT_EQ(grabador->reportes.size(), 1);
  const auto& r = grabador->reportes[0];
  EXPECT_TRUE(r.reporte.endsWith(QStringLiteral("/RP_CIERRECAJA.rpt"))) << r.reporte.toStdString();
  EXPECT_EQ(r.seleccion, QStringLiteral("{V_MV_CIERRECAJA.IDCIERRE}= 27"));
  // The company name goes into the formula as a quoted text, so its apostrophe is doubled.
  EXPECT_EQ(r.formulas.value(0), QStringLiteral("empresa = 'O''Higgins SA'"));
  EXPECT_EQ(r.subreportes, QStringList({"rp_cierrecajasr", "rp_cierrecajasrc", QString()}));
  EXPECT_FALSE(r.conexion.contains(QStringLiteral("PWD="), Qt::CaseInsensitive))
      << r.conexion.toStdString();
  EXPECT_TRUE(grabador->llamadas.contains(QStringLiteral("DestinoSalida=3")));
  // A voucher's PDF stays in the folder after the send, but a closure has only its preview, so
  // nothing remains.
  EXPECT_TRUE(archivosEnvio().isEmpty());  // the preview file went
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  EXPECT_EQ(log("Adjunto"), QStringList{QString()});
}

TEST_F(CorreoFamilias, ElReporteDelCierreMuestraSusCajasYElTotal) {
  // The report engine gets a function and not a connection, so gDB().gCnn is read when the
  // function is called.
  auto motor = std::make_unique<printing::MotorInformes>(
      std::make_shared<printing::FuenteAdo>([] { return gDB().gCnn; }));
  printing::InstalaMotorImpresion(std::move(motor));
  fijaCfg(QStringLiteral("NOMBRE"), QStringLiteral("O'Higgins SA"));
  // Closure 27 has two cash desks, 1000.5 + 250 = 1250.50. The row of closure 28 is there to show
  // that the selection keeps it out.
  ejecuta(QStringLiteral(
      "INSERT INTO V_MV_CIERRECAJA (IDCIERRE, IdCaja, FECHA, IMPORTE) VALUES "
      "(27, '   1', '2026-03-10 00:00:00.000', 1000.5), (27, '   2', '2026-03-10 00:00:00.000', "
      "250), (28, '   9', '2026-03-11 00:00:00.000', 777)"));
  const QString pdf = dir_.filePath(QStringLiteral("cierre.pdf"));
  // Printed straight to a PDF, without a mail; the blank before 27 must not keep its rows from
  // being found.
  ImprimeCierreCaja(QStringLiteral(" 27"), pdf, printing::kArchivoPdf);
  const QString texto = TextoPdf(pdf);
  // Dates are expected day first, and amounts with a dot for thousands and a comma for decimals,
  // so 1000.5 reads 1.000,50.
  for (const char* esperado : {"O'Higgins SA", "Cierre de Caja N° 27", "10/03/2026", "1.000,50",
                               "250,00", "Total del cierre (2 cajas)", "1.250,50"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                             << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("777")));
  // An id that is not a number is put between quotes, so it is compared as one text and its OR
  // does not become a condition.
  EXPECT_EQ(SeleccionCierre(QStringLiteral("27 OR 1=1")),
            QStringLiteral("{V_MV_CIERRECAJA.IDCIERRE}= '27 OR 1=1'"));
}

}  // namespace
