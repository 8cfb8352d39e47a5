#include "app/ServiciosImpresion.h"

#include "platform/printing/MotorImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "voucher/window/ImpresionComprobantes.h"

namespace {

// The voucher window's print through the voucher print. The window's six options stand, in
// order, where the print takes its destination code, OmiteNumero, Fecha, Formulario, EsContable
// and UnaCopia. The first is a destination code: True is the code -1, the destination configured
// for the voucher type in its print settings (the screen preview when none is configured);
// False is the window's own destination.
class ImpresionVentana : public vwin::ImpresionComprobantes {
 public:
  void ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                           const QString& IdComplemento, const QString& Reporte,
                           QStringList& Formulas, QString& Seleccion, QStringList& Encabezado,
                           bool DestinoConfigurado, bool OmiteNumero, const QString& Fecha,
                           const QString& Formulario, bool EsContable, bool UnaCopia,
                           vwin::DestinoImpresion destino) override {
    printing::MotorImpresion& motor = printing::gMotorImpresion();
    int codigo = DestinoConfigurado                             ? -1
                 : destino == vwin::DestinoImpresion::Impresora ? motor.DestinoImpresora()
                                                                : motor.DestinoPantalla();
    // The print writes entry 0 of the sort fields and appends to the formulas' last entry.
    while (Formulas.size() < 2) Formulas << QString();
    if (Encabezado.isEmpty()) Encabezado << QString();
    bool contable = EsContable;
    impresion::ImprimirComprobante(TC, IdComprobante, IdComplemento, Reporte, Formulas, Seleccion,
                                   Encabezado, codigo, OmiteNumero, Fecha, Formulario, contable,
                                   UnaCopia);
  }
};

}  // namespace

void InstalaImpresionPrograma() {
  vwin::InstalaImpresionComprobantes(std::make_unique<ImpresionVentana>());
}
