// The module over Qt's serial port (see PuertoSerie.h).

#include <QSerialPort>

#include "platform/serial/PuertoSerie.h"

namespace {

// Forwards each call to one QSerialPort and reduces its errors to Falla, so callers of the
// interface need nothing from Qt's serial library.
class PuertoQt : public serial::PuertoSerie {
 public:
  Falla Abre(const QString& ruta) override {
    port_.setPortName(ruta);
    if (!port_.open(QIODevice::WriteOnly)) {
      switch (port_.error()) {
        case QSerialPort::PermissionError:
          return Falla::Permiso;
        case QSerialPort::DeviceNotFoundError:
          return Falla::NoExiste;
        // Whatever is neither a rights problem nor a missing device ends here, such as a plain
        // file that is no serial line.
        default:
          return Falla::NoEsPuerto;
      }
    }
    // Set after opening, so each setter reports whether the device took the value. The first
    // refusal closes the port, and no half-configured line is left open.
    if (!port_.setBaudRate(QSerialPort::Baud9600) || !port_.setDataBits(QSerialPort::Data8) ||
        !port_.setParity(QSerialPort::NoParity) || !port_.setStopBits(QSerialPort::OneStop) ||
        !port_.setFlowControl(QSerialPort::NoFlowControl)) {
      port_.close();
      return Falla::Configuracion;
    }
    return Falla::Ninguna;
  }
  bool Abierto() const override { return port_.isOpen(); }
  qint64 Escribe(const QByteArray& bytes) override { return port_.write(bytes); }
  void Vacia() override { port_.flush(); }
  qint64 PorEscribir() const override { return port_.bytesToWrite(); }
  bool EsperaEscritos(int ms, bool& vencida) override {
    const bool ok = port_.waitForBytesWritten(ms);
    // error() is consulted only after a failed wait, which lets the caller retry after a timeout
    // and give up on other failures.
    vencida = !ok && port_.error() == QSerialPort::TimeoutError;
    return ok;
  }
  int Descriptor() const override { return port_.isOpen() ? int(port_.handle()) : -1; }
  void Cierra() override { port_.close(); }

 private:
  QSerialPort port_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) serial::PuertoSerie* orv_crea_puerto_serie() {
  return new PuertoQt;
}
