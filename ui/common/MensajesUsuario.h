#pragma once
#include <QLabel>
#include <QString>

// Timed messages and the wait text of the main window.

// Shows `frmMsgBox` modally with the message and the icon of its type (16, 32, 48, 64).
void MuestraMensajeTemporal(const QString& mensaje, int tipo = 0, const QString& titulo = QString(),
                            int espera = 0);
// Paints "texto texto2" centred in navy on white into the picture box, showing it.
void MuestraMensajeEspera(QLabel* caja, const QString& texto, const QString& texto2 = QString());
void OcultaMensajeEspera(QLabel* caja);
