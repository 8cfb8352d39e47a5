#include "voucher/window/ImpresionYCorreo.h"

#include "mail/CorreoAutomatico.h"
#include "platform/printing/MotorImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "voucher/window/CorreoComprobante.h"
#include "voucher/window/ImpresionComprobantes.h"

#include <memory>

namespace vwin {
namespace {

// The window's six options stand, in order, where the print takes its destination code,
// OmiteNumero, Fecha, Formulario, EsContable and UnaCopia. The first is a destination code:
// True is the code -1, the destination configured for the voucher type in its print settings
// (the screen preview when none is configured); False is the window's own destination.
class ImpresionVentana : public ImpresionComprobantes {
 public:
  void ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                           const QString& IdComplemento, const QString& Reporte,
                           QStringList& Formulas, QString& Seleccion, QStringList& Encabezado,
                           bool DestinoConfigurado, bool OmiteNumero, const QString& Fecha,
                           const QString& Formulario, bool EsContable, bool UnaCopia,
                           DestinoImpresion destino) override {
    printing::MotorImpresion& motor = printing::gMotorImpresion();
    int codigo = DestinoConfigurado                       ? -1
                 : destino == DestinoImpresion::Impresora ? motor.DestinoImpresora()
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

class EnvioCorreoMail : public EnvioCorreo {
 public:
  void VerificaeMail(const QString& Cuenta, const QString& TC, const QString& Id, bool PorPantalla,
                     bool ForzarEnvio) override {
    QString cuenta = Cuenta;
    bool pantalla = PorPantalla, forzar = ForzarEnvio;
    mail::VerificaeMail(cuenta, TC, Id, pantalla, forzar);
  }
};

}  // namespace

void InstalaImpresionYCorreo() {
  InstalaImpresionComprobantes(std::make_unique<ImpresionVentana>());
  InstalaEnvioCorreo(std::make_unique<EnvioCorreoMail>());
}

}  // namespace vwin
