#pragma once
// The dialogs' geometry is given in twips, 15 a pixel.

#include "platform/grid/VbColor.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QWidget>

inline QRect RectTwips(int left, int top, int width, int height) {
  return QRect(grid::PixelsOf(left), grid::PixelsOf(top), grid::PixelsOf(width),
               grid::PixelsOf(height));
}

inline void TamanoTwips(QWidget* formulario, int width, int height) {
  formulario->setFixedSize(grid::PixelsOf(width), grid::PixelsOf(height));
}

// The width of a text in the widget's font, in twips.
inline long AnchoTextoTwips(const QWidget* control, const QString& texto) {
  return grid::TwipsOf(QFontMetrics(control->font()).horizontalAdvance(texto));
}
