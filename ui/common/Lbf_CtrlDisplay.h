#pragma once
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// The notice window of long operations: three centred lines, an animation of twelve frames that
// a 100 ms timer advances, and an optional cancel button whose caption is the cancel flag.
class Lbf_CtrlDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

  QLabel* LblCtrol[3] = {};
  QLabel* Image1 = nullptr;
  QList<QPixmap> ImageList1;  // frames numbered from 1 (index 0 is frame 1), drawn when first shown
  QPushButton* CmdDisplayCancelar = nullptr;
  QTimer* Timer1 = nullptr;

  // The frame shown now (1 to 12).
  int FrameMostrado() const { return frameMostrado_; }

 public slots:
  // One tick of the animation.
  void Timer1_Timer();

 private:
  void MuestraFrame(int numero);

  int frame_ = 0;
  int frameMostrado_ = 0;
};
