#pragma once
// The synchronous HTTP request object of the web clients: open, set headers and time
// limits, send, then read status, responseText and responseBody. A failure to reach the
// server raises vb::RuntimeError with the HTTP object's number (0x80072EFD: no connection).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "platform/net/Transfer.h"

namespace net {

class HttpRequest {
 public:
  HttpRequest();

  // Only synchronous requests exist in this program.
  void open(const QString& method, const QString& url);
  // A name or value with a line break raises error 5: it would add headers of its own.
  void setRequestHeader(const QString& name, const QString& value);
  // In milliseconds, as the HTTP objects take them; 0 keeps the default. Resolution and
  // connection add up to the connect limit; sending and receiving give the stall limit.
  void setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs);
  void send(const QByteArray& body = QByteArray());
  void send(const QString& body) { send(body.toUtf8()); }

  int status() const { return status_; }
  QString statusText() const { return statusText_; }
  QString responseText() const;
  QByteArray responseBody() const { return body_; }
  QString getResponseHeader(const QString& name) const;

  // Progress, cancellation, a size cap and the trusted authority of this request.
  Options& options() { return transfer_.options(); }

  // The body written to path whole, or the file left as it was (the byte stream's save).
  bool saveResponseBody(const QString& path, QString* error = nullptr) const;

 private:
  void readHeaders();

  Transfer transfer_;
  QString method_;
  QString url_;
  QList<QPair<QByteArray, QByteArray>> requestHeaders_;
  int status_ = 0;
  QString statusText_;
  QByteArray body_;
  QList<QPair<QByteArray, QByteArray>> responseHeaders_;
};

// Fetches url into path: the file is replaced only by a whole 2xx body; a failed or cut
// transfer, or any other status, leaves what was there. Returns the status (0 when the
// server was not reached) and the reason in error.
int DownloadToFile(const QString& url, const QString& path, const Options& options = {},
                   QString* error = nullptr);

}  // namespace net
