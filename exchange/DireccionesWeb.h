#pragma once
// The texts of the web modules' link: the menu command's address, its base and module path,
// the form encoding and the message of a refused ticket request.

#include <QString>

namespace exchange {

// Digits, letters and "-._~" stay; a blank is "%20"; any other 16-bit unit is its UTF-8 bytes.
QString CodificaUrl(const QString& texto);
// The address after "--app=", quoted (" or ') or bare up to the first blank.
QString ExtraeUrlApp(const QString& comando);
// scheme://host[:port] of the address, or an empty text.
QString ObtieneUrlBase(const QString& direccion);
// The path after the base, without its leading "/", query and fragment.
QString ObtieneModuloUrl(const QString& direccion);

struct PedidoTicket {
  QString base, modulo, servidor, baseDatos, usuarioSql, claveSql, usuario, clave, sesion, idBase;
};

QString ArmaMensajeErrorHttp(int estado, const QString& llamada, const PedidoTicket& p,
                             const QString& respuesta, const QString& rutaTicket);

}  // namespace exchange
