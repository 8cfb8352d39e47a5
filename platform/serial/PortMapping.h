#pragma once
// Where the serial port "COMn" of a ticket-printer record is on this machine.

#include <QString>
#include <functional>

namespace serial {

// The device path of port n, or the empty text when the installation names none.
using PortResolver = std::function<QString(int number)>;

// The installation's setting for port n: "PUERTO_COM" and the number (PUERTO_COM3 =
// /dev/ttyUSB0). This layer reads it from the environment as ORVOLAN_PUERTO_COM3; app/
// installs a resolver that also reads the installation's configuration files.
QString PortSettingKey(int number);

// Installs the resolver for the whole program; an empty one restores the default.
void SetPortResolver(PortResolver resolver);

// The installation's device for port n; without one, the n-th serial port of the system
// (COM1 is /dev/ttyS0).
QString DevicePathOfPort(int number);

}  // namespace serial
