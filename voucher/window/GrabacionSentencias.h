#pragma once
// The statements of a voucher's save and annulment, each value written as an SQL literal.

#include <QDateTime>
#include <QString>

namespace vwin {

struct DatosComprobante;

// The stock rows of the stored voucher, replaced by a change.
QString SentenciaBorraStock(const DatosComprobante& d);
// The voucher's ledger entry lines.
QString SentenciaBorraAsientos(const DatosComprobante& d);
// Every stock row of the voucher carries the footer's observations.
QString SentenciaObservaciones(const DatosComprobante& d);
// The warehouse request the voucher answers is done, confirmed at the server's time.
QString SentenciasSolicitud(long nroSolicitud, const QDateTime& confirmacion);
// A date and time as the server reads it whatever its settings.
QString FechaHoraSQL(const QDateTime& momento);

}  // namespace vwin
