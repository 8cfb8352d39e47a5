/*
 * Sends bytes to a serial device through a PuertoSerie made by a separately loaded module. The
 * caller sets a port number, opens, outputs and closes; opening turns the number into a device
 * path and keeps the port object only once it is fully configured. Output passes bytes on without
 * waiting for the line, so closing does the waiting and reports what could not be sent. Errors
 * leave through fail() as vb::RuntimeError, except in the destructor, which swallows them.
 */
#include "platform/serial/MSComm.h"

#include <sys/ioctl.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "platform/serial/PortMapping.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/vb/LazyLibrary.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/Windows1252.h"

namespace serial {

namespace {

const QString kSource = QStringLiteral("MSComm");

// 9600 baud, 8N1: ten bits a byte.
qint64 lineTimeMs(qint64 bytes) { return bytes * 1000 / 960; }

// Bytes the system still holds for the line; 0 when it cannot tell.
int systemQueue(const PuertoSerie& port) {
  int queued = 0;
  if (port.Descriptor() < 0 || ::ioctl(port.Descriptor(), TIOCOUTQ, &queued) != 0) return 0;
  return queued;
}

QString openFailure(PuertoSerie::Falla f) {
  switch (f) {
    case PuertoSerie::Falla::Permiso:
      return QStringLiteral("en uso por otro programa o sin permiso de acceso");
    case PuertoSerie::Falla::NoExiste:
      return QStringLiteral("el dispositivo no existe");
    default:
      return QStringLiteral("el dispositivo no responde como un puerto serie");
  }
}

// ruta is static as well, so the character pointer handed to modulo stays valid as long as modulo
// exists.
vb::LazyLibrary& Modulo() {
  static const QByteArray ruta = vb::RutaModulo(QStringLiteral(ORV_MODULO_SERIE));
  static vb::LazyLibrary modulo(ruta.constData());
  return modulo;
}

}  // namespace

MSComm::MSComm() = default;

MSComm::~MSComm() {
  if (!PortOpen()) return;
  // An exception must not leave a destructor. drainAndClose() closes the device before it throws,
  // so dropping the error leaves nothing open.
  try {
    drainAndClose();
  } catch (const vb::RuntimeError&) {
    // Unloading the control never fails; what was not sent is lost.
  }
}

void MSComm::SetCommPort(int number) {
  // Checked before the range, so an open port answers comPortAlreadyOpen even for a number such as
  // 0.
  if (PortOpen()) fail(comPortAlreadyOpen, QStringLiteral("El puerto ya está abierto"));
  if (number < 1 || number > 255)
    fail(comPortInvalid, QStringLiteral("Número de puerto no válido"));
  commPort_ = number;
}

bool MSComm::PortOpen() const { return port_ && port_->Abierto(); }

void MSComm::SetPortOpen(bool open) {
  // The two repeated requests differ: opening an open port is an error, closing a closed one does
  // nothing.
  if (open == PortOpen()) {
    if (open) fail(comPortAlreadyOpen, QStringLiteral("El puerto ya está abierto"));
    return;
  }
  open ? this->open() : drainAndClose();
}

QString MSComm::DevicePath() const { return DevicePathOfPort(commPort_); }

void MSComm::open() {
  const QString path = DevicePath();
  if (!QFileInfo::exists(path))
    fail(comNoDevice, QStringLiteral("No existe el dispositivo %1 del puerto COM%2. Verifique el "
                                     "ajuste %3 de la instalación")
                          .arg(path)
                          .arg(commPort_)
                          .arg(PortSettingKey(commPort_)));
  // Both texts go into a single arg() call, so a percent sequence inside the path is not taken for
  // a place marker.
  const auto noAbre = [&](const QString& motivo) {
    fail(comPortBusy, QStringLiteral("No se pudo abrir el puerto COM%1 (%2): %3")
                          .arg(commPort_)
                          .arg(path, motivo));
  };
  const auto crea = Modulo().function<decltype(&orv_crea_puerto_serie)>("orv_crea_puerto_serie");
  if (!crea)
    return noAbre(Modulo().error().isEmpty() ? QStringLiteral("falta el soporte de puertos serie")
                                             : Modulo().error());
  // Held locally until everything has succeeded: a failure below destroys this object and leaves
  // port_ empty, so PortOpen() stays false.
  std::unique_ptr<PuertoSerie> port(crea());
  const PuertoSerie::Falla falla = port->Abre(path);
  if (falla == PuertoSerie::Falla::Configuracion)
    fail(comSetCommStateFailed,
         QStringLiteral("No se pudo configurar el puerto COM%1 en 9600 baudios, 8 bits, sin "
                        "paridad, 1 bit de parada")
             .arg(commPort_));
  if (falla != PuertoSerie::Falla::Ninguna) return noAbre(openFailure(falla));
  port_ = std::move(port);
}

void MSComm::Output(const QString& text) { Output(vb::toWindows1252(text)); }

void MSComm::Output(const QByteArray& bytes) {
  if (!PortOpen())
    fail(comPortNotOpen, QStringLiteral("La operación solo es válida con el puerto abierto"));
  // A short count and a negative error result both differ from the size, so either one raises the
  // error.
  if (port_->Escribe(bytes) != bytes.size())
    fail(comWriteError, QStringLiteral("No se pudo escribir en el puerto COM%1").arg(commPort_));
  port_->Vacia();
}

// Closing the device drops what Qt still buffers, so everything is handed to the system
// and sent on the line first; the wait is bounded by the time the bytes need at 9600 baud.
void MSComm::drainAndClose() {
  // Counts both places where bytes can wait, Qt's buffer and the system's queue. With 4800 bytes
  // pending the line needs 4800 * 1000 / 960 = 5000 ms, and the slack makes the limit 8000 ms.
  const qint64 pending = port_->PorEscribir() + systemQueue(*port_);
  const qint64 limit = lineTimeMs(pending) + kDrainSlackMs;
  QElapsedTimer clock;
  clock.start();
  bool vencida = false;
  // Empties Qt's buffer first. The clock may pass the limit between the test and the subtraction,
  // and a negative wait could mean no timeout at all, hence the minimum of 1 ms.
  while (port_->PorEscribir() > 0 && clock.elapsed() < limit)
    if (!port_->EsperaEscritos(int(qMax<qint64>(1, limit - clock.elapsed())), vencida) && !vencida)
      break;  // the device went away: nothing more will leave
  // Runs only once Qt's buffer is empty, polling the system's queue until it is empty too or the
  // limit is reached.
  while (port_->PorEscribir() == 0 && systemQueue(*port_) > 0 && clock.elapsed() < limit)
    QThread::msleep(5);
  // Must be taken before Cierra(): a closed port has no descriptor, and systemQueue() would then
  // report 0.
  const bool allSent = port_->PorEscribir() == 0 && systemQueue(*port_) == 0;
  port_->Cierra();
  // Released before the error is raised, so the control is closed even when the caller gets
  // comWriteError.
  port_.reset();
  if (!allSent)
    fail(comWriteError,
         QStringLiteral("No se pudieron enviar todos los datos al puerto COM%1").arg(commPort_));
}

void MSComm::fail(long number, const QString& description) {
  throw vb::RuntimeError(number, description, kSource);
}

}  // namespace serial
