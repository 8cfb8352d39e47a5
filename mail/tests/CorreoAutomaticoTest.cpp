// The automatic mail of a saved voucher, with its report as a PDF, to a real SMTP server.

#include "mail/CorreoAutomatico.h"
#include "mail/FrmEnviar.h"
#include "mail/ImpresionCorreo.h"
#include "mail/tests/PruebaCorreo.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

using namespace mail;
using net_testing::Certificates;

namespace {

// The printing road as a test stands it in: the voucher's report written as a real PDF.
class ImpresionPrueba : public ImpresionCorreo {
 public:
  bool datos = true;
  QStringList archivos;
  bool GeneraDatos(const QString&, const QString&, const QString&, const QString&) override {
    return datos;
  }
  void Imprime(const QString& TC, const QString& Id, QString&, const QString& archivo,
               int tipo) override {
    archivos << archivo;
    if (tipo == 31) {
      QPdfWriter pdf(archivo);
      QPainter p(&pdf);
      p.drawText(QPointF(200, 400), QStringLiteral("Comprobante %1 %2").arg(TC, Id));
    } else {
      QFile f(archivo);
      if (f.open(QIODevice::WriteOnly)) f.write("<HTML>vista</HTML>");
    }
  }
};

QByteArray lee(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CorreoAutomatico : public PruebaCorreo {
 protected:
  void SetUp() override {
    PruebaCorreo::SetUp();
    ASSERT_TRUE(Certificates().ok);
    net::SetInstallationCaFile(Certificates().caFile);
    peer_ = std::make_unique<net_testing::SmtpPeer>(net_testing::SmtpMode::StartTls, kUser, kClave,
                                                    Certificates().serverCert,
                                                    Certificates().serverKey);
    ASSERT_TRUE(peer_->ready()) << peer_->log().toStdString();
    usuario(QStringLiteral("Yahoo"), kUser, kClave, QStringLiteral("Depósito"),
            QStringLiteral("127.0.0.1"));
    // The kind from the company, so that its port is the server's.
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = ''"));
    fijaCfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
    fijaCfg(QStringLiteral("email_puerto"), QString::number(peer_->port()));
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET email_ServerOtro = '127.0.0.1'"));
    auto impresion = std::make_unique<ImpresionPrueba>();
    impresion_ = impresion.get();
    InstalaImpresionCorreo(std::move(impresion));
  }
  void TearDown() override {
    LiberaFrmEnviar();
    InstalaImpresionCorreo(nullptr);
    net::SetInstallationCaFile(QString());
    PruebaCorreo::TearDown();
  }
  void activador(const char* codigos, int baja, const char* sinConfirmacion, const char* asunto) {
    ejecuta(QStringLiteral("INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, "
                           "Para, Asunto, mensaje) VALUES ('%1', %2, %3, 'yo', "
                           "'compras@cliente.test', '%4', 'Le enviamos el comprobante')")
                .arg(QString::fromLatin1(codigos))
                .arg(baja)
                .arg(QString::fromLatin1(sinConfirmacion), QString::fromLatin1(asunto)));
  }
  void verifica(const QString& TC, QString cuenta = QString()) {
    bool pantalla = false, forzar = false;
    VerificaeMail(cuenta, TC, QStringLiteral("000100000045A"), pantalla, forzar);
  }
  // The file names under the temporary folder's E-MAILS folder.
  QStringList archivosEnvio() {
    QStringList r;
    for (QDirIterator it(dir_.filePath(QStringLiteral("E-MAILS")), QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      r << it.next();
    return r;
  }

  const QString kUser = QStringLiteral("deposito@orvolan.test");
  const QString kClave = QStringLiteral("k-9");
  std::unique_ptr<net_testing::SmtpPeer> peer_;
  ImpresionPrueba* impresion_ = nullptr;
};

TEST_F(CorreoAutomatico, UnRemitoGrabadoSaleConSuPdfSegunElActivadorExacto) {
  activador("RMC", 0, "1", "Remito de compra");
  activador("IR, RM", 0, "1", "Remito");
  activador("RM", 1, "1", "De baja");
  verifica(QStringLiteral("RM"));

  const auto mails = peer_->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject m = mails[0].info;
  EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({QStringLiteral("compras@cliente.test")}));
  EXPECT_EQ(m["headers"].toObject()["Subject"].toString(),
            QStringLiteral("Remito(RM 000100000045A)"));
  const QStringList archivos = archivosEnvio();
  ASSERT_EQ(archivos.size(), 1) << archivos.join(' ').toStdString();  // the preview file is gone
  EXPECT_TRUE(archivos[0].endsWith(QStringLiteral("/000100000045A1.PDF")));
  QByteArray pdf;
  for (const QJsonValue& p : m["parts"].toArray())
    if (p.toObject()["type"] == "application/pdf")
      pdf = QByteArray::fromBase64(p.toObject()["data"].toString().toLatin1());
  EXPECT_EQ(pdf, lee(archivos[0]));
  QProcess texto;
  texto.start(QStringLiteral("pdftotext"), {archivos[0], QStringLiteral("-")});
  ASSERT_TRUE(texto.waitForFinished(10000));
  EXPECT_TRUE(texto.readAllStandardOutput().contains("Comprobante RM 000100000045A"));
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  EXPECT_EQ(log("TC"), QStringList{QStringLiteral("RM")});
  EXPECT_FALSE(FrmEnviarVisible());
}

TEST_F(CorreoAutomatico, SinActivadorNoSeHaceNada) {
  activador("RMC", 0, "1", "Remito de compra");
  verifica(QStringLiteral("RM"));
  EXPECT_TRUE(impresion_->archivos.isEmpty());
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("E-MAILS"))));
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
  EXPECT_TRUE(log("status").isEmpty());
}

TEST_F(CorreoAutomatico, SinAdjuntoElCorreoNoSaleYQuedaComoFallido) {
  activador("RM", 0, "1", "Remito");
  impresion_->datos = false;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se pudieron preparar los datos"));
  verifica(QStringLiteral("RM"));
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
  ASSERT_EQ(log("status").size(), 1);
  EXPECT_NE(log("status")[0], QStringLiteral("OK"));
}

TEST_F(CorreoAutomatico, ConConfirmacionSeMuestraElFormularioLleno) {
  activador("RM", 0, "NULL", "Remito");
  verifica(QStringLiteral("RM"), QStringLiteral("../../fuera"));
  ASSERT_TRUE(FrmEnviarVisible());
  const FormularioEnviar& d = gFrmEnviar().d;
  EXPECT_TRUE(d.MostrarAntes);
  EXPECT_EQ(d.Cuenta, QStringLiteral("../../fuera"));
  EXPECT_EQ(d.Para, QStringLiteral("compras@cliente.test"));
  EXPECT_EQ(d.TxtComen, QStringLiteral("Le enviamos el comprobante"));
  // The account's text names the file, which stays in the work folder.
  EXPECT_TRUE(d.txtAttach.startsWith(d.CarpetaTrabajo)) << d.txtAttach.toStdString();
  EXPECT_FALSE(d.txtAttach.mid(d.CarpetaTrabajo.size()).contains(QLatin1Char('/')));
  EXPECT_TRUE(QFile::exists(d.txtAttach));
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
}

TEST(ActivadorTest, ElTipoDebeFigurarEntero) {
  EXPECT_TRUE(ActivadorIncluye(QStringLiteral("IR,RM"), QStringLiteral("rm")));
  EXPECT_TRUE(ActivadorIncluye(QStringLiteral(" RM "), QStringLiteral("RM")));
  EXPECT_FALSE(ActivadorIncluye(QStringLiteral("RMC"), QStringLiteral("RM")));
  EXPECT_FALSE(ActivadorIncluye(QStringLiteral("IR"), QStringLiteral("%")));
  EXPECT_FALSE(ActivadorIncluye(QStringLiteral("IR"), QString()));
  EXPECT_EQ(CodigoFormato(QStringLiteral("pdf")), 31);
  EXPECT_EQ(CodigoFormato(QStringLiteral("XLS")), 25);
  EXPECT_EQ(CodigoFormato(QStringLiteral("DOC")), 0);
}

}  // namespace
