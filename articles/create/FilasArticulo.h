#pragma once
// The statements of one save of the quick creation, inside its transaction.

#include "articles/create/DatosArticulo.h"

#include <QString>

struct Clases {
  QString venta;      // the sale price class, 1 to 8
  QString proveedor;  // the supplier-list class in retail mode; empty otherwise
};

namespace alta {

// Codes for the category, brand and unit given as a description only; the unit defaults to
// "UD" / "UNIDAD"; then each row exists, with the description given (a blank one never
// replaces a stored one). A blank code adds no row.
void FilasReferencia(DatosArticulo& w);
void InsertaArticulo(const DatosArticulo& w, const QString& codigo25, const Clases& c);
void ActualizaArticulo(const DatosArticulo& w, const QString& codigo25, const Clases& c);
// The article's row in the price list (the list in its stored form), inserted or updated.
void FilaPrecio(const DatosArticulo& w, const QString& codigo25, const QString& lista,
                const Clases& c, bool nuevo);
// The unit equivalences that other articles share for the new article's unit.
void CopiaEquivalencias(const DatosArticulo& w, const QString& codigo25);
// The row's id as barcode, for an article that has none.
void CodigoBarraAutomatico(const QString& codigo25);

}  // namespace alta
