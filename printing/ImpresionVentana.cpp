/*
 * Prepares the argument lists for ImprimirComprobante, takes the screen or printer destination
 * from the print engine, and hands back the print's own answer.
 */
#include "printing/ImpresionVentana.h"

#include "platform/printing/MotorImpresion.h"
#include "printing/ImprimirComprobante.h"

namespace impresion {

bool ImprimeDesdeVentana(const QString& TC, const QString& IdComprobante,
                         const QString& IdComplemento, const QString& Reporte,
                         QStringList& Formulas, QString& Seleccion, QStringList& Encabezado,
                         bool OmiteNumero, const QString& Fecha, const QString& Formulario,
                         bool EsContable, bool UnaCopia, bool EnPantalla) {
  while (Formulas.size() < 2) Formulas << QString();
  // The entry is added to the caller's own list, which therefore comes back changed; a list that
  // already has entries is not touched here.
  if (Encabezado.isEmpty()) Encabezado << QString();
  printing::MotorImpresion& motor = printing::gMotorImpresion();
  int destino = EnPantalla ? motor.DestinoPantalla() : motor.DestinoImpresora();
  bool contable = EsContable;
  return ImprimirComprobante(TC, IdComprobante, IdComplemento, Reporte, Formulas, Seleccion,
                             Encabezado, destino, OmiteNumero, Fecha, Formulario, contable,
                             UnaCopia);
}

}  // namespace impresion
