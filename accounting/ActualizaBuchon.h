#pragma once
// The audit row of a saved voucher (V_MV_CPTEACCIONES): who did what to it, when, from
// which workstation and program.

#include <QString>

// With GeneraSentencia the statement replaces SentenciaSQL for the caller's save batch;
// otherwise it runs at once. NroAsiento has no column in the row and is not written.
void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                     bool lEsAlta, bool lEsModificacion, bool GeneraSentencia = false,
                     QString* SentenciaSQL = nullptr, const QString& NroAsiento = QString(),
                     const QString& Cuenta = QString(), const QString& ProcesoLote = QString());
