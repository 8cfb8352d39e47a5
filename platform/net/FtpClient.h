#pragma once
// An FTP session: connect with a login, move between folders, list, fetch and send files
// (binary by default, progress reported, sizes past 4 GB), delete, rename, make and remove
// folders; passive or active; TLS on the login and the data, certificate checked. A password
// goes only over TLS: a server without it is refused, unless the installation names the
// host as allowed in the clear. Each operation answers true or false and keeps the reason
// for GetLastErrorMessage.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/net/FtpListing.h"
#include "platform/net/Transfer.h"

namespace net {

// The installation setting that names the FTP hosts a password may reach without TLS
// (separated by ";", "," or blanks); empty by default.
inline constexpr const char* kFtpClearHostsSetting = "FTP_SIN_CIFRAR";

class FtpClient {
 public:
  explicit FtpClient(Options options = {});
  ~FtpClient();

  Options& options() { return options_; }
  void SetModePassive() { passive_ = true; }
  // An encrypted session's transfers stay passive on libcurl 7.87 and 7.88, whose active data
  // connections go without TLS.
  void SetModeActive() { passive_ = false; }
  void SetTransferBinary() { binary_ = true; }
  void SetTransferASCII() { binary_ = false; }

  // Hosts a password may reach without TLS, for the following OpenConnection.
  void SetHostsAllowedInClear(const QString& hosts);

  bool OpenConnection(const QString& server, const QString& user, const QString& password,
                      int port = 21);
  void CloseConnection();
  bool isOpen() const { return open_; }

  QString GetFTPDirectory() const { return open_ ? cwd_ : QString(); }
  bool SetFTPDirectory(const QString& folder);
  bool GetDirectoryListing(const QString& filter, QList<FtpEntry>* entries);
  // -1 when there is no such file, -2 on any other failure.
  qint64 GetFTPFileSize(const QString& remoteName);

  // The local file is replaced only once the whole remote file is in.
  bool Download(const QString& remoteName, const QString& localFile);
  // Into folder under the remote name, which must be a plain file name.
  bool DownloadToFolder(const QString& remoteName, const QString& folder);
  bool Upload(const QString& localFile, const QString& remoteName);

  bool DeleteFTPFile(const QString& remoteName);
  bool CreateFTPDirectory(const QString& folder);
  bool RemoveFTPDirectory(const QString& folder);
  bool RenameFTPFile(const QString& from, const QString& to);

  // step, " error code: ", code, " Message: " and the text; a refusal of the server (12003)
  // gives the server's own answer.
  QString GetLastErrorMessage() const { return lastMessage_; }
  const Failure& lastFailure() const { return last_; }

 private:
  void begin();
  bool run(const QString& step);
  bool fail(const QString& step, const Failure& f);
  bool quote(const QString& step, const QStringList& commands);
  bool checkedName(const QString& step, const QString& name);
  QString absolute(const QString& name) const;
  QString urlOf(const QString& path, bool folder) const;

  Options options_;
  std::unique_ptr<Transfer> transfer_;
  QString server_;
  QString user_;
  QString password_;
  int port_ = 21;
  bool open_ = false;
  bool passive_ = true;
  bool binary_ = true;
  QStringList clearHosts_;
  bool clearAllowed_ = false;  // this login may go without TLS
  bool encrypted_ = false;     // the server took TLS for this session
  QString cwd_ = QStringLiteral("/");
  Failure last_;
  QString lastMessage_;
};

}  // namespace net
