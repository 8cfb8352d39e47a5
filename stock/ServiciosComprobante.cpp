/*
 * Keeps the one installed set of voucher services in a function-local static and hands out a
 * reference to it. A new installation destroys the previous set, so references obtained earlier
 * dangle, and installing null empties the holder, after which a request raises the automation
 * error.
 */
#include "stock/ServiciosComprobante.h"

#include "platform/vb/RuntimeError.h"

namespace stock {

namespace {
std::unique_ptr<ServiciosComprobante>& instalados() {
  static std::unique_ptr<ServiciosComprobante> s;
  return s;
}
}  // namespace

void InstalaServiciosComprobante(std::unique_ptr<ServiciosComprobante> servicios) {
  instalados() = std::move(servicios);
}

ServiciosComprobante& Servicios() {
  if (!instalados())
    throw vb::RuntimeError(vb::vbErrAutomation,
                           QStringLiteral("No está instalada la numeración de comprobantes."),
                           QStringLiteral("Stock"));
  return *instalados();
}

}  // namespace stock
