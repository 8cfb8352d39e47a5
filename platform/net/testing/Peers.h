#pragma once
// Real peers for the network tests, each a process (or socket) of the test's own on
// 127.0.0.1 with a free port, stopped when the object goes, also when a test fails.
// Python peers get their settings as JSON on stdin, so no password is on a command line.

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace net_testing {

class PythonPeer {
 public:
  // script: a file of this folder ("http_peer.py"); waits at most 20 s for it to be ready.
  PythonPeer(const QString& script, const QJsonObject& config);
  virtual ~PythonPeer();
  PythonPeer(const PythonPeer&) = delete;
  PythonPeer& operator=(const PythonPeer&) = delete;

  bool ready() const { return port_ > 0; }
  int port() const { return port_; }
  // What the peer wrote to stderr, for a failing test's message.
  QString log();
  const QJsonObject& config() const { return config_; }

 private:
  QJsonObject config_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
};

// Plain HTTP, or HTTPS with the given certificate and key. files: a folder whose files it
// serves under "/files/" (a service's pictures, say).
class HttpPeer : public PythonPeer {
 public:
  explicit HttpPeer(const QString& cert = QString(), const QString& key = QString(),
                    const QString& files = QString());
  QString url(const QString& path) const;

 private:
  bool tls_;
};

struct ReceivedMail {
  QJsonObject info;  // mail_from, rcpt_tos, tls, login, headers, parts (data in Base64)
  QByteArray raw;
};

enum class SmtpMode { Plain, StartTls, Tls };

// A server that keeps silent before one of its answers: after RCPT, or after the final dot
// (the mail already stored, as a server that accepted it and is slow to say so).
struct SmtpStall {
  enum class At { None, Rcpt, Data } at = At::None;
  double seconds = 0;
  int times = 0;  // the first n times; 0: every time
};

class SmtpPeer : public PythonPeer {
 public:
  SmtpPeer(SmtpMode mode, const QString& user, const QString& password,
           const QString& cert = QString(), const QString& key = QString(), SmtpStall stall = {});
  ~SmtpPeer() override;
  // The mails received so far, in order; waits up to timeoutMs for at least `atLeast`.
  QList<ReceivedMail> mails(int atLeast = 0, int timeoutMs = 5000) const;
  // "open", "closed" and "stall rcpt"/"stall data" as they happened, each with its time
  // (ms since the epoch); waits up to timeoutMs for at least `atLeast` lines.
  struct Event {
    qint64 atMs;
    QString what;
  };
  QList<Event> events(int atLeast = 0, int timeoutMs = 5000) const;

 private:
  QString folder_;
};

struct FtpPeerExtras {
  int cutAfter = 0;         // > 0: every download's data connection drops after that many bytes
  QString commandsFile;     // every command line received is appended to this file
  QStringList listedNames;  // extra names in the root's listing, as a hostile server sends
};

class FtpPeer : public PythonPeer {
 public:
  FtpPeer(const QString& user, const QString& password, const QString& home,
          const QString& cert = QString(), const QString& key = QString(), int cutAfter = 0);
  FtpPeer(const QString& user, const QString& password, const QString& home, const QString& cert,
          const QString& key, const FtpPeerExtras& extras);
  // The command lines received so far (the commands file's lines).
  QStringList commands() const;

 private:
  QString commandsFile_;
};

// Accepts connections (the system does) and never says a word: for time limits.
class SilentPeer {
 public:
  SilentPeer();
  ~SilentPeer();
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace net_testing
