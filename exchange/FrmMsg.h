#pragma once
// The server's last answer after a refused FTP command, written by cFTP when it works with
// messages (OcultarMsg false). Only lblArchivo is written.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace exchange {

class FrmMsg : public QDialog {
  Q_OBJECT

 public:
  explicit FrmMsg(QWidget* parent = nullptr);

  QLabel *lbllinea1, *lblArchivo;
  QProgressBar* pbTotal;
};

}  // namespace exchange
