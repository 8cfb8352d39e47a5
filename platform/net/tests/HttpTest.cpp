/*
 * Runs HttpRequest and DownloadToFile against a real HTTP or HTTPS server process on the loopback.
 * A request is used in a fixed order: open, then headers and time limits, then send, after which
 * status and body can be read; opening again starts the next exchange on the same object.
 * Transport failures are raised as vb::RuntimeError, which sendError turns into a value to
 * compare, while an HTTP error status is an ordinary answer. DownloadToFile reports through its
 * return value and an error text instead.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "platform/net/HttpRequest.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "platform/vb/RuntimeError.h"

namespace {

using net::HttpRequest;
using net_testing::Certificates;
using net_testing::HttpPeer;
using net_testing::PatternBytes;
using net_testing::ReadBytes;

// The error a request raises, or number 0 when it raised none.
vb::RuntimeError sendError(HttpRequest& r) {
  // Other exception types pass through and fail the test.
  try {
    r.send();
  } catch (const vb::RuntimeError& e) {
    return e;
  }
  return vb::RuntimeError(0, QStringLiteral("-"));
}

// The plain-HTTP tests share one peer, which saves starting a process for each of them. They can
// do so as long as no test leaves anything behind in it.
class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { peer_ = new HttpPeer(); }
  static void TearDownTestSuite() { delete peer_; }
  // A fatal failure in SetUp keeps the test's body from running, so a peer that did not start
  // gives its log instead of a row of refused connections.
  void SetUp() override { ASSERT_TRUE(peer_->ready()) << peer_->log().toStdString(); }
  static QString url(const QString& path) { return peer_->url(path); }
  static HttpPeer* peer_;
};
HttpPeer* HttpTest::peer_ = nullptr;

TEST_F(HttpTest, GetReadsStatusTextAndBytes) {
  HttpRequest r;
  r.open(QStringLiteral("GET"), url(QStringLiteral("/json")));
  r.send();
  EXPECT_EQ(r.status(), 200);
  // The accent shows that the bytes were decoded into text; the next answer does the same from
  // another charset.
  EXPECT_EQ(r.responseText(), QStringLiteral("{\"data\": {\"description\": \"Café con leche\"}}"));

  r.open(QStringLiteral("GET"), url(QStringLiteral("/latin")));
  r.send();
  EXPECT_EQ(r.responseText(), QStringLiteral("Año ñandú"));  // charset=windows-1252

  r.open(QStringLiteral("GET"), url(QStringLiteral("/bytes?size=70000")));
  r.send();
  // Compares the raw body, because text decoding could hide a lost or changed byte.
  EXPECT_EQ(r.responseBody(), PatternBytes(70000));  // NULs and all
}

TEST_F(HttpTest, RedirectIsFollowedAndErrorStatusesAreAnswersNotFailures) {
  HttpRequest r;
  r.open(QStringLiteral("GET"), url(QStringLiteral("/redirect?to=/json")));
  r.send();
  // The status is that of the final answer, not of the redirect.
  EXPECT_EQ(r.status(), 200);
  EXPECT_TRUE(r.responseText().contains(QStringLiteral("Café")));
  for (int code : {404, 428, 500}) {
    r.open(QStringLiteral("GET"), url(QStringLiteral("/status/%1").arg(code)));
    // send() returns normally for these codes, and the server's body stays readable.
    r.send();
    EXPECT_EQ(r.status(), code);
    EXPECT_EQ(r.responseText(), QStringLiteral("estado %1").arg(code));
  }
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
  HttpRequest r;
  r.open(QStringLiteral("POST"), url(QStringLiteral("/echo")));
  // Headers belong to the request that was opened, so they are set between open and send.
  r.setRequestHeader(QStringLiteral("Content-Type"),
                     QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
  r.setRequestHeader(QStringLiteral("Accept"), QStringLiteral("text/plain"));
  r.setTimeouts(5000, 5000, 10000, 30000);
  r.send(QStringLiteral("servidor=srv&modulo=ventas%2Fpanel"));
  ASSERT_EQ(r.status(), 200);
  const QJsonObject echo = QJsonDocument::fromJson(r.responseBody()).object();
  EXPECT_EQ(echo["method"].toString(), QStringLiteral("POST"));
  // The echo carries the body in Base64, so it can be compared exactly: %2F must arrive as it was
  // written, not decoded or encoded again.
  EXPECT_EQ(QByteArray::fromBase64(echo["body"].toString().toLatin1()),
            QByteArray("servidor=srv&modulo=ventas%2Fpanel"));
  const QJsonObject headers = echo["headers"].toObject();
  EXPECT_EQ(headers["Content-Type"].toString(),
            QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
  EXPECT_EQ(headers["Accept"].toString(), QStringLiteral("text/plain"));
}

TEST_F(HttpTest, ProxyOfTheEnvironmentIsUsed) {
  // The peer answers a proxy's request as well: the host below is never resolved.
  const QByteArray old = qgetenv("http_proxy");
  // The peer's own base address serves as the proxy. It is a setting of the whole process, so it
  // has to be put back for the tests that follow.
  qputenv("http_proxy", url(QString()).toLatin1());
  HttpRequest r;
  r.open(QStringLiteral("GET"), QStringLiteral("http://servidor-remoto.invalid/json"));
  // sendError catches the failure, so the environment is restored before anything is checked.
  const vb::RuntimeError e = sendError(r);
  if (old.isEmpty())
    qunsetenv("http_proxy");
  else
    qputenv("http_proxy", old);
  EXPECT_EQ(e.Number, 0) << e.Description.toStdString();
  // Names under .invalid never resolve, so a 200 can come only through the proxy.
  EXPECT_EQ(r.status(), 200);
}

TEST_F(HttpTest, HeaderWithLineBreakOrNulIsRefusedSayingSo) {
  HttpRequest r;
  r.open(QStringLiteral("GET"), url(QStringLiteral("/echo")));
  // The first value would add a header of its own; the second ends in a NUL, appended as a QChar
  // because a literal would not show it clearly.
  for (const QString& valor : {QStringLiteral("a\r\nX-Otro: 1"), QStringLiteral("a") + QChar(0)}) {
    try {
      r.setRequestHeader(QStringLiteral("Accept"), valor);
      // Reached when no error was raised, which without this line would pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const vb::RuntimeError& e) {
      EXPECT_TRUE(e.Description.contains(QStringLiteral("caracteres nulos")))
          << e.Description.toStdString();
    }
  }
}

TEST_F(HttpTest, FailedConnectHasItsOwnNumber) {
  // Port 1 on the loopback: nothing listens there, the connection is refused.
  HttpRequest r;
  r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:1/x?ApiKey=SECRETO"));
  const vb::RuntimeError e = sendError(r);
  EXPECT_EQ(e.Number, net::kErrCannotConnect);
  // The number is spelled out as well, since callers may compare with the literal. -2147012867 is
  // 0x80072EFD: 0x80070000 with 12029 in the low 16 bits.
  EXPECT_EQ(e.Number, -2147012867L);
  // The query of an address can hold a key, so the message must not repeat it.
  EXPECT_FALSE(e.Description.contains(QStringLiteral("SECRETO")));
}

TEST_F(HttpTest, TimeLimitsEndSlowAndSilentServers) {
  HttpRequest r;
  r.open(QStringLiteral("GET"), url(QStringLiteral("/slow?ms=4000")));
  // Limits of 1000 ms against an answer asked to take 4000 ms.
  r.setTimeouts(1000, 1000, 1000, 1000);
  EXPECT_EQ(sendError(r).Number, net::HResultOf(net::kTimeout));

  // Here the connection is made but no byte ever comes, so the limit on waiting for the answer has
  // to end it.
  net_testing::SilentPeer silent;
  r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/").arg(silent.port()));
  r.setTimeouts(1000, 1000, 1000, 1000);
  EXPECT_EQ(sendError(r).Number, net::HResultOf(net::kTimeout));
}

TEST_F(HttpTest, TruncatedOrDroppedAnswerIsAFailure) {
  for (const char* path : {"/truncated", "/dropped"}) {
    HttpRequest r;
    r.open(QStringLiteral("GET"), url(QString::fromLatin1(path)));
    EXPECT_EQ(sendError(r).Number, net::HResultOf(net::kConnectionAborted)) << path;
    // A partial answer is not left readable: status and body look as if nothing had arrived.
    EXPECT_EQ(r.status(), 0);
    EXPECT_TRUE(r.responseBody().isEmpty());
  }
}

TEST_F(HttpTest, ProgressIsReportedAndCanCancel) {
  HttpRequest r;
  qint64 last = 0, total = 0;
  r.options().progress = [&](qint64 done, qint64 all) {
    last = done;
    total = all;
    return true;
  };
  r.open(QStringLiteral("GET"), url(QStringLiteral("/bytes?size=200000")));
  r.send();
  // The last report equals the full size, so a progress bar reaches its end.
  EXPECT_EQ(last, 200000);
  EXPECT_EQ(total, 200000);

  // A Cancel button: the token stops the transfer in progress.
  auto token = std::make_shared<net::CancelToken>();
  r.options().cancel = token;
  // Waits for the first bytes, so the stop falls inside the transfer. The callback still returns
  // true, which leaves the token as the one thing that can end it.
  r.options().progress = [&](qint64 done, qint64) {
    if (done > 0) token->cancel();
    return true;
  };
  r.open(QStringLiteral("GET"), url(QStringLiteral("/trickle?size=50&ms=100")));
  EXPECT_EQ(sendError(r).Number, net::HResultOf(net::kCancelled));
}

TEST_F(HttpTest, SizeCapStopsAnOversizedAnswer) {
  HttpRequest r;
  r.options().maxBytes = 1000;
  r.open(QStringLiteral("GET"), url(QStringLiteral("/bytes?size=5000")));
  const vb::RuntimeError e = sendError(r);
  EXPECT_EQ(e.Number, net::HResultOf(net::kInvalidServerResponse));
  // The message tells the limit that was passed, 1000 for this answer of 5000 bytes.
  EXPECT_TRUE(e.Description.contains(QStringLiteral("1000"))) << e.Description.toStdString();
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyWithAWholeBody) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("foto.jpg"));
  ASSERT_TRUE(net_testing::WriteBytes(path, "buena"));
  QString error;
  // 0 means that no complete answer came, with the reason in error; otherwise the result is the
  // HTTP status.
  EXPECT_EQ(net::DownloadToFile(url(QStringLiteral("/truncated")), path, {}, &error), 0);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(net::DownloadToFile(url(QStringLiteral("/status/404")), path, {}, &error), 404);
  // Checked after both failures: neither the cut body nor the text of the 404 page may replace the
  // good file.
  EXPECT_EQ(ReadBytes(path), QByteArray("buena"));
  EXPECT_EQ(net::DownloadToFile(url(QStringLiteral("/bytes?size=3000")), path, {}, &error), 200);
  EXPECT_EQ(ReadBytes(path), PatternBytes(3000));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind

  HttpRequest r;
  r.open(QStringLiteral("GET"), url(QStringLiteral("/bytes?size=10")));
  r.send();
  ASSERT_TRUE(r.saveResponseBody(path));
  // 10 bytes over an earlier 3000: nothing of the longer file may remain.
  EXPECT_EQ(ReadBytes(path), PatternBytes(10));
}

TEST(HttpsTest, CertificateIsCheckedAndAnInstallationAuthorityTrusted) {
  const auto& certs = Certificates();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  // Each later row changes one thing from the first: the authority is not named, the certificate
  // is not signed by it, or the host name does not match.
  struct Case {
    QString cert, key;
    bool withCa;
    long number;  // 0: answered
  };
  const Case cases[] = {
      {certs.serverCert, certs.serverKey, true, 0},
      {certs.serverCert, certs.serverKey, false, net::HResultOf(net::kInvalidCa)},
      {certs.selfSignedCert, certs.selfSignedKey, true, net::HResultOf(net::kInvalidCa)},
      {certs.otherHostCert, certs.otherHostKey, true, net::HResultOf(net::kCertNameInvalid)},
  };
  for (const Case& c : cases) {
    HttpPeer peer(c.cert, c.key);
    ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
    HttpRequest r;
    if (c.withCa) r.options().caFile = certs.caFile;
    r.open(QStringLiteral("GET"), peer.url(QStringLiteral("/json")));
    const vb::RuntimeError e = sendError(r);
    EXPECT_EQ(e.Number, c.number) << c.cert.toStdString() << " " << e.Description.toStdString();
    if (c.number == 0) {
      EXPECT_EQ(r.status(), 200);
    }
    // Just these cases can be cured by naming an authority, so that is where the message has to
    // point to the setting.
    if (c.number == net::HResultOf(net::kInvalidCa)) {
      EXPECT_TRUE(e.Description.contains(QStringLiteral("CA_CERTIFICADOS")));
    }
  }
}

// Begun on https, a call stays on https: a redirect to plain http is refused, and a download
// leaves the file as it was; a redirect from https to https is followed.
TEST(HttpsTest, ARedirectToPlainHttpIsRefused) {
  const auto& certs = Certificates();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  HttpPeer segura(certs.serverCert, certs.serverKey), plana;
  ASSERT_TRUE(segura.ready() && plana.ready());
  // An https address of the first peer that sends the client on to the plain one.
  const QString aPlana =
      segura.url(QStringLiteral("/redirect?to=") + plana.url(QStringLiteral("/bytes?size=10")));
  // One set of options for both ways in: assigned to the request here, passed to DownloadToFile
  // below.
  net::Options o;
  o.caFile = certs.caFile;

  HttpRequest r;
  r.options() = o;
  r.open(QStringLiteral("GET"), aPlana);
  const vb::RuntimeError e = sendError(r);
  EXPECT_EQ(e.Number, net::HResultOf(net::kRedirectFailed)) << e.Description.toStdString();
  EXPECT_TRUE(e.Description.contains(QStringLiteral("http://"))) << e.Description.toStdString();
  // The plain peer would have sent 10 bytes; an empty body shows that they were not handed over.
  EXPECT_TRUE(r.responseBody().isEmpty());
  // The target has no scheme or host, so it stays on the https peer and is followed.
  r.open(QStringLiteral("GET"), segura.url(QStringLiteral("/redirect?to=/bytes?size=10")));
  r.send();
  EXPECT_EQ(r.status(), 200);
  EXPECT_EQ(r.responseBody(), PatternBytes(10));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("foto.jpg"));
  ASSERT_TRUE(net_testing::WriteBytes(path, "buena"));
  QString error;
  // The refusal counts as a failed transfer, hence 0 and not the redirect's own status.
  EXPECT_EQ(net::DownloadToFile(aPlana, path, o, &error), 0);
  EXPECT_EQ(error, net::MakeFailure(net::kRedirectFailed, QStringLiteral("de una dirección "
                                                                         "https:// a una http://"))
                       .description);
  EXPECT_EQ(ReadBytes(path), QByteArray("buena"));
  // From plain http, redirects go on as before.
  EXPECT_EQ(net::DownloadToFile(plana.url(QStringLiteral("/redirect?to=/bytes?size=10")), path, {},
                                &error),
            200);
  // The same path now holds the new 10 bytes, so the earlier refusal did not block the file.
  EXPECT_EQ(ReadBytes(path), PatternBytes(10));
}

}  // namespace
