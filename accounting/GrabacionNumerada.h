#pragma once
// The save of a voucher under its proposed number. Nothing reserves a number while it is
// proposed; the register row of the used number, in the save's own transaction, decides
// between two stations that proposed the same one.

#include <QString>
#include <QStringList>

enum class EstadoGrabacion { Grabado, NumeroTomado, Error };

struct ResultadoGrabacion {
  EstadoGrabacion estado = EstadoGrabacion::Error;
  QString mensaje;  // for the operator, when not saved
};

// Runs the caller's statements and the register row of TC, Sucursal, Numero, Letra as one
// batch. A number that another station saved first (duplicate key 2627) rolls it all back and
// answers NumeroTomado: the caller proposes again, and the proposal passes over the number.
// After the commit the voucher's book moves past the number.
ResultadoGrabacion GrabaComprobanteNumerado(const QString& TC, const QString& Sistema,
                                            const QString& Sucursal, const QString& Numero,
                                            const QString& Letra, const QStringList& Sentencias);
