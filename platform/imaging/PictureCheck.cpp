#include "platform/imaging/PictureCheck.h"

#include <QFile>

#include "platform/imaging/Picture.h"

namespace imaging {

namespace {

PictureCheck refused(const QString& message) { return PictureCheck{false, QString(), message}; }

QString tooLarge(qint64 maxBytes) {
  return QStringLiteral("La imagen recibida supera el tamaño máximo de %1 KB").arg(maxBytes / 1024);
}

}  // namespace

PictureCheck CheckPicture(const QByteArray& bytes, qint64 maxBytes) {
  if (bytes.isEmpty()) return refused(QStringLiteral("No se recibió ninguna imagen"));
  if (bytes.size() > maxBytes) return refused(tooLarge(maxBytes));
  const QString format = PictureFormatOf(bytes.left(16));
  if (format.isEmpty() || LoadPicture(bytes).isNull())
    return refused(
        QStringLiteral("Lo recibido no es una imagen válida (BMP, JPEG, GIF, ICO o PNG)"));
  return PictureCheck{true, format, QString()};
}

PictureCheck CheckPictureFile(const QString& path, qint64 maxBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return refused(QStringLiteral("No se pudo leer la imagen %1").arg(path));
  if (file.size() > maxBytes) return refused(tooLarge(maxBytes));
  return CheckPicture(file.readAll(), maxBytes);
}

}  // namespace imaging
