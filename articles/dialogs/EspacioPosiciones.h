#pragma once
// The room of warehouse positions for an article: each position's capacity and what is still
// free of it, both in the unit of the voucher line. A capacity of 0 means no limit.

#include "platform/vb/Currency.h"

#include <QList>
#include <QString>

struct FilaPosicion {
  QString posicion;
  QString descripcion;
  QString orden;
  vb::Currency capacidad;
  // The capacity less every balance of the article in the position.
  vb::Currency disponible;
};

// A quantity of the article in one unit expressed in another through its equivalences; the
// quantity itself when the units are the same or no equivalence joins them.
vb::Currency EnUnidad(const QString& articulo, const QString& desde, vb::Currency cantidad,
                      const QString& hacia);

// The candidate positions of the article (25-character form) in the warehouse (4-character
// form) that hold a balance of it, in the order of the candidates.
QList<FilaPosicion> PosicionesConSaldo(const QString& articulo, const QString& deposito,
                                       const QString& unidadLinea);

// The room of one position read now from the database; false when the warehouse has no
// such position.
bool EspacioPosicion(const QString& articulo, const QString& deposito, const QString& posicion,
                     const QString& unidadLinea, FilaPosicion& fila);

// Whether the quantity fits in the position; when it does not, mensaje receives the refusal
// in the program's words. The whole-voucher check calls it again before saving.
bool CabeEnPosicion(const QString& articulo, const QString& deposito, const QString& posicion,
                    const QString& unidadLinea, vb::Currency cantidad, QString* mensaje = nullptr);
// The refusal for a position with that room.
QString MensajeSinEspacio(vb::Currency disponible, const QString& unidadLinea);
