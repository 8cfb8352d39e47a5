#pragma once
// Which report file prints a report, and which file prints each of copies 1 to 4: the report
// table (the workstation's row, the general row, the payment-order settlement rows), the
// "RM-R" form of a unit, and the electronic forms with or without their QR code.

#include <QString>
#include <QStringList>

namespace impresion {

// Archivos, when given, gets four entries (copies 1 to 4). SucNroLetra: the voucher number,
// empty for fixed reports. Failures are answered through the error box ("NombreReporte$").
QString NombreReporte(const QString& Reporte, const QString& OmitePuesto,
                      QStringList* Archivos = nullptr, const QString& SucNroLetra = QString());

}  // namespace impresion
