#pragma once
// Small session services on the server: its date, open transactions, the administrator
// flag and a user's warehouse.

#include <QDateTime>
#include <QString>

// The server's date and time to the second. When the server cannot be read it is the
// workstation's clock (or the FECHAOPERHASTA setting under UTILIZARFECHADIA), and
// DelServidor, when given, says so.
QDateTime ObtieneFechaServidor(bool* DelServidor = nullptr);
void ConfirmaTransaccionesAbiertas();
bool EsUsuarioAdministrador(QString& Usuario);
QString ObtieneDepositosUsuario(QString& Usuario, bool& Diferencia, QString& MotivoDiferencias,
                                bool& DiferenciasBloqueadas);
