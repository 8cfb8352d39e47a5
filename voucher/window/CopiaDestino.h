#pragma once
// The connection to the company that receives the copy of a transfer, and the statements
// the copy runs there.

#include <QString>

namespace vwin {

struct DatosComprobante;

// gDBSecundaria open on the BASES.TXT entry named empresa. False, with the reason in motivo,
// when the file has no such entry (no other connection is tried) or the connection failed;
// avisado: the connection has already shown its own message.
bool ConectaDestino(const QString& empresa, QString& motivo, bool& avisado);
// Closes gDBSecundaria; whatever it had not committed is discarded.
void CierraDestino();

// Runs the batch on gDBSecundaria and ends its transaction: committed when nothing failed,
// rolled back otherwise. False with the error list (and the first error's number) when the
// batch or its commit was refused.
bool EjecutaEnDestino(const QString& lote, long& nro, QString& mensajes);

// The statements that remove a voucher's rows and ledger lines.
QString BorraComprobante(const DatosComprobante& d);

}  // namespace vwin
