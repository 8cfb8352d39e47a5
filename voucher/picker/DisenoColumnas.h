#pragma once
// The seven column layouts of the voucher picker's list.

#include <QString>
#include <QVector>

namespace vpick {

// How a column sorts: dates as dates and amounts and numbers as numbers, the rest as text.
enum class Orden { Texto, Fecha, Numero };

struct ColumnaLista {
  QString titulo;
  int letras = 0;  // the width: this many capital X in the dialog's font
  Orden orden = Orden::Texto;
};

// The layout of a layout key (any case); the first matching row of layouts wins.
QVector<ColumnaLista> Columnas(const QString& claveDiseno);

}  // namespace vpick
