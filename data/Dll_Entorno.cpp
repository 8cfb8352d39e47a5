/*
 * Answers which machine and user the program runs on, which folders it may write to, and hands
 * files to the desktop to open. The class holds no state: environment variables are read again at
 * every call, so a change to them takes effect at once. CarpetaTemporal and RegistroErroresUsuario
 * both look at TEMP before TMP and differ only in the last resort, the user's temporary folder for
 * one and the data folder for the other.
 */
#include "data/Dll_Entorno.h"

#include "data/Dll_Utiles.h"
#include "data/InstanciaGlobal.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/UserFolders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QUrl>

#include <memory>

QString Dll_Entorno::ObtieneNombreEquipo() const { return QSysInfo::machineHostName(); }

QString Dll_Entorno::ObtieneUsuarioSistema() const {
  QString usuario = qEnvironmentVariable("USER");
  if (usuario.isEmpty()) usuario = qEnvironmentVariable("LOGNAME");
  if (usuario.isEmpty()) usuario = qEnvironmentVariable("USERNAME");
  return usuario;
}

// The user's own folder, never the machine's shared one: what one user's work leaves there
// (mailed vouchers, reports, remembered forms) is no other user's to read or to replace.
QString Dll_Entorno::ObtieneDirectorioTemporal() const { return vb::UserTempPath(); }

long Dll_Entorno::EjecutaArchivo(long, const QString&, const QString& archivo,
                                 const QString& parametros, const QString& carpeta, int) const {
  QString destino = archivo.trimmed();
  // A lone quote mark both starts and ends with one, so the length test keeps it from counting as
  // a pair.
  if (destino.size() >= 2 && destino.startsWith('"') && destino.endsWith('"'))
    destino = destino.mid(1, destino.size() - 2);
  if (destino.isEmpty()) return 2;
  QFileInfo info(destino);
  // Parameters given with a document are ignored and the document goes to the desktop below.
  if (!parametros.trimmed().isEmpty() && info.isExecutable() && !info.isDir()) {
    // Arguments go as a list: nothing of them reaches a shell.
    const QStringList argumentos = QProcess::splitCommand(parametros);
    return QProcess::startDetached(info.absoluteFilePath(), argumentos, carpeta) ? 33 : 2;
  }
  const QUrl url =
      info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl::fromUserInput(destino);
  return QDesktopServices::openUrl(url) ? 33 : 2;
}

QString CarpetaAplicacion() { return vb::AppPath(); }

QString CarpetaTemporal() {
  QString dir = qEnvironmentVariable("TEMP");
  if (dir.trimmed().isEmpty()) dir = qEnvironmentVariable("TMP");
  if (dir.trimmed().isEmpty()) dir = gEntorno().ObtieneDirectorioTemporal();
  return dir;
}

QString RegistroErroresUsuario() {
  for (const char* variable : {"TEMP", "TMP"}) {
    const QString dir = qEnvironmentVariable(variable);
    if (!dir.trimmed().isEmpty())
      return QDir(gUtiles().AgregaSeparadorRuta(dir)).filePath(QStringLiteral("KVERR.LOG"));
  }
  const QString ruta = QDir(vb::UserDataPath()).filePath(QStringLiteral("KVERR.LOG"));
  vb::MakePrivateFile(ruta);
  return ruta;
}

namespace {
InstanciaGlobal<Dll_Entorno> instancia;
}  // namespace

Dll_Entorno& gEntorno() { return instancia.get(); }

// References taken from gEntorno() earlier are invalid after this; the next gEntorno() makes a new
// object.
void LiberaEntorno() { instancia.libera(); }
