#pragma once
// The automatic e-mail of a saved voucher. The mail subsystem installs its sender; until it
// does, nothing is sent and nothing is said (the send is automatic, not asked for).

#include <QString>

#include <memory>

namespace vwin {

class EnvioCorreo {
 public:
  virtual ~EnvioCorreo() = default;
  // After a new voucher is saved: the mail triggers of its type decide what is sent.
  virtual void VerificaeMail(const QString& Cuenta, const QString& TC, const QString& IdComprobante,
                             bool PorPantalla, bool ForzarEnvio);
};

// Installed once by the program; nullptr puts back the sender that sends nothing.
void InstalaEnvioCorreo(std::unique_ptr<EnvioCorreo> envio);
EnvioCorreo& gEnvioCorreo();

}  // namespace vwin
