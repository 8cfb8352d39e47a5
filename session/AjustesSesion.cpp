/*
 * Looks a setting up in order of precedence: AjusteInstalacion first, then the installation file
 * in the program folder, then the one beside the executable, and last the caller's default. An
 * empty value counts as missing at each step.
 */
#include "session/AjustesSesion.h"

#include "data/AjustesInstalacion.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Ini.h"
#include "platform/vb/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString kArchivoInstalacion = QStringLiteral("orvolan-instalacion.cfg");
const QString kSeccion = QStringLiteral("Instalacion");
}  // namespace

QString AjusteSesion(const QString& clave, const QString& porDefecto) {
  const QString v = AjusteInstalacion(clave);
  if (!v.isEmpty()) return v;
  QStringList carpetas{vb::AppPath()};
  const QString exe = QCoreApplication::applicationDirPath();
  // Compared as files and not as text, so one folder spelled in two ways is not searched twice.
  if (!exe.isEmpty() && QFileInfo(exe) != QFileInfo(carpetas.first())) carpetas << exe;
  for (const QString& c : carpetas) {
    const QString ruta = QDir(c).filePath(kArchivoInstalacion);
    if (!QFileInfo::exists(ruta)) continue;
    const QString r = gIni().LeeValorIni(ruta, kSeccion, clave, QString());
    if (!r.isEmpty()) return r;
  }
  return porDefecto;
}

LoginBaseDatos LoginDeBase(const QString& dbName) {
  return {AjusteSesion(QStringLiteral("DB_USUARIO"), dbName),
          AjusteSesion(QStringLiteral("DB_CLAVE"), dbName)};
}
