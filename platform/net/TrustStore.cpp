/*
 * Holds one process-wide path to an added PEM file, stored trimmed, and offers the system's
 * certificate folder only while it exists.
 */
#include "platform/net/TrustStore.h"

#include <QDir>

namespace net {

namespace {
QString& caFileStore() {
  static QString file;
  return file;
}
}  // namespace

void SetInstallationCaFile(const QString& pemFile) { caFileStore() = pemFile.trimmed(); }

QString InstallationCaFile() { return caFileStore(); }

QString SystemCaPath() {
  static const QString path = QStringLiteral("/etc/ssl/certs");
  return QDir(path).exists() ? path : QString();
}

}  // namespace net
