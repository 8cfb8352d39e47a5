#pragma once
// Small copies of a picture fitted into a box, written as bitmaps.

#include <QImage>
#include <QSize>
#include <QString>

namespace imaging {

// The picture fitted into the box (never enlarged), smoothly scaled, on white, no alpha.
// A null picture or an empty box gives a null image.
QImage MakeThumbnail(const QImage& picture, QSize box);

// MakeThumbnail written as a .bmp; false when there was nothing to write or it failed.
bool SaveThumbnail(const QImage& picture, QSize box, const QString& path);

}  // namespace imaging
