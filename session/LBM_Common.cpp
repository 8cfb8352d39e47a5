#include "session/LBM_Common.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "platform/vb/Windows1252.h"
#include "session/AjustesSesion.h"
#include "session/ArchivosPrivados.h"
#include "session/ModInicio.h"
#include "session/ModSesion.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

QString gArchivoBases;
QString gServidorSecundario;
QString gBaseSecundaria;
QString gPuertoSecundario;

namespace {
QString gHostRemoto;

void fijaArchivo() {
  if (vb::Trim(gArchivoBases).isEmpty()) gArchivoBases = RutaArchivoBases();
}
}  // namespace

QString RutaArchivoBases() {
  return gUtiles().AgregaSeparadorRuta(vb::AppPath()) + QStringLiteral("BASES.TXT");
}

QString MotivoCampoBases(const QString& Campo, const QString& Valor) {
  for (const QChar c : Valor) {
    if (c == QLatin1Char(','))
      return QStringLiteral("El campo %1 no puede contener comas.").arg(Campo);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      return QStringLiteral("El campo %1 no puede contener saltos de línea.").arg(Campo);
    if (vb::windows1252Code(c) < 0)
      return QStringLiteral(
                 "El campo %1 contiene el carácter «%2», que el archivo de conexiones "
                 "registradas no admite.")
          .arg(Campo, QString(c));
  }
  return QString();
}

DestinoBases::DestinoBases(const QString& archivo, const QString& puerto)
    : archivo_(std::exchange(gArchivoBases, archivo)),
      puerto_(std::exchange(gPuertoSecundario, puerto)) {}

DestinoBases::~DestinoBases() {
  gArchivoBases = archivo_;
  gPuertoSecundario = puerto_;
}

QStringList LineasArchivoBases(const QString& Archivo) {
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return vb::splitLines(vb::decodeText(f.readAll()));
}

void AgregaBaseArchivo(const QString& Nombre, const QString& Base, const QString& Usuario,
                       const QString& Clave, const QString& Servidor, const QString& Direccion,
                       bool& Oracle) {
  QString puerto;
  if (!Direccion.isEmpty())
    puerto = QStringLiteral("/") + Direccion + QStringLiteral(":") + gPuertoSecundario;
  else if (!gPuertoSecundario.isEmpty() && !Servidor.contains(QLatin1Char(':')))
    // A server text with its own port keeps it; a second one would make it unreachable.
    puerto = QStringLiteral(":") + gPuertoSecundario;
  const std::pair<const char*, QString> campos[] = {
      {"nombre", Nombre},     {"base de datos", Base},  {"usuario", Usuario},
      {"servidor", Servidor}, {"dirección", Direccion}, {"puerto", gPuertoSecundario}};
  for (const auto& [campo, valor] : campos) {
    const QString motivo = MotivoCampoBases(QString::fromUtf8(campo), valor);
    if (!motivo.isEmpty()) throw vb::RuntimeError(5, motivo);
  }
  QString servidor = Servidor;
  if (Oracle) servidor = QStringLiteral("#") + servidor;
  fijaArchivo();
  QString previo;
  QFile f(gArchivoBases);
  if (f.exists() && f.size() > 0) {
    if (!f.open(QIODevice::ReadOnly)) throw vb::RuntimeError(75);
    const QString texto = vb::decodeText(f.readAll());
    f.close();
    // A last line without its line break: start the new one on a line of its own.
    if (!texto.endsWith(QLatin1Char('\r')) && !texto.endsWith(QLatin1Char('\n')))
      previo = QStringLiteral("\r");
  }
  const QString cifrada = gUtiles().EncriptaTexto(Clave);
  // Without the installation's key a password would be stored as nothing at all.
  if (!Clave.isEmpty() && cifrada.isEmpty())
    throw vb::RuntimeError(5, QStringLiteral("No se puede guardar la contraseña: falta la clave "
                                             "de cifrado de la instalación (CLAVE_CIFRADO)."));
  const QString linea = previo + vb::Trim(Nombre) + QLatin1Char(',') + vb::Trim(Base) +
                        QLatin1Char(',') + vb::Trim(Usuario) + QLatin1Char(',') +
                        vb::Trim(cifrada) + QLatin1Char(',') + vb::Trim(servidor) + puerto;
  // The entries hold database logins: the file is its owner's only.
  AseguraArchivoPrivado(gArchivoBases);
  // The suite's other programs read the file in the workstation's code page.
  vb::appendLine(gArchivoBases, linea, vb::TextEncoding::Windows1252);
}

void BuscaBaseArchivo(const QString& Nombre, QString& NombreEntrada, QString& Base,
                      QString& Usuario, QString& Clave, QString& Servidor, QString& Archivo) {
  fijaArchivo();
  if (vb::Trim(Archivo).isEmpty()) Archivo = gArchivoBases;
  // Nothing found leaves nothing behind: the last line read is no answer.
  NombreEntrada.clear();
  Base.clear();
  Usuario.clear();
  Clave.clear();
  Servidor.clear();
  if (!QFileInfo(Archivo).isFile()) return;
  gServidorSecundario.clear();
  gBaseSecundaria.clear();
  for (const QString& linea : LineasArchivoBases(Archivo)) {
    const QStringList campos = linea.split(QLatin1Char(','));
    if (campos.size() != 5 ||
        vb::Trim(campos[0]).compare(vb::Trim(Nombre), Qt::CaseInsensitive) != 0)
      continue;
    NombreEntrada = vb::Trim(campos[0]);
    Base = vb::Trim(campos[1]);
    Usuario = vb::Trim(campos[2]);
    Clave = vb::Trim(campos[3]);
    Servidor = vb::Trim(campos[4]);
    gServidorSecundario = Servidor;
    gBaseSecundaria = Base;
    return;
  }
}

void ConectaBaseSecundaria() {
  if (vb::Trim(gServidorSecundario).isEmpty()) return;
  DB_Dll& sec = gDBSecundaria();
  vb::IgnoreErrors([&] {
    if (sec.gOpenFlag && sec.gCnn) sec.gCnn->Close();
    sec.gOpenFlag = false;
  });
  // The entry's address (and port) is where the database is: split a copy only.
  const QString servidor = vb::Trim(gServidorSecundario);
  vb::IgnoreErrors([&] {
    QString copia = servidor;
    SeparaServidorPuerto(copia, gBaseSecundaria);
  });
  vb::IgnoreErrors([&] {
    sec.gProveedor = gDB().gProveedor;
    sec.gServidor = ObtieneIP(servidor);
    sec.gDBName = vb::Trim(gBaseSecundaria);
    const LoginBaseDatos login = LoginDeBase(sec.gDBName);
    sec.gUsuario = login.usuario;
    sec.gUserPassWord = login.clave;
  });
  vb::IgnoreErrors([&] { sec.OpenServerADODB(false, 3, QString(), true, true); });
  vb::IgnoreErrors([&] {
    if (!sec.gOpenFlag) {
      dialogs::MsgBox(QStringLiteral("No se pudo conectar a la Base de Datos ") +
                          ServidorEnMensaje(gServidorSecundario) + QStringLiteral("/") +
                          gBaseSecundaria +
                          QStringLiteral(", por favor, verifique la configuración del Sistema..."),
                      dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
    } else {
      sec.gCnn->setCommandTimeout(gTimeOut);
    }
  });
  vb::IgnoreErrors([&] {
    if (sec.gCnn && sec.gCnn->State() == ado::adStateOpen)
      sec.gCnn->setDefaultDatabase(vb::Trim(gBaseSecundaria));
  });
}

QString SeparaServidorPuerto(QString& Servidor, const QString&) {
  const qsizetype dp = Servidor.indexOf(QLatin1Char(':'));
  gPuertoSecundario = dp >= 0 ? Servidor.mid(dp + 1) : QStringLiteral("1433");
  const qsizetype barra = Servidor.indexOf(QLatin1Char('/'));
  if (barra < 0) return Servidor;
  const QString host = Servidor.left(barra);
  GuardaServidorRemoto(QString(), host);
  Servidor = host + QLatin1Char('/') + host;
  return Servidor.mid(Servidor.indexOf(QLatin1Char('/')) + 1);
}

void GuardaServidorRemoto(const QString&, const QString& Host) { gHostRemoto = Host; }
