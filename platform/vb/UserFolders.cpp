#include "platform/vb/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace vb {

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
const QString kProgram = QStringLiteral("orvolan");

// A folder owned by this user. Under the shared system folder a link is refused too: anyone
// may have left it there.
bool ours(const QString& path, bool linkAllowed = true) {
  const QFileInfo info(path);
  return info.isDir() && (linkAllowed || !info.isSymLink()) && info.ownerId() == uint(geteuid());
}

QString home() {
  const QString fromEnvironment = qEnvironmentVariable("HOME").trimmed();
  if (QDir::isAbsolutePath(fromEnvironment)) return fromEnvironment;
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir && *pw->pw_dir)
    return QString::fromLocal8Bit(pw->pw_dir);
  return QString();
}

// XDG_<name>, else the home's fallback below it; empty when neither is absolute.
QString xdgBase(const char* variable, const char* belowHome) {
  const QString set = qEnvironmentVariable(variable).trimmed();
  if (QDir::isAbsolutePath(set)) return set;
  const QString h = home();
  return h.isEmpty() ? QString() : h + QLatin1Char('/') + QLatin1String(belowHome);
}

QString privateFolderIn(const QString& base) {
  if (base.isEmpty()) return QString();
  const QString path = QDir::cleanPath(base + QLatin1Char('/') + kProgram);
  return MakePrivateFolder(path) && ours(path) ? path : QString();
}

}  // namespace

bool MakePrivateFolder(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!QFileInfo(absolute).isDir()) {
    if (!QDir().mkpath(QFileInfo(absolute).absolutePath())) return false;
    if (!QDir().mkdir(absolute, kOwnerFolder) && !QFileInfo(absolute).isDir()) return false;
  }
  return QFile::setPermissions(absolute, kOwnerFolder);
}

bool MakePrivateFile(const QString& path) {
  QFile f(path);
  if (!f.exists() && !f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile) && !f.exists())
    return false;
  f.close();
  return f.setPermissions(kOwnerFile);
}

QString UserTempPath() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").trimmed();
  if (QDir::isAbsolutePath(runtime) && ours(runtime)) {
    const QString path = privateFolderIn(runtime);
    if (!path.isEmpty()) return path;
  }
  const QString cache = privateFolderIn(xdgBase("XDG_CACHE_HOME", ".cache"));
  if (!cache.isEmpty()) return cache;
  // No home to write in: a folder of this user's name under the system's, if it is ours.
  const QString system =
      QDir::tempPath() + QStringLiteral("/orvolan-") + QString::number(geteuid());
  if (!QFileInfo(system).isSymLink() && MakePrivateFolder(system) && ours(system, false))
    return system;
  return QDir::tempPath();
}

QString UserDataPath() {
  const QString data = privateFolderIn(xdgBase("XDG_DATA_HOME", ".local/share"));
  return data.isEmpty() ? UserTempPath() : data;
}

}  // namespace vb
