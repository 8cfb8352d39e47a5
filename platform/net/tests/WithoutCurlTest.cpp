// libcurl missing at run time: a broken libcurl.so.4 first in the loader's path, in a process of
// its own (this program again), as on a machine where the library is absent or damaged.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/net/FtpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/Files.h"
#include "platform/vb/RuntimeError.h"

namespace {

// Set only in the environment of the inner process; it decides which of the two tests runs and
// which is skipped.
constexpr const char* kInner = "ORV_SIN_LIBCURL";
// Only this beginning is compared, because the loader's own words follow it and can differ between
// systems.
const QString kReason = QStringLiteral("No se pudo cargar libcurl.so.4: ");

// The inner run: every client says the loader's reason, never a lost connection or a bad
// answer of a server it never reached.
TEST(WithoutCurlInside, MailWebAndFtpSayTheLoadersReason) {
  if (qEnvironmentVariableIsEmpty(kInner))
    GTEST_SKIP() << "runs only in the process of WithoutCurl, where libcurl cannot be loaded";
  // The message is complete, so missing data cannot be the cause of the error.
  net::MailMessage m;
  m.From = QStringLiteral("deposito@orvolan.test");
  m.To = QStringLiteral("compras@cliente.test");
  m.Subject = QStringLiteral("Comprobante");
  m.HTMLBody = QStringLiteral("<p>Hola</p>");
  try {
    net::SmtpClient({QStringLiteral("127.0.0.1"), QStringLiteral("1"), net::SmtpSecurity::None,
                     QString(), QString()})
        .Send(m);
    // Records the failure without leaving the test, so the other clients are still tried.
    ADD_FAILURE() << "the mail went";
  } catch (const vb::RuntimeError& e) {
    EXPECT_EQ(e.Number, net::HResultOf(net::kModuleNotFound));
    EXPECT_TRUE(e.Description.startsWith(kReason)) << e.Description.toStdString();
  }

  net::HttpRequest request;
  request.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:1/"));
  try {
    request.send();
    ADD_FAILURE() << "the request was answered";
  } catch (const vb::RuntimeError& e) {
    EXPECT_EQ(e.Number, net::HResultOf(net::kModuleNotFound));
    EXPECT_TRUE(e.Description.startsWith(kReason)) << e.Description.toStdString();
  }
  QTemporaryDir dir;
  QString error;
  // A download reports failure by its result of 0 and the error text, not by an exception.
  EXPECT_EQ(
      net::DownloadToFile(QStringLiteral("http://127.0.0.1:1/a"), dir.filePath("a"), {}, &error),
      0);
  EXPECT_TRUE(error.startsWith(kReason)) << error.toStdString();

  // The FTP client returns false and keeps its message, in which the loader's reason follows a
  // prefix of its own.
  net::FtpClient ftp;
  EXPECT_FALSE(
      ftp.OpenConnection(QStringLiteral("127.0.0.1"), QStringLiteral("u"), QStringLiteral("p"), 1));
  EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(
      QStringLiteral("InternetConnect error code: 126 Message: ") + kReason))
      << ftp.GetLastErrorMessage().toStdString();
}

TEST(WithoutCurl, MailWebAndFtpSayTheLoadersReason) {
  if (!qEnvironmentVariableIsEmpty(kInner)) GTEST_SKIP() << "already without libcurl";
  QTemporaryDir lib;
  ASSERT_TRUE(lib.isValid());
  // The text is no shared library, so the loader finds the name and fails to load it.
  ASSERT_TRUE(
      net_testing::WriteBytes(lib.filePath(QStringLiteral("libcurl.so.4")), "not a library"));
  // The loader reads its path when a process starts, so the change needs a new process.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString path = env.value(QStringLiteral("LD_LIBRARY_PATH"));
  // The previous path is kept for the other libraries. When it is empty no colon is added, since
  // an empty entry would mean the current directory.
  env.insert(QStringLiteral("LD_LIBRARY_PATH"),
             lib.path() + (path.isEmpty() ? QString() : QLatin1Char(':') + path));
  env.insert(QString::fromLatin1(kInner), QStringLiteral("1"));
  QProcess inner;
  inner.setProcessEnvironment(env);
  inner.setProcessChannelMode(QProcess::MergedChannels);
  // The filter leaves this test out of the inner run, so it does not start itself again.
  inner.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WithoutCurlInside.*")});
  ASSERT_TRUE(inner.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(inner.readAll());
  EXPECT_EQ(inner.exitCode(), 0) << out.toStdString();
  // The exit code is also 0 when the inner test is skipped or none matches the filter, so the
  // output must show that one test passed.
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

}  // namespace
