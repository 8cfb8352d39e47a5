#pragma once
// One target of a replay: the change written on gDBGrupo in one transaction.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "exchange/FilasPorClave.h"

namespace exchange {

// A row read elsewhere: its column names and values, in that table's order.
struct FilaLocal {
  QStringList columnas;
  QVariantList valores;
  QVariant valor(const QString& columna) const;
};

// The change as every target receives it.
struct Cambio {
  QString tabla;
  int accion = 0;
  QStringList claves;       // the table's key columns, when the local table has them all
  QList<Pares> pedidos;     // each named row: key column and bound value
  QString filtro;           // the program's own condition, or empty
  QStringList columnas;     // the local table's columns, in the order of filas
  FilasLeidas filas;        // local rows of an insert or update
  QList<int> pedidoDeFila;  // the request that named each row
  // Every request names the whole key: target rows are read and deleted in sets.
  bool porSets = false;
};

struct Destino {
  QString servidor, base, usuario, clave;
  QString flags;   // insert, update, delete: "1" allows
  QString nombre;  // for the messages: "Punto de ventas X", "servidor del grupo"
};

enum class Resultado { Escrito, Fallido };

// Connects gDBGrupo to the target and writes the change. Refusals are shown and recorded
// here; a run-time fault is raised to the caller after the transaction was undone.
Resultado ReplicaEnDestino(const Cambio& cambio, Destino destino);

// The condition " WHERE ..." of filtro and the pairs, with the values bound in valores.
QString Condicion(const Pares& pares, const QString& filtro, QVariantList& valores);

// "[name]" unless it already has its brackets.
QString Identificador(const QString& nombre);
// The name without its brackets, as schemas list it.
QString SinCorchetes(const QString& nombre);

}  // namespace exchange
