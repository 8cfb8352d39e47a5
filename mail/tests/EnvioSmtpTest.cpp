// The form's send against a real SMTP server (aiosmtpd, started by SmtpPeer on 127.0.0.1):
// the mail as received, the log, the errors.

#include "mail/AccionesFormulario.h"
#include "mail/FormularioEnviar.h"
#include "mail/ListaAdjuntos.h"
#include "mail/tests/PruebaCorreo.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QUrl>

using namespace mail;
using net_testing::Certificates;
using net_testing::SmtpMode;
using net_testing::SmtpPeer;

namespace {

const QString kUser = QStringLiteral("deposito@orvolan.test");
const QString kClave = QStringLiteral("Clave-Secreta-42");

// Returns the first part of that content type, or an empty object when there is none. Reading a
// field of the empty object gives an empty value, so a missing part shows up as a failed
// comparison and not as a crash.
QJsonObject parte(const QJsonObject& mail, const QString& tipo) {
  for (const QJsonValue& p : mail["parts"].toArray())
    if (p.toObject()["type"].toString() == tipo) return p.toObject();
  return {};
}
QByteArray datos(const QJsonObject& p) {
  return QByteArray::fromBase64(p["data"].toString().toLatin1());
}

// Fixture for sends that go through a live SMTP server. It adds the test certificate authority to
// the base fixture and supplies a form already filled in; each test changes just the fields it is
// about and then calls cmdSend_Click.
class EnvioSmtp : public PruebaCorreo {
 protected:
  void SetUp() override {
    PruebaCorreo::SetUp();
    ASSERT_TRUE(Certificates().ok) << Certificates().error.toStdString();
    // The servers started by peer() present a certificate from this test authority by default, so
    // it has to be installed before a form sends. The setting outlives the test, which is why
    // TearDown puts it back to empty.
    net::SetInstallationCaFile(Certificates().caFile);
    // The list of multiple recipients is global and keeps the choice of an earlier test. Entry 0
    // is a blank placeholder; addresses start at index 1.
    gDestinosMultiples = {QString()};
  }
  void TearDown() override {
    net::SetInstallationCaFile(QString());
    PruebaCorreo::TearDown();
  }
  QString archivo(const QString& nombre, const QByteArray& bytes) {
    const QString ruta = dir_.filePath(nombre);
    net_testing::WriteBytes(ruta, bytes);
    return ruta;
  }
  // The form for a plain, valid mail. The port is read from the running server, so the peer must
  // still exist when this is called. The recipient ends in a separator and a space on purpose: the
  // server must still get one address and the log must show it without them.
  FormularioEnviar formulario(const SmtpPeer& peer, const QString& clave = kClave) {
    FormularioEnviar f;
    f.cuenta = {QStringLiteral("Otro"),
                kUser,
                clave,
                QStringLiteral("Depósito"),
                QStringLiteral("127.0.0.1"),
                QString::number(peer.port())};
    f.CarpetaTrabajo = dir_.path();
    // With an account set, the sender comes from the account's name and address. This text would
    // show in the From header if that rule were broken.
    f.De = QStringLiteral("no se usa con cuenta");
    f.Para = QStringLiteral("compras@cliente.test; ");
    f.Asunto = QStringLiteral("Remito (IR 000100000045A)");
    f.Mensaje = QStringLiteral("Adjuntamos el remito.");
    f.TxtComen = QStringLiteral("Entrega del lunes");
    f.TC = QStringLiteral("IR");
    f.IdComprobante = QStringLiteral("000100000045A");
    f.Cuenta = QStringLiteral("000100000045A");
    return f;
  }
  // Starts a server that accepts kUser with kClave. The pointer lets a test stop the server early
  // by resetting it; otherwise it lives until the test ends.
  std::unique_ptr<SmtpPeer> peer(SmtpMode modo = SmtpMode::StartTls,
                                 const QString& cert = Certificates().serverCert,
                                 const QString& key = Certificates().serverKey,
                                 net_testing::SmtpStall silencio = {}) {
    auto p = std::make_unique<SmtpPeer>(modo, kUser, kClave, cert, key, silencio);
    EXPECT_TRUE(p->ready()) << p->log().toStdString();
    return p;
  }
};

TEST_F(EnvioSmtp, UnEnvioLlegaConCuerpoImagenesYAdjuntosYQuedaRegistrado) {
  auto servidor = peer();
  const QByteArray logo = net_testing::PatternBytes(2000, 7, 1);
  const QByteArray pdf = net_testing::PatternBytes(40000, 13, 1);
  const QString rutaLogo = archivo(QStringLiteral("mi logo.png"), logo);
  QTemporaryDir fuera;
  // The same picture bytes are also put in a folder outside CarpetaTrabajo. The page below refers
  // to both files, so the number of image parts tells whether the outside one was taken.
  net_testing::WriteBytes(fuera.filePath(QStringLiteral("ajeno.png")), logo);
  FormularioEnviar f = formulario(*servidor);
  f.ArchivoWeb =
      archivo(QStringLiteral("vista.htm"),
              (QStringLiteral("<HTML><img src=\"") + QUrl::fromLocalFile(rutaLogo).toString() +
               QStringLiteral("\"><IMG SRC='") +
               QUrl::fromLocalFile(fuera.filePath(QStringLiteral("ajeno.png"))).toString() +
               QStringLiteral("'></HTML>"))
                  .toUtf8());
  // The trailing separator must not count as a second, nameless attachment that stops the send.
  f.txtAttach = archivo(QStringLiteral("IR 45.pdf"), pdf) + QLatin1Char(';');
  // MostrarAntes brings the confirmation box expected below and the call to descargar after a good
  // send. With it off, as in the next test, a good send shows no box.
  f.MostrarAntes = true;
  bool descargado = false;
  f.descargar = [&] { descargado = true; };
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Mensaje enviado correctamente"),
                       QStringLiteral("Estado de envío"));
  cmdSend_Click(f);

  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject m = mails[0].info;
  EXPECT_TRUE(m["tls"].toBool());
  EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({QStringLiteral("compras@cliente.test")}));
  EXPECT_EQ(m["headers"].toObject()["Subject"].toString(), f.Asunto);
  EXPECT_EQ(m["headers"].toObject()["From"].toString(), QStringLiteral("Depósito <") + kUser + ">");
  const QString html = QString::fromUtf8(datos(parte(m, QStringLiteral("text/html"))));
  EXPECT_TRUE(html.startsWith(QStringLiteral(
      "Adjuntamos el remito.<br /><br />Entrega&nbsp;del&nbsp;lunes<BR /><BR /><BR />")))
      << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<table width=\"100%\"")));
  const QJsonObject imagen = parte(m, QStringLiteral("image/png"));
  // The content id is built from the file name with its space turned into an underscore, followed
  // by a number: "mi logo.png" gives mi_logo.png0.
  EXPECT_EQ(imagen["content_id"].toString(), QStringLiteral("<mi_logo.png0>"));
  EXPECT_EQ(datos(imagen), logo);
  int imagenes = 0;
  for (const QJsonValue& p : m["parts"].toArray()) imagenes += p.toObject()["type"] == "image/png";
  EXPECT_EQ(imagenes, 1);  // the picture outside the work folder stays out
  EXPECT_EQ(datos(parte(m, QStringLiteral("application/pdf"))), pdf);
  // The password is needed to log in, but no copy of it may travel inside the message.
  EXPECT_FALSE(mails[0].raw.contains(kClave.toUtf8()));

  EXPECT_TRUE(f.seEnvio);
  EXPECT_TRUE(descargado);
  EXPECT_TRUE(f.cmdSendHabilitado);
  EXPECT_EQ(f.lstStatus, QStringList{QStringLiteral("Mensaje enviado!")});
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  EXPECT_EQ(log("Para"), QStringList{QStringLiteral("compras@cliente.test")});
  EXPECT_EQ(log("CuentaEmail"), QStringList{kUser});
  EXPECT_EQ(log("IdComprobante"), QStringList{QStringLiteral("000100000045A")});
  // The log keeps plain text with the comment first, although in this mail the comment went below
  // the message. The log's order does not follow OptArriba.
  EXPECT_EQ(log("mensaje"),
            QStringList{QStringLiteral("Entrega del lunes\r\n\r\n\r\nAdjuntamos el remito.")});
}

TEST_F(EnvioSmtp, UnNombreDeAdjuntoNoAgregaEncabezados) {
  auto servidor = peer();
  // A file name may hold line breaks. Written as it is into a header, this one would end the line
  // and start a new header called X-Inyectado; it has to be encoded so that the receiver decodes
  // the same name and the raw mail has no such line.
  const QString nombre = QStringLiteral("vale\r\nX-Inyectado: si\r\n.pdf");
  FormularioEnviar f = formulario(*servidor);
  f.txtAttach = archivo(nombre, "%PDF-1.4");
  cmdSend_Click(f);
  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject pdf = parte(mails[0].info, QStringLiteral("application/pdf"));
  EXPECT_EQ(pdf["filename"].toString(), nombre);
  EXPECT_EQ(datos(pdf), QByteArray("%PDF-1.4"));
  EXPECT_FALSE(mails[0].raw.contains("\nX-Inyectado"));
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  EXPECT_EQ(log("Adjunto"), QStringList{f.txtAttach});
}

// Files picked for the form whose names hold the separator and quotes arrive whole, each one
// with its name and bytes; the box and the log keep one text that names both.
TEST_F(EnvioSmtp, UnAdjuntoConPuntoYComaOComillasEnElNombreLlegaEntero) {
  auto servidor = peer();
  const QString raro = archivo(QStringLiteral("va\"le;x.pdf"), "%PDF-1.4 raro");
  const QString comun = archivo(QStringLiteral("IR 45.pdf"), "%PDF-1.4 comun");
  FormularioEnviar f = formulario(*servidor);
  // AgregaAdjuntos has to be used here, not a direct assignment to txtAttach: it joins the paths
  // so that a separator or quote inside a name can be told from one between names.
  AgregaAdjuntos(f, {raro, comun});
  cmdSend_Click(f);
  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  // Keyed by file name, so the comparison checks that each name came with its own bytes and does
  // not depend on the order of the parts.
  QMap<QString, QByteArray> llegados;
  for (const QJsonValue& p : mails[0].info["parts"].toArray())
    if (p.toObject()["type"] == "application/pdf")
      llegados.insert(p.toObject()["filename"].toString(), datos(p.toObject()));
  EXPECT_EQ(llegados, (QMap<QString, QByteArray>{{QStringLiteral("va\"le;x.pdf"), "%PDF-1.4 raro"},
                                                 {QStringLiteral("IR 45.pdf"), "%PDF-1.4 comun"}}));
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  // The logged text is split with the same function that reads the box, which proves that a log
  // row still gives back both original paths.
  EXPECT_EQ(SeparaAdjuntos(log("Adjunto").value(0)), QStringList({raro, comun}));
}

// A server that does not answer: the first box is the program's own text for a mail that
// could not reach its server; the error box and the log row name the server that did not answer.
TEST_F(EnvioSmtp, UnServidorDetenidoSeInformaYQuedaRegistradoConSuNombre) {
  auto servidor = peer();
  // The form must be filled before the server is stopped, since it takes the port from it. That
  // port is then looked for in the logged status.
  FormularioEnviar f = formulario(*servidor);
  servidor.reset();  // stopped: nothing listens on its port any more
  const QString donde = QStringLiteral("127.0.0.1");
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral(" No hay conexión a internet. Proceso cancelado."),
                       QStringLiteral("Error al enviar correo"));
  // Ignore ends the attempt and leads to the third box. The boxes are listed in the order in which
  // the send shows them.
  cajas_->expectMsgBox(dialogs::vbIgnore, donde);
  cajas_->expectMsgBox(dialogs::vbOK, donde, QStringLiteral(" Error al enviar el amil "));
  cmdSend_Click(f);
  const QStringList estados = log("status");
  ASSERT_EQ(estados.size(), 1);
  EXPECT_TRUE(estados[0].contains(donde) && estados[0].contains(f.cuenta.Puerto))
      << estados[0].toStdString();
}

TEST_F(EnvioSmtp, UnNuloEnAsuntoParaOAdjuntoSeNombraYQuedaUnaFilaFallida) {
  auto servidor = peer();
  // A string holding the single character zero. It is built from a QChar because a zero inside a
  // plain C literal would be taken as the end of the text.
  const QString nul(QChar(0));
  struct Caso {
    const char* campo;
    std::function<void(FormularioEnviar&)> cambia;
    QString escrito;  // the column as the log keeps it
  };
  const QString pdf = archivo(QStringLiteral("IR 45.pdf"), "%PDF-1.4");
  // Each case puts the zero character in one field. The log writes it as a backslash followed by
  // the digit 0, so "Remito", zero, "45" is stored as Remito\045 and nothing after the zero is
  // lost. In the attachment case this also keeps the real ending, .exe, visible after .pdf.
  const Caso casos[] = {
      {"Asunto", [&](FormularioEnviar& f) { f.Asunto = QStringLiteral("Remito") + nul + "45"; },
       QStringLiteral("Remito\\045")},
      {"Para", [&](FormularioEnviar& f) { f.Para = QStringLiteral("compras@cliente.test") + nul; },
       QStringLiteral("compras@cliente.test\\0")},
      {"Adjunto", [&](FormularioEnviar& f) { f.txtAttach = pdf + nul + QStringLiteral(".exe"); },
       pdf + QStringLiteral("\\0.exe")},
  };
  for (const Caso& c : casos) {
    // The log is emptied for each case, so the single row found afterwards belongs to the field
    // under test.
    ejecuta(QStringLiteral("DELETE FROM V_MA_EMAILMOV"));
    FormularioEnviar f = formulario(*servidor);
    c.cambia(f);
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("carácter nulo"),
                         QStringLiteral(" No se envió el correo. "));
    cajas_->expectMsgBox(dialogs::vbIgnore);
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("carácter nulo"),
                         QStringLiteral(" Error al enviar el amil "));
    cmdSend_Click(f);
    const QStringList estados = log("status");
    ASSERT_EQ(estados.size(), 1) << c.campo;
    EXPECT_TRUE(estados[0].contains(QStringLiteral("carácter nulo (código 0)")))
        << c.campo << ": " << estados[0].toStdString();
    EXPECT_EQ(log(c.campo), QStringList{c.escrito}) << c.campo;
  }
  // Checked once after the loop, on the server that all three cases shared: none of the forms may
  // have delivered a mail.
  EXPECT_TRUE(servidor->mails(0, 300).isEmpty());
}

TEST_F(EnvioSmtp, CadaDestinoDeLaSeleccionMultipleRecibeElMismoCuerpo) {
  auto servidor = peer();
  FormularioEnviar f = formulario(*servidor);
  f.OptArriba = true;
  // MostrarAntes is on, yet no box is expected: a multiple selection goes out without a
  // confirmation for each address.
  f.MostrarAntes = true;
  // This fixed text in Para makes the send take its recipients from gDestinosMultiples. Each
  // address gets its own mail, not one mail addressed to both.
  f.Para = QString::fromLatin1(kSeleccionMultiple);
  gDestinosMultiples = {QString(), QStringLiteral("a@cliente.test"),
                        QStringLiteral("b@cliente.test")};
  cmdSend_Click(f);  // no notice per address
  const auto mails = servidor->mails(2);
  ASSERT_EQ(mails.size(), 2);
  for (int i = 0; i < 2; ++i) {
    // Mail i goes to entry i + 1, because entry 0 is the blank placeholder.
    EXPECT_EQ(mails[i].info["rcpt_tos"].toArray(), QJsonArray({gDestinosMultiples[i + 1]}));
    const QString html =
        QString::fromUtf8(datos(parte(mails[i].info, QStringLiteral("text/html"))));
    // The body must be built from the untouched message for each address. If the comment were
    // added to a text that is reused, the second mail would carry it twice and this count would be
    // 2.
    EXPECT_EQ(html.count(QStringLiteral("Entrega&nbsp;del&nbsp;lunes")), 1) << i;
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("Entrega&nbsp;del&nbsp;lunes<br /><br />Adjuntamos")));
  }
  EXPECT_EQ(log("Para"),
            QStringList({QStringLiteral("a@cliente.test"), QStringLiteral("b@cliente.test")}));
  EXPECT_EQ(log("mensaje")[1],
            QStringLiteral("Entrega del lunes\r\n\r\n\r\nAdjuntamos el remito."));
}

TEST_F(EnvioSmtp, UnaClaveRechazadaSeInformaYQuedaRegistradaComoFallida) {
  auto servidor = peer();
  // Both answers to the error box are tried. Ignore is followed by a closing error box, Abort by
  // none, and either way the form must be usable again.
  for (int respuesta : {int(dialogs::vbIgnore), int(dialogs::vbAbort)}) {
    FormularioEnviar f = formulario(*servidor, QStringLiteral("otra"));
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("no son correctas."),
                         QStringLiteral(" No se envió el correo "));
    cajas_->expectMsgBox(respuesta);
    if (respuesta == dialogs::vbIgnore)
      cajas_->expectMsgBox(dialogs::vbOK, QString(), QStringLiteral(" Error al enviar el amil "));
    cmdSend_Click(f);
    EXPECT_FALSE(f.seEnvio);
    EXPECT_TRUE(f.cmdSendHabilitado) << respuesta;  // "Abortar" gives the button back too
  }
  EXPECT_TRUE(servidor->mails(0, 300).isEmpty());
  const QStringList estados = log("status");
  ASSERT_EQ(estados.size(), 2);
  for (const QString& e : estados) {
    EXPECT_NE(e, QStringLiteral("OK"));
    // The rejected password must not leak into the log through the error text.
    EXPECT_FALSE(e.contains(QStringLiteral("otra")));
  }
}

// The form stays open after a failed send: sending again carries the comment once, as the
// first attempt would have.
TEST_F(EnvioSmtp, ReenviarTrasUnFalloLlevaElComentarioUnaVez) {
  auto servidor = peer();
  FormularioEnviar f = formulario(*servidor, QStringLiteral("otra"));
  f.MostrarAntes = true;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("no son correctas."));
  cajas_->expectMsgBox(dialogs::vbIgnore);
  cajas_->expectMsgBox(dialogs::vbOK, QString(), QStringLiteral(" Error al enviar el amil "));
  // With MostrarAntes on, the failed send adds this fourth box, which the earlier
  // rejected-password test does not get.
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("posibles razones"));
  cmdSend_Click(f);
  ASSERT_FALSE(f.seEnvio);

  // The same form object is sent again with the right password. Any change that the failed attempt
  // made to its message or comment would show in this second mail.
  f.cuenta.Clave = kClave;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Mensaje enviado correctamente"));
  cmdSend_Click(f);
  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QString html = QString::fromUtf8(datos(parte(mails[0].info, QStringLiteral("text/html"))));
  EXPECT_TRUE(html.startsWith(
      QStringLiteral("Adjuntamos el remito.<br /><br />Entrega&nbsp;del&nbsp;lunes<BR />")))
      << html.toStdString();
  // The failed attempt and the good one each leave a row, and both hold the same text. If the
  // comment piled up, the second row would differ from the first.
  EXPECT_EQ(log("mensaje"),
            QStringList(2, QStringLiteral("Entrega del lunes\r\n\r\n\r\nAdjuntamos el remito.")));
}

TEST_F(EnvioSmtp, UnCertificadoNoConfiableNoRecibeLaClave) {
  // This server's certificate is self-signed, while the installed authority is still the one from
  // SetUp. The certificate check therefore fails and the send has to stop there, even though the
  // user and password would have been accepted.
  auto servidor =
      peer(SmtpMode::StartTls, Certificates().selfSignedCert, Certificates().selfSignedKey);
  FormularioEnviar f = formulario(*servidor);
  cajas_->expectMsgBox(dialogs::vbOK, QString(), QStringLiteral(" No se envió el correo. "));
  cajas_->expectMsgBox(dialogs::vbIgnore);
  cajas_->expectMsgBox(dialogs::vbOK, QString(), QStringLiteral(" Error al enviar el amil "));
  cmdSend_Click(f);
  EXPECT_TRUE(servidor->mails(0, 300).isEmpty());
  ASSERT_EQ(log("status").size(), 1);
  EXPECT_NE(log("status")[0], QStringLiteral("OK"));
}

TEST_F(EnvioSmtp, LoQueNoPuedeSalirNoSeEnviaNiSeRegistraComoEnviado) {
  // The three blocks share one server and one log, so the totals at the end cover them together:
  // no mail, and two failed rows from the second and third blocks.
  auto servidor = peer();
  {  // no recipient: only the warning
    FormularioEnviar f = formulario(*servidor);
    f.Para = QStringLiteral("  ");
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Debe informar la cuenta del destinatario"));
    cmdSend_Click(f);
  }
  // This has to be checked before the next block: a missing recipient is refused so early that no
  // row is written, while later failures do write one.
  EXPECT_TRUE(log("status").isEmpty());
  {  // no account: told, logged as failed
    FormularioEnviar f = formulario(*servidor);
    f.cuenta = CuentaCorreo{};
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No hay una cuenta de correo"));
    cmdSend_Click(f);
    EXPECT_TRUE(f.cmdSendHabilitado);
  }
  {  // a missing attachment: the mail does not go without it
    FormularioEnviar f = formulario(*servidor);
    f.txtAttach = dir_.filePath(QStringLiteral("no-existe.pdf"));
    cajas_->expectMsgBox(dialogs::vbOK, QString(), QStringLiteral(" No se envió el correo. "));
    cajas_->expectMsgBox(dialogs::vbIgnore);
    cajas_->expectMsgBox(dialogs::vbOK, QString(), QStringLiteral(" Error al enviar el amil "));
    cmdSend_Click(f);
  }
  EXPECT_TRUE(servidor->mails(0, 300).isEmpty());
  const QStringList estados = log("status");
  ASSERT_EQ(estados.size(), 2);
  EXPECT_NE(estados[0], QStringLiteral("OK"));
  EXPECT_NE(estados[1], QStringLiteral("OK"));
}

// A server that keeps the mail and says nothing after the final dot: the wait ends at the
// limit and the mail is neither sent nor failed, but may have gone.
class EnvioSinRespuesta : public EnvioSmtp {
 protected:
  // A server that takes the message data and then falls silent. With veces at 1 the first attempt
  // stalls and the second is answered; the test that passes 0 makes a single attempt, which
  // stalls.
  std::unique_ptr<SmtpPeer> callado(int veces) {
    return peer(SmtpMode::StartTls, Certificates().serverCert, Certificates().serverKey,
                {net_testing::SmtpStall::At::Data, 20, veces});
  }
  FormularioEnviar formularioConLimite(const SmtpPeer& p) {
    FormularioEnviar f = formulario(p);
    // One second without an answer ends the wait, so that the tests do not sit through the usual
    // limit.
    f.limites.stallTimeoutMs = 1000;
    f.MostrarAntes = true;
    return f;
  }
};

TEST_F(EnvioSinRespuesta, QuedaRegistradoComoQuePuedeHaberseEnviado) {
  auto servidor = callado(0);
  FormularioEnviar f = formularioConLimite(*servidor);
  // An unanswered send has its own notice, and after Ignore no closing error box follows: telling
  // the user that it failed could lead to a second copy of a mail that did arrive.
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Puede haberse enviado"),
                       QStringLiteral("Estado de envío"));
  cajas_->expectMsgBox(dialogs::vbIgnore, QStringLiteral("Puede haberse enviado"));
  QElapsedTimer reloj;
  reloj.start();
  cmdSend_Click(f);
  // The limit is one second; the rest of the four leaves time for connecting and logging in, and
  // still shows that the wait was cut short.
  EXPECT_LT(reloj.elapsed(), 4000);
  EXPECT_EQ(servidor->mails(1).size(), 1);  // the server kept it
  EXPECT_FALSE(f.seEnvio);
  EXPECT_TRUE(f.cmdSendHabilitado);
  const QStringList estados = log("status");
  ASSERT_EQ(estados.size(), 1);
  EXPECT_TRUE(estados[0].startsWith(QStringLiteral("Puede haberse enviado")))
      << estados[0].toStdString();
  EXPECT_EQ(f.lstStatus, QStringList{estados[0]});  // the same words on screen and in the log
}

TEST_F(EnvioSinRespuesta, ReintentarQueSaleQuedaComoEnviado) {
  auto servidor = callado(1);
  FormularioEnviar f = formularioConLimite(*servidor);
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Puede haberse enviado"),
                       QStringLiteral("Estado de envío"));
  // Retry sends the whole mail again. The server kept the first copy, so two arrive, which is the
  // price of retrying an uncertain send.
  cajas_->expectMsgBox(dialogs::vbRetry);
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Mensaje enviado correctamente"),
                       QStringLiteral("Estado de envío"));
  cmdSend_Click(f);
  EXPECT_EQ(servidor->mails(2).size(), 2);
  EXPECT_TRUE(f.seEnvio);
  // The outcome of the last attempt replaces the uncertain one: one line on screen and one row in
  // the log, both saying that the mail was sent.
  EXPECT_EQ(f.lstStatus, QStringList{QStringLiteral("Mensaje enviado!")});
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
}

}  // namespace
