#pragma once
// The session's row in Control_Acceso: entry at the end of the start-up, exit at its end.

#include <QDateTime>
#include <QString>

void RegistraIngresoTarea(QString& Proceso);
void RegistraEgreso();

// "dd/mm/yy hh:mm", the text the access log and the error rows keep.
QString FechaHoraRegistro(const QDateTime& momento = QDateTime::currentDateTime());
