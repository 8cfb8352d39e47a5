/*
 * Turns a COM number into a device path by asking one replaceable, process-wide resolver; a blank
 * answer falls back to the system port numbered one lower, so COM12 becomes /dev/ttyS11.
 */
#include "platform/serial/PortMapping.h"

#include <QtGlobal>

namespace serial {

namespace {

QString fromEnvironment(int number) {
  return qEnvironmentVariable(("ORVOLAN_" + PortSettingKey(number)).toLatin1().constData())
      .trimmed();
}

PortResolver& resolver() {
  static PortResolver r = fromEnvironment;
  return r;
}

}  // namespace

QString PortSettingKey(int number) { return QStringLiteral("PUERTO_COM%1").arg(number); }

void SetPortResolver(PortResolver r) {
  resolver() = r ? std::move(r) : PortResolver(fromEnvironment);
}

QString DevicePathOfPort(int number) {
  const QString path = resolver()(number).trimmed();
  return path.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(number - 1) : path;
}

}  // namespace serial
