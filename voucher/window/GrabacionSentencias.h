#pragma once
// The statements of a voucher's save and annulment, each value written as an SQL literal.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace grid {
class FlexGrid;
}

namespace vwin {

struct DatosComprobante;

// The stock rows of the stored voucher, replaced by a change.
QString SentenciaBorraStock(const DatosComprobante& d);
// The voucher's ledger entry lines.
QString SentenciaBorraAsientos(const DatosComprobante& d);
// A change of a consumption part gives its rows new identities: the returns that name its
// present rows are pointed at the new ones, run after the new rows are written. Read inside
// the save's transaction, before the old rows go.
QStringList SentenciasDevolucionesParte(const DatosComprobante& d);
// The voucher's number when no other voucher of its type holds it, else the first free one
// after the highest in use. Read inside the save's write transaction, so that it stays free.
QString NumeroLibre(const DatosComprobante& d);
// Every stock row of the voucher carries the footer's observations, but for the rows of lines
// that carry their own (propias, brought back from a voucher stored with them).
QString SentenciaObservaciones(const DatosComprobante& d, const QStringList& propias = {});
// The observations the lines carry of their own (column 90), each once.
QStringList ObservacionesPropias(const grid::FlexGrid& g);
// "filas": how many stock rows the voucher of this type and number has. The type is found as
// stored with any leading blanks its four characters leave room for, so that the voucher's
// key is sought through its index however many rows the table holds.
QString SentenciaCuentaFilas(const QString& tc, const QString& numero);
// The warehouse request the voucher answers is done, confirmed at the server's time.
QString SentenciasSolicitud(long nroSolicitud, const QDateTime& confirmacion);
// A date and time as the server reads it whatever its settings.
QString FechaHoraSQL(const QDateTime& momento);

}  // namespace vwin
