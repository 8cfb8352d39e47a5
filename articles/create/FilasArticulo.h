#pragma once
// The statements of one save of the quick creation, inside its transaction.

#include "articles/create/DatosArticulo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct Clases {
  QString venta;      // the sale price class, 1 to 8
  QString proveedor;  // the supplier-list class in retail mode; empty otherwise
};

namespace alta {

// The rows a save wrote, in order, each named by its table and its key values as SQL
// literals (in the order of the table's key columns): after the commit every one of them is
// replayed on the group's databases.
struct FilasEscritas {
  struct Fila {
    QString tabla;
    QStringList claves;
  };
  QList<Fila> filas;
  // A row written twice is replayed once.
  void Anota(const QString& tabla, const QVariantList& claves);
};

// Codes for the category, brand and unit given as a description only; the unit defaults to
// "UD"; then each row exists, with the description given (a blank one never replaces a stored
// one; a unit added without one is "UNIDAD"). A blank code adds no row.
void FilasReferencia(DatosArticulo& w, FilasEscritas& escritas);
void InsertaArticulo(const DatosArticulo& w, const QString& codigo25, const Clases& c);
void ActualizaArticulo(const DatosArticulo& w, const QString& codigo25, const Clases& c);
// The article's row in the price list (the list in its stored form), inserted or updated.
void FilaPrecio(const DatosArticulo& w, const QString& codigo25, const QString& lista,
                const Clases& c, bool nuevo, FilasEscritas& escritas);
// The unit equivalences that other articles share for the new article's unit.
void CopiaEquivalencias(const DatosArticulo& w, const QString& codigo25, FilasEscritas& escritas);
// The row's id as barcode, for an article that has none.
void CodigoBarraAutomatico(const QString& codigo25);

}  // namespace alta
