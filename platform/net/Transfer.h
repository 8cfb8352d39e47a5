#pragma once
// One libcurl easy handle with what every call of the program needs: time limits,
// certificate and host checks, the proxy of the environment (libcurl reads http_proxy,
// https_proxy and no_proxy itself), progress, cancellation and a size cap.

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/net/Failure.h"

typedef void CURL;

namespace net {

// Shared between a call and whoever may stop it: a window with a Cancel button lets events
// run from its Progress callback (QCoreApplication::processEvents) and cancels from the click.
class CancelToken {
 public:
  void cancel() { flag_ = true; }
  bool cancelled() const { return flag_; }

 private:
  std::atomic<bool> flag_{false};
};

// Why libcurl could not be opened ("No se pudo cargar libcurl.so.4: ..."); empty when it was.
QString CurlLibraryError();

// Bytes moved so far and in all (0 when unknown); false stops the transfer.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Options {
  int connectTimeoutMs = 15000;  // name resolution and connection
  int stallTimeoutMs = 30000;    // no byte either way for this long ends the call
  int totalTimeoutMs = 0;        // 0: no limit beyond the two above
  QString caFile;                // empty: the installation's (TrustStore)
  std::shared_ptr<CancelToken> cancel;
  Progress progress;
  qint64 maxBytes = 0;  // 0: no cap on what is received
  // Empty: the environment's proxy. Else an HTTP proxy (host[:port]) reached through CONNECT,
  // so that logins and FTP commands pass it unread; noProxy: the hosts that go direct
  // ("a,b", curl's no_proxy form), in place of the environment's list.
  QString proxy;
  QString noProxy;
};

class Transfer {
 public:
  explicit Transfer(Options options = {});
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* handle() const { return curl_; }
  Options& options() { return options_; }

  // Back to a clean handle with the common settings; the connection stays cached.
  void reset();
  // Which protocols this call may use, redirects included ("http,https").
  void setProtocols(const char* protocols);
  void setUrl(const QString& url);
  void setCredentials(const QString& user, const QString& password);

  // Where received bytes go (false: stop with a write failure) and where sent ones come from
  // (the count read, 0 at the end, -1 on failure).
  void setSink(std::function<bool(const char*, size_t)> sink);
  void setSource(std::function<qint64(char*, size_t)> source);

  // Every wait of the call is bounded by the stall limit: a reply to a command as much as
  // the data, and the goodbye after a failure does not wait once more.
  Failure perform();

  // Header lines (HTTP) or server answers (FTP, SMTP) of the last perform, CR LF removed.
  const QList<QByteArray>& headerLines() const { return headers_; }
  // The last refusal of the server, else its last line.
  QString lastServerLine() const;
  qint64 bytesReceived() const { return received_; }

 private:
  friend struct TransferCallbacks;
  void applyCommon();
  void moved() { lastMove_ = std::chrono::steady_clock::now(); }
  bool silentTooLong() const;
  void dropConnection();
  Failure failureOf(int curlCode) const;
  Failure certificateFailure() const;
  static Failure missingLibrary();

  CURL* curl_ = nullptr;
  Options options_;
  std::function<bool(const char*, size_t)> sink_;
  std::function<qint64(char*, size_t)> source_;
  QList<QByteArray> headers_;
  qint64 received_ = 0;
  bool tooLarge_ = false;
  bool sinkFailed_ = false;
  bool sourceFailed_ = false;
  bool stopped_ = false;
  bool timedOut_ = false;
  std::chrono::steady_clock::time_point lastMove_;
  qint64 lastDown_ = 0, lastUp_ = 0;
  char errorBuffer_[256] = {};
  std::vector<int> sockets_;  // open, of this handle's connections
};

}  // namespace net
