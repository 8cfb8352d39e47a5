#pragma once
// Small session services on the server: its date, open transactions, the administrator
// flag and a user's warehouse.

#include <QDateTime>
#include <QString>

QDateTime ObtieneFechaServidor();
void ConfirmaTransaccionesAbiertas();
bool EsUsuarioAdministrador(QString& Usuario);
QString ObtieneDepositosUsuario(QString& Usuario, bool& Diferencia, QString& MotivoDiferencias,
                                bool& DiferenciasBloqueadas);
