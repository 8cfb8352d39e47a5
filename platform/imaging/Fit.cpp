/*
 * Shrinks a size to a box in single precision and paints pictures at that size. AjustaProporcion
 * does the arithmetic through ReduceMedidas, FittedPixels rounds its result, and PaintFitted
 * centres the unrounded size with CentreInBox.
 */
#include "platform/imaging/Fit.h"

#include <QPainter>
#include <cmath>

namespace imaging {

void ReduceMedidas(float& side, float& other, float reduction) {
  // The ratio must be taken before side changes. A side of 0 or less gives ratio 0, so other
  // becomes 0 too.
  const float ratio = side > 0 ? other * 100.0f / side : 0.0f;
  side = side - reduction;
  other = side * ratio / 100.0f;
}

void AjustaProporcion(float w, float h, float boxW, float boxH, float& fitW, float& fitH) {
  fitW = 0, fitH = 0;
  if (!(w > 0) || !(h > 0) || !(boxW > 0) || !(boxH > 0)) return;
  // Each step brings a side to the box; the bound only stops a rounding quirk from looping.
  for (int step = 0; step < 8 && (w > boxW || h > boxH); ++step) {
    const bool wide = w > boxW, high = h > boxH;
    // A 200 x 100 picture in a 100 x 30 box first becomes 100 x 50 by its width, then 60 x 30 by
    // its height.
    if (wide && (!high || !(w < h)))
      ReduceMedidas(w, h, w - boxW);
    else
      ReduceMedidas(h, w, h - boxH);
  }
  // Trims any excess that float rounding leaves after the last step.
  fitW = std::min(w, boxW), fitH = std::min(h, boxH);
}

QSizeF AjustaProporcion(QSizeF picture, QSizeF box) {
  float w = 0, h = 0;
  AjustaProporcion(float(picture.width()), float(picture.height()), float(box.width()),
                   float(box.height()), w, h);
  return QSizeF(w, h);
}

QSize FittedPixels(QSize picture, QSize box) {
  const QSizeF f = AjustaProporcion(QSizeF(picture), QSizeF(box));
  if (f.isEmpty()) return QSize();
  // nearbyint rounds halves to even under the default rounding mode.
  return QSize(std::max(1, int(std::nearbyint(f.width()))),
               std::max(1, int(std::nearbyint(f.height()))));
}

QPointF CentreInBox(QSizeF fitted, QSizeF box) {
  return QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2);
}

QImage PaintFitted(const QImage& picture, QSize box, QColor background) {
  if (picture.isNull() || box.isEmpty()) return QImage();
  QImage target(box, QImage::Format_ARGB32_Premultiplied);
  target.fill(background);
  const QSizeF fitted = AjustaProporcion(QSizeF(picture.size()), QSizeF(box));
  QPainter p(&target);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(CentreInBox(fitted, QSizeF(box)), fitted), picture);
  return target;
}

}  // namespace imaging
