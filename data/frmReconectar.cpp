/*
 * Builds a small modeless dialog of fixed size with a message, a progress bar from 0 to 100 and
 * two buttons. A click only raises a public flag, Reintentar or Cancelar; no code here reconnects
 * or closes the window, so whoever shows it has to read the flags and clear them.
 */
#include "data/frmReconectar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kTwipsPorPixel = 15;
}

// With CustomizeWindowHint only the hints named here apply, so the title bar gets no close button
// and the operator is led to the two buttons.
frmReconectar::frmReconectar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmReconectar"));
  setWindowTitle(QStringLiteral("Intentando reconectar con el servidor…"));
  setModal(false);
  // Integer division gives 4560 / 15 = 304 pixels by 1905 / 15 = 127.
  setFixedSize(4560 / kTwipsPorPixel, 1905 / kTwipsPorPixel);

  lblMensaje = new QLabel(QStringLiteral("Intentando reconectar con el servidor…"), this);
  lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
  lblMensaje->setAlignment(Qt::AlignCenter);
  lblMensaje->setWordWrap(true);
  QFont fuente(QStringLiteral("Segoe UI"));
  fuente.setPointSizeF(9.75);
  lblMensaje->setFont(fuente);

  prgIntentos = new QProgressBar(this);
  prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
  prgIntentos->setRange(0, 100);
  prgIntentos->setValue(0);

  CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
  CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
  // Starts disabled; whoever shows the window enables it when a retry makes sense.
  CmdReintentar->setEnabled(false);
  cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(CmdReintentar);
  botones->addWidget(cmdCancelar);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(lblMensaje);
  capa->addWidget(prgIntentos);
  capa->addLayout(botones);

  connect(cmdCancelar, &QPushButton::clicked, this, &frmReconectar::cmdCancelar_Click);
  connect(CmdReintentar, &QPushButton::clicked, this, &frmReconectar::CmdReintentar_Click);
}

void frmReconectar::cmdCancelar_Click() { Cancelar = true; }

void frmReconectar::CmdReintentar_Click() { Reintentar = true; }

// Runs at each show, so a progress value set before showing is lost and must be set afterwards. An
// earlier Cancelar is cleared too, or it would end the next wait at once.
void frmReconectar::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* pantalla = QGuiApplication::primaryScreen())
    move(pantalla->availableGeometry().center() - rect().center());
  Cancelar = false;
  prgIntentos->setValue(0);
}
