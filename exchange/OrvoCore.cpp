/*
 * Opens a web module from a menu command by exchanging the session's credentials for a ticket and
 * starting a browser on the address that consumes it. AbrirOrvoCore recognises the command, checks
 * its base against the installation's setting and fills a PedidoTicket from the session.
 * AbreModuloWeb validates that request, gets the ticket from SolicitaTicket and launches the
 * browser. When the server answers that the database id is missing, faltaId travels back up,
 * ConfiguraIdBase asks for it and the opening is tried once more.
 */
#include "exchange/OrvoCore.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/net/HttpRequest.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModConfiguracion.h"
#include "session/ModLanzador.h"

#include <QSysInfo>

#include <cmath>

namespace exchange {

const char* const kBaseOrvoCore = "ORVOCORE_BASE";
const char* const kRutaTicket = "ORVOCORE_RUTA_TICKET";
const char* const kRutaConsumo = "ORVOCORE_RUTA_CONSUMO";
const char* const kNavegador = "ORVOCORE_NAVEGADOR";
const char* const kTelefonoSoporte = "ORVOCORE_TELEFONO_SOPORTE";

namespace {

const QString kTitulo = QStringLiteral("OrvoCore");
const QString nl = QStringLiteral("\r\n");

QString Ajuste(const char* clave, const char* porDefecto = "") {
  return AjusteInstalacion(QString::fromLatin1(clave), QString::fromLatin1(porDefecto)).trimmed();
}

QString Telefono() { return Ajuste(kTelefonoSoporte, "(consulte el número de soporte)"); }

// Joins program, user and computer with bars, as in "program|user|computer". The host name is used
// when COMPUTERNAME is not set or empty.
QString NombreSesion() {
  QString equipo = qEnvironmentVariable("COMPUTERNAME");
  if (equipo.isEmpty()) equipo = QSysInfo::machineHostName();
  return NombreEjecutable() + QLatin1Char('|') + gUsuarioLogeado + QLatin1Char('|') + equipo;
}

// The configured base when the menu's one is it: credentials go to no other host.
QString BaseConfirmada(const QString& base, QString& mensaje) {
  // Every trailing slash goes, because the comparison below is of whole texts: the base passed in
  // has to come without one too.
  QString propia = Ajuste(kBaseOrvoCore);
  while (propia.endsWith(QLatin1Char('/'))) propia.chop(1);
  // An empty setting ends here as well, so an installation without a configured base opens no
  // module.
  if (!propia.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    mensaje = QStringLiteral(
        "No está configurada la dirección segura (https) de OrvoCore en "
        "esta instalación.");
    return QString();
  }
  if (base.compare(propia, Qt::CaseInsensitive) != 0) {
    mensaje = QStringLiteral("La dirección del menú (") + base +
              QStringLiteral(") no es la de OrvoCore configurada en esta instalación.");
    return QString();
  }
  // The installation's own spelling is returned, not the menu's, which may differ in letter case.
  return propia;
}

// Builds the form body of the ticket request. The first seven fields are sent in every request,
// while the session name and the database id are left out when blank, so the server sees no empty
// field for them.
QString Cuerpo(const PedidoTicket& p) {
  QStringList campos;
  auto agrega = [&](const char* nombre, const QString& valor) {
    campos << QString::fromLatin1(nombre) + QLatin1Char('=') + CodificaUrl(valor);
  };
  agrega("servidor", p.servidor);
  agrega("baseDatos", p.baseDatos);
  agrega("usuarioSql", p.usuarioSql);
  agrega("passwordSql", p.claveSql);
  agrega("usuarioSistema", p.usuario);
  agrega("passwordSistema", p.clave);
  agrega("modulo", p.modulo);
  if (!p.sesion.trimmed().isEmpty()) agrega("nombreSesion", p.sesion);
  if (!p.idBase.trimmed().isEmpty()) agrega("idBaseCentral", p.idBase.trimmed());
  return campos.join(QLatin1Char('&'));
}

}  // namespace

// An empty result means no ticket. HTTP errors and run-time faults fill mensaje, but a successful
// answer with an empty body leaves it as it was. faltaId is written only on an HTTP error, so the
// caller must set both beforehand, as AbreModuloWeb does.
QString SolicitaTicket(const PedidoTicket& p, bool& faltaId, QString& mensaje) {
  const QString ruta = Ajuste(kRutaTicket, "/api/ticket");
  const QString llamada = p.base + ruta;
  try {
    net::HttpRequest http;
    http.open(QStringLiteral("POST"), llamada);
    http.setTimeouts(5000, 5000, 10000, 30000);
    http.setRequestHeader(QStringLiteral("Content-Type"),
                          QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    http.setRequestHeader(QStringLiteral("Accept"), QStringLiteral("text/plain"));
    http.send(Cuerpo(p));
    if (http.status() < 200 || http.status() >= 300) {
      // Status 428 is taken as "the database id is missing"; it is the one failure that
      // AbrirOrvoCore answers with a question and a second attempt.
      faltaId = http.status() == 428;
      // At most 500 characters of the server's answer go into the message, so that an error page
      // does not fill the box.
      mensaje = ArmaMensajeErrorHttp(http.status(), llamada, p,
                                     http.responseText().trimmed().left(500), ruta);
      return QString();
    }
    return http.responseText().trimmed();
  } catch (const vb::RuntimeError& e) {
    mensaje = QStringLiteral("No se pudo solicitar el ticket a OrvoCore.") + nl +
              QStringLiteral("URL: ") + llamada + nl + QStringLiteral("Modulo: ") + p.modulo + nl +
              QStringLiteral("Base: ") + p.servidor + QStringLiteral(" / ") + p.baseDatos + nl +
              QStringLiteral("Detalle: ") + e.Description;
    return QString();
  }
}

// The request is taken by value: the trimming here does not touch the caller's copy, which
// AbrirOrvoCore passes again on its second attempt.
bool AbreModuloWeb(PedidoTicket p, bool& faltaId, QString& mensaje) {
  mensaje.clear();
  faltaId = false;
  p.base = p.base.trimmed();
  p.modulo = p.modulo.trimmed();
  if (p.base.endsWith(QLatin1Char('/'))) p.base.chop(1);
  // Pointers into p, in the order of checking: with both the base and the module blank, the
  // message names the base. Values are trimmed just for the test, so a password with blanks at its
  // ends is sent as it is.
  const struct {
    const QString* valor;
    const char* falta;
  } requeridos[] = {
      {&p.base, "Falta serverBaseUrl."},          {&p.modulo, "Falta modulo."},
      {&p.servidor, "Falta servidor SQL."},       {&p.baseDatos, "Falta base de datos."},
      {&p.usuarioSql, "Falta usuario SQL."},      {&p.claveSql, "Falta clave SQL."},
      {&p.usuario, "Falta usuario del sistema."}, {&p.clave, "Falta clave del sistema."}};
  for (const auto& r : requeridos)
    if (r.valor->trimmed().isEmpty()) {
      mensaje = QString::fromUtf8(r.falta);
      return false;
    }
  const QString ticket = SolicitaTicket(p, faltaId, mensaje);
  if (ticket.isEmpty()) {
    // Covers the successful answer without a body, for which SolicitaTicket sets no text.
    if (mensaje.isEmpty()) mensaje = QStringLiteral("OrvoCore no devolvio ticket.");
    return false;
  }
  const QString direccion = p.base + Ajuste(kRutaConsumo, "/ticket/consumir") +
                            QStringLiteral("?t=") + CodificaUrl(ticket);
  // The configured browser goes first; Edge is looked up only when there is none. If that gives no
  // path either, nothing is started and pid stays 0, which counts as a failure.
  QString navegador = Ajuste(kNavegador);
  if (navegador.isEmpty()) navegador = ObtieneRutaEdge();
  // The address is one argument: nothing in it can become an option of the browser.
  const qint64 pid =
      navegador.isEmpty() ? 0 : ArrancaPrograma(navegador, {QStringLiteral("--app=") + direccion});
  if (pid > 0) return true;
  mensaje = QStringLiteral("No se pudo abrir OrvoCore en modo app de Edge.") + nl +
            QStringLiteral("URL: ") + direccion + nl + QStringLiteral("Comando: msedge --app=") +
            direccion + nl + QStringLiteral("Codigo ShellExecute: ") + QString::number(pid);
  return false;
}

// True only once the id is stored. Every other way out has already told the user why, so the
// caller shows nothing more.
bool ConfiguraIdBase() {
  const QString respuesta =
      dialogs::InputBox(
          QStringLiteral("Este equipo todavia no tiene configurado el Id de base de OrvoCore "
                         "SaaS.") +
              nl + nl +
              QStringLiteral("Es el numero que identifica esta base en ORVO_CENTRAL (Admin > "
                             "Bases dentro de OrvoCore).") +
              nl + nl +
              QStringLiteral("Si no lo sabes, consultale al administrador del sistema o "
                             "escribinos por WhatsApp al ") +
              Telefono() + QLatin1Char('.'),
          QStringLiteral("OrvoCore - Falta un dato de configuracion"))
          .trimmed();
  if (respuesta.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("No se configuro el Id de base.") + nl +
                        QStringLiteral("Consultale al administrador del sistema o escribinos por "
                                       "WhatsApp al ") +
                        Telefono() + QStringLiteral(" para poder abrir este modulo."),
                    dialogs::vbInformation, kTitulo);
    return false;
  }
  bool numero = false;
  // A decimal comma is accepted: "12,0" becomes 12. "1.234,5" turns into "1.234.5", which is not a
  // number and is refused.
  const double d = QString(respuesta).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numero);
  if (!numero) {
    dialogs::MsgBox(QStringLiteral("El Id de base tiene que ser un numero.") + nl +
                        QStringLiteral("Consultale al administrador del sistema o escribinos por "
                                       "WhatsApp al ") +
                        Telefono() + QLatin1Char('.'),
                    dialogs::vbExclamation, kTitulo);
    return false;
  }
  // Rounded to the nearest whole number before the check: "12.6" is stored as 13, while "0.4"
  // becomes 0 and is refused.
  const long long id = std::llround(d);
  if (id <= 0) {
    dialogs::MsgBox(QStringLiteral("El Id de base no es valido."), dialogs::vbExclamation, kTitulo);
    return false;
  }
  // A refused write is a failure, not a stored id.
  if (!GrabaDfg(QStringLiteral("ORVOCORE_IDBASE"), QString::number(id))) {
    dialogs::MsgBox(QStringLiteral("No se pudo guardar el Id de base."), dialogs::vbCritical,
                    kTitulo);
    return false;
  }
  return true;
}

// The result tells whether the command belonged here, not whether the module opened. False leaves
// it to the caller; once the address has "directo=1", a base and a module, each outcome returns
// true, failures included.
bool AbrirOrvoCore(const QString& comando, bool muestraErrores) {
  const QString direccion = ExtraeUrlApp(comando);
  if (direccion.isEmpty() || !direccion.contains(QLatin1String("directo=1"), Qt::CaseInsensitive))
    return false;
  PedidoTicket p;
  p.base = ObtieneUrlBase(direccion);
  p.modulo = ObtieneModuloUrl(direccion);
  if (p.base.isEmpty() || p.modulo.isEmpty()) return false;
  // With muestraErrores false these failures are silent, though the boxes of ConfiguraIdBase still
  // appear.
  auto muestra = [&](const QString& m) {
    if (muestraErrores) dialogs::MsgBox(m, dialogs::vbCritical, kTitulo);
  };
  QString mensaje;
  p.base = BaseConfirmada(p.base, mensaje);
  if (p.base.isEmpty()) {
    muestra(mensaje);
    return true;
  }
  p.sesion = NombreSesion();
  DB_Dll& db = gDB();
  p.servidor = db.gServidor;
  p.baseDatos = db.gDBName;
  p.usuarioSql = db.gUsuario;
  p.claveSql = db.gUserPassWord;
  p.usuario = gUsuarioLogeado;
  p.clave = gClaveUsuario;
  // Runs twice at most. The id is read again on each pass so that the second one sends what
  // ConfiguraIdBase has just stored; if the server still misses it, the message is shown instead
  // of asking again.
  for (bool preguntado = false;;) {
    p.idBase = Cfg(QStringLiteral("ORVOCORE_IDBASE")).trimmed();
    bool faltaId = false;
    if (AbreModuloWeb(p, faltaId, mensaje)) return true;
    if (!faltaId || preguntado) {
      muestra(mensaje);
      return true;
    }
    preguntado = true;
    if (!ConfiguraIdBase()) return true;
  }
}

namespace {

class Navegador : public NavegadorSesion {
 public:
  bool AbrirOrvoCore(const QString& comando, bool muestraErrores) override {
    // The namespace is needed: the bare name would find this method and call itself without end.
    return exchange::AbrirOrvoCore(comando, muestraErrores);
  }
};

}  // namespace

std::shared_ptr<NavegadorSesion> NavegadorOrvoCore() { return std::make_shared<Navegador>(); }

}  // namespace exchange
