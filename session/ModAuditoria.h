#pragma once
// Audit rows of V_MV_CPTEACCIONES written by the session (a failed log-in).

#include <QString>

void GrabaBuchon(const QString& TC, const QString& IdComprobante, QString& IdComplemento,
                 bool Nuevo, bool Modificacion, bool Sinuso, const QString& Descripcion,
                 const QString& Cuenta, bool EsError);
