/*
 * Runs an FTP session over libcurl, with one Transfer kept from login to CloseConnection. An
 * operation checks its names, calls begin() to set the handle up again, adds its own URL and
 * options, and performs the transfer; a failure goes through fail(), which stores the reason. The
 * current folder lives in cwd_ on this side, and names are resolved against it into absolute paths
 * before they reach the server. OpenConnection must come first, since it sets the server, the
 * login and the TLS rules that begin() and urlOf() read.
 */
#include "platform/net/FtpClient.h"

#include <curl/curl.h>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include "platform/net/LocalName.h"
#include "platform/net/MimeText.h"

namespace net {

namespace {

// Resolves a split path to one absolute form: the parts of "/a/./b//../c" give "/a/c". A ".." at
// the root is dropped, so the result never climbs above "/".
QString normalized(const QStringList& parts) {
  QStringList kept;
  for (const QString& p : parts) {
    if (p.isEmpty() || p == QLatin1String(".")) continue;
    if (p == QLatin1String("..")) {
      if (!kept.isEmpty()) kept.removeLast();
      continue;
    }
    kept.append(p);
  }
  return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

// "234": the server took AUTH TLS (RFC 4217).
bool tookTls(const QList<QByteArray>& answers) {
  for (const QByteArray& line : answers)
    if (line.startsWith("234")) return true;
  return false;
}

// libcurl 7.87 and 7.88 leave the data connection of an active transfer without its TLS
// layer: the server's handshake fails and every such transfer breaks (12030). Transfers of an
// encrypted session then go passive.
bool activeDataLosesTls() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  const unsigned v = info ? info->version_num : 0;
  // version_num packs major, minor and patch into a byte each, so 7.87.0 is 0x075700 and 8.0.0 is
  // 0x080000. Without version info v is 0 and the answer is false.
  return v >= 0x075700 && v < 0x080000;
}

}  // namespace

FtpClient::FtpClient(Options options) : options_(std::move(options)) {}

FtpClient::~FtpClient() { CloseConnection(); }

// Called at the start of an operation, before its own options. options_, the mode flags and the
// login are applied anew each time, so a change such as SetModeActive() takes effect from the next
// operation.
void FtpClient::begin() {
  if (!transfer_) transfer_ = std::make_unique<Transfer>(options_);
  transfer_->options() = options_;
  transfer_->reset();
  CURL* h = transfer_->handle();
  transfer_->setProtocols("ftp,ftps");
  transfer_->setCredentials(user_, password_);
  // Login and data over TLS; without it the login is not even sent, unless allowed.
  curl_easy_setopt(h, CURLOPT_USE_SSL, long(clearAllowed_ ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  // One CWD to the full folder path, then the file command by its bare name. The long casts matter
  // here and above: curl_easy_setopt is variadic and reads a long.
  curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, binary_ ? 0L : 1L);
  // "-" asks for active mode on the default local address; left unset, libcurl goes passive.
  if (!passive_ && !(encrypted_ && activeDataLosesTls())) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
}

void FtpClient::SetHostsAllowedInClear(const QString& hosts) {
  // Skipping empty parts keeps an empty setting from naming an empty host, and "a; b" from giving
  // a third one. OpenConnection reads the list, so a session already open is not affected.
  clearHosts_ = hosts.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts);
}

// Returns false in every case, so that callers can end with "return fail(...)". Nothing clears
// last_ or lastMessage_ on success: they describe the latest failure, not the latest operation.
bool FtpClient::fail(const QString& step, const Failure& f) {
  last_ = f;
  if (f.code == kExtendedError && !f.serverResponse.isEmpty())
    lastMessage_ = f.serverResponse;
  else
    lastMessage_ =
        QStringLiteral("%1 error code: %2 Message: %3").arg(step).arg(f.code).arg(f.description);
  return false;
}

bool FtpClient::run(const QString& step) {
  const Failure f = transfer_->perform();
  // A Failure converts to true when something went wrong.
  if (f) return fail(step, f);
  return true;
}

// A blank name is refused as well, because absolute() would turn it into the current folder
// itself.
bool FtpClient::checkedName(const QString& step, const QString& name) {
  // A line break would let a name add FTP commands of its own.
  if (!HasLineBreak(name) && !name.trimmed().isEmpty()) return true;
  return fail(step, MakeFailure(kInvalidName));
}

// With cwd_ "/a/b", "../c" gives "/a/c" and "/x" gives "/x".
QString FtpClient::absolute(const QString& name) const {
  const QString n = name.trimmed();
  const QString base = n.startsWith(QLatin1Char('/')) ? QString() : cwd_;
  return normalized((base + QLatin1Char('/') + n).split(QLatin1Char('/')));
}

// Segments are encoded one by one, so a "?", "#" or "%" in a name stays part of the name while the
// slashes still separate. "/pub/a b.txt" ends up as "%2Fpub/a%20b.txt"; a folder gets a final
// slash so that its last segment is not taken for a file.
QString FtpClient::urlOf(const QString& path, bool folder) const {
  QStringList segments;
  for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    segments.append(QString::fromLatin1(QUrl::toPercentEncoding(s)));
  // "%2F" starts from the server's root rather than the login folder.
  QString url = QStringLiteral("ftp://%1:%2/").arg(server_).arg(port_) + QStringLiteral("%2F") +
                segments.join(QLatin1Char('/'));
  if (folder) url += QLatin1Char('/');
  return url;
}

bool FtpClient::OpenConnection(const QString& server, const QString& user, const QString& password,
                               int port) {
  // Drops the previous session first, with its password and folder, so a refused login leaves no
  // older session open.
  CloseConnection();
  server_ = server.trimmed();
  if (HasLineBreak(user)) return fail(QStringLiteral("InternetConnect"), MakeFailure(kInvalidName));
  if (server_.isEmpty() || server_.contains(QLatin1Char('/')) ||
      server_.contains(QLatin1Char(' ')) || HasLineBreak(server_))
    return fail(QStringLiteral("InternetConnect"), MakeFailure(kInvalidUrl));
  user_ = user;
  password_ = password;
  port_ = port > 0 ? port : 21;
  // Must be settled before begin(), which picks the TLS level from it. With an empty password
  // there is no secret to protect, so TLS is then tried but not required.
  clearAllowed_ = password.isEmpty() || clearHosts_.contains(server_, Qt::CaseInsensitive);
  encrypted_ = false;
  begin();
  transfer_->setUrl(QStringLiteral("ftp://%1:%2/").arg(server_).arg(port_));
  // Logs in without transferring anything.
  curl_easy_setopt(transfer_->handle(), CURLOPT_NOBODY, 1L);
  const bool ok = run(QStringLiteral("InternetConnect"));
  // Read before the result is tested, because the branch below needs it to tell a server that
  // never accepted TLS from one whose handshake failed after a 234.
  encrypted_ = tookTls(transfer_->headerLines());
  if (!ok) {
    if (last_.code == kSecureFailure && !encrypted_)
      fail(QStringLiteral("InternetConnect"),
           MakeFailure(kSecureFailure,
                       QStringLiteral("el servidor %1 no ofrece TLS, y el usuario y la clave no "
                                      "se envían sin cifrar; para permitirlo con este servidor, "
                                      "nómbrelo en el ajuste de instalación %2")
                           .arg(server_, QLatin1String(kFtpClearHostsSetting))));
    // last_ and lastMessage_ survive this call, so the caller can still read the reason.
    CloseConnection();  // nothing of a refused login is kept
    return false;
  }
  char* entry = nullptr;
  curl_easy_getinfo(transfer_->handle(), CURLINFO_FTP_ENTRY_PATH, &entry);
  // entry belongs to the curl handle, so it is copied at once. It is null when the server reported
  // no login folder, and the session then starts at "/".
  cwd_ = entry ? normalized(QString::fromUtf8(entry).split(QLatin1Char('/'))) : QStringLiteral("/");
  open_ = true;
  return true;
}

// Also run by the destructor, at the start of OpenConnection and after a refused login, so it must
// work with no session open.
void FtpClient::CloseConnection() {
  transfer_.reset();
  open_ = false;
  encrypted_ = false;
  password_.clear();
  cwd_ = QStringLiteral("/");
}

bool FtpClient::SetFTPDirectory(const QString& folder) {
  const QString step = QStringLiteral("FtpSetCurrentDirectory");
  if (!checkedName(step, folder)) return false;
  const QString target = absolute(folder);
  begin();
  transfer_->setUrl(urlOf(target, true));
  curl_easy_setopt(transfer_->handle(), CURLOPT_NOBODY, 1L);
  if (!run(step)) return false;
  // Moves only after the server accepted the folder; on failure the old one stays current.
  cwd_ = target;
  return true;
}

bool FtpClient::GetDirectoryListing(const QString& filter, QList<FtpEntry>* entries) {
  // Cleared first, so a failed listing leaves no stale entries.
  entries->clear();
  begin();
  QByteArray listing;
  transfer_->setUrl(urlOf(cwd_, true));
  // MLSD gives one line of named facts per entry, in a standard form, where the layout of LIST
  // varies between servers.
  curl_easy_setopt(transfer_->handle(), CURLOPT_CUSTOMREQUEST, "MLSD");
  transfer_->setSink([&listing](const char* data, size_t n) {
    listing.append(data, static_cast<qsizetype>(n));
    return true;
  });
  if (!run(QStringLiteral("FtpFindFirstFile"))) return false;
  // Parsed only when the whole listing is in, since a chunk may end in the middle of a line. The
  // filter is applied here and is not sent to the server.
  for (const FtpEntry& e : ParseMachineListing(listing))
    if (MatchesNameFilter(e.name, filter)) entries->append(e);
  return true;
}

qint64 FtpClient::GetFTPFileSize(const QString& remoteName) {
  const QString step = QStringLiteral("FtpFindFirstFile");
  if (!checkedName(step, remoteName)) return -2;
  begin();
  transfer_->setUrl(urlOf(absolute(remoteName), false));
  curl_easy_setopt(transfer_->handle(), CURLOPT_NOBODY, 1L);
  const Failure f = transfer_->perform();
  // A 550 is an answer here, not a failure: it skips fail(), and the last error message stays as
  // it was.
  if (f && f.code == kExtendedError && f.serverResponse.startsWith(QLatin1String("550"))) return -1;
  if (f) {
    fail(step, f);
    return -2;
  }
  curl_off_t size = -1;
  curl_easy_getinfo(transfer_->handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
  // libcurl gives -1 for an unknown length, so a transfer that ends well without a size answers -1
  // too.
  return size < 0 ? -1 : static_cast<qint64>(size);
}

bool FtpClient::Download(const QString& remoteName, const QString& localFile) {
  const QString step = QStringLiteral("InternetReadFile");
  if (!checkedName(step, remoteName)) return false;
  // QSaveFile writes to a temporary file and replaces the target only in commit(). It is opened
  // before begin(), so a local fault is reported without contacting the server.
  QSaveFile file(localFile.trimmed());
  if (!file.open(QIODevice::WriteOnly))
    return fail(step, MakeFailure(kWriteFault, file.errorString()));
  begin();
  transfer_->setUrl(urlOf(absolute(remoteName), false));
  transfer_->setSink([&file](const char* data, size_t n) {
    return file.write(data, static_cast<qint64>(n)) == static_cast<qint64>(n);
  });
  const Failure f = transfer_->perform();
  curl_off_t expected = -1;
  curl_easy_getinfo(transfer_->handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
  // A transfer can end without a fault and still be short: 600 bytes received of 1000 expected
  // counts as an aborted connection. A negative length means unknown, and the comparison is
  // skipped.
  if (f || (expected >= 0 && transfer_->bytesReceived() != expected)) {
    file.cancelWriting();
    // A refusal before the first byte is reported as a failure to open the remote file, not to
    // read it.
    const bool refused = f.code == kExtendedError && transfer_->bytesReceived() == 0;
    return fail(refused ? QStringLiteral("FtpOpenFile:GetFile") : step,
                f ? f : MakeFailure(kConnectionAborted));
  }
  if (!file.commit()) return fail(step, MakeFailure(kWriteFault, file.errorString()));
  return true;
}

bool FtpClient::DownloadToFolder(const QString& remoteName, const QString& folder) {
  QString error;
  const QString local = LocalPathInside(folder, remoteName.trimmed(), &error);
  // An empty path means the name was refused; the reason in error replaces the general text of the
  // code.
  if (local.isEmpty()) {
    Failure f = MakeFailure(kInvalidName);
    f.description = error;
    return fail(QStringLiteral("InternetReadFile"), f);
  }
  return Download(remoteName, local);
}

bool FtpClient::Upload(const QString& localFile, const QString& remoteName) {
  const QString step = QStringLiteral("InternetWriteFile");
  if (!checkedName(step, remoteName)) return false;
  QFile file(localFile.trimmed());
  // Opened before begin(), so a missing local file never starts a transfer.
  if (!file.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("FtpOpenFile:PutFile"), MakeFailure(kFileNotFound, localFile));
  begin();
  transfer_->setUrl(urlOf(absolute(remoteName), false));
  curl_easy_setopt(transfer_->handle(), CURLOPT_UPLOAD, 1L);
  // The option reads a curl_off_t, which holds sizes beyond 32 bits.
  curl_easy_setopt(transfer_->handle(), CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  transfer_->setSource(
      [&file](char* data, size_t n) { return file.read(data, static_cast<qint64>(n)); });
  return run(step);
}

// Sends raw FTP commands through a transfer that moves no data. libcurl stops at the first command
// the server refuses, and the step then fails.
bool FtpClient::quote(const QString& step, const QStringList& commands) {
  begin();
  curl_slist* list = nullptr;
  // curl_slist_append copies the text, so the temporary byte array may go.
  for (const QString& c : commands) list = curl_slist_append(list, c.toUtf8().constData());
  transfer_->setUrl(urlOf(cwd_, true));
  curl_easy_setopt(transfer_->handle(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(transfer_->handle(), CURLOPT_QUOTE, list);
  const bool ok = run(step);
  // libcurl keeps only the pointer to the list, so it is detached from the handle before the list
  // is freed.
  curl_easy_setopt(transfer_->handle(), CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(list);
  return ok;
}

bool FtpClient::DeleteFTPFile(const QString& remoteName) {
  const QString step = QStringLiteral("DeleteFTPFile");
  return checkedName(step, remoteName) &&
         quote(step, {QStringLiteral("DELE ") + absolute(remoteName)});
}

bool FtpClient::CreateFTPDirectory(const QString& folder) {
  const QString step = QStringLiteral("CreateFTPDirectory");
  return checkedName(step, folder) && quote(step, {QStringLiteral("MKD ") + absolute(folder)});
}

bool FtpClient::RemoveFTPDirectory(const QString& folder) {
  const QString step = QStringLiteral("RemoveFTPDirectory");
  return checkedName(step, folder) && quote(step, {QStringLiteral("RMD ") + absolute(folder)});
}

bool FtpClient::RenameFTPFile(const QString& from, const QString& to) {
  const QString step = QStringLiteral("RenameFTPFile");
  return checkedName(step, from) && checkedName(step, to) &&
         quote(step,
               {QStringLiteral("RNFR ") + absolute(from), QStringLiteral("RNTO ") + absolute(to)});
}

}  // namespace net
