/*
 * Keeps the one installed source of receipt print data and hands it to callers by reference. Until
 * another is installed, a default answers each request with false and a reason.
 */
#include "mail/DatosImpresionRecibos.h"

namespace mail {

bool DatosImpresionRecibos::GeneraAuxiliarRecibo_PagoCobranza(const QString&, const QString&,
                                                              const QString&, const QString&,
                                                              const QString&, QStringList&, int,
                                                              int, QString& Falla) {
  // The caller names the voucher.
  Falla =
      QStringLiteral("Los datos de impresión de recibos y órdenes de pago no están disponibles.");
  return false;
}

namespace {
// Created on first use, so it is ready even for a caller that runs during static initialisation.
std::unique_ptr<DatosImpresionRecibos>& Instalados() {
  static std::unique_ptr<DatosImpresionRecibos> s = std::make_unique<DatosImpresionRecibos>();
  return s;
}
}  // namespace

DatosImpresionRecibos& gDatosImpresionRecibos() { return *Instalados(); }

// Replacing the service destroys the previous one, so a reference obtained earlier must not be
// kept across this call.
void InstalaDatosImpresionRecibos(std::unique_ptr<DatosImpresionRecibos> servicio) {
  Instalados() = servicio ? std::move(servicio) : std::make_unique<DatosImpresionRecibos>();
}

}  // namespace mail
