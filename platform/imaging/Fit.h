#pragma once
// Fitting a picture into a box with its proportions kept, as the thumbnails and the picture
// boxes do it: single precision, the ratio passing through a percentage.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>

namespace imaging {

// One proportional step: side loses reduction and other follows the ratio it had.
void ReduceMedidas(float& side, float& other, float reduction);

// (w, h) fitted into (boxW, boxH): unchanged when it fits; otherwise the side that exceeds
// (both: the height when w < h, else the width) is brought to the box, until it fits. A
// picture is never enlarged. A box or a picture without area gives 0 x 0.
void AjustaProporcion(float w, float h, float boxW, float boxH, float& fitW, float& fitH);
QSizeF AjustaProporcion(QSizeF picture, QSizeF box);

// The fitted size in whole pixels: halves to even, never below one pixel a side.
QSize FittedPixels(QSize picture, QSize box);

// Where a fitted picture stands centred in the box.
QPointF CentreInBox(QSizeF fitted, QSizeF box);

// A box-sized image, cleared to background, with the picture fitted, centred and smoothly
// scaled on it. A null picture or an empty box gives a null image.
QImage PaintFitted(const QImage& picture, QSize box, QColor background = Qt::white);

}  // namespace imaging
