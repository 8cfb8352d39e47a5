#pragma once
// The checks a downloaded picture passes before it is kept: something was received, it is
// not larger than a picture should be, and it is a real picture of a kind we read.

#include <QByteArray>
#include <QString>

#include "platform/imaging/PictureLimits.h"

namespace imaging {

struct PictureCheck {
  bool ok = false;
  QString format;   // "jpeg", "png"... when ok
  QString message;  // the reason, in the operator's words, when not ok
};

PictureCheck CheckPicture(const QByteArray& bytes, qint64 maxBytes = kMaxPictureBytes);
// The same for a file already on disk (a download kept under a temporary name).
PictureCheck CheckPictureFile(const QString& path, qint64 maxBytes = kMaxPictureBytes);

}  // namespace imaging
