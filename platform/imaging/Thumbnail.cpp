/*
 * Scales a picture to the size that fits a box, flattens it and saves it as a bitmap.
 */
#include "platform/imaging/Thumbnail.h"

#include "platform/imaging/Fit.h"
#include "platform/imaging/Picture.h"

namespace imaging {

QImage MakeThumbnail(const QImage& picture, QSize box) {
  if (picture.isNull() || box.isEmpty()) return QImage();
  const QSize size = FittedPixels(picture.size(), box);
  if (size.isEmpty()) return QImage();
  QImage small = size == picture.size()
                     ? picture
                     : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return PaintFitted(small, size).convertToFormat(QImage::Format_RGB32);
}

bool SaveThumbnail(const QImage& picture, QSize box, const QString& path) {
  const QImage thumb = MakeThumbnail(picture, box);
  return !thumb.isNull() && SavePictureBmp(thumb, path);
}

}  // namespace imaging
