/*
 * Puts the data layer's requests on screen with Qt. During a reconnection the caller shows the
 * state, pauses and reads the answer in turn; ventana_ is created by the first showing, reused by
 * the later ones and destroyed by CierraReconexion. Button presses arrive only while events run,
 * which the showing and the pause both allow.
 */
#include "data/ServiciosDatosVentanas.h"

#include "data/frmReconectar.h"
#include "platform/forms/Runtime.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

ServiciosDatosVentanas::ServiciosDatosVentanas(int pausaMilisegundos) : pausa_(pausaMilisegundos) {}

ServiciosDatosVentanas::~ServiciosDatosVentanas() = default;

// Answers as a cancelled dialog would, until a derived class overrides it.
std::optional<DatosConexion> ServiciosDatosVentanas::PideDatosConexion(const DatosConexion&) {
  return std::nullopt;
}

// _Exit runs no destructors and no atexit handlers.
void ServiciosDatosVentanas::FinalizaPrograma() {
  // The run ends without its session (no connection, refused login, or the user chose to
  // close after a lost connection): a failure for whoever started the program.
  std::_Exit(1);
}

QString ServiciosDatosVentanas::PideArchivoBase(const QString& titulo, const QString& filtro) {
  // "description|pattern" as the Windows dialog takes it; Qt wants "description (patterns)",
  // and file names here tell case apart.
  const qsizetype barra = filtro.indexOf(QLatin1Char('|'));
  const QString patron = filtro.mid(barra + 1).trimmed();
  // "Bases|*.MDB" becomes "Bases (*.MDB *.mdb)"; a filter without a bar passes unchanged.
  const QString filtroQt = barra < 0
                               ? filtro
                               : filtro.left(barra).trimmed() + QStringLiteral(" (") + patron +
                                     QLatin1Char(' ') + patron.toLower() + QLatin1Char(')');
  return QFileDialog::getOpenFileName(nullptr, titulo, QString(), filtroQt);
}

void ServiciosDatosVentanas::MuestraReconexion(const EstadoReconexion& estado) {
  if (!ventana_) {
    ventana_ = std::make_unique<frmReconectar>();
    ventana_->show();
  }
  ventana_->lblMensaje->setText(estado.mensaje);
  ventana_->prgIntentos->setValue(estado.progreso);
  ventana_->CmdReintentar->setEnabled(estado.reintentarHabilitado);
  forms::DoEvents();
}

RespuestaReconexion ServiciosDatosVentanas::LeeRespuestaReconexion() {
  if (!ventana_) return RespuestaReconexion::Ninguna;
  const RespuestaReconexion r = ventana_->Cancelar     ? RespuestaReconexion::Cancelar
                                : ventana_->Reintentar ? RespuestaReconexion::Reintentar
                                                       : RespuestaReconexion::Ninguna;
  // Both flags are cleared on reading, so one press is answered once.
  ventana_->Cancelar = ventana_->Reintentar = false;
  return r;
}

void ServiciosDatosVentanas::CierraReconexion() {
  if (ventana_) ventana_->close();
  // Without the reset, the next MuestraReconexion would update the closed window and never show
  // it.
  ventana_.reset();
}

void ServiciosDatosVentanas::PausaReconexion() {
  QEventLoop bucle;
  // The timer is set first because exec blocks until quit is called.
  QTimer::singleShot(pausa_, &bucle, &QEventLoop::quit);
  bucle.exec();
  forms::DoEvents();
}
