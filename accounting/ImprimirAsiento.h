#pragma once
// Printing the ledger entries of a voucher, or one entry of it, through the printing engine.

#include <QString>
#include <QVariant>

// Periodo 0 selects every entry of the voucher; otherwise the one entry of MesOperativo and
// NumeroAsiento.
void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                     const QString& Letra, const QString& MesOperativo,
                     const QString& NumeroAsiento, const QVariant& Periodo, bool ConCentroCosto,
                     bool EnPantalla, bool Formato80mm);
