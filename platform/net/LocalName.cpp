/*
 * Decides whether a name may serve as a file name inside a folder. IsPlainFileName holds the rule;
 * LocalPathInside refuses a name that breaks it, while PlainFileName looks for a usable part.
 */
#include "platform/net/LocalName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace net {

namespace {

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

}  // namespace

bool IsPlainFileName(const QString& name) {
  bool plain = !name.trimmed().isEmpty() && name != QLatin1String(".") &&
               name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
               !name.contains(QLatin1Char('\\'));
  for (const QChar c : name) plain = plain && !isControl(c);
  return plain;
}

QString LocalPathInside(const QString& folder, const QString& name, QString* error) {
  if (!IsPlainFileName(name)) {
    if (error)
      *error = QStringLiteral(
                   "El nombre de archivo \"%1\" no es válido: no puede llevar "
                   "carpetas ni \"..\"")
                   .arg(name);
    return QString();
  }
  return QDir(folder).filePath(name);
}

QString PlainFileName(const QString& name) {
  QString n = name;
  // Replaced first, because a control character would make IsPlainFileName reject the part.
  for (QChar& c : n)
    if (isControl(c)) c = QLatin1Char('_');
  const QStringList parts =
      n.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
  // Walks back from the last part: "docs/a.txt/.." gives "a.txt", since ".." is not a plain name.
  for (auto it = parts.crbegin(); it != parts.crend(); ++it)
    if (IsPlainFileName(*it)) return *it;
  return QString();
}

}  // namespace net
