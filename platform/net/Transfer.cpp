#include "platform/net/Transfer.h"

#include <curl/curl.h>

#include <mutex>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/TrustStore.h"

namespace net {

namespace {

void initOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isCaProblem(long verify) {
  // OpenSSL: self-signed leaf (18) or in chain (19), unknown issuer (20, 21), untrusted (27).
  return verify == 18 || verify == 19 || verify == 20 || verify == 21 || verify == 27;
}

}  // namespace

struct TransferCallbacks {
  static size_t write(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    t->moved();
    t->received_ += static_cast<qint64>(n);
    if (t->options_.maxBytes > 0 && t->received_ > t->options_.maxBytes) {
      t->tooLarge_ = true;
      return 0;
    }
    if (t->sink_ && !t->sink_(data, n)) {
      t->sinkFailed_ = true;
      return 0;
    }
    return n;
  }

  static size_t read(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->moved();
    if (!t->source_) return 0;
    const qint64 n = t->source_(data, size * count);
    if (n < 0) {
      t->sourceFailed_ = true;
      return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(n);
  }

  static size_t header(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->moved();
    QByteArray line(data, static_cast<qsizetype>(size * count));
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    t->headers_.append(line);
    return size * count;
  }

  static int progress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                      curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(self);
    // Once stopped, every later wait of the call (the goodbye of a pingpong protocol) ends.
    if (t->stopped_) return 1;
    if (dlNow != t->lastDown_ || ulNow != t->lastUp_) {
      t->lastDown_ = dlNow;
      t->lastUp_ = ulNow;
      t->moved();
    }
    if (t->silentTooLong()) {
      t->timedOut_ = true;
      return stop(t);
    }
    if (t->options_.cancel && t->options_.cancel->cancelled()) return stop(t);
    if (t->options_.progress) {
      const bool up = ulTotal > 0 || ulNow > 0;
      if (!t->options_.progress(up ? ulNow : dlNow, up ? ulTotal : dlTotal)) return stop(t);
    }
    return 0;
  }

  static int stop(Transfer* t) {
    t->stopped_ = true;
    t->dropConnection();
    return 1;
  }

  // The call's sockets are known, so that a stopped call can cut them.
  static curl_socket_t openSocket(void* self, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t s =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s != CURL_SOCKET_BAD) static_cast<Transfer*>(self)->sockets_.push_back(s);
    return s;
  }

  static int closeSocket(void* self, curl_socket_t s) {
    std::erase(static_cast<Transfer*>(self)->sockets_, s);
    return ::close(s);
  }
};

Transfer::Transfer(Options options) : options_(std::move(options)) {
  initOnce();
  curl_ = curl_easy_init();
  applyCommon();
}

Transfer::~Transfer() {
  if (curl_) curl_easy_cleanup(curl_);
}

void Transfer::reset() {
  if (curl_) curl_easy_reset(curl_);
  sink_ = nullptr;
  source_ = nullptr;
  applyCommon();
}

void Transfer::applyCommon() {
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(options_.connectTimeoutMs));
  curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(options_.totalTimeoutMs));
  // The progress callback ends a silence at the stall limit. libcurl's own limits stay as a
  // second line: a slow trickle of data, and the answer to a command (FTP, SMTP), which it
  // would otherwise wait for 60 s or more, also after the final dot of a mail.
  const long stallSeconds = long(std::max(1, (options_.stallTimeoutMs + 999) / 1000));
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  const QString ca = options_.caFile.isEmpty() ? InstallationCaFile() : options_.caFile;
  if (!ca.isEmpty()) {
    curl_easy_setopt(curl_, CURLOPT_CAINFO, ca.toLocal8Bit().constData());
    const QString system = SystemCaPath();
    if (!system.isEmpty())
      curl_easy_setopt(curl_, CURLOPT_CAPATH, system.toLocal8Bit().constData());
  }
  // A proxy named comes with its own bypass list, in place of the environment's.
  if (!options_.proxy.isEmpty() || !options_.noProxy.isEmpty())
    curl_easy_setopt(curl_, CURLOPT_NOPROXY, options_.noProxy.toUtf8().constData());
  if (!options_.proxy.isEmpty()) {
    curl_easy_setopt(curl_, CURLOPT_PROXY, options_.proxy.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_HTTPPROXYTUNNEL, 1L);
  }
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &TransferCallbacks::write);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &TransferCallbacks::read);
  curl_easy_setopt(curl_, CURLOPT_READDATA, this);
  curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &TransferCallbacks::header);
  curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &TransferCallbacks::progress);
  curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl_, CURLOPT_OPENSOCKETFUNCTION, &TransferCallbacks::openSocket);
  curl_easy_setopt(curl_, CURLOPT_OPENSOCKETDATA, this);
  curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETFUNCTION, &TransferCallbacks::closeSocket);
  curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETDATA, this);
}

void Transfer::setProtocols(const char* protocols) {
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
}

void Transfer::setUrl(const QString& url) {
  curl_easy_setopt(curl_, CURLOPT_URL, url.toUtf8().constData());
}

void Transfer::setCredentials(const QString& user, const QString& password) {
  // Never in the address, so that no message or log line that names the address holds it.
  curl_easy_setopt(curl_, CURLOPT_USERNAME, user.toUtf8().constData());
  curl_easy_setopt(curl_, CURLOPT_PASSWORD, password.toUtf8().constData());
}

void Transfer::setSink(std::function<bool(const char*, size_t)> sink) { sink_ = std::move(sink); }

void Transfer::setSource(std::function<qint64(char*, size_t)> source) {
  source_ = std::move(source);
}

QString Transfer::lastServerLine() const {
  // A refusal (4xx, 5xx) says more than the goodbye that may follow it.
  for (auto it = headers_.crbegin(); it != headers_.crend(); ++it)
    if (it->size() >= 3 && (it->at(0) == '4' || it->at(0) == '5') && isdigit(it->at(1)) &&
        isdigit(it->at(2)))
      return QString::fromUtf8(it->trimmed());
  for (auto it = headers_.crbegin(); it != headers_.crend(); ++it)
    if (!it->trimmed().isEmpty()) return QString::fromUtf8(it->trimmed());
  return QString();
}

bool Transfer::silentTooLong() const {
  return options_.stallTimeoutMs > 0 && std::chrono::steady_clock::now() - lastMove_ >
                                            std::chrono::milliseconds(options_.stallTimeoutMs);
}

Failure Transfer::perform() {
  headers_.clear();
  received_ = 0;
  lastDown_ = lastUp_ = 0;
  moved();
  tooLarge_ = sinkFailed_ = sourceFailed_ = stopped_ = timedOut_ = false;
  errorBuffer_[0] = '\0';
  if (options_.cancel && options_.cancel->cancelled()) return MakeFailure(kCancelled);
  if (!curl_) return missingLibrary();
  Failure f = failureOf(curl_easy_perform(curl_));
  if (f.code == kTimeout) dropConnection();  // libcurl's own limits
  if (!f.ok()) f.serverResponse = lastServerLine();
  return f;
}

void Transfer::dropConnection() {
  // libcurl would say goodbye (QUIT) on a connection stopped while the server still owed an
  // answer, and wait for the reply up to the limit once more: at once, when the call ends, or
  // when the handle is next used or cleaned up (after a mail's final dot it keeps the
  // connection). Cut, every later wait on it ends at once and the connection is closed.
  for (const curl_socket_t s : sockets_) ::shutdown(s, SHUT_RDWR);
}

Failure Transfer::missingLibrary() {
  // Every later call fails the same way: the loader's reason is the one that helps.
  Failure f = MakeFailure(kModuleNotFound);
  const QString why = CurlLibraryError();
  if (!why.isEmpty()) f.description = why;
  return f;
}

Failure Transfer::certificateFailure() const {
  long verify = 0;
  curl_easy_getinfo(curl_, CURLINFO_SSL_VERIFYRESULT, &verify);
  const QString detail = QString::fromUtf8(errorBuffer_);
  if (isCaProblem(verify)) return MakeFailure(kInvalidCa, detail);
  if (verify == 9 || verify == 10) return MakeFailure(kCertDateInvalid, detail);
  if (detail.contains(QLatin1String("subject name")) || detail.contains(QLatin1String("match")))
    return MakeFailure(kCertNameInvalid, detail);
  return MakeFailure(kSecureFailure, detail);
}

Failure Transfer::failureOf(int code) const {
  switch (code) {
    case CURLE_OK:
      return Failure{};
    case CURLE_COULDNT_CONNECT:
      return MakeFailure(kCannotConnect);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return MakeFailure(kNameNotResolved);
    case CURLE_OPERATION_TIMEDOUT:
      return MakeFailure(kTimeout);
    case CURLE_LOGIN_DENIED:
      return MakeFailure(kIncorrectPassword);
    case CURLE_PEER_FAILED_VERIFICATION:
      return certificateFailure();
    case CURLE_SSL_CACERT_BADFILE:
      return MakeFailure(kSecureFailure,
                         QStringLiteral("no se pudo leer el archivo de autoridades del ajuste "
                                        "CA_CERTIFICADOS"));
    case CURLE_USE_SSL_FAILED:
      return MakeFailure(kSecureFailure,
                         QStringLiteral("el servidor no ofrece una conexión cifrada"));
    case CURLE_SSL_CONNECT_ERROR:
      return MakeFailure(kSecureFailure, QString::fromUtf8(errorBuffer_));
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return MakeFailure(kConnectionAborted);
    case CURLE_URL_MALFORMAT:
      return MakeFailure(kInvalidUrl);
    case CURLE_UNSUPPORTED_PROTOCOL:
      return MakeFailure(kUnrecognizedScheme);
    case CURLE_TOO_MANY_REDIRECTS:
      return MakeFailure(kRedirectFailed);
    case CURLE_ABORTED_BY_CALLBACK:
      return MakeFailure(timedOut_ ? kTimeout : kCancelled);
    case CURLE_WRITE_ERROR:
      if (tooLarge_)
        return MakeFailure(
            kInvalidServerResponse,
            QStringLiteral("supera el tamaño permitido de %1 bytes").arg(options_.maxBytes));
      return MakeFailure(kWriteFault);
    case CURLE_READ_ERROR:
      return MakeFailure(sourceFailed_ ? kFileNotFound : kConnectionAborted);
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_WEIRD_SERVER_REPLY:
      return MakeFailure(kExtendedError);
    default:
      return MakeFailure(kInvalidServerResponse,
                         QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code))));
  }
}

}  // namespace net
