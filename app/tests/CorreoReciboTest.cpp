// A receipt and a payment order of the suite mailed by their triggers with the program's
// services: the real receipt print data, the voucher print through the report engine, a real
// SMTP server (aiosmtpd on 127.0.0.1) and the attachment read back with pdftotext.

#include "printing/tests/BaseRecibos.h"

#include "app/Servicios.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ServiciosDatos.h"
#include "mail/CorreoAutomatico.h"
#include "mail/DatosImpresionRecibos.h"
#include "mail/FrmEnviar.h"
#include "mail/testing/EnviosRegistrados.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/printing/testing/LecturaPdf.h"
#include "ui/common/EntornoComun.h"
#include "voucher/window/ImpresionComprobantes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

using net_testing::Certificates;

// Drives a receipt (CB) and a payment order (PG) through mail::VerificaeMail and judges the
// outcome from outside: the message the SMTP peer received, the text of its PDF attachment and the
// rows of the send log. SetUp builds the chain on top of the base fixture: services, test
// certificate, peer, mail account, settings and one trigger for both types. The peer has to run
// before the settings are written, because its port goes into them. TearDown clears the hooks and
// globals that live longer than the fixture object.
class CorreoRecibo : public BaseRecibos {
 protected:
  void SetUp() override {
    BaseRecibos::SetUp();
    // A failed ASSERT here skips the test body, but gtest still runs TearDown.
    ASSERT_TRUE(Certificates().ok) << Certificates().error.toStdString();
    // Same name as the TA_USUARIOS row inserted below, which holds the mail account.
    gUsuarioLogeado = QStringLiteral("ADMIN");
    InstalaServiciosPrograma();
    // The test's data services again: the end of the program is an exception here.
    InstalaServiciosDatos(servicios_);
    // Replaces the opening of a file with a call that starts nothing and reports success.
    gEntornoComun().ejecutaArchivo = [](const QString&, bool) { return true; };
    // The peer presents a test certificate over STARTTLS, so its CA has to be in place before the
    // first mail.
    net::SetInstallationCaFile(Certificates().caFile);
    servidor_ = std::make_unique<net_testing::SmtpPeer>(net_testing::SmtpMode::StartTls, kUser,
                                                        kClave, Certificates().serverCert,
                                                        Certificates().serverKey);
    ASSERT_TRUE(servidor_->ready()) << servidor_->log().toStdString();
    // The host goes in email_ServerOtro, which belongs with the setting email_server = "Otro"
    // below.
    ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, eMail_Server, email_usuario, "
                           "email_Password, Email_Nombre, email_ServerOtro) VALUES ('ADMIN', '', "
                           "'%1', '%2', 'Tesorería', '127.0.0.1')")
                .arg(kUser, kClave));
    fijaCfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
    fijaCfg(QStringLiteral("email_puerto"), QString::number(servidor_->port()));
    // The apostrophe is deliberate test data: the name has to come through the settings and the
    // report unchanged, as the expected texts check.
    fijaCfg(QStringLiteral("NOMBRE"), QStringLiteral("O'Higgins SA"));
    fijaCfg(QStringLiteral("CobranzasCopiasPorPagina"), QStringLiteral("1"));
    fijaCfg(QStringLiteral("CobranzasItems"), QStringLiteral("10"));
    // One row serves both types: codigoactivador holds the list 'CB, PG'.
    ejecuta(QStringLiteral(
        "INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, "
        "mensaje) VALUES ('CB, PG', 0, 1, 'yo', 'cobranzas@cliente.test', 'Comprobante', "
        "'Le enviamos el comprobante')"));
    // The supplier's contact for payments: the payment order goes to it, not to the trigger's.
    ejecuta(QStringLiteral("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Codigo, CuentaRel, email, "
                           "mailPGCB) VALUES ('Pagos', '%1', '%1', 'pagos@bulonera.test', 1)")
                .arg(kProveedor));
  }
  // Also runs after a SetUp that stopped halfway, so servidor_ may still be null; reset() then
  // does nothing. The base class goes last, the reverse of SetUp.
  void TearDown() override {
    servidor_.reset();
    mail::LiberaFrmEnviar();
    mail::InstalaDatosImpresionRecibos(nullptr);
    net::SetInstallationCaFile(QString());
    gEntornoComun().ejecutaArchivo = nullptr;
    vwin::InstalaImpresionComprobantes(nullptr);
    printing::InstalaMotorImpresion(nullptr);
    gUsuarioLogeado.clear();
    BaseRecibos::TearDown();
  }

  // Whatever VerificaeMail leaves in these locals is dropped; the tests look at the peer and the
  // log instead.
  void Envia(const char* tc, const QString& id, const QString& cuenta) {
    QString c = cuenta;
    bool pantalla = false, forzar = false;
    mail::VerificaeMail(c, QString::fromLatin1(tc), id, pantalla, forzar);
  }
  // The mail's PDF part, decoded into a file of its own and read back.
  QString TextoAdjunto(const QJsonObject& m, const QString& nombre) {
    // Takes the first PDF part. A mail without one, an empty attachment or a file that can't be
    // written all give an empty string, which the caller's assertion catches.
    for (const QJsonValue& p : m["parts"].toArray()) {
      const QJsonObject parte = p.toObject();
      if (parte["type"].toString() != QLatin1String("application/pdf")) continue;
      QFile f(dir_.filePath(nombre));
      if (!f.open(QIODevice::WriteOnly) ||
          f.write(QByteArray::fromBase64(parte["data"].toString().toLatin1())) <= 0)
        return QString();
      // Closed before it is read back, so that buffered bytes are on disk for the other program.
      f.close();
      return TextoPdf(f.fileName());
    }
    return QString();
  }
  // Each send log row as "TC|status|Adjunto", in order.
  QStringList Envios() { return EnviosRegistrados(QStringLiteral("TC, status, Adjunto")); }

  const QString kUser = QStringLiteral("tesoreria@orvolan.test");
  const QString kClave = QStringLiteral("k-9");
  std::unique_ptr<net_testing::SmtpPeer> servidor_;
};

TEST_F(CorreoRecibo, ReceiptsAndPaymentOrdersArriveWithTheirReports) {
  // The receipt passes no account and goes to the trigger's address; the order passes kProveedor
  // and goes to that supplier's contact. Figures are matched as the reports print them: "35000,00"
  // has no thousands point, "34.130,00" has one.
  const struct {
    const char* tc;
    QString id, cuenta, para;
    QStringList esperados;
  } casos[] = {
      {"CB",
       kRecibo,
       QString(),
       QStringLiteral("cobranzas@cliente.test"),
       {"O'Higgins SA", "RECIBO", "N° CB 100001234A", "FC- 100000100A", "FC- 100000101A",
        "NC 100000077B", "Caja", "-50,00", "Valores a depositar", "AB12 (20123456789)",
        "7-Banco Nación", "Tarjetas de credito", "Totales 2.000,00 1.500,00 1.500,00",
        "Total de valores 1.400,00", "Son: Mil Cuatrocientos Pesos Con 00/100"}},
      {"PG",
       kOrden,
       kProveedor,
       QStringLiteral("pagos@bulonera.test"),
       {"O'Higgins SA", "ORDEN DE PAGO", "N° PG 100000055X", "FCC- 200000200A", "Caja dólares",
        "35000,00", "Ganancias 60,00", "IVA 15,00", "Ingresos Brutos 25,00", "SUSS 30,00",
        "Anticipo: 34.130,00"}},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tc);
    Envia(c.tc, c.id, c.cuenta);
    // The peer keeps earlier mails, so the expected count grows: 1 after CB, 2 after PG. The new
    // mail is the last one.
    const auto mails = servidor_->mails(++n);
    ASSERT_EQ(mails.size(), n);
    const QJsonObject m = mails.back().info;
    // Compares the whole list, so an extra recipient fails too.
    EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({c.para}));
    // The trigger's subject is followed by the type and number in brackets.
    EXPECT_EQ(m["headers"].toObject()["Subject"].toString(),
              QStringLiteral("Comprobante(%1 %2)").arg(QLatin1String(c.tc), c.id));
    const QString texto = TextoAdjunto(m, QLatin1String(c.tc) + QStringLiteral(".pdf"));
    ASSERT_FALSE(texto.isEmpty());
    // EXPECT and not ASSERT, so one run reports all the missing texts.
    for (const QString& e : c.esperados)
      EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  }
  const QStringList envios = Envios();
  // Fatal on a wrong count, since the lines below index the list.
  ASSERT_EQ(envios.size(), 2);
  EXPECT_TRUE(envios[0].startsWith(QStringLiteral("CB|OK|"))) << envios[0].toStdString();
  EXPECT_TRUE(envios[1].startsWith(QStringLiteral("PG|OK|"))) << envios[1].toStdString();
}

TEST_F(CorreoRecibo, AReceiptWhosePrintDataFailsSendsNothingAndIsLogged) {
  // Without this view the print data can't be built, so the failure comes before there is a report
  // to attach.
  ejecuta(QStringLiteral("DROP VIEW VE_SALDOAPLICACION"));
  // Told in the program's words, with the server's cause once.
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudieron preparar los datos de impresión del "
                                      "comprobante CB ") +
                           kRecibo,
                       QStringLiteral(" No se envió el correo. "));
  // The expected box is registered before this call because it comes up during it.
  Envia("CB", kRecibo, QString());
  cajas_->verify();
  EXPECT_TRUE(servidor_->mails(0, 300).isEmpty());
  const QStringList envios = Envios();
  // A mail that was not sent still leaves one row in the log.
  ASSERT_EQ(envios.size(), 1);
  // No attachment was made: the row names none.
  EXPECT_TRUE(envios[0].startsWith(QStringLiteral("CB|No se pudieron preparar")))
      << envios[0].toStdString();
  EXPECT_TRUE(envios[0].endsWith(u'|')) << envios[0].toStdString();
  EXPECT_EQ(envios[0].count(QStringLiteral("VE_SALDOAPLICACION")), 1) << envios[0].toStdString();
  EXPECT_TRUE(filas("CB", kRecibo).isEmpty()) << "no half-written rows are left to render";
}

TEST_F(CorreoRecibo, AReceiptThatIsNotThereSendsNothing) {
  // The four blanks after CB are one separator plus the three that pad the number "   100009999A"
  // to 13 characters.
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No existe el comprobante CB    100009999A."),
                       QStringLiteral(" No se envió el correo. "));
  Envia("CB", QStringLiteral("   100009999A"), QString());
  cajas_->verify();
  EXPECT_TRUE(servidor_->mails(0, 300).isEmpty());
  const QStringList envios = Envios();
  ASSERT_EQ(envios.size(), 1);
  // Checks just that the row is no success; its wording is left open.
  EXPECT_FALSE(envios[0].contains(QStringLiteral("|OK|"))) << envios[0].toStdString();
}

}  // namespace
