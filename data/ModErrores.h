#pragma once
// The common error box of the shared module and of most forms. The answer decides:
// 4 repeat the failed statement, 5 go on with the next one, anything else leave.

#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"

namespace ado {
class Connection;
}

#include <QDateTime>
#include <QString>
#include <QVariant>

// Rutina: a null QVariant when the caller gave none. Logs the answered error in
// RegistroErroresUsuario (KVERR.LOG of TEMP or TMP, else of the user's data folder).
int InformaError(const vb::RuntimeError& error, int Botones = 18,
                 const QVariant& Rutina = QVariant());

// The KVERR.LOG line of an answered error (without its line end). conAcentos writes the
// answer part as "Respondió : " and "Sí"; without them "Respondio : " and "Si".
QString LineaRegistroError(const QDateTime& momento, const QVariant& Rutina, const QString& mensaje,
                           int respuesta, bool conAcentos);

// Appends that line (with the accents) to the log at ruta; an unwritable log does not keep
// the answer from the caller, so a failure is silent.
void AgregaLineaRegistro(const QString& ruta, const QVariant& Rutina, const QString& mensaje,
                         int respuesta);

// "Ha ocurrido el Siguiente Error (" + number + ") " + the trimmed description.
QString MensajeError(const vb::RuntimeError& error);

// Inside a catch block: the error being handled with the number ADO or the runtime gave it.
vb::RuntimeError ErrorActual();
// Raises the connection's first error (or porDefecto when it recorded none).
[[noreturn]] void LanzaErrorDe(const ado::Connection& cn, long porDefecto);

// The lookups' box for a failed step: the description, Abort, Retry and Ignore, titled
// "Aviso al Operador"; its answer for the step runner.
vb::ErrorAnswer CajaAvisoOperador(const vb::RuntimeError& error);
