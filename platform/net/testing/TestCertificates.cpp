/*
 * Runs the openssl command line to build a small authority and three more certificates with their
 * keys in one temporary folder, and hands out the file paths. The authority has to come first,
 * because signing the others reads its ca.pem and ca.key from that folder. The steps form a chain
 * that stops at the first failure. The result is built once and shared, so a caller checks ok
 * before it uses a path.
 */
#include "platform/net/testing/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace net_testing {

namespace {

// Success needs a normal end with exit code 0 within 30 s. A missing openssl program fails the
// wait as well. error is written on failure alone and must not be null; the command's stderr is
// read into it.
bool openssl(const QStringList& args, QString* error) {
  QProcess p;
  p.start(QStringLiteral("openssl"), args);
  if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
    return true;
  *error = QStringLiteral("openssl %1: %2")
               .arg(args.join(QLatin1Char(' ')), QString::fromUtf8(p.readAllStandardError()));
  return false;
}

// Comparing the count makes a short write a failure too.
bool writeText(const QString& path, const QByteArray& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Arguments common to the requests: a new P-256 key for each certificate. -nodes leaves the key
// file unencrypted, so nothing stops to ask for a passphrase.
const QStringList kKey = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

// Two steps: a key with its signing request, then the authority's signature on it. The alternative
// names go through the .ext file because "x509 -req" takes its extensions from there, not from the
// subject given to the request.
bool signedBy(const QString& dir, const QString& name, const QString& san, QString* error) {
  const QString base = dir + QLatin1Char('/') + name;
  if (!writeText(base + QStringLiteral(".ext"),
                 "subjectAltName=" + san.toLatin1() + "\nbasicConstraints=CA:FALSE\n"))
    return false;
  return openssl(QStringList{QStringLiteral("req")} + kKey +
                     QStringList{QStringLiteral("-keyout"), base + QStringLiteral(".key"),
                                 QStringLiteral("-out"), base + QStringLiteral(".csr"),
                                 QStringLiteral("-subj"), QStringLiteral("/CN=") + name},
                 error) &&
         openssl(
             {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
              base + QStringLiteral(".csr"), QStringLiteral("-CA"), dir + QStringLiteral("/ca.pem"),
              QStringLiteral("-CAkey"), dir + QStringLiteral("/ca.key"),
              QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
              QStringLiteral("-extfile"), base + QStringLiteral(".ext"), QStringLiteral("-out"),
              base + QStringLiteral(".pem")},
             error);
}

// "req -x509" issues the certificate in one step, signed with its own key. extra is the single
// extension that sets the role: CA:TRUE makes the authority, an address makes an ordinary server.
bool selfSigned(const QString& dir, const QString& name, const QString& extra, QString* error) {
  const QString base = dir + QLatin1Char('/') + name;
  return openssl(
      QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kKey +
          QStringList{QStringLiteral("-keyout"), base + QStringLiteral(".key"),
                      QStringLiteral("-out"), base + QStringLiteral(".pem"),
                      QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                      QStringLiteral("/CN=") + name, QStringLiteral("-addext"), extra},
      error);
}

// The folder is static so that the files outlive this call; it is removed when the program ends.
TestCertificates make() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orv-certs-XXXXXX"));
  TestCertificates c;
  const QString d = dir.path();
  c.ok = selfSigned(d, QStringLiteral("ca"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                    &c.error) &&
         signedBy(d, QStringLiteral("server"), QStringLiteral("IP:127.0.0.1,DNS:localhost"),
                  &c.error) &&
         signedBy(d, QStringLiteral("otro"), QStringLiteral("DNS:otro.example"), &c.error) &&
         selfSigned(d, QStringLiteral("self"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                    &c.error);
  // The paths are filled in even after a failure, so a non-empty path does not prove that its file
  // exists.
  c.caFile = d + QStringLiteral("/ca.pem");
  c.serverCert = d + QStringLiteral("/server.pem");
  c.serverKey = d + QStringLiteral("/server.key");
  c.otherHostCert = d + QStringLiteral("/otro.pem");
  c.otherHostKey = d + QStringLiteral("/otro.key");
  c.selfSignedCert = d + QStringLiteral("/self.pem");
  c.selfSignedKey = d + QStringLiteral("/self.key");
  return c;
}

}  // namespace

// A failed attempt is kept as well: later calls get the same error and openssl is not run again.
const TestCertificates& Certificates() {
  static const TestCertificates certs = make();
  return certs;
}

}  // namespace net_testing
