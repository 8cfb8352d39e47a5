#include "ui/common/EntornoComun.h"

EntornoComun& gEntornoComun() {
  static EntornoComun entorno;
  return entorno;
}

QString CfgComun(const QString& grupo, const QString& clave) {
  const auto& cfg = gEntornoComun().cfg;
  return cfg ? cfg(grupo, clave) : QString();
}
