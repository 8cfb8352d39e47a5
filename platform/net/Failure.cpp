/*
 * Builds the failure records of the network clients and the texts and numbers derived from them.
 * MakeFailure takes its text from InternetMessage and adds an optional detail, HResultOf maps the
 * same code to a signed 32-bit error number, and RedactedUrl shortens an address for messages. No
 * state is kept beyond one constant table of texts.
 */
#include "platform/net/Failure.h"

#include <QHash>
#include <QUrl>

namespace net {

QString InternetMessage(int code) {
  // Built once, on the first call, and only read afterwards.
  static const QHash<int, QString> texts = {
      {kFileNotFound, QStringLiteral("No se encontró el archivo local")},
      {kWriteFault, QStringLiteral("No se pudo escribir el archivo local")},
      {kInvalidName, QStringLiteral("El nombre no es válido: no puede llevar saltos de línea")},
      {kModuleNotFound, QStringLiteral("No se pudo cargar la biblioteca de red libcurl")},
      {kTimeout, QStringLiteral("Se agotó el tiempo de espera de la operación")},
      {kExtendedError, QStringLiteral("El servidor rechazó la operación")},
      {kInvalidUrl, QStringLiteral("La dirección URL no es válida")},
      {kUnrecognizedScheme, QStringLiteral("No se reconoce el protocolo de la dirección URL")},
      {kNameNotResolved, QStringLiteral("No se pudo resolver el nombre del servidor")},
      {kIncorrectPassword,
       QStringLiteral("El servidor rechazó el inicio de sesión: el usuario o la contraseña no "
                      "son correctos")},
      {kCancelled, QStringLiteral("La operación fue cancelada")},
      {kCannotConnect, QStringLiteral("No se pudo establecer una conexión con el servidor")},
      {kConnectionAborted,
       QStringLiteral("La conexión con el servidor se interrumpió antes de terminar")},
      {kCertDateInvalid, QStringLiteral("El certificado del servidor está vencido o todavía "
                                        "no es válido")},
      {kCertNameInvalid, QStringLiteral("El certificado del servidor no corresponde al nombre "
                                        "del servidor")},
      {kInvalidCa,
       QStringLiteral("El certificado del servidor no es de una autoridad de confianza (por "
                      "ejemplo, un certificado autofirmado). Si el servidor es de la empresa, "
                      "indique el certificado de su autoridad en el ajuste de instalación "
                      "CA_CERTIFICADOS")},
      {kInvalidServerResponse,
       QStringLiteral("La respuesta del servidor está incompleta o no es válida")},
      {kRedirectFailed, QStringLiteral("La redirección del servidor no se pudo seguir")},
      {kSecureFailure, QStringLiteral("No se pudo establecer una conexión segura con el "
                                      "servidor")},
  };
  // A code outside the table, 0 included, still gives a text: 12010 gives "Error de comunicación
  // 12010".
  return texts.value(code, QStringLiteral("Error de comunicación %1").arg(code));
}

// A detail follows the text in parentheses. serverResponse is left empty, so FtpClient::fail()
// composes its message from the code and this description.
Failure MakeFailure(int code, const QString& detail) {
  Failure f;
  f.code = code;
  f.description = InternetMessage(code);
  if (!detail.isEmpty()) f.description += QStringLiteral(" (%1)").arg(detail);
  return f;
}

long HResultOf(int code) {
  // 12002 is 0x2EE2 and fits in the low 16 bits, so the OR gives 0x80072EE2. The step through
  // qint32 makes that -2147012894 also where long has 64 bits; without it the result there would
  // be 2147954402 and would not match signed constants such as kErrCannotConnect.
  return static_cast<long>(static_cast<qint32>(0x80070000u | static_cast<quint32>(code)));
}

QString RedactedUrl(const QString& url) {
  const QUrl u(url);
  if (!u.isValid() || u.scheme().isEmpty()) return url.section(QLatin1Char('?'), 0, 0);
  // What remains is the scheme, host, port and path.
  return u.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

}  // namespace net
