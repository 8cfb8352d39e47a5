#pragma once
// The interactive FTP browser over one cFTP: connect, move through folders, download,
// upload, rename, delete and create folders; the server, user and password remembered.

#include "exchange/ClaveFtp.h"
#include "exchange/cFTP.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

class QLineEdit;
class QRadioButton;
class QPushButton;
class QTreeWidget;
class QProgressBar;

namespace exchange {

// The client's own name: the settings section and the agent of its connections.
extern const char* const kAplicacionFtp;

// Whole seconds as the transfer messages give them ("1.234,00" in Spanish).
QString TextoSegundos(qint64 segundos);

class frmMainFTP : public QDialog {
  Q_OBJECT

 public:
  explicit frmMainFTP(QWidget* parent = nullptr);
  ~frmMainFTP() override;

  // The file dialogs; tests answer them. Empty: cancelled.
  std::function<QString(const QString& nombre)> pideArchivoGuardar;
  std::function<QString()> pideArchivoAbrir;

  QLineEdit *txtServer, *txtUser, *txtPassword, *TxtDir;
  QRadioButton *optActive, *optPassive, *optBin, *optAscii;
  QPushButton *cmdConnect, *cmdDisconnect, *cmdDownload, *cmdDelete, *cmdRefresh, *cmdUpload,
      *cmdRename, *cmdCreateDir;
  QTreeWidget* lv;
  QProgressBar* pb;
  cFTP& ftp() { return *mFTP; }
  int puerto = 21;

  void cmdConnect_Click();
  void cmdDisconnect_Click();
  void cmdDownload_Click();
  void cmdUpload_Click();
  void cmdRename_Click();
  void cmdDelete_Click();
  void cmdCreateDir_Click();
  void lv_DblClick();
  void TxtDir_Enter();
  void RefrescaLista();
  // Unloading closes the connection, however the window is closed.
  void done(int resultado) override;

 private:
  void arma();
  QString seleccion(bool* esCarpeta) const;
  // Another server file already downloaded into local by this window: said, and true.
  bool guardaOtro(const QString& local, const QString& remoto);
  std::unique_ptr<cFTP> mFTP;
  QSettings ajustes_;
  ClaveFtp clave_;
  // Each local file this window downloaded (absolute path), with the server file it holds:
  // server names that differ can be proposed under one plain name.
  std::map<QString, QString> bajados_;
};

}  // namespace exchange
