#pragma once
// The voucher line grid as the stock posting sees it: cells read and written by row and
// column number. Kept to one small model so that the posting runs without a window.

#include <QString>
#include <QVector>

namespace stock {

// A headless grid with the members the posting uses (rows and columns from 0, row 0 the
// header). The voucher window hands its own grid model through the same members.
class GrillaMemoria {
 public:
  GrillaMemoria(long filas = 1, long columnas = 101) { SetCols(columnas), SetRows(filas); }
  long Rows() const { return filas_; }
  void SetRows(long filas) {
    filas_ = filas < 0 ? 0 : filas;
    celdas_.resize(filas_ * columnas_);
  }
  long Cols() const { return columnas_; }
  void SetCols(long columnas) {
    QVector<QString> nuevas(filas_ * columnas);
    for (long r = 0; r < filas_; ++r)
      for (long c = 0; c < qMin(columnas, columnas_); ++c)
        nuevas[r * columnas + c] = celdas_[r * columnas_ + c];
    columnas_ = columnas;
    celdas_ = std::move(nuevas);
  }
  long FixedRows() const { return 1; }
  // Outside the grid reads as empty and writes nothing, as the posting never widens it.
  QString TextMatrix(long fila, long columna) const {
    return dentro(fila, columna) ? celdas_[fila * columnas_ + columna] : QString();
  }
  void SetTextMatrix(long fila, long columna, const QString& texto) {
    if (dentro(fila, columna)) celdas_[fila * columnas_ + columna] = texto;
  }

 private:
  bool dentro(long f, long c) const { return f >= 0 && c >= 0 && f < filas_ && c < columnas_; }
  long filas_ = 0;
  long columnas_ = 0;
  QVector<QString> celdas_;
};

using Grilla = GrillaMemoria;

}  // namespace stock
