#pragma once
// The generic save: a batch of statements run as one transaction on gDB, and the
// operator's message for a failed save of a data-entry form.

#include "platform/vb/RuntimeError.h"

#include <QString>
#include <QStringList>

namespace ado {
class Errors;
}

// Entries that are empty or blank are skipped. Both ignore flags only keep the message
// from the operator; the batch is rolled back and recorded in AUX_ERR all the same.
void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& NroError,
                           bool IgnoraDuplicados, bool IgnoraReferencias, QString& SQLEjecutado,
                           QString& DescripcionError, bool MuestraMensaje);
// 0 after one of its own messages, else the common error box's answer (4, 5 or 3).
int TrataErrorGrabacion(const vb::RuntimeError& error, const QString& Campo);
// The errors of a refused batch as the operator reads them, one "number : description" line
// each; of several, the last (the server's closing notice) is left out. nro: the number of
// the first one (unchanged when there is none).
QString ListaErroresLote(const ado::Errors& errs, long& nro);
// A NUL would make the server refuse a record row itself: it is written as the two
// characters "\0", so that the row of what failed is kept.
QString TextoSinNul(QString texto);
// One row in AUX_ERR for a refused batch; never reports a failure of its own. A blank
// Proceso becomes the executable's name, also in the caller's variable.
void GrabaAuxErr(const QString& sql, QString& Proceso, long Error, const QString& Descripcion);
