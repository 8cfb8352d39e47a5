#pragma once
// The FTP client of the exchange: one session over the platform's FTP layer (binary
// transfers by default, the login over TLS unless the installation setting FTP_SIN_CIFRAR
// names the host), the last listing, and the progress of the block transfers.

#include "platform/net/FtpClient.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace exchange {

class FrmMsg;
class FrmNotificacionRecepcioon;

struct cDirItem {
  bool ReadOnly = false, Hidden = false, System = false, Directory = false, Archive = false,
       Normal = false, Temporary = false, Compressed = false, Offline = false;
  QDateTime CreationTime, LastAccessTime, LastWriteTime;
  qint64 FileSize = 0;  // whole, past 4 GB too
  QString Filename;
  // " A ", " C ", ... for each flag set, " - " for each one not.
  QString TextoAtributos() const;
};

// The entries in the order listed; names that differ only in letter case are kept apart.
class cDirList {
 public:
  void Add(const cDirItem& item) { items_.append(item); }
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const cDirItem& Item(int posicion) const { return items_.at(posicion - 1); }  // from 1
  const cDirItem* Item(const QString& nombre) const;
  QList<cDirItem>::const_iterator begin() const { return items_.begin(); }
  QList<cDirItem>::const_iterator end() const { return items_.end(); }

 private:
  QList<cDirItem> items_;
};

class cFTP : public QObject {
  Q_OBJECT

 public:
  cFTP();
  ~cFTP() override;

  // A proxy (host[:port]) for the next OpenConnection, and the hosts that go without it
  // (separated by ";", "," or blanks). Without a proxy name the environment's applies.
  QString pProxyName, pProxyPass;
  // Without messages: transfers show their progress in Notificacion(), and Msg() is left
  // alone.
  bool OcultarMsg = false;
  // The two small windows, made on first use; the client writes into them, never shows them.
  FrmNotificacionRecepcioon& Notificacion();
  FrmMsg& Msg();

  const cDirList& Directory() const { return directory_; }
  QString GetLastErrorMessage() const;
  const net::Failure& lastFailure() const { return ftp_.lastFailure(); }
  void CloseConnection() { ftp_.CloseConnection(); }
  bool OpenConnection(const QString& server, const QString& user, const QString& password,
                      int port = 21);
  bool SimpleFTPPutFile(const QString& local, const QString& remoto);
  bool SimpleFTPGetFile(const QString& local, const QString& remoto);
  bool FTPUploadFile(const QString& local, const QString& remoto);
  bool FTPDownloadFile(const QString& local, const QString& remoto);
  bool RenameFTPFile(const QString& de, const QString& a) {
    return registra(ftp_.RenameFTPFile(de, a));
  }
  bool CreateFTPDirectory(const QString& carpeta) {
    return registra(ftp_.CreateFTPDirectory(carpeta));
  }
  bool RemoveFTPDirectory(const QString& carpeta) {
    return registra(ftp_.RemoveFTPDirectory(carpeta));
  }
  bool DeleteFTPFile(const QString& remoto) { return registra(ftp_.DeleteFTPFile(remoto)); }
  QString GetFTPDirectory() const { return ftp_.GetFTPDirectory(); }
  bool SetFTPDirectory(const QString& carpeta) { return registra(ftp_.SetFTPDirectory(carpeta)); }
  void FtpCreaArbolDirectorios(const QString& ruta);
  qint64 GetFTPFileSize(const QString& remoto) {
    const qint64 n = ftp_.GetFTPFileSize(remoto);
    if (n == -2) registra(false);
    return n;
  }
  // Null (false) on a failed listing, with Directory left empty.
  bool GetDirectoryListing(const QString& filtro);
  void SetTransferASCII() { ftp_.SetTransferASCII(); }
  void SetTransferBinary() { ftp_.SetTransferBinary(); }
  void SetModeActive() { ftp_.SetModeActive(); }
  void SetModePassive() { ftp_.SetModePassive(); }
  static QString MuestraMB(qint64 hechos, qint64 total);
  net::Options& options() { return ftp_.options(); }

 signals:
  void FileTransferProgress(qint64 hechos, qint64 total);

 private:
  // textoAvance: the upload also writes its MB text into the progress window.
  bool conProgreso(const std::function<bool()>& transferencia, bool textoAvance);
  // A failed step: a refusal of the server goes into Msg() when messages are on.
  bool registra(bool bien);
  void iniciaBarra(qint64 total);
  net::FtpClient ftp_;
  cDirList directory_;
  QString errorLocal_;
  std::unique_ptr<FrmNotificacionRecepcioon> notificacion_;
  std::unique_ptr<FrmMsg> msg_;
};

}  // namespace exchange
