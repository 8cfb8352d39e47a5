/*
 * Builds the small frameless notice window and draws its busy animation in code, without image
 * files. The constructor lays out the labels, the picture and the button and ends on frame 1, with
 * the timer set up but not started. Once the timer runs, each tick raises frame_ and MuestraFrame
 * puts that frame into Image1, drawing it when the list does not hold it yet. A click on the
 * button changes its caption and does not close the window.
 */
#include "ui/common/Lbf_CtrlDisplay.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include "ui/common/ControlesFormulario.h"
#include "ui/common/EstiloFormulario.h"

namespace {

QRect Twips(int x, int y, int ancho, int alto) {
  return QRect(x / kTwipsPorPixel, y / kTwipsPorPixel, ancho / kTwipsPorPixel,
               alto / kTwipsPorPixel);
}

// Frame n of the busy animation: twelve dots, the one of step n dark.
QPixmap DibujaFrame(int n, QSize tamano) {
  QPixmap pm(tamano);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centro(tamano.width() / 2.0, tamano.height() / 2.0);
  const double radio = qMin(tamano.width(), tamano.height()) * 0.36;
  for (int i = 0; i < 12; ++i) {
    // The -90 puts dot 0 at the top; as y grows downwards, the next dots follow clockwise.
    const double angulo = qDegreesToRadians(i * 30.0 - 90.0);
    // The added 12 keeps the remainder from going negative: n = 1 and i = 11 give (1 - 1 - 11 +
    // 12) % 12 = 1.
    const int distancia = (n - 1 - i + 12) % 12;  // 0: the step shown now
    // The tone rises by 18 per step, 40, 58, 76; the farthest dot would get 40 + 11 * 18 = 238 and
    // is held at 230.
    const int tono = qMin(230, 40 + distancia * 18);
    p.setBrush(QColor(tono, tono, qMin(255, tono + 25)));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centro + QPointF(radio * std::cos(angulo), radio * std::sin(angulo)), 4.5, 4.5);
  }
  return pm;
}

}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
  setWindowTitle(QStringLiteral("Procesando Datos"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setFixedSize(Twips(0, 0, 7845, 2790).size());

  QFont fuente(FuenteLinux(QStringLiteral("MS Sans Serif")));
  fuente.setPointSize(12);
  fuente.setBold(true);
  const int tops[3] = {120, 480, 840};
  for (int i = 0; i < 3; ++i) {
    LblCtrol[i] = new QLabel(this);
    LblCtrol[i]->setObjectName(QStringLiteral("LblCtrol"));
    LblCtrol[i]->setProperty("Index", i);
    LblCtrol[i]->setGeometry(Twips(0, tops[i], 7815, 290));
    LblCtrol[i]->setAlignment(Qt::AlignCenter);
    LblCtrol[i]->setFont(fuente);
  }
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(Twips(3480, 1320, 1095, 975));
  // Each frame is drawn the first time it is shown: most notices close before the second.
  ImageList1.resize(12);

  CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
  CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
  CmdDisplayCancelar->setGeometry(Twips(3120, 2400, 1695, 375));
  connect(CmdDisplayCancelar, &QPushButton::clicked, this,
          [this] { CmdDisplayCancelar->setText(QStringLiteral("Abortado")); });

  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);

  // On load: centred, the design caption mended, frame 1, translucent.
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    QRect r = rect();
    r.moveCenter(pantalla->availableGeometry().center());
    move(r.topLeft());
  }
  CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
  // Image1 needs its final size before this call, as the frame is drawn to it. frame_ stays 0, so
  // the first tick shows frame 1 again.
  MuestraFrame(1);
  setWindowOpacity(200.0 / 255.0);
}

void Lbf_CtrlDisplay::MuestraFrame(int numero) {
  if (numero < 1 || numero > ImageList1.size()) return;
  QPixmap& cuadro = ImageList1[numero - 1];
  if (cuadro.isNull()) cuadro = DibujaFrame(numero, Image1->size());
  Image1->setPixmap(cuadro);
  frameMostrado_ = numero;
}

void Lbf_CtrlDisplay::Timer1_Timer() {
  ++frame_;
  MuestraFrame(frame_);
  if (frame_ >= 12) frame_ = 0;
}
