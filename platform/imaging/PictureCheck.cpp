#include "platform/imaging/PictureCheck.h"

#include <QFile>

#include "platform/imaging/Picture.h"

namespace imaging {

namespace {

PictureCheck refused(const QString& message) { return PictureCheck{false, QString(), message}; }

quint32 littleEndian32(const QByteArray& b, int at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uchar(b.at(at + i));
  return v;
}

// Decoders show a cut JPEG, BMP or GIF with its missing part blank, so the end that each
// format has is looked for: a download that broke off is no picture to keep.
bool complete(const QString& format, const QByteArray& b) {
  if (format == QLatin1String("jpeg"))  // the end marker after the last scan
    return b.lastIndexOf("\xFF\xD9") > b.lastIndexOf("\xFF\xDA");
  if (format == QLatin1String("bmp"))
    return b.size() >= 6 && littleEndian32(b, 2) <= quint32(b.size());
  if (format == QLatin1String("gif")) return b.endsWith(';');
  return true;  // PNG and ICO decoders refuse a cut file themselves
}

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
  if (!complete(format, bytes))
    return refused(QStringLiteral("La imagen recibida está incompleta"));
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
