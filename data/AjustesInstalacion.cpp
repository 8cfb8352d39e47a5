/*
 * Looks settings up in the environment first and the configuration file second, but writes only to
 * the file, so a set variable hides a newly written value.
 */
#include "data/AjustesInstalacion.h"

#include "data/Dll_Ini.h"

namespace {
const QString kArchivo = QStringLiteral("orvolan.cfg");
const QString kSeccion = QStringLiteral("Instalacion");
}  // namespace

QString AjusteInstalacion(const QString& clave, const QString& porDefecto) {
  const QByteArray variable = "ORVOLAN_" + clave.trimmed().toUpper().toUtf8();
  // Presence decides, not content: a variable set to empty text still wins.
  if (qEnvironmentVariableIsSet(variable.constData()))
    return qEnvironmentVariable(variable.constData());
  return gIni().LeeValorIni(kArchivo, kSeccion, clave, porDefecto);
}

bool GrabaAjusteInstalacion(const QString& clave, const QString& valor) {
  // The file holds the enciphering key: readable by its owner only.
  return gIni().GrabaValorIni(kArchivo, kSeccion, clave, valor, nullptr, true);
}
