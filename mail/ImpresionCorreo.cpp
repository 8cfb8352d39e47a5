/*
 * Passes the automatic mail's printing requests on to the voucher print and keeps the one service
 * that answers them. Imprime first sets the shared print engine's output, then renders, so its
 * steps cannot be reordered.
 */
#include "mail/ImpresionCorreo.h"

#include "platform/printing/MotorImpresion.h"
#include "printing/DatosComprobanteImpresion.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ImprimirComprobante.h"

namespace mail {

bool ImpresionCorreo::GeneraDatos(const QString& TC, const QString& Sucursal, const QString& Numero,
                                  const QString& Letra) {
  // A copy, so the caller's TC stays untouched whatever the call does with it.
  QString tc = TC;
  return impresion::GeneraAuxiliarComprobantes(tc, Sucursal, Numero, Letra, QStringLiteral("0"), 3,
                                               {}, {}, {}, {}, {}, {}, {}, false)
      .correcto;
}

bool ImpresionCorreo::Imprime(const QString& TC, const QString& IdComprobante, QString& Seleccion,
                              const QStringList& Formulas, const QString& Formulario,
                              const QString& archivo, int tipo) {
  printing::MotorImpresion& motor = printing::gMotorImpresion();
  // An empty archivo means the screen, and then tipo is ignored and the file options stay as they
  // were.
  int destino = archivo.isEmpty() ? motor.DestinoPantalla() : motor.DestinoArchivo();
  if (!archivo.isEmpty()) {
    motor.AsignaOpcion(QStringLiteral("PrintFileName"), archivo);
    motor.AsignaOpcion(QStringLiteral("PrintFileType"), tipo);
  }
  motor.SetDestinoSalida(destino);
  // Locals the call requires; their values afterwards are dropped, unlike Seleccion, which goes
  // back to the caller.
  QStringList orden{QString()};
  bool contable = false;
  return impresion::ImprimirComprobante(TC, IdComprobante, QStringLiteral("0"), TC, orden,
                                        Seleccion, Formulas, destino, false, QString(), Formulario,
                                        contable, true);
}

QString ImpresionCorreo::MailsCuenta(const QString& TC, const QString& Cuenta) {
  return impresion::ObtieneMailsCuenta(TC, Cuenta);
}

namespace {
// Starts with the default service, so it is usable before anything is installed.
std::unique_ptr<ImpresionCorreo>& Instalada() {
  static std::unique_ptr<ImpresionCorreo> s = std::make_unique<ImpresionCorreo>();
  return s;
}
}  // namespace

ImpresionCorreo& gImpresionCorreo() { return *Instalada(); }

// Null restores the default. The previous service is destroyed here, so references to it from
// gImpresionCorreo end.
void InstalaImpresionCorreo(std::unique_ptr<ImpresionCorreo> servicio) {
  Instalada() = servicio ? std::move(servicio) : std::make_unique<ImpresionCorreo>();
}

}  // namespace mail
