/*
 * Cuts a web address out of a command line, splits it into base and module path, percent-encodes
 * text and words the message for a failed ticket request. The functions keep no state and report
 * bad input as an empty text instead of an error. ObtieneModuloUrl measures the path from what
 * ObtieneUrlBase returns, so an address without "://" is empty for both.
 */
#include "exchange/DireccionesWeb.h"

namespace exchange {

QString CodificaUrl(const QString& texto) {
  QString r;
  auto byte = [&r](unsigned b) {
    // Two digits are needed even for small values: 10 gives "a", then "A", then "0A", so a line
    // feed is written "%0A".
    r += QLatin1Char('%') + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
  };
  for (const QChar ch : texto) {
    const unsigned c = ch.unicode();
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
        c == '.' || c == '_' || c == '~')
      r += ch;
    else if (c == ' ')
      r += QStringLiteral("%20");
    else if (c < 0x80)
      byte(c);
    else if (c < 0x800) {
      // Two bytes carry 5 and 6 bits: U+00F1 gives 0xC3 and 0xB1, written "%C3%B1".
      byte(0xC0 | (c >> 6));
      byte(0x80 | (c & 0x3F));
    } else {
      // Three bytes carry 4, 6 and 6 bits: U+20AC gives 0xE2, 0x82 and 0xAC, written "%E2%82%AC".
      byte(0xE0 | (c >> 12));
      byte(0x80 | ((c >> 6) & 0x3F));
      byte(0x80 | (c & 0x3F));
    }
  }
  return r;
}

QString ExtraeUrlApp(const QString& comando) {
  // The switch is found in either letter case; the 6 added below is the length of "--app=".
  const qsizetype i = comando.indexOf(QLatin1String("--app="), 0, Qt::CaseInsensitive);
  if (i < 0) return QString();
  QString resto = comando.mid(i + 6).trimmed();
  if (resto.isEmpty()) return QString();
  qsizetype fin = -1;
  if (resto.startsWith(QLatin1Char('"')) || resto.startsWith(QLatin1Char('\''))) {
    const QChar comilla = resto.at(0);
    resto = resto.mid(1);
    // The search runs after the opening quote is removed, so only the same kind of quote closes
    // the address. When none does, fin stays -1 and the whole rest is taken.
    fin = resto.indexOf(comilla);
  } else {
    fin = resto.indexOf(QLatin1Char(' '));
  }
  return (fin >= 0 ? resto.left(fin) : resto).trimmed();
}

QString ObtieneUrlBase(const QString& direccion) {
  const qsizetype i = direccion.indexOf(QLatin1String("://"));
  if (i < 0) return QString();
  const qsizetype barra = direccion.indexOf(QLatin1Char('/'), i + 3);
  return barra >= 0 ? direccion.left(barra) : direccion;
}

QString ObtieneModuloUrl(const QString& direccion) {
  const QString base = ObtieneUrlBase(direccion);
  if (base.isEmpty()) return QString();
  QString resto = direccion.mid(base.size());
  if (resto.startsWith(QLatin1Char('/'))) resto = resto.mid(1);
  // Cutting at both marks in turn keeps what precedes the earlier one, whichever comes first:
  // "/a/b?x=1#y" ends as "a/b".
  for (const QChar corte : {QLatin1Char('?'), QLatin1Char('#')}) {
    const qsizetype p = resto.indexOf(corte);
    if (p >= 0) resto = resto.left(p);
  }
  return resto.trimmed();
}

// The hint depends only on the HTTP status; a status outside the listed ones, such as 0 or 302,
// gets the general hint. Of the request, the message shows base, module, server, database and
// system user; claveSql, clave and sesion are not added from it. The called URL and the reply are
// pasted as received.
QString ArmaMensajeErrorHttp(int estado, const QString& llamada, const PedidoTicket& p,
                             const QString& respuesta, const QString& rutaTicket) {
  QString pista;
  if (estado == 400)
    pista = QStringLiteral(
        "La solicitud llego a OrvoCore, pero algun dato enviado no es valido. "
        "Revisar nombres de campos y modulo.");
  else if (estado == 401 || estado == 403)
    pista = QStringLiteral(
        "OrvoCore rechazo las credenciales o permisos. Revisar usuario/clave "
        "del sistema y credenciales SQL.");
  else if (estado == 404)
    pista = QStringLiteral(
                "No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que "
                "OrvoCore tenga publicado POST ") +
            rutaTicket + QLatin1Char('.');
  else if (estado == 405)
    pista = QStringLiteral("El endpoint existe, pero no acepta POST. Revisar la ruta ") +
            rutaTicket + QStringLiteral(" en OrvoCore.");
  else if (estado == 428)
    pista = QStringLiteral(
        "Falta configurar Cfg(\"ORVOCORE_IDBASE\") en este equipo (Id de la "
        "base en ORVO_CENTRAL).");
  else if (estado >= 500 && estado <= 599)
    pista = QStringLiteral(
        "OrvoCore recibio la solicitud pero fallo del lado servidor. Revisar "
        "logs de OrvoCore.");
  else
    pista = QStringLiteral("Revisar respuesta HTTP y logs de OrvoCore.");
  const QString nl = QStringLiteral("\r\n");
  QString m = QStringLiteral("No se pudo obtener el ticket de OrvoCore.") + nl + nl +
              QStringLiteral("HTTP: ") + QString::number(estado) + nl +
              QStringLiteral("URL llamada: ") + llamada + nl + QStringLiteral("URL base: ") +
              p.base + nl + QStringLiteral("Modulo: ") + p.modulo + nl +
              QStringLiteral("Servidor/Base SQL: ") + p.servidor + QStringLiteral(" / ") +
              p.baseDatos + nl + QStringLiteral("Usuario sistema: ") + p.usuario + nl + nl +
              QStringLiteral("Pista: ") + pista;
  // A blank reply leaves out its heading too; otherwise the text is added untrimmed.
  if (!respuesta.trimmed().isEmpty())
    m += nl + nl + QStringLiteral("Respuesta OrvoCore:") + nl + respuesta;
  return m;
}

}  // namespace exchange
