#pragma once
// What the operator is told when a target of a replay cannot be reached or written: which
// base of which point of sale (or of the group server) and why, in the program's words, and
// that the change stays saved in the local database. A busy target is waited for briefly.

#include "platform/ado/Connection.h"

#include <QString>

namespace exchange {

struct Rechazo;

// Seconds a replay waits for a target that another station is writing.
inline constexpr int kEsperaDestino = 5;

// On a target connection just opened: each busy target holds the station's save only that long.
void LimitaEspera(const ado::ConnectionPtr& cnn);

// nombre: "Punto de ventas X" or "servidor del grupo"; errores: those the failed open left.
QString TextoSinConexion(const QString& nombre, const QString& base, const QString& servidor,
                         const ado::Errors& errores);

// A refusal of a kind the program can say in its words (a busy or read-only base); empty for
// any other, which is shown as the server gave it.
QString TextoRechazo(const Rechazo& r, const QString& nombre, const QString& base,
                     const QString& servidor);

}  // namespace exchange
