/*
 * Keeps the remembered FTP password in the desktop secret store. lee first looks for a copy among
 * the window's settings and moves it over, so later calls find it in the store; recuerda writes or
 * removes it there, and both report a failed write through the same one-time notice.
 */
#include "exchange/ClaveFtp.h"

#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/secrets/SecretStore.h"

namespace exchange {

namespace {
const QString kClave = QStringLiteral("Password");
}  // namespace

QString ClaveFtp::lee() {
  secrets::SecretStore& almacen = secrets::Store();
  if (settings_.contains(kClave)) {
    const QString antigua = gUtiles().DesencriptaTexto(settings_.value(kClave).toString());
    // Removed before the outcome of the move is known, so the settings keep no copy on any path
    // below.
    settings_.remove(kClave);
    if (antigua.isEmpty()) return almacen.read(servicio_, kClave).secret;
    if (almacen.store(servicio_, kClave, QStringLiteral("Contraseña de ") + servicio_, antigua) ==
        secrets::Answer::Done)
      return antigua;
    avisa(QStringLiteral(
        "La contraseña recordada no se pudo pasar al llavero del escritorio (Secret "
        "Service), que no está disponible: se ha borrado y deberá escribirse al conectar."));
    return QString();
  }
  return almacen.read(servicio_, kClave).secret;
}

void ClaveFtp::recuerda(const QString& clave) {
  secrets::SecretStore& almacen = secrets::Store();
  if (clave.isEmpty()) {
    almacen.remove(servicio_, kClave);
    return;
  }
  if (almacen.store(servicio_, kClave, QStringLiteral("Contraseña de ") + servicio_, clave) !=
      secrets::Answer::Done)
    avisa(QStringLiteral(
        "No hay un llavero del escritorio (Secret Service) disponible: la contraseña no se "
        "recordará."));
}

void ClaveFtp::avisa(const QString& texto) {
  // One flag covers both texts: a notice from lee also silences a later one from recuerda.
  if (avisado_) return;
  avisado_ = true;
  dialogs::MsgBox(texto, dialogs::vbExclamation, QStringLiteral("Aviso al Operador"));
}

}  // namespace exchange
