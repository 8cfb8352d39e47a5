/*
 * Holds the session's shared values as plain globals and gives the executable's name without
 * folder or last extension.
 */
#include "data/GlobalesSesion.h"

#include <QCoreApplication>
#include <QFileInfo>

QString gUsuarioLogeado;
QString gClaveUsuario;
bool gConfidencialidad = false;

QString NombreEjecutable() {
  const QString ruta = QCoreApplication::applicationFilePath();
  if (!ruta.isEmpty()) return QFileInfo(ruta).completeBaseName();
  return QCoreApplication::applicationName();
}
