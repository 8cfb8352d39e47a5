/*
 * Resolves the program folder on each call, so a later change of environment or application object
 * takes effect.
 */
#include "platform/vb/AppPath.h"

#include <QCoreApplication>
#include <QDir>

namespace vb {

QString AppPath() {
  const QString env = qEnvironmentVariable("ORVOLAN_DIR").trimmed();
  if (!env.isEmpty()) return env;
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

}  // namespace vb
