#pragma once
// The account every mail goes out through: the session user's own mail columns, then the
// company settings. There is no built-in account: without a user the mail is not sent.

#include "platform/net/SmtpClient.h"

#include <QString>

namespace mail {

struct CuentaCorreo {
  QString Servidor;  // kind: "Hotmail", "Gmail" or "Otro"
  QString Usuario;   // sending address and SMTP user
  QString Clave;     // deciphered; never shown, logged or written
  QString Nombre;    // shown before the address
  QString ServidorOtro;
  QString Puerto;

  bool valida() const { return !Usuario.trimmed().isEmpty(); }
};

// Reads ta_usuarios for gUsuarioLogeado, then the DATOS settings for what is still blank.
CuentaCorreo InicializaCorreo();

// The port a kind gives a user row ("OTRO" 25, "Gmail" 465, "Hotmail" 25, else empty).
QString PuertoDeTipo(const QString& tipo);

// Host, port and security of the account's kind. The providers' hosts are installation
// settings (SMTP_HOTMAIL, SMTP_GMAIL); an unknown kind gives an empty host.
net::SmtpAccount ServidorSmtp(const CuentaCorreo& cuenta);

inline constexpr const char* kSinCuenta =
    "No hay una cuenta de correo configurada para el usuario ni para la empresa. Configure la "
    "cuenta de correo para poder enviar el mensaje.";

}  // namespace mail
