/*
 * Runs a throwaway D-Bus session bus and a keyring daemon as child processes, with their files in
 * one temporary folder. The constructor brings up the bus and publishes its address in the
 * environment, which is how the daemon and the dbus-send probe reach it. The daemon can then be
 * stopped and started again on the same folder, so its stored data lasts between runs. A failure
 * in the constructor or in a start is left as text in error_, and ready() is simply the absence of
 * that text.
 */
#include "platform/secrets/testing/PrivateSecretService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace secrets_testing {

struct PrivateSecretService::Private {
  // Declared first and so destroyed last: the folder must outlast the two processes that use files
  // in it.
  QTemporaryDir dir;
  QProcess bus;
  QProcess keyring;
  QByteArray address;
};

namespace {

// No service folders: a name nobody owns is never started on demand.
const char* const kConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

const QByteArray kKeyringPassword = "clave-del-llavero-de-prueba";

}  // namespace

PrivateSecretService& PrivateSecretService::instance() {
  static PrivateSecretService service;
  return service;
}

PrivateSecretService::PrivateSecretService() : d_(new Private) {
  if (!d_->dir.isValid()) {
    error_ = QStringLiteral("no temporary folder");
    return;
  }
  const QDir dir(d_->dir.path());
  for (const char* sub : {"home", "data", "run"}) dir.mkdir(QLatin1String(sub));
  // A runtime directory is expected to be open to its owner alone, so the mode is set here and not
  // left to the umask.
  QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString config = dir.filePath(QStringLiteral("bus.conf"));
  QFile f(config);
  if (!f.open(QIODevice::WriteOnly) ||
      f.write(
          QString::fromLatin1(kConfig).arg(dir.filePath(QStringLiteral("bus-socket"))).toUtf8()) <
          0) {
    error_ = QStringLiteral("cannot write %1").arg(config);
    return;
  }
  f.close();
  // --nofork keeps the daemon as this QProcess's own child, so terminate() reaches it;
  // --print-address=1 writes the address to standard output, where it is read below.
  d_->bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
  if (!d_->bus.waitForStarted(5000)) {
    error_ = QStringLiteral("dbus-daemon does not start: ") + d_->bus.errorString();
    return;
  }
  QElapsedTimer t;
  t.start();
  while (!d_->bus.canReadLine() && t.elapsed() < 10000) d_->bus.waitForReadyRead(100);
  d_->address = d_->bus.readLine().trimmed();
  if (d_->address.isEmpty()) {
    error_ = QStringLiteral("dbus-daemon gave no address: ") +
             QString::fromLocal8Bit(d_->bus.readAllStandardError());
    return;
  }
  // This changes the whole test process: child processes started later, such as dbus-send in
  // secretsOwned(), inherit the address.
  qputenv("DBUS_SESSION_BUS_ADDRESS", d_->address);
}

PrivateSecretService::~PrivateSecretService() {
  // The keyring goes first because stopKeyring() still asks the bus who owns the name.
  stopKeyring();
  if (d_->bus.state() != QProcess::NotRunning) {
    d_->bus.terminate();
    d_->bus.waitForFinished(5000);
  }
  delete d_;
}

// Asks the bus itself whether the name has an owner. A dbus-send that fails or prints nothing
// lacks the expected text, so it counts as not owned.
bool PrivateSecretService::secretsOwned() const {
  QProcess ask;
  ask.start(QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
             QStringLiteral("string:org.freedesktop.secrets")});
  ask.waitForFinished(5000);
  return ask.readAllStandardOutput().contains("boolean true");
}

bool PrivateSecretService::startKeyring() {
  // error_ is never cleared, so after one failed start ready() stays false and later calls return
  // here.
  if (!ready()) return false;
  if (d_->keyring.state() != QProcess::NotRunning) return true;
  const QDir dir(d_->dir.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(d_->address));
  d_->keyring.setProcessEnvironment(env);
  d_->keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                     QStringLiteral("--components=secrets")});
  if (!d_->keyring.waitForStarted(5000)) {
    error_ = QStringLiteral("gnome-keyring-daemon does not start: ") + d_->keyring.errorString();
    return false;
  }
  // With --unlock the daemon reads the password from standard input up to its end, so the channel
  // has to be closed after writing.
  d_->keyring.write(kKeyringPassword);
  d_->keyring.waitForBytesWritten(5000);
  d_->keyring.closeWriteChannel();
  QElapsedTimer t;
  t.start();
  // A running process does not own the name yet, so the bus is asked every 50 ms until it does,
  // the daemon exits or ten seconds pass.
  while (!secretsOwned()) {
    if (t.elapsed() > 10000 || d_->keyring.state() == QProcess::NotRunning) {
      error_ = QStringLiteral("gnome-keyring-daemon does not serve the secrets: ") +
               QString::fromLocal8Bit(d_->keyring.readAllStandardError());
      return false;
    }
    QThread::msleep(50);
  }
  return true;
}

void PrivateSecretService::stopKeyring() {
  if (d_->keyring.state() == QProcess::NotRunning) return;
  d_->keyring.terminate();
  if (!d_->keyring.waitForFinished(5000)) {
    d_->keyring.kill();
    d_->keyring.waitForFinished(2000);
  }
  // The process may be gone before the bus has dropped its name; waiting here lets the caller's
  // next request find no owner.
  QElapsedTimer t;
  t.start();
  while (secretsOwned() && t.elapsed() < 5000) QThread::msleep(50);
}

}  // namespace secrets_testing
