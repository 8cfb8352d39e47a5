#pragma once
// The change as the targets receive it: the caller's keys turned into bound values and the
// local rows read again.

#include "exchange/ReplicaDestino.h"

namespace exchange {

// pedidos: one list of key literals per named row. False, with a notice unless the request
// names only settings that stay here, when nothing must go out.
bool PreparaCambio(const QString& tabla, int accion, const QList<QStringList>& pedidos,
                   const QString& filtro, Cambio& c);

}  // namespace exchange
