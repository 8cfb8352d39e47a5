#pragma once
// Replays one changed master-data row on the group's points of sale and on the group
// server: each target gets the local row again, as an INSERT, an UPDATE of the columns that
// differ, or a DELETE, in one transaction of its own.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace exchange {

// What one replay did, for the callers that want to know.
struct InformeReplica {
  int destinos = 0;        // targets written (committed, possibly without changes)
  int fallidos = 0;        // targets refused, unreachable or without a credential
  bool rechazado = false;  // the request itself was refused: nothing was sent
};

// Tabla loses the marker "@ADMIN_" (also in the caller's variable). Accion 1 or 2 inserts or
// updates, 3 deletes. valores: up to six key values written as SQL literals ('text', a
// number, Null), in the order of ObtieneCamposClave; empty ones put no condition. Filtro:
// a condition of the program's own, empty for none. The values are bound, never pasted.
InformeReplica ActualizaGEmpresas(QString& Tabla, int Accion, const QStringList& valores,
                                  const QString& Filtro = QString());

// A change of many rows of one table: each entry of claves names one row as valores does
// above. Each target is reached, read and written once for the whole change, in one
// transaction; no entries, nothing is done.
InformeReplica ActualizaGEmpresasLote(QString& Tabla, int Accion, const QList<QStringList>& claves);

// The value an SQL literal stands for; false when the text is no literal.
bool ValorDeLiteral(const QString& literal, QVariant& valor);

// Columns that hold passwords or PINs: never sent to another database.
bool EsCampoSecreto(const QString& tabla, const QString& campo);

}  // namespace exchange
