#include "session/ArchivosPrivados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFileDevice::Permissions kSoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}  // namespace

bool AseguraArchivoPrivado(const QString& ruta) {
  QFile f(ruta);
  // Created with its mode at once: never readable by others, not even for a moment.
  if (!f.exists() && !f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSoloDueno)) return false;
  f.close();
  return f.setPermissions(kSoloDueno);
}

bool CreaCarpetaPrivada(const QString& ruta) {
  const QFileInfo info(ruta);
  const QString absoluta = info.absoluteFilePath();
  if (!info.isDir()) {
    if (!QDir().mkpath(QFileInfo(absoluta).absolutePath())) return false;
    if (!QDir().mkdir(absoluta,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        !QFileInfo(absoluta).isDir())
      return false;
  }
  return QFile::setPermissions(
      absoluta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
