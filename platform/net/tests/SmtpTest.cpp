/*
 * Sends mail through the SMTP client to local test servers and compares what they received with
 * what was built. The tests take a message from simpleMail, point an account at a peer's port, and
 * send through sendError, which turns a thrown error into a value so that success and failure are
 * compared alike. The peer then hands over the mails it kept as JSON fields and raw bytes, from
 * which partOfType and data pick out single parts. A peer has to be ready before its port is used.
 * The failure cases check the error number and that no mail was kept, except where the server fell
 * silent after taking the whole message.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>

#include "platform/net/SmtpClient.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "platform/vb/RuntimeError.h"

namespace {

using net::MailMessage;
using net::SmtpAccount;
using net::SmtpClient;
using net::SmtpSecurity;
using net_testing::Certificates;
using net_testing::SmtpMode;
using net_testing::SmtpPeer;

// The peers that ask for a login and the accounts built by account() share this pair; the user is
// also the sender address of simpleMail.
const QString kUser = QStringLiteral("deposito@orvolan.test");
const QString kPassword = QStringLiteral("Clave-Secreta-42");

// The name goes into the path unchanged, so a test can create files whose names hold quotes or
// line breaks. The file lasts only as long as the caller's QTemporaryDir, which must outlive the
// send.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  net_testing::WriteBytes(path, bytes);
  return path;
}

// Builds a message that is valid as it stands, so a test that changes one field knows what caused
// a refusal.
MailMessage simpleMail(const QString& to = QStringLiteral("compras@cliente.test")) {
  MailMessage m;
  m.From = QStringLiteral("Envio Automatico<") + kUser + QStringLiteral(">");
  m.To = to;
  m.Subject = QStringLiteral("Comprobante IR 0001-00000045");
  m.HTMLBody = QStringLiteral("<HTML><BODY>Adjuntamos el comprobante.</BODY></HTML>");
  return m;
}

// The user is fixed to kUser, so this account attempts a login. Tests for open servers build their
// own account with an empty user and password instead.
SmtpAccount account(const SmtpPeer& peer, SmtpSecurity security,
                    const QString& password = kPassword) {
  return SmtpAccount{QStringLiteral("127.0.0.1"), QString::number(peer.port()), security, kUser,
                     password};
}

// The number a send raises, 0 when it went out.
vb::RuntimeError sendError(SmtpClient& client, const MailMessage& m) {
  // Only vb::RuntimeError becomes a value; an exception of another type leaves this helper and
  // fails the test.
  try {
    client.Send(m);
  } catch (const vb::RuntimeError& e) {
    return e;
  }
  return vb::RuntimeError(0, QStringLiteral("-"));
}

// Returns the first part of that type, so it suits mails with one part of each type looked for.
// When none matches, the empty object reads as empty strings and the comparison after it fails
// instead of crashing.
QJsonObject partOfType(const QJsonObject& mail, const QString& type) {
  for (const QJsonValue& p : mail["parts"].toArray())
    if (p.toObject()["type"].toString() == type) return p.toObject();
  return QJsonObject();
}

QByteArray data(const QJsonObject& part) {
  return QByteArray::fromBase64(part["data"].toString().toLatin1());
}

// The certificates are needed before the test body runs: a fatal failure in SetUp makes GoogleTest
// skip the body. This applies to the tests with plain peers as well.
class SmtpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Certificates().ok) << Certificates().error.toStdString(); }
  // Options that accept the authority behind the peers' certificates. A client built without them
  // refuses the same server, as the test of untrusted certificates shows.
  net::Options trusting() const {
    net::Options o;
    o.caFile = Certificates().caFile;
    return o;
  }
};

TEST_F(SmtpTest, StartTlsLoginSendsHtmlPicturesAndAttachmentsToEveryRecipient) {
  SmtpPeer peer(SmtpMode::StartTls, kUser, kPassword, Certificates().serverCert,
                Certificates().serverKey);
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  QTemporaryDir dir;
  const QByteArray logo = net_testing::PatternBytes(3000, 7, 1);
  const QByteArray pdf = net_testing::PatternBytes(50000, 13, 1);
  // One bare address, one with a non-ASCII name, and a closing separator that must not add a third
  // recipient.
  MailMessage m = simpleMail(QStringLiteral("compras@cliente.test; Ana Pérez<ana@cliente.test>;"));
  // The dash lies outside Latin-1, so the subject arrives intact only if it travels in an encoding
  // that covers it.
  m.Subject = QStringLiteral("Remito Nº 45 – depósito");
  m.HTMLBody =
      QStringLiteral("<HTML><BODY>Señores:<br /><img src=\"cid:logo.png0\"></BODY></HTML>");
  // The second argument is the content id. It has to equal the text after cid: in the HTML, or the
  // picture would not be found; on the wire it appears in angle brackets.
  m.AddRelatedBodyPart(writeFile(dir, QStringLiteral("logo.png"), logo),
                       QStringLiteral("logo.png0"));
  m.AddAttachment(writeFile(dir, QStringLiteral("IR 00000045.pdf"), pdf));
  SmtpClient client(account(peer, SmtpSecurity::StartTls), trusting());
  ASSERT_EQ(sendError(client, m).Number, 0);

  const auto mails = peer.mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject mail = mails[0].info;
  EXPECT_TRUE(mail["tls"].toBool());
  EXPECT_EQ(mail["login"].toString(), kUser);
  EXPECT_EQ(mail["mail_from"].toString(), kUser);
  // The envelope holds bare addresses in the order of To, without names; the names appear only in
  // the header checked below.
  EXPECT_EQ(mail["rcpt_tos"].toArray(), QJsonArray({QStringLiteral("compras@cliente.test"),
                                                    QStringLiteral("ana@cliente.test")}));
  const QJsonObject headers = mail["headers"].toObject();
  EXPECT_EQ(headers["Subject"].toString(), m.Subject);
  // The message was given without a space before the bracket and arrives with one, because the
  // header is written anew from the parsed name and address instead of being copied.
  EXPECT_EQ(headers["From"].toString(), QStringLiteral("Envio Automatico <") + kUser + ">");
  EXPECT_EQ(headers["To"].toString(),
            QStringLiteral("compras@cliente.test, Ana Pérez <ana@cliente.test>"));
  EXPECT_FALSE(headers["Date"].toString().isEmpty());
  EXPECT_FALSE(headers["Message-ID"].toString().isEmpty());

  EXPECT_EQ(QString::fromUtf8(data(partOfType(mail, QStringLiteral("text/html")))), m.HTMLBody);
  EXPECT_FALSE(partOfType(mail, QStringLiteral("multipart/related")).isEmpty());
  const QJsonObject picture = partOfType(mail, QStringLiteral("image/png"));
  EXPECT_EQ(picture["content_id"].toString(), QStringLiteral("<logo.png0>"));
  // The picture must be inline and the PDF an attachment, which is what sets the two ways of
  // adding a file apart for the reader of the mail.
  EXPECT_EQ(picture["disposition"].toString(), QStringLiteral("inline"));
  EXPECT_EQ(data(picture), logo);
  const QJsonObject attachment = partOfType(mail, QStringLiteral("application/pdf"));
  EXPECT_EQ(attachment["filename"].toString(), QStringLiteral("IR 00000045.pdf"));
  EXPECT_EQ(attachment["disposition"].toString(), QStringLiteral("attachment"));
  EXPECT_EQ(data(attachment), pdf);
  // The login belongs to the session, so the password must not turn up in the message the server
  // keeps.
  EXPECT_FALSE(mails[0].raw.contains(kPassword.toUtf8()));
}

TEST_F(SmtpTest, FileNamesThatCouldBreakAHeaderArriveWholeAndAddNone) {
  SmtpPeer peer(SmtpMode::Plain, QString(), QString());
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  QTemporaryDir dir;
  // An ordinary name, one with CR LF and a header-like line, one with quotes and a backslash, one
  // with non-ASCII characters, and one too long for a single line.
  const QStringList names = {
      QStringLiteral("IR 00000045.pdf"),
      QStringLiteral("vale\r\nX-Inyectado: si\r\n.pdf"),
      QStringLiteral("comillas \"dobles\" y \\barra.pdf"),
      QStringLiteral("Remito Nº 45 – depósito.pdf"),
      QString(100, QChar(0x00F1)) + QStringLiteral(".pdf"),  // 204 bytes, in pieces
  };
  MailMessage m = simpleMail();
  m.AddRelatedBodyPart(writeFile(dir, QStringLiteral("logo\nX-Inyectado: si.png"), "png"),
                       QStringLiteral("logo0"));
  // The name serves as the content too, which leaves no file empty.
  for (const QString& name : names) m.AddAttachment(writeFile(dir, name, name.toUtf8()));
  SmtpClient client({QStringLiteral("127.0.0.1"), QString::number(peer.port()), SmtpSecurity::None,
                     QString(), QString()});
  ASSERT_EQ(sendError(client, m).Number, 0);
  const auto mails = peer.mails(1);
  ASSERT_EQ(mails.size(), 1);

  // Collects the names in the order of the parts. Parts without a file name, such as the HTML
  // body, are passed over, while the header names of each part are still searched for the injected
  // one.
  QStringList received;
  for (const QJsonValue& v : mails[0].info["parts"].toArray()) {
    const QJsonObject part = v.toObject();
    if (!part["filename"].toString().isEmpty()) received << part["filename"].toString();
    for (const QJsonValue& h : part["header_names"].toArray())
      EXPECT_NE(h.toString(), QStringLiteral("X-Inyectado"));
  }
  // The related picture comes first and the attachments follow in the order they were added.
  // Joining both lists with a character that none of the names contains compares count, order and
  // text in one step.
  EXPECT_EQ(received.join(QLatin1Char('|')).toStdString(),
            (QStringList{QStringLiteral("logo\nX-Inyectado: si.png")} + names)
                .join(QLatin1Char('|'))
                .toStdString());
  EXPECT_FALSE(mails[0].info["headers"].toObject().contains(QStringLiteral("X-Inyectado")));
  // A plain ASCII name must keep the simple quoted form and not be encoded like the others.
  EXPECT_TRUE(mails[0].raw.contains("filename=\"IR 00000045.pdf\""));
  // Looks at the raw bytes as well, since a parser could hide a broken header. The 204-byte name
  // cannot fit in a line of 100, so this also proves that it was divided. The split leaves a CR,
  // if there is one, counted in the line.
  for (const QByteArray& line : mails[0].raw.split('\n')) {
    EXPECT_FALSE(line.startsWith("X-Inyectado")) << line.toStdString();
    EXPECT_LE(line.size(), 100) << line.toStdString();
  }
}

TEST_F(SmtpTest, TlsFromTheStartAndPlainWithoutLogin) {
  SmtpPeer tls(SmtpMode::Tls, kUser, kPassword, Certificates().serverCert,
               Certificates().serverKey);
  ASSERT_TRUE(tls.ready()) << tls.log().toStdString();
  // Here TLS begins with the connection itself, without the STARTTLS step of the earlier test; the
  // trusted authority is needed all the same.
  SmtpClient secure(account(tls, SmtpSecurity::Tls), trusting());
  EXPECT_EQ(sendError(secure, simpleMail()).Number, 0);
  ASSERT_EQ(tls.mails(1).size(), 1);
  EXPECT_TRUE(tls.mails()[0].info["tls"].toBool());

  SmtpPeer plain(SmtpMode::Plain, QString(), QString());
  ASSERT_TRUE(plain.ready()) << plain.log().toStdString();
  // An empty user means that no login is attempted, and default options are enough because no
  // certificate is involved.
  SmtpAccount open{QStringLiteral("127.0.0.1"), QString::number(plain.port()), SmtpSecurity::None,
                   QString(), QString()};
  SmtpClient client(open);
  EXPECT_EQ(sendError(client, simpleMail()).Number, 0);
  ASSERT_EQ(plain.mails(1).size(), 1);
  EXPECT_FALSE(plain.mails()[0].info["tls"].toBool());
}

TEST_F(SmtpTest, RefusedLoginAndUntrustedCertificatesHaveTheirOwnErrors) {
  SmtpPeer peer(SmtpMode::StartTls, kUser, kPassword, Certificates().serverCert,
                Certificates().serverKey);
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  // The authority is trusted here, so the connection gets as far as the login and the password is
  // the only thing left to refuse.
  SmtpClient wrongPassword(account(peer, SmtpSecurity::StartTls, QStringLiteral("otra-clave")),
                           trusting());
  const vb::RuntimeError refused = sendError(wrongPassword, simpleMail());
  EXPECT_EQ(refused.Number, net::kErrLoginFailed);
  // The description may be shown or logged, so it must not repeat the password that was tried.
  EXPECT_FALSE(refused.Description.contains(QStringLiteral("otra-clave")));

  // Without the installation's authority the same server is not trusted, and says why.
  SmtpClient untrusted(account(peer, SmtpSecurity::StartTls));
  const vb::RuntimeError e = sendError(untrusted, simpleMail());
  EXPECT_EQ(e.Number, net::HResultOf(net::kInvalidCa));
  EXPECT_TRUE(e.Description.contains(QStringLiteral("CA_CERTIFICADOS")));
  EXPECT_FALSE(e.Description.contains(kPassword));

  // The authority is trusted this time and the certificate is for another host. The name error,
  // not the authority error, is expected, which shows that the two checks are told apart.
  SmtpPeer otherHost(SmtpMode::Tls, kUser, kPassword, Certificates().otherHostCert,
                     Certificates().otherHostKey);
  ASSERT_TRUE(otherHost.ready()) << otherHost.log().toStdString();
  SmtpClient mismatch(account(otherHost, SmtpSecurity::Tls), trusting());
  EXPECT_EQ(sendError(mismatch, simpleMail()).Number, net::HResultOf(net::kCertNameInvalid));
  // Looked at after all three attempts, so neither a refused login nor a refused certificate let a
  // message through.
  EXPECT_TRUE(peer.mails().isEmpty());
  EXPECT_TRUE(otherHost.mails().isEmpty());
}

TEST_F(SmtpTest, PasswordIsNeverSentOverAPlainConnection) {
  // This peer knows the user and password and would accept them, so the refusal has to come from
  // the client.
  SmtpPeer plain(SmtpMode::Plain, kUser, kPassword);  // offers AUTH, no STARTTLS
  ASSERT_TRUE(plain.ready()) << plain.log().toStdString();
  SmtpClient client(account(plain, SmtpSecurity::None));
  const vb::RuntimeError e = sendError(client, simpleMail());
  // A security error, not kErrLoginFailed: the login is not tried and then refused, it is
  // withheld.
  EXPECT_EQ(e.Number, net::HResultOf(net::kSecureFailure));
  EXPECT_TRUE(e.Description.contains(QStringLiteral("sin cifrar"))) << e.Description.toStdString();
  EXPECT_TRUE(plain.mails().isEmpty());
}

TEST_F(SmtpTest, BadHeadersAndAccountDataAreRefusedBeforeConnecting) {
  QTemporaryDir dir;
  // Each case changes one thing in a message and account that would otherwise be sent. Text that
  // is present but malformed gives vbErrInvalidCall, a missing recipient or server gives
  // kErrMissingData, and an unusable port gives kErrAccountData. A recipient list of separators
  // alone counts as missing, not malformed.
  struct Case {
    const char* what;
    std::function<void(MailMessage&, SmtpAccount&)> change;
    long number;
  };
  const Case cases[] = {
      {"subject with a line break",
       [](MailMessage& m, SmtpAccount&) { m.Subject += QStringLiteral("\r\nBcc: otro@x.test"); },
       vb::vbErrInvalidCall},
      {"recipient with a line break",
       [](MailMessage& m, SmtpAccount&) { m.To = QStringLiteral("a@b.test\nBcc: otro@x.test"); },
       vb::vbErrInvalidCall},
      {"sender with a line break",
       [](MailMessage& m, SmtpAccount&) { m.From = QStringLiteral("Yo\r\n<a@b.test>"); },
       vb::vbErrInvalidCall},
      {"malformed recipient",
       [](MailMessage& m, SmtpAccount&) { m.To = QStringLiteral("sin-arroba"); },
       vb::vbErrInvalidCall},
      {"no recipient", [](MailMessage& m, SmtpAccount&) { m.To = QStringLiteral(" ; "); },
       net::kErrMissingData},
      {"no server", [](MailMessage&, SmtpAccount& a) { a.server.clear(); }, net::kErrMissingData},
      {"port not a number", [](MailMessage&, SmtpAccount& a) { a.port = QStringLiteral("x25"); },
       net::kErrAccountData},
  };
  // A working server stands ready, so a case that slipped past the checks would leave a mail to be
  // seen after the loop.
  SmtpPeer peer(SmtpMode::Plain, QString(), QString());
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  for (const Case& c : cases) {
    // Both are built anew in each round; otherwise the change of one case would carry over into
    // the next.
    MailMessage m = simpleMail();
    SmtpAccount a{QStringLiteral("127.0.0.1"), QString::number(peer.port()), SmtpSecurity::None,
                  QString(), QString()};
    c.change(m, a);
    SmtpClient client(a);
    EXPECT_EQ(sendError(client, m).Number, c.number) << c.what;
  }
  EXPECT_TRUE(peer.mails().isEmpty());

  // Files are checked when they are added, not at the send: an empty path or an absent file throws
  // here, before any account is involved.
  MailMessage m;
  EXPECT_THROW(m.AddAttachment(QString()), vb::RuntimeError);
  EXPECT_THROW(m.AddAttachment(dir.filePath(QStringLiteral("no-existe.pdf"))), vb::RuntimeError);
  EXPECT_THROW(m.AddRelatedBodyPart(dir.filePath(QStringLiteral("no.png")), QStringLiteral("a")),
               vb::RuntimeError);
}

TEST_F(SmtpTest, RecipientRefusedByTheServerSendsNothing) {
  SmtpPeer peer(SmtpMode::Plain, QString(), QString());
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  SmtpClient client({QStringLiteral("127.0.0.1"), QString::number(peer.port()), SmtpSecurity::None,
                     QString(), QString()});
  // The first recipient is acceptable and the second is not. The whole mail is given up, so nobody
  // receives it and a corrected second attempt does not reach the first recipient twice.
  const vb::RuntimeError e =
      sendError(client, simpleMail(QStringLiteral("a@cliente.test;rechazado@cliente.test")));
  EXPECT_EQ(e.Number, net::kErrServerRejected);
  // The server's own reply reaches the caller with its codes, since it tells which kind of refusal
  // it was.
  EXPECT_TRUE(e.Description.contains(QStringLiteral("550 5.1.1 Destinatario desconocido")))
      << e.Description.toStdString();
  EXPECT_TRUE(peer.mails().isEmpty());
}

TEST_F(SmtpTest, UnreachableAndSilentServers) {
  // Nothing is expected to listen on port 1, so the connection is refused at once. That must read
  // as no connection, unlike the silent server below, which gives a timeout.
  SmtpAccount refused{QStringLiteral("127.0.0.1"), QStringLiteral("1"), SmtpSecurity::None,
                      QString(), QString()};
  SmtpClient noServer(refused);
  EXPECT_EQ(sendError(noServer, simpleMail()).Number, net::kErrNoConnection);

  net_testing::SilentPeer silent;
  net::Options quick;
  quick.connectTimeoutMs = 1000;  // the greeting belongs to the connection
  quick.stallTimeoutMs = 1000;
  SmtpClient slow({QStringLiteral("127.0.0.1"), QString::number(silent.port()), SmtpSecurity::None,
                   QString(), QString()},
                  quick);
  EXPECT_EQ(sendError(slow, simpleMail()).Number, net::HResultOf(net::kTimeout));
}

TEST_F(SmtpTest, ASilentServerIsLeftAtTheLimitAndAMailItMayHaveKeptSaysSo) {
  using Stall = net_testing::SmtpStall;
  struct Case {
    const char* what;
    Stall stall;
    int limitMs;
    long number;  // 0: sent
    int mailsKept;
  };
  // Limits long enough that a second wait for the goodbye would show.
  const Case cases[] = {
      {"silent after RCPT: not sent",
       {Stall::At::Rcpt, 20},
       3000,
       net::HResultOf(net::kTimeout),
       0},
      {"silent after the final dot", {Stall::At::Data, 20}, 3000, net::kErrOutcomeUnknown, 1},
      {"a slow answer within the limit", {Stall::At::Data, 1}, 3000, 0, 1},
  };
  // The call, and the connection, end at the limit: the goodbye is not waited for.
  const int kGoodbyeMs = 2000;
  for (const Case& c : cases) {
    SmtpPeer peer(SmtpMode::StartTls, kUser, kPassword, Certificates().serverCert,
                  Certificates().serverKey, c.stall);
    ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
    net::Options limits = trusting();
    limits.stallTimeoutMs = c.limitMs;
    QElapsedTimer clock;
    clock.start();
    // Declared outside the inner block so that the error outlives the client.
    vb::RuntimeError e(0, QString());
    {
      // The client is destroyed at the end of this block, before the clock is read, so time spent
      // closing the connection counts too.
      SmtpClient client(account(peer, SmtpSecurity::StartTls), limits);
      e = sendError(client, simpleMail());
    }
    const qint64 tookMs = clock.elapsed();
    EXPECT_EQ(e.Number, c.number) << c.what << ": " << e.Description.toStdString();
    EXPECT_LT(tookMs, c.limitMs + kGoodbyeMs) << c.what;
    // In the case after the final dot the server did keep the mail although the call failed, which
    // is why that error cannot say it was not sent.
    EXPECT_EQ(peer.mails(c.mailsKept, 1000).size(), c.mailsKept) << c.what;
    if (c.number == net::kErrOutcomeUnknown) {
      EXPECT_TRUE(e.Description.startsWith(QStringLiteral("Puede haberse enviado")));
    }
    // The mail that went out has no broken connection to look for.
    if (c.number == 0) continue;
    // The connection is dropped at the limit, while the server is still silent.
    qint64 silentSince = 0, closedAt = 0;
    // The close is noticed by the peer on its own time, so its events are polled every 50 ms for
    // up to 3 seconds.
    const QDeadlineTimer patience(3000);
    while (!closedAt && !patience.hasExpired()) {
      for (const auto& ev : peer.events()) {
        if (ev.what.startsWith(QStringLiteral("stall"))) silentSince = ev.atMs;
        // A close counts only once a stall has been seen; both times come from the peer's events,
        // so their difference needs no other clock.
        if (ev.what == QStringLiteral("closed") && silentSince) closedAt = ev.atMs;
      }
      QThread::msleep(50);
    }
    // Still 0 means that the peer saw no close while the loop was waiting.
    ASSERT_GT(closedAt, 0) << c.what;
    EXPECT_LT(closedAt - silentSince, c.limitMs + kGoodbyeMs) << c.what;
  }
}

}  // namespace
