// The mail form: its layout, the address book's choice, opening attachments and F2.

#include "data/Dll_Utiles.h"
#include "mail/AccionesFormulario.h"
#include "mail/FrmEnviar.h"
#include "mail/tests/PruebaCorreo.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"

#include <QJsonArray>
#include <QPlainTextEdit>

using namespace mail;
using net_testing::Certificates;

TEST(AccionesFormularioTest, LaLibretaDeDireccionesLlenaPara) {
  FormularioEnviar f;
  EligeDestinos(f, {QStringLiteral("a@x.test")});
  EXPECT_EQ(f.Para, QStringLiteral("a@x.test"));
  EligeDestinos(f, {QStringLiteral("a@x.test"), QStringLiteral("b@x.test")});
  EXPECT_EQ(f.Para, QStringLiteral("Seleccion Multiple"));
  EXPECT_EQ(gDestinosMultiples, QStringList({QString(), "a@x.test", "b@x.test"}));
  EligeDestinos(f, {});
  EXPECT_TRUE(f.Para.isEmpty());
  EXPECT_EQ(gDestinosMultiples.size(), 3);  // the previous choice stays
  AgregaAdjuntos(f, {QStringLiteral("/a"), QStringLiteral("/b")});
  AgregaAdjuntos(f, {QStringLiteral("/c")});
  EXPECT_EQ(f.txtAttach, QStringLiteral("/a;/b;/c"));
}

TEST_F(PruebaCorreo, SoloSeAbrenAdjuntosDeLaCarpetaDeTrabajo) {
  QTemporaryDir fuera;
  const QString ajeno = fuera.filePath(QStringLiteral("programa.sh"));
  net_testing::WriteBytes(ajeno, "#!/bin/sh\n");
  const QString propio = dir_.filePath(QStringLiteral("C1.PDF"));
  net_testing::WriteBytes(propio, "%PDF");
  FormularioEnviar f;
  f.CarpetaTrabajo = dir_.path();
  for (const QString& pedido :
       {ajeno, propio + QLatin1Char(';') + propio, dir_.filePath(QStringLiteral("no.pdf")),
        dir_.filePath(QStringLiteral("../x")), QStringLiteral("https://orvolan.example/")}) {
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("carpeta de trabajo del correo"));
    EXPECT_FALSE(AbrirAdjunto(f, pedido, true)) << pedido.toStdString();
  }
  EXPECT_TRUE(ArchivoDeTrabajo(f, propio));
}

TEST_F(PruebaCorreo, ElFormularioEnviaConF2LoQueElUsuarioCambio) {
  ASSERT_TRUE(Certificates().ok);
  net::SetInstallationCaFile(Certificates().caFile);
  const QString kUser = QStringLiteral("deposito@orvolan.test");
  net_testing::SmtpPeer peer(net_testing::SmtpMode::StartTls, kUser, QStringLiteral("k-9"),
                             Certificates().serverCert, Certificates().serverKey);
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  usuario(QStringLiteral("Otro"), kUser, gUtiles().EncriptaTexto(QStringLiteral("k-9")),
          QStringLiteral("Depósito"), QStringLiteral("127.0.0.1"));
  ejecuta(
      QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = ''"));  // kind and port of the company
  fijaCfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
  fijaCfg(QStringLiteral("email_puerto"), QString::number(peer.port()));
  const QByteArray pdf = net_testing::PatternBytes(30000, 5, 1);
  const QString adjunto = dir_.filePath(QStringLiteral("C1.PDF"));
  net_testing::WriteBytes(adjunto, pdf);

  FrmEnviar* f = new FrmEnviar();
  forms::testing::FormDriver driver(f);
  EXPECT_EQ(f->d.cuenta.Puerto, QString::number(peer.port()));
  EXPECT_TRUE(f->TxtMensaje->isHidden());
  f->d.MostrarAntes = true;
  f->d.Asunto = QStringLiteral("Remito");
  f->d.Mensaje = QStringLiteral("Adjunto el remito");
  f->d.txtAttach = adjunto;
  f->MuestraValores();
  f->show();
  driver.As<forms::TextBox>(QStringLiteral("TxtFields(2)"))
      ->SetText(QStringLiteral("Remito corregido"));
  driver.As<forms::TextBox>(QStringLiteral("TxtFields(1)"))
      ->SetText(QStringLiteral("a@cliente.test; b@cliente.test"));
  driver.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Mensaje enviado correctamente"));
  driver.Press(grid::vbKeyF2);

  const auto mails = peer.mails(1);
  ASSERT_EQ(mails.size(), 1);
  EXPECT_EQ(mails[0].info["rcpt_tos"].toArray(),
            QJsonArray({QStringLiteral("a@cliente.test"), QStringLiteral("b@cliente.test")}));
  EXPECT_EQ(mails[0].info["headers"].toObject()["Subject"].toString(),
            QStringLiteral("Remito corregido"));
  bool conPdf = false;
  for (const QJsonValue& p : mails[0].info["parts"].toArray())
    conPdf |= QByteArray::fromBase64(p.toObject()["data"].toString().toLatin1()) == pdf;
  EXPECT_TRUE(conPdf);
  EXPECT_EQ(log("Asunto"), QStringList{QStringLiteral("Remito corregido")});
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  EXPECT_FALSE(f->Loaded());  // shown for confirmation: unloaded after the send
  net::SetInstallationCaFile(QString());
}
