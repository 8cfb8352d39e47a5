#include "app/ServiciosImpresion.h"

#include "mail/ImpresionCorreo.h"
#include "platform/printing/MotorImpresion.h"
#include "printing/DatosComprobanteImpresion.h"
#include "printing/GeneraAuxiliarComprobantes.h"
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

// The automatic mail's print: the voucher's print data, then its report through the voucher
// print, one copy with every copy's report file, to the destination the mail has just set.
class ImpresionCorreoComprobantes : public mail::ImpresionCorreo {
 public:
  bool GeneraDatos(const QString& TC, const QString& Sucursal, const QString& Numero,
                   const QString& Letra) override {
    QString tc = TC;
    return impresion::GeneraAuxiliarComprobantes(tc, Sucursal, Numero, Letra, QStringLiteral("0"),
                                                 3, {}, {}, {}, {}, {}, {}, {}, false)
        .correcto;
  }
  void Imprime(const QString& TC, const QString& IdComprobante, QString& Seleccion,
               const QString& archivo, int tipo) override {
    mail::FijaSalidaCorreo(archivo, tipo);
    QStringList orden{QString()};
    int destino = printing::gMotorImpresion().DestinoSalida();
    bool contable = false;
    impresion::ImprimirComprobante(TC, IdComprobante, QStringLiteral("0"), TC, orden, Seleccion,
                                   {QString()}, destino, false, QString(), QStringLiteral("Todos"),
                                   contable, true);
  }
  QString MailsCuenta(const QString& TC, const QString& Cuenta) override {
    return impresion::ObtieneMailsCuenta(TC, Cuenta);
  }
};

}  // namespace

void InstalaImpresionPrograma() {
  vwin::InstalaImpresionComprobantes(std::make_unique<ImpresionVentana>());
  mail::InstalaImpresionCorreo(std::make_unique<ImpresionCorreoComprobantes>());
}
