#pragma once
// The printed form of one saved voucher: its report's copies through the print engine, an
// order ticket instead, or, for an accounting voucher, its ledger entries on the screen.

#include <QString>
#include <QStringList>

namespace impresion {

// CodigoDestino -1 takes the destination configured for the type. Returns false when nothing
// was rendered (a selective or fiscal destination, an order ticket instead, a missing report
// file, a failed step the operator left), so that an e-mail is not sent without its file.
bool ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                         const QString& IdComplemento, const QString& CodigoReporte,
                         QStringList& CamposOrden, QString& FormulaSeleccion,
                         const QStringList& FormulasExtra, int& CodigoDestino, bool OmiteNumero,
                         const QString& Fecha, const QString& Formulario, bool& EsContable,
                         bool UnaCopia);

// A report formula with its value escaped for the formula language: prefijo + "'" + value
// with apostrophes doubled + "'" ("NombreEmpresa = '" ...).
QString FormulaReporte(const QString& prefijo, const QString& valor, const QString& fin = {});

// The company header formulas of a voucher and the texts some prints take directly.
struct EncabezadoEmpresa {
  QStringList formulas;  // always ends with one empty entry
  QStringList fijas;     // four, or empty for a stock voucher type
  QString razonSocial, cuit, inicioActividades, ingresosBrutos, condicionIva, lineaDomicilio;
  // The five formulas of an electronic voucher; etiqueta empty for the single report.
  QStringList electronicas(const QString& etiqueta, bool enCopias) const;
};
EncabezadoEmpresa ArmaEncabezadoEmpresa(const QString& TC, const QString& IdComprobante,
                                        const QString& CodigoReporte, bool EsContable,
                                        bool EsTipoStock, const QStringList& FormulasExtra);

}  // namespace impresion
