/*
 * Finds an article code in the cart grid by a linear scan, so presence and quantity are both
 * answered from the same first matching row.
 */
#include "articles/query/Carrito.h"

namespace consulta {

namespace {

long filaDe(const grid::FlexGrid& c, const QString& codigo) {
  const QString buscado = codigo.trimmed();
  for (long f = 1; f < c.Rows(); ++f)
    if (c.TextMatrix(f, kColCodigo).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return f;
  // No match can be mistaken for a row, as rows count from 1.
  return -1;
}

}  // namespace

bool ExisteEnBorrador(const grid::FlexGrid& carrito, const QString& codigo) {
  return filaDe(carrito, codigo) >= 0;
}

QString CantidadEnBorrador(const grid::FlexGrid& carrito, const QString& codigo) {
  const long f = filaDe(carrito, codigo);
  return f < 0 ? QString() : carrito.TextMatrix(f, kColCantidad);
}

}  // namespace consulta
