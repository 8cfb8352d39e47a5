#pragma once
// The suite's programs that the window starts: the stock reports, the labels and the
// warehouse positions of a saved voucher. Each is named by a setting (the program, a bare
// name in the program folder, then any fixed arguments of its own) and started with an
// argument list, never through a shell. The session goes with it without the password; the
// voucher's values go as one checked argument each.

#include <QString>
#include <QStringList>

namespace vwin {

// The session of the present user as arguments ("@server=...;", "@dbname=...;", ...), with
// Parametro as "@ParametroAdicional=": everything the child needs to connect but the password.
QStringList ArgumentosSesion(const QString& Parametro);

// Each answers the process id, 0 when the program did not start (the operator has been told).
// REPORTE: setting ProgramaReportesStock.
qint64 IniciaReportesStock();
// An incoming voucher (IR): setting ProgramaUbicacionEntrada, "@IR=" number, "@DEPOSITO=".
qint64 IniciaPosicionesEntrada(const QString& numero, const QString& deposito);
// An outgoing voucher (VS): setting ProgramaUbicacionSalida, "@TC=tc;",
// "@IDCOMPROBANTE=number;", "@DEPOSITO=deposit;".
qint64 IniciaPosicionesSalida(const QString& tc, const QString& numero, const QString& deposito);
// The labels of a voucher: setting ProgramaEtiquetas; the type padded to 4 and the number
// (the 17-character voucher key) as the additional parameter of the session.
qint64 IniciaEtiquetas(const QString& tc, const QString& numero);

}  // namespace vwin
