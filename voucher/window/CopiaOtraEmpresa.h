#pragma once
// The copy of a transfer into the database of the company that owns its destination
// warehouse, and its annulment there.

#include <QString>

namespace vwin {

class VentanaComprobante;
struct DatosComprobante;

// What a refused copy leaves for the save's error row and message.
struct ErrorCopia {
  long numero = 0;
  QString mensajes;
};

// True when the voucher is a transfer into a warehouse of another company's database.
bool CopiaAplica(VentanaComprobante& v);

// Writes and commits the copy while the local transaction is still open; false (with
// mHayError set and error filled) when the destination refused it and rolled it back.
// auditoria: the audit row's INSERT that the save built.
bool CopiaOtraEmpresa(VentanaComprobante& v, const DatosComprobante& d, const QString& auditoria,
                      ErrorCopia& error);

// Removes a committed copy again when the local commit failed after it, so that no copy
// stays alive without its voucher; false when that failed too (the user has been told).
bool DeshaceCopiaOtraEmpresa(VentanaComprobante& v, const DatosComprobante& d);

// The company whose database holds the copy of the stored transfer (the company of the
// warehouse its rows went to), empty when it went to a warehouse of this one. Read before a
// change replaces the rows.
QString EmpresaDeLaCopia(const DatosComprobante& d);

// A change that sends the transfer elsewhere takes its earlier copy out of empresa, as a
// failed local commit does; false when that failed (the user has been told).
bool RetiraCopiaAnterior(VentanaComprobante& v, const DatosComprobante& d, const QString& empresa);

// The annulment's part: the copy is marked annulled in the other company's database.
void AnulaCopiaOtraEmpresa(VentanaComprobante& v, const DatosComprobante& d);

}  // namespace vwin
