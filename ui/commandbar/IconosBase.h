#pragma once
#include <QColor>
#include <QPainter>
#include <QRectF>

// The built-in pictures of the 19 standard items, drawn as line icons so that the bar
// needs no file to show something.
namespace IconosBase {

// Draws picture `indice` (0..18, the standard position) inside `caja`; other indexes draw nothing.
void Dibuja(QPainter& p, const QRectF& caja, int indice, const QColor& tinta);

}  // namespace IconosBase
