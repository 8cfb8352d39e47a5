// The working day's prints and mail, at the real window offscreen: a receipt saved with F2 has
// its test print shown in the preview and saved from it as a PDF, a transfer is printed on the
// printer (a PDF file), and a receipt and an issue are mailed as they are saved, as their
// triggers say, to an SMTP server on 127.0.0.1 with their reports as PDFs; each PDF read back
// with pdftotext. Balances, the send log and work folder, the audit rows and the error log
// after each step.

#include "voucher/window/tests/JornadaPrueba.h"

#include "mail/FrmEnviar.h"
#include "mail/testing/EnviosRegistrados.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "platform/printing/MotorInformes.h"
#include "platform/printing/VistaPrevia.h"
#include "platform/printing/testing/LecturaPdf.h"
#include "platform/testing/TestSupport.h"
#include "printing/InformesImpresion.h"
#include "session/ServiciosSesion.h"
#include "voucher/window/CorreoComprobante.h"
#include "voucher/window/ImpresionComprobantes.h"
#include "voucher/window/ImpresionYCorreo.h"

#include <QApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>

namespace {

using namespace jornada;
using net_testing::Certificates;

class JornadaImpresion : public JornadaTrabajo {
 protected:
  void SetUp() override {
    JornadaTrabajo::SetUp();
    ASSERT_TRUE(Certificates().ok);
    ServiciosSesion s;
    vwin::InstalaImpresion(s);
    vwin::InstalaImpresionYCorreo();
    impresion::InstalaInformesImpresion();
    motor_ = dynamic_cast<printing::MotorInformes*>(&printing::gMotorImpresion());
    ASSERT_NE(motor_, nullptr);
    ImpresionAPdf(
        *motor_, pdf_,
        [] {
          return testing_support::outputDir(QStringLiteral("forms")) +
                 QStringLiteral("/jornada-18-vista-previa.png");
        },
        [this](bool visible) { vistas_ << visible; });
    // The warehouse's mail account on the SMTP server of the test (STARTTLS, checked).
    net::SetInstallationCaFile(Certificates().caFile);
    smtp_ = std::make_unique<net_testing::SmtpPeer>(net_testing::SmtpMode::StartTls, kCuenta,
                                                    kClave, Certificates().serverCert,
                                                    Certificates().serverKey);
    ASSERT_TRUE(smtp_->ready()) << smtp_->log().toStdString();
    CuentaCorreo(kCuenta, kClave, smtp_->port());
  }
  // Vouchers of the type are mailed to the purchasing office as soon as they are saved.
  void Activador(const char* tc, const char* asunto) {
    ejecuta(QStringLiteral("INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, "
                           "Para, Asunto, mensaje) VALUES ('%1', 0, 1, 'deposito', "
                           "'compras@orvolan.test', '%2', 'Le enviamos el comprobante')")
                .arg(QLatin1String(tc), QLatin1String(asunto)));
  }
  // The receipt of the day: 20 screws and 5 nuts typed, saved with its test print.
  void Ingreso() {
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    Teclea(v, QStringLiteral("101"), QStringLiteral("20"));
    Teclea(v, QStringLiteral("108"), QStringLiteral("5"));
    Graba(v, "17-ingreso-impreso", true, true);
    Comprueba("receipt", {{"101|1||", 20}, {"108|1||", 5}});
    CompruebaRegistro("receipt", {QStringLiteral("IR|") + numero_ + QStringLiteral("|A")});
  }
  void TearDown() override {
    mail::LiberaFrmEnviar();
    vwin::InstalaEnvioCorreo(nullptr);
    vwin::InstalaImpresionComprobantes(nullptr);
    printing::InstalaMotorInformes(nullptr);
    net::SetInstallationCaFile(QString());
    JornadaTrabajo::TearDown();
  }
  // The print settings of a report: where its prints go.
  void Destino(const char* reporte, const char* destino) {
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, impresora, CantCopias, "
                           "DestinoDefault) VALUES ('%1', 'X', '', 1, '%2')")
                .arg(QLatin1String(reporte), QLatin1String(destino)));
  }
  QStringList Log(const char* columna) {
    return EnviosRegistrados(QLatin1String(columna), TextoCelda::Recortado);
  }
  static void Contiene(const QString& texto, std::initializer_list<const char*> esperados,
                       const char* donde) {
    for (const char* e : esperados)
      EXPECT_TRUE(texto.contains(QString::fromUtf8(e))) << donde << ": " << e << "\n"
                                                        << texto.toStdString();
  }

  const QString kCuenta = QStringLiteral("deposito@orvolan.test");
  const QString kClave = QStringLiteral("k-9");
  std::unique_ptr<net_testing::SmtpPeer> smtp_;
  printing::MotorInformes* motor_ = nullptr;
  QString pdf_ = dir_.filePath(QStringLiteral("impreso.pdf"));
  QList<bool> vistas_;
};

TEST_F(JornadaImpresion, TheReceiptIsPreviewedAndTheTransferPrinted) {
  // The receipt's test print in the preview, saved from it as a PDF.
  Ingreso();
  ASSERT_EQ(vistas_, QList<bool>{true}) << "the test print is shown in the preview";
  const QString impreso = TextoPdf(pdf_);
  Contiene(impreso,
           {"TESTIGO DE CARGA", "101 Tornillo autoperforante 8 x 1\" 1 20,00",
            "108 Tuerca hexagonal 8 mm 1 5,00", "Total del comprobante (2 líneas) 25,00"},
           "the previewed print");
  EXPECT_TRUE(impreso.contains(QStringLiteral("Comprobante IR ") + numero_))
      << impreso.toStdString();
  EXPECT_TRUE(smtp_->mails(0, 300).isEmpty()) << "no trigger, no mail";
  QFile::remove(pdf_);
  {  // The transfer of the nuts to the transit warehouse, on the printer.
    Destino("STK7", "Impresora");
    FrmZxAlmacen& v = Ventana(QStringLiteral("1"));
    Nuevo(v, QStringLiteral("TR"), QStringLiteral("1"), QStringLiteral("3"));
    Teclea(v, QStringLiteral("108"), QStringLiteral("5"));
    Graba(v, "19-transferencia-impresa", false, true);
    Comprueba("transfer", {{"108|1||", -5}, {"108|3||", 5}});
    CompruebaRegistro("transfer", {QStringLiteral("TR|") + numero_ + QStringLiteral("|A")});
    EXPECT_EQ(vistas_.size(), 1) << "the printer destination showed the preview";
    Contiene(TextoPdf(pdf_), {"TESTIGO DE TRANSFERENCIA", "108 Tuerca hexagonal 8 mm"},
             "the printed transfer");
  }
}

TEST_F(JornadaImpresion, TheSavedReceiptAndIssueAreMailedWithTheirReportsAsPdf) {
  Activador("IR", "Ingreso");
  Activador("VS", "Salida");
  const struct {
    const char *tc, *asunto, *foto;
    bool posiciones;
    double signo;
  } casos[] = {{"IR", "Ingreso", "20-ingreso-correo", true, 1},
               {"VS", "Salida", "21-salida-correo", true, -1}};
  QStringList tipos;
  for (const auto& caso : casos) {
    const QString tc = QLatin1String(caso.tc);
    tipos << tc;
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, tc, QStringLiteral("1"));
    Teclea(v, QStringLiteral("101"), QStringLiteral("30"));
    Teclea(v, QStringLiteral("108"), QStringLiteral("15"));
    Graba(v, caso.foto, caso.posiciones);
    Comprueba(caso.tc, {{"101|1||", 30 * caso.signo}, {"108|1||", 15 * caso.signo}});
    CompruebaRegistro(caso.tc, {tc + QLatin1Char('|') + numero_ + QStringLiteral("|A")});

    const auto mails = smtp_->mails(int(tipos.size()));
    ASSERT_EQ(mails.size(), tipos.size()) << caso.tc << smtp_->log().toStdString();
    const QJsonObject m = mails.back().info;
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({QStringLiteral("compras@orvolan.test")}));
    EXPECT_EQ(m["headers"].toObject()["Subject"].toString(),
              QStringLiteral("%1(%2 %3)").arg(QLatin1String(caso.asunto), tc, numero_));
    QByteArray adjunto;
    for (const QJsonValue& p : m["parts"].toArray())
      if (p.toObject()["type"] == "application/pdf")
        adjunto = QByteArray::fromBase64(p.toObject()["data"].toString().toLatin1());
    ASSERT_TRUE(adjunto.startsWith("%PDF")) << caso.tc << ": no PDF attached";
    const QString recibido = dir_.filePath(QStringLiteral("recibido.pdf"));
    QFile f(recibido);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(adjunto);
    f.close();
    Contiene(TextoPdf(recibido), {"Tornillo autoperforante", "Tuerca hexagonal"}, caso.tc);
    // The report stays in the send's work folder under the voucher's key (looked at, then
    // cleared: both vouchers have the same key).
    QDir carpeta(dir_.filePath(QStringLiteral("E-MAILS")));
    QStringList enviados;
    for (QDirIterator it(carpeta.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      enviados << it.next();
    ASSERT_EQ(enviados.size(), 1) << enviados.join(' ').toStdString();
    EXPECT_TRUE(enviados[0].endsWith(QStringLiteral("/") + numero_ + QStringLiteral("1.PDF")))
        << enviados[0].toStdString();
    QFile guardado(enviados[0]);
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardado.readAll(), adjunto);
    carpeta.removeRecursively();
    EXPECT_EQ(Log("status"), QStringList(tipos.size(), QStringLiteral("OK")));
    EXPECT_EQ(Log("TC"), tipos);
  }
}

}  // namespace
