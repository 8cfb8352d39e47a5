#pragma once
// The progress of the FTP transfers made without messages (cFTP::OcultarMsg): the client
// writes into it; whoever wants it on screen shows it.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace exchange {

class FrmNotificacionRecepcioon : public QDialog {
  Q_OBJECT

 public:
  explicit FrmNotificacionRecepcioon(QWidget* parent = nullptr);

  QLabel *LblTitulo, *LblInfo, *LblProgreso;
  QProgressBar* pb;
};

}  // namespace exchange
