#pragma once
// Picture files: BMP, JPEG, GIF, ICO and PNG read by their content, whatever the name says;
// written as bitmaps or JPEG.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace imaging {

// "bmp", "jpeg", "gif", "ico" or "png" when the bytes begin as one of them; else empty.
QString PictureFormatOf(const QByteArray& bytes);

// The picture of a file, or a null image when it is missing or not a picture of those
// kinds (an icon gives its first image, an animation its first frame).
QImage LoadPicture(const QString& path);
QImage LoadPicture(const QByteArray& bytes);

// Writes the picture as a Windows bitmap, replacing the file only once the whole bitmap is
// written; transparency is laid on white. False when it could not be written.
bool SavePictureBmp(const QImage& picture, const QString& path);
// The same as a JPEG, for the files named ".jpg".
bool SavePictureJpeg(const QImage& picture, const QString& path);

}  // namespace imaging
