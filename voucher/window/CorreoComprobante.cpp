/*
 * Keeps one process-wide mail sender, starting with the base class whose send does nothing, so
 * gEnvioCorreo has an object to return at all times.
 */
#include "voucher/window/CorreoComprobante.h"

namespace vwin {

void EnvioCorreo::VerificaeMail(const QString&, const QString&, const QString&, bool, bool) {}

namespace {
std::unique_ptr<EnvioCorreo>& Instalado() {
  static std::unique_ptr<EnvioCorreo> envio = std::make_unique<EnvioCorreo>();
  return envio;
}
}  // namespace

void InstalaEnvioCorreo(std::unique_ptr<EnvioCorreo> envio) {
  // The former sender is destroyed here, so references taken earlier from gEnvioCorreo end with
  // it.
  Instalado() = envio ? std::move(envio) : std::make_unique<EnvioCorreo>();
}

EnvioCorreo& gEnvioCorreo() { return *Instalado(); }

}  // namespace vwin
