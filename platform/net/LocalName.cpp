#include "platform/net/LocalName.h"

#include <QDir>
#include <QFileInfo>

namespace net {

QString LocalPathInside(const QString& folder, const QString& name, QString* error) {
  bool plain = !name.trimmed().isEmpty() && name != QLatin1String(".") &&
               name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
               !name.contains(QLatin1Char('\\'));
  for (const QChar c : name) plain = plain && c.unicode() >= 0x20 && c.unicode() != 0x7F;
  if (!plain) {
    if (error)
      *error = QStringLiteral(
                   "El nombre de archivo \"%1\" no es válido: no puede llevar "
                   "carpetas ni \"..\"")
                   .arg(name);
    return QString();
  }
  return QDir(folder).filePath(name);
}

}  // namespace net
