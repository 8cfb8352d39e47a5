#include "ui/common/EntornoComun.h"

EntornoComun& gEntornoComun() {
  static EntornoComun entorno;
  return entorno;
}

QString AgregaSeparadorRuta(const QString& ruta) {
  if (ruta.endsWith(QLatin1Char('/')) || ruta.endsWith(QLatin1Char('\\'))) return ruta;
  return ruta + QLatin1Char('/');
}

QString CfgComun(const QString& grupo, const QString& clave) {
  const auto& cfg = gEntornoComun().cfg;
  return cfg ? cfg(grupo, clave) : QString();
}
