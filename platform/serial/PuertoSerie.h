#pragma once
// The serial line under MSComm: Qt's serial port, in a module of its own that the program
// opens when a port is first opened (the program starts without Qt's serial library and the
// device library it brings). The module's one entry, orv_crea_puerto_serie, makes a port.

#include <QByteArray>
#include <QString>

namespace serial {

class PuertoSerie {
 public:
  enum class Falla { Ninguna, Permiso, NoExiste, NoEsPuerto, Configuracion };
  virtual ~PuertoSerie() = default;
  // Opens the device for writing at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
  // control; closed again when it cannot be set so.
  virtual Falla Abre(const QString& ruta) = 0;
  virtual bool Abierto() const = 0;
  virtual qint64 Escribe(const QByteArray& bytes) = 0;  // bytes taken
  virtual void Vacia() = 0;                             // hands what it holds to the system
  virtual qint64 PorEscribir() const = 0;               // bytes it still holds
  // False when the wait ended without every byte written; vencida tells a timeout from a
  // device that went away.
  virtual bool EsperaEscritos(int ms, bool& vencida) = 0;
  virtual int Descriptor() const = 0;  // the open device's file descriptor, -1 when none
  virtual void Cierra() = 0;
};

}  // namespace serial

// What the module exports: a new port the caller owns.
extern "C" serial::PuertoSerie* orv_crea_puerto_serie();
