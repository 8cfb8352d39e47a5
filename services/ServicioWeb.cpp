/*
 * Holds the code check, the address helpers and the single GET that the service clients build on.
 * Clients validate a code, escape it into an address and call GetWeb, which reports a failed
 * transfer as status 0 with a reason instead of raising. Addresses quoted in errors go through
 * SinConsulta first.
 */
#include "services/ServicioWeb.h"

#include <QRegularExpression>
#include <QUrl>

#include "platform/net/HttpRequest.h"
#include "platform/vb/RuntimeError.h"

// Holds UTF-8 bytes, so read it with QString::fromUtf8; its limit of 40 must match the expression
// in CodigoValido.
const char* const kCodigoNoValido =
    "El código de barras solo puede tener letras, números, \"-\" y \"_\" (hasta 40).";

bool CodigoValido(const QString& codigo) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
  return re.match(codigo).hasMatch();
}

QString CodigoEnDireccion(const QString& codigo) {
  return QString::fromLatin1(QUrl::toPercentEncoding(codigo));
}

QString SinConsulta(const QString& texto) {
  static const QRegularExpression re(
      QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s?#]*)[?#]\\S*"));
  QString t = texto;
  t.replace(re, QStringLiteral("\\1"));
  return t;
}

bool DireccionImagenSegura(const QString& url, QString& error) {
  const QUrl u(url.trimmed(), QUrl::StrictMode);
  if (u.isValid() && u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
      !u.host().isEmpty()) {
    error.clear();
    return true;
  }
  // The closing bracket is added after the cut, which would otherwise take it away with the query.
  error = QStringLiteral("Las imágenes solo se descargan de una dirección https:// (") +
          SinConsulta(url.trimmed()) + QLatin1Char(')');
  return false;
}

RespuestaWeb GetWeb(const QString& url, const QString& apiKey, const net::Options& opciones,
                    qint64 maxBytes) {
  RespuestaWeb r;
  try {
    net::HttpRequest http;
    http.options() = opciones;
    // Zero leaves the limit already in opciones; a positive value replaces it for this request
    // only.
    if (maxBytes > 0) http.options().maxBytes = maxBytes;
    http.open(QStringLiteral("GET"), url);
    if (!apiKey.isEmpty()) http.setRequestHeader(QStringLiteral("ApiKey"), apiKey);
    http.send();
    r.status = http.status();
    r.body = http.responseBody();
  } catch (const vb::RuntimeError& e) {
    // The failure may come after the status was read, so status and body are reset: callers see
    // either a full answer or status 0.
    r.status = 0;
    r.body.clear();
    r.sinConexion = e.Number == net::kErrCannotConnect;
    r.error = SinConsulta(e.Description);
    if (r.error.isEmpty()) r.error = vb::ErrorDescription(e.Number);
  }
  return r;
}
