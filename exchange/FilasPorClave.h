#pragma once
// Rows found again by their key in sets of a few hundred, so that a change of many rows costs
// a few statements per database instead of one for each row.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/ado/Connection.h"

#include <vector>

namespace exchange {

using Pares = QList<QPair<QString, QVariant>>;

// Rows as read, one after another in one block, so that a row's values sit together.
struct FilasLeidas {
  int columnas = 0;
  std::vector<QVariant> datos;
  int filas() const { return columnas ? static_cast<int>(datos.size() / columnas) : 0; }
  const QVariant& valor(int fila, int columna) const {
    return datos[static_cast<size_t>(fila) * columnas + columna];
  }
  // The recordset's rows from the current one on, after these.
  void Agrega(ado::Recordset& rs);
  // Rows as the connection handed them over, moved in after these.
  void Agrega(std::vector<std::vector<QVariant>>& leidas);
};

// " WHERE ..." naming the rows desde..hasta-1 of buscadas by claves (one IN list for a single
// key, OR of ANDs otherwise), with the values bound in valores.
QString CondicionDeSet(const QStringList& claves, const QList<QVariantList>& buscadas, int desde,
                       int hasta, QVariantList& valores);

// Rows of a set: a few hundred rows per statement, fewer when the key has many columns, so
// that no statement passes the servers' limit of bound values.
int FilasPorSet(int columnasClave);

// Reads columnas of tabla for every key of buscadas (values in the order of claves), set by
// set, after the rows filas already has; its columns follow columnas. False on a refusal: the
// statement that failed is in sqlFallido and the error stays in the connection's Errors.
bool LeeFilasPorClave(const ado::ConnectionPtr& cnn, const QString& tabla,
                      const QStringList& columnas, const QStringList& claves,
                      const QList<QVariantList>& buscadas, FilasLeidas& filas, QString& sqlFallido);

// One text per key that is equal for the values the server takes as the same row: texts
// without letter case and trailing blanks, numbers by their value.
QString ClaveNormal(const QVariantList& valores);

}  // namespace exchange
