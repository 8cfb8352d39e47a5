#pragma once
// One target of a replay: the change written on gDBGrupo in one transaction.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace exchange {

// A local row: its column names and values, in the local table's order.
struct FilaLocal {
  QStringList columnas;
  QVariantList valores;
  QVariant valor(const QString& columna) const;
};

// The change as every target receives it.
struct Cambio {
  QString tabla;
  int accion = 0;
  QStringList claves;                         // the key columns the values name
  QList<QPair<QString, QVariant>> condicion;  // key column and bound value
  QString filtro;                             // the program's own condition, or empty
  QList<FilaLocal> filas;                     // local rows of an insert or update
};

struct Destino {
  QString servidor, base, usuario, clave;
  QString flags;  // insert, update, delete: "1" allows
};

enum class Resultado { Escrito, Fallido };

// Connects gDBGrupo to the target and writes the change. Refusals are shown and recorded
// here; a run-time fault is raised to the caller after the transaction was undone.
Resultado ReplicaEnDestino(const Cambio& cambio, Destino destino);

// The condition " WHERE ..." of filtro and the pairs, with the values bound in valores.
QString Condicion(const QList<QPair<QString, QVariant>>& pares, const QString& filtro,
                  QVariantList& valores);

// "[name]" unless it already has its brackets.
QString Identificador(const QString& nombre);

}  // namespace exchange
