/*
 * Loads a shared library with dlopen and looks up its functions by name. Each accessor goes
 * through open first, so the earliest call makes the single load attempt and later ones share its
 * outcome, handle or error text.
 */
#include "platform/vb/LazyLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace vb {

void LazyLibrary::open() {
  std::call_once(once_, [this] {
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      // Reading dlerror clears its message, so it is taken once and kept.
      const char* why = dlerror();
      error_ = QStringLiteral("No se pudo cargar %1: %2")
                   .arg(QString::fromLatin1(soname_), QString::fromLocal8Bit(why ? why : ""));
      errorText_ = error_.toUtf8();
    }
  });
}

void* LazyLibrary::symbol(const char* name) {
  open();
  return handle_ ? dlsym(handle_, name) : nullptr;
}

QString LazyLibrary::error() {
  open();
  return error_;
}

const char* LazyLibrary::errorText() {
  open();
  return errorText_.constData();
}

QByteArray RutaModulo(const QString& construido) {
  if (QFileInfo::exists(construido)) return QFile::encodeName(construido);
  return QFile::encodeName(
      QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(construido).fileName()));
}

}  // namespace vb
