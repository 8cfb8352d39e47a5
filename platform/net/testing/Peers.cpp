/*
 * Runs the servers the network tests talk to, on the loopback address. The HTTP, SMTP and FTP
 * peers are Python scripts: the shared base starts the process, hands it one line of JSON on stdin
 * and waits for the line that names its port. Results come back through files, which the SMTP and
 * FTP peers read again at each query. The silent peer needs no script, just a listening socket in
 * the test process.
 */
#include "platform/net/testing/Peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

namespace net_testing {

namespace {

// Debian's interpreter, where python3-aiosmtpd and python3-pyftpdlib are installed.
QString python() {
  return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                           : QStringLiteral("python3");
}

// A folder of the peer's own; a peer that cannot have one (a full disk) must not write into,
// nor later remove, the folder the test runs in.
QString tempFolder() {
  // The folder must outlive this local object, so automatic removal is switched off and SmtpPeer's
  // destructor deletes it.
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orv-smtp-XXXXXX"));
  if (!dir.isValid()) qFatal("SMTP peer: no temporary folder (%s)", qPrintable(dir.errorString()));
  dir.setAutoRemove(false);
  return dir.path();
}

// A proxy of the environment must not stand between a test and its own peer.
void bypassProxyForLoopback() {
  // Changes the environment of the whole test process, replacing any earlier list, and is not
  // undone. Both constructors that call it do so first, so a script started afterwards inherits
  // it.
  qputenv("no_proxy", "127.0.0.1,localhost");
  qputenv("NO_PROXY", "127.0.0.1,localhost");
}

}  // namespace

// Blocks until the script reports its port. If it cannot start, exits early or stays quiet for 20
// s, the constructor returns without setting port_ and raises nothing.
PythonPeer::PythonPeer(const QString& script, const QJsonObject& config)
    : config_(config), process_(std::make_unique<QProcess>()) {
  bypassProxyForLoopback();
  process_->setProgram(python());
  process_->setArguments({QStringLiteral(ORV_NET_PEERS_DIR) + QLatin1Char('/') + script});
  process_->setWorkingDirectory(QStringLiteral(ORV_NET_PEERS_DIR));
  process_->start();
  if (!process_->waitForStarted(5000)) return;
  // Compact JSON holds no line breaks, so the newline marks the end of the configuration.
  process_->write(QJsonDocument(config).toJson(QJsonDocument::Compact) + '\n');
  const QDeadlineTimer deadline(20000);
  QByteArray out;
  while (!deadline.hasExpired() && process_->state() == QProcess::Running) {
    // Short waits let the loop notice an expired deadline or a script that has ended. Output is
    // accumulated because the line may arrive in pieces.
    process_->waitForReadyRead(200);
    out += process_->readAllStandardOutput();
    const qsizetype at = out.indexOf("READY ");
    const qsizetype end = out.indexOf('\n', at);
    // Accepts the line only once its newline is there, so a port is never read half. For "READY
    // 40123\n", at is 0 and end is 11, which leaves the 5 characters "40123".
    if (at >= 0 && end > at) {
      port_ = out.mid(at + 6, end - at - 6).trimmed().toInt();
      return;
    }
  }
}

PythonPeer::~PythonPeer() {
  if (process_->state() == QProcess::NotRunning) return;
  process_->closeWriteChannel();  // the peer ends when its stdin closes
  // A script that ignores the closed stdin for 3 s is killed; the second wait collects the ended
  // process.
  if (!process_->waitForFinished(3000)) {
    process_->kill();
    process_->waitForFinished(3000);
  }
}

// Reading empties the buffer, so a second call returns just what was written since.
QString PythonPeer::log() { return QString::fromUtf8(process_->readAllStandardError()); }

HttpPeer::HttpPeer(const QString& cert, const QString& key, const QString& files)
    : PythonPeer(QStringLiteral("http_peer.py"), QJsonObject{{QStringLiteral("cert"), cert},
                                                             {QStringLiteral("key"), key},
                                                             {QStringLiteral("files"), files}}),
      tls_(!cert.isEmpty()) {}

QString HttpPeer::url(const QString& path) const {
  return QStringLiteral("%1://127.0.0.1:%2%3")
      .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
      .arg(port())
      .arg(path);
}

// The folder is created while the base's arguments are built, so it exists before the script
// starts. folder_ is then read back from the stored configuration, because the base is initialised
// before the members.
SmtpPeer::SmtpPeer(SmtpMode mode, const QString& user, const QString& password, const QString& cert,
                   const QString& key, SmtpStall stall)
    : PythonPeer(
          QStringLiteral("smtp_peer.py"),
          QJsonObject{{QStringLiteral("mode"), mode == SmtpMode::Plain      ? "plain"
                                               : mode == SmtpMode::StartTls ? "starttls"
                                                                            : "tls"},
                      {QStringLiteral("user"), user},
                      {QStringLiteral("password"), password},
                      {QStringLiteral("cert"), cert},
                      {QStringLiteral("key"), key},
                      {QStringLiteral("stall"),
                       QJsonObject{{QStringLiteral("at"), stall.at == SmtpStall::At::Rcpt   ? "rcpt"
                                                          : stall.at == SmtpStall::At::Data ? "data"
                                                                                            : ""},
                                   {QStringLiteral("seconds"), stall.seconds},
                                   {QStringLiteral("times"), stall.times}}},
                      {QStringLiteral("outdir"), tempFolder()}}),
      folder_(config().value(QStringLiteral("outdir")).toString()) {}

SmtpPeer::~SmtpPeer() {
  if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
}

// Polls every 50 ms until atLeast mails are there. On timeout it returns what it found, so callers
// must check the size. The folder is read at least once, even with a timeout of 0.
QList<ReceivedMail> SmtpPeer::mails(int atLeast, int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  QList<ReceivedMail> found;
  do {
    found.clear();
    // Mails are numbered from 1 and need both files; the first number lacking either ends the
    // round. Each round starts again from an empty list, so nothing is counted twice.
    for (int n = 1;; ++n) {
      QFile info(QStringLiteral("%1/%2.json").arg(folder_).arg(n));
      QFile raw(QStringLiteral("%1/%2.eml").arg(folder_).arg(n));
      if (!info.open(QIODevice::ReadOnly) || !raw.open(QIODevice::ReadOnly)) break;
      found.append({QJsonDocument::fromJson(info.readAll()).object(), raw.readAll()});
    }
    if (found.size() >= atLeast) break;
    QThread::msleep(50);
  } while (!deadline.hasExpired());
  return found;
}

QList<SmtpPeer::Event> SmtpPeer::events(int atLeast, int timeoutMs) const {
  const QDeadlineTimer deadline(timeoutMs);
  QList<Event> found;
  do {
    found.clear();
    QFile f(folder_ + QStringLiteral("/events.log"));
    if (f.open(QIODevice::ReadOnly))
      for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        // Skips lines without a leading time, such as the empty piece after the last newline.
        // "12.5 DATA" becomes 12500 and "DATA".
        if (space > 0)
          found.append(
              {qint64(line.left(space).toDouble() * 1000), QString::fromUtf8(line.mid(space + 1))});
      }
    if (found.size() >= atLeast) break;
    QThread::msleep(50);
  } while (!deadline.hasExpired());
  return found;
}

FtpPeer::FtpPeer(const QString& user, const QString& password, const QString& home,
                 const QString& cert, const QString& key, int cutAfter)
    : FtpPeer(user, password, home, cert, key, FtpPeerExtras{cutAfter, QString(), {}}) {}

FtpPeer::FtpPeer(const QString& user, const QString& password, const QString& home,
                 const QString& cert, const QString& key, const FtpPeerExtras& extras)
    : PythonPeer(
          QStringLiteral("ftp_peer.py"),
          QJsonObject{{QStringLiteral("user"), user},
                      {QStringLiteral("password"), password},
                      {QStringLiteral("home"), home},
                      {QStringLiteral("cert"), cert},
                      {QStringLiteral("key"), key},
                      {QStringLiteral("cut_after"), extras.cutAfter},
                      {QStringLiteral("record"), extras.commandsFile},
                      {QStringLiteral("listed"), QJsonArray::fromStringList(extras.listedNames)}}),
      commandsFile_(extras.commandsFile) {}

QStringList FtpPeer::commands() const {
  QFile f(commandsFile_);
  // An empty list can also mean that no commands file was given or that it could not be opened.
  if (commandsFile_.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Accepts no connection: the kernel completes the handshake from the listen queue, so a client
// connects and then waits for an answer that does not come.
SilentPeer::SilentPeer() {
  bypassProxyForLoopback();
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port is left at 0 for the kernel to choose, and getsockname reads the choice back. If a
  // step fails, port_ stays unset and the destructor still closes an open socket.
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd_, 8) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return;
  port_ = ntohs(addr.sin_port);
}

SilentPeer::~SilentPeer() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace net_testing
