#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

// A small modal message with "Si" and "No" and a "No volver a mostrar" box.
class frmMsgBox : public QDialog {
  Q_OBJECT

 public:
  explicit frmMsgBox(QWidget* parent = nullptr);

  QString mensaje;
  QString Titulo;
  int Espera = 0;
  bool Opcion = false;
  bool Mostrar = false;

  QLabel* lblTexto = nullptr;
  QPushButton* cmdSi = nullptr;
  QPushButton* cmdNO = nullptr;
  QCheckBox* chkMostrar = nullptr;
  QLabel* Image1[5] = {};

  // The icon place of a message type: 16 stop 0, 64 information 1, 32 question 2,
  // 48 exclamation 3, any other 4.
  static int LugarIcono(int tipo);
  // Hides the five icon places and shows the one of the type.
  void MuestraIcono(int tipo);

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  bool cargado_ = false;
};
