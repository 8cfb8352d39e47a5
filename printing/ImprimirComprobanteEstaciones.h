#pragma once
// The station prints of an NP voucher: the same report again per station, restricted to the
// lines of the station's article categories and business units, on the station's printer.

#include <QString>
#include <QStringList>

namespace impresion {

void ImprimeEstacionesNP(const QString& TC, const QString& IdComprobante, const QString& archivo,
                         const QStringList& orden, const QString& seleccion,
                         const QString& etiqueta);

}  // namespace impresion
