#pragma once
// The voucher window's print in the voucher print's terms: the window names the report, its
// selection, the destination (screen or printer) and whether to print one copy.

#include <QString>
#include <QStringList>

namespace impresion {

// Formulas and Encabezado are the sort fields and the extra formulas (empty lists become the
// one or two empty entries the print expects). True when the report was rendered.
bool ImprimeDesdeVentana(const QString& TC, const QString& IdComprobante,
                         const QString& IdComplemento, const QString& Reporte,
                         QStringList& Formulas, QString& Seleccion, QStringList& Encabezado,
                         bool OmiteNumero, const QString& Fecha, const QString& Formulario,
                         bool EsContable, bool UnaCopia, bool EnPantalla);

}  // namespace impresion
