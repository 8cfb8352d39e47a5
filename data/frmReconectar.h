#pragma once
// The progress window of the reconnection loop. Modeless; the loop reads and resets
// Cancelar and Reintentar.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmReconectar : public QDialog {
  Q_OBJECT

 public:
  explicit frmReconectar(QWidget* parent = nullptr);

  bool Cancelar = false;
  bool Reintentar = false;

  QLabel* lblMensaje = nullptr;
  QProgressBar* prgIntentos = nullptr;
  QPushButton* CmdReintentar = nullptr;
  QPushButton* cmdCancelar = nullptr;

  void cmdCancelar_Click();
  void CmdReintentar_Click();

 protected:
  void showEvent(QShowEvent* event) override;
};
