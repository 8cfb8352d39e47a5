/*
 * Runs web requests over a Transfer in two forms: HttpRequest keeps the answer in memory,
 * DownloadToFile streams it to disk. Both set the handle up with prepare and map failures with
 * perform. On the object, open comes first because it clears the headers and the last answer; send
 * then builds the request from the stored fields, collects the body through the sink and reads
 * status and headers. send stores whatever status came back, while DownloadToFile accepts only 200
 * to 299.
 */
#include "platform/net/HttpRequest.h"

#include <curl/curl.h>
#include <QSaveFile>

#include "platform/vb/RuntimeError.h"
#include "platform/vb/Windows1252.h"

namespace net {

namespace {

// A NUL counts too: libcurl takes headers as C strings and would cut the text there.
bool hasLineBreak(const QString& s) {
  return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

bool isSecure(const QString& url) {
  return url.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

void prepare(Transfer& t, const QString& method, const QString& url) {
  t.setProtocols("http,https");
  // A call begun over https never follows a redirect to plain http, where the answer could be
  // read and changed on the way (the Windows HTTP objects refuse it too).
  if (isSecure(url)) curl_easy_setopt(t.handle(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
  t.setUrl(url);
  curl_easy_setopt(t.handle(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(t.handle(), CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(t.handle(), CURLOPT_ACCEPT_ENCODING, "");
  // GET is what libcurl does by default, so it needs no option.
  if (method == QLatin1String("GET")) return;
  // HEAD goes through NOBODY, because a HEAD set as a custom verb would leave libcurl waiting for
  // a body that does not come.
  if (method == QLatin1String("HEAD"))
    curl_easy_setopt(t.handle(), CURLOPT_NOBODY, 1L);
  else
    curl_easy_setopt(t.handle(), CURLOPT_CUSTOMREQUEST, method.toLatin1().constData());
}

// The transfer's failure; a secure call refused the protocol only of a redirect it was sent.
Failure perform(Transfer& t, const QString& url) {
  Failure f = t.perform();
  if (f.code == kUnrecognizedScheme && isSecure(url))
    f = MakeFailure(kRedirectFailed, QStringLiteral("de una dirección https:// a una http://"));
  return f;
}

// The status line of the last answer: redirects leave earlier ones in the list.
qsizetype lastStatusLine(const QList<QByteArray>& lines) {
  // Searched from the end: after a 301 and then a 200, this finds the 200. Without a status line
  // the result is -1.
  for (qsizetype i = lines.size() - 1; i >= 0; --i)
    if (lines[i].startsWith("HTTP/")) return i;
  return -1;
}

}  // namespace

HttpRequest::HttpRequest() = default;

void HttpRequest::open(const QString& method, const QString& url) {
  // prepare and send compare the method with upper-case literals, so " get" has to become "GET"
  // here.
  method_ = method.trimmed().toUpper();
  url_ = url;
  // Headers set before open are lost.
  requestHeaders_.clear();
  status_ = 0;
  statusText_.clear();
  body_.clear();
  responseHeaders_.clear();
}

void HttpRequest::setRequestHeader(const QString& name, const QString& value) {
  if (hasLineBreak(name) || hasLineBreak(value) || name.trimmed().isEmpty())
    vb::Raise(vb::vbErrInvalidCall,
              QStringLiteral("El encabezado de la solicitud no es válido: no puede llevar "
                             "saltos de línea ni caracteres nulos (código 0)"));
  // A repeated name is appended, not replaced, so both lines are sent.
  requestHeaders_.append({name.trimmed().toUtf8(), value.toUtf8()});
}

void HttpRequest::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
  Options& o = transfer_.options();
  // 2000 and 3000 give a limit of 5000; a negative value counts as 0.
  if (resolveMs > 0 || connectMs > 0)
    o.connectTimeoutMs = std::max(0, resolveMs) + std::max(0, connectMs);
  // One limit serves both directions, so the longer wait wins: 1000 and 30000 give 30000.
  const int wait = std::max(sendMs, receiveMs);
  if (wait > 0) o.stallTimeoutMs = wait;
}

void HttpRequest::send(const QByteArray& body) {
  if (method_.isEmpty())
    vb::Raise(vb::vbErrInvalidCall, QStringLiteral("La solicitud no fue abierta"));
  transfer_.reset();
  prepare(transfer_, method_, url_);
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : requestHeaders_)
    headers = curl_slist_append(headers, (name + ": " + value).constData());
  if (method_ != QLatin1String("GET") && method_ != QLatin1String("HEAD")) {
    // Expect: 100-continue only adds a wait against servers that do not answer it.
    headers = curl_slist_append(headers, "Expect:");
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. Without it
    // libcurl would measure the body as a C string and stop at its first zero byte.
    curl_easy_setopt(transfer_.handle(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(transfer_.handle(), CURLOPT_COPYPOSTFIELDS, body.constData());
  }
  // libcurl keeps only the pointer to this list, so it is freed after the transfer has run.
  curl_easy_setopt(transfer_.handle(), CURLOPT_HTTPHEADER, headers);
  // The sink appends, so the body of an earlier send has to go first.
  body_.clear();
  transfer_.setSink([this](const char* data, size_t n) {
    body_.append(data, static_cast<qsizetype>(n));
    return true;
  });
  const Failure f = perform(transfer_, url_);
  curl_slist_free_all(headers);
  status_ = 0;
  if (f) {
    // Part of a body may have arrived before the failure; it is dropped so that it cannot pass for
    // an answer.
    body_.clear();
    throw vb::RuntimeError(HResultOf(f.code), f.description);
  }
  long code = 0;
  curl_easy_getinfo(transfer_.handle(), CURLINFO_RESPONSE_CODE, &code);
  status_ = static_cast<int>(code);
  readHeaders();
}

void HttpRequest::readHeaders() {
  responseHeaders_.clear();
  statusText_.clear();
  const QList<QByteArray>& lines = transfer_.headerLines();
  const qsizetype first = lastStatusLine(lines);
  if (first < 0) return;
  // "HTTP/1.1 404 Not Found" gives "Not Found"; a status line without a reason gives an empty
  // text.
  statusText_ = QString::fromLatin1(lines[first]).section(QLatin1Char(' '), 2).trimmed();
  for (qsizetype i = first + 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    // Skips lines without a name before a colon, such as the blank one that ends the headers.
    if (colon <= 0) continue;
    responseHeaders_.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
  }
}

// The first header of that name wins, and a missing one gives a null text.
QString HttpRequest::getResponseHeader(const QString& name) const {
  for (const auto& [key, value] : responseHeaders_)
    if (QString::fromLatin1(key).compare(name, Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(value);
  return QString();
}

// A UTF-8 byte order mark outranks the charset of the header. Charsets other than the three named
// below, or none, are read as UTF-8.
QString HttpRequest::responseText() const {
  if (body_.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(body_.mid(3));
  const QString type = getResponseHeader(QStringLiteral("Content-Type")).toLower();
  // From text/html; charset="ISO-8859-1"; x=y this leaves iso-8859-1.
  const QString charset = type.section(QLatin1String("charset="), 1)
                              .section(QLatin1Char(';'), 0, 0)
                              .remove(QLatin1Char('"'))
                              .trimmed();
  if (charset == QLatin1String("windows-1252") || charset == QLatin1String("iso-8859-1") ||
      charset == QLatin1String("latin1"))
    return vb::fromWindows1252(body_);
  return QString::fromUtf8(body_);
}

bool HttpRequest::saveResponseBody(const QString& path, QString* error) const {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces path on commit. A short write skips the
  // commit, and the destructor then discards the temporary file.
  if (file.open(QIODevice::WriteOnly) && file.write(body_) == body_.size() && file.commit())
    return true;
  if (error) *error = file.errorString();
  return false;
}

int DownloadToFile(const QString& url, const QString& path, const Options& options,
                   QString* error) {
  Transfer transfer(options);
  prepare(transfer, QStringLiteral("GET"), url);
  QSaveFile file(path);
  // Opened before the request runs, so a path that cannot be written costs no transfer.
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = MakeFailure(kWriteFault, file.errorString()).description;
    return 0;
  }
  transfer.setSink([&file](const char* data, size_t n) {
    return file.write(data, static_cast<qint64>(n)) == static_cast<qint64>(n);
  });
  const Failure f = perform(transfer, url);
  if (f) {
    file.cancelWriting();
    if (error) *error = f.description;
    return 0;
  }
  long code = 0;
  curl_easy_getinfo(transfer.handle(), CURLINFO_RESPONSE_CODE, &code);
  // The body of an error page is already in the temporary file by now, so it has to be cancelled
  // rather than committed.
  if (code < 200 || code > 299) {
    file.cancelWriting();
    if (error) *error = QStringLiteral("HTTP %1").arg(code);
    return static_cast<int>(code);
  }
  if (!file.commit()) {
    if (error) *error = MakeFailure(kWriteFault, file.errorString()).description;
    return 0;
  }
  return static_cast<int>(code);
}

}  // namespace net
