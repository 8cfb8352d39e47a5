/*
 * Starts and ends the session. The start-up takes its connection data from the command line, or
 * from the INI file when that is blank and the caller allows it, opens the database, checks the
 * user in TA_USUARIOS and records the entry. A refused user gets the login dialog, whose answer
 * can send the loop to another database or server. Most steps run inside paso(), which decides
 * whether a fault ends the run, and they hand data on through globals such as gUsuarioLogeado,
 * gClaveUsuario and gDB(), so their order matters.
 */
#include "session/ModInicio.h"

#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Ini.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqliteEngine.h"
#include "platform/ado/SqliteOpenAhead.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/AjustesSesion.h"
#include "session/ArgumentosProceso.h"
#include "session/ModAuditoria.h"
#include "session/ModConexiones.h"
#include "session/ModControlAcceso.h"
#include "session/ModSesion.h"
#include "session/ServiciosSesion.h"
#include "session/frmAcceso.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString CRLF = QStringLiteral("\r\n");

bool esCaracterDeNombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

void cartelCerrar() { gServiciosSesion().cartel->Cerrar(); }

// Ends the run; the tests' end throws and so leaves the start-up too.
[[noreturn]] void terminaPrograma() {
  cartelCerrar();
  FinalizaProgramaInmediato();
  // Reached only when the call above returns; it also keeps the promise of noreturn.
  throw vb::EndOfProgram();
}

}  // namespace

// Gives the text between the key and the next semicolon, without the equals sign and outer blanks;
// letter case in the key does not count. Example: in "@server=SRV1; @dbname= Ventas" the key
// "@DbName" gives "Ventas". A missing key and an empty value both give empty text, and only
// Encontrada tells them apart.
QString LeeClaveLineaComando(const QString& Linea, const QString& Clave, bool* Encontrada) {
  if (Encontrada) *Encontrada = false;
  qsizetype desde = 0;
  for (;;) {
    const qsizetype p = Linea.indexOf(Clave, desde, Qt::CaseInsensitive);
    if (p < 0) return QString();
    const qsizetype fin = p + Clave.size();
    // "@Usuario" is not the beginning of "@UsuarioLogeado".
    if (fin < Linea.size() && esCaracterDeNombre(Linea.at(fin))) {
      // Goes on searching after the false match. Example: for "@Usuario" in "@UsuarioLogeado=ANA;
      // @Usuario=LUIS" the first match is followed by "L", so the second is taken and gives
      // "LUIS".
      desde = p + 1;
      continue;
    }
    const qsizetype pc = Linea.indexOf(QLatin1Char(';'), fin);
    // Without a closing semicolon the value runs to the end of the line. A value can't contain a
    // semicolon, since it would be cut there.
    QString valor = vb::Trim(pc < 0 ? Linea.mid(fin) : Linea.mid(fin, pc - fin));
    if (valor.startsWith(QLatin1Char('='))) valor = valor.mid(1);
    if (Encontrada) *Encontrada = true;
    return vb::Trim(valor);
  }
}

// Keeps what follows the first slash: "CENTRAL/NODO2" gives "NODO2", and a name without a slash
// comes back whole.
QString ObtieneIP(const QString& Servidor) {
  const qsizetype barra = Servidor.indexOf(QLatin1Char('/'));
  return barra >= 0 ? Servidor.mid(barra + 1) : Servidor;
}

// Keeps the part before the first semicolon: "SRV1; resto" gives "SRV1".
QString ServidorEnMensaje(const QString& Servidor) {
  return vb::Trim(Servidor.section(QLatin1Char(';'), 0, 0));
}

void RegistraTiempoInicio(const QString&, float, const QString&) {}

// Inicio is a time in seconds since midnight, on the same day as the call. Example: 36000
// (10:00:00) read at 10:00:02.5 gives 2.5.
float SegundosTranscurridos(float Inicio) {
  const QTime t = QTime::currentTime();
  return static_cast<float>(t.msecsSinceStartOfDay()) / 1000.0f - Inicio;
}

// Looks the name up among the rows of the two SISTEMA values in the query; the same name under
// another system counts as missing. Besides the answer it sets gEsAdmin and, once a row is found,
// gUsuarioLogeado. A table that can't be read throws, so a false answer means that the user was
// refused.
bool UsuarioValido(QString& Usuario, QString& Clave) {
  DB_Dll& db = gDB();
  ado::RecordsetPtr rs;
  db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") +
                        db.SQLValue(vb::Trim(Usuario), QStringLiteral("'")) +
                        QStringLiteral(" AND (SISTEMA = 'km000zt' OR SISTEMA = 'ORVO')"),
                    rs, db.gCnn);
  // A failed read is no answer: the caller's handler ends the start-up.
  if (!rs || rs->State() != ado::adStateOpen)
    throw vb::RuntimeError(ado::adErrInvalidConnection,
                           QStringLiteral("No se pudo leer la tabla de usuarios."));
  bool valido = false;
  // No row of the systems of this program: no administrator either.
  if (rs->EOF()) db.gEsAdmin = false;
  if (!rs->EOF()) {
    gUsuarioLogeado = Usuario;
    const QString guardada = gUtiles().DesencriptaTexto(
        gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Password"))));
    const QVariant admin = rs->Fields(QStringLiteral("Administrador")).Value();
    // A null or blank Administrador means no; otherwise a number other than zero means yes.
    bool esAdmin = false;
    if (!vb::IsNull(admin) && !vb::Trim(admin.toString()).isEmpty())
      esAdmin = vb::toNumber(admin) != 0;
    valido = guardada.compare(Clave, Qt::CaseInsensitive) == 0;
    // Administrator rights only with the right password.
    db.gEsAdmin = valido && esAdmin;
  }
  db.CierraRecordset(rs);
  return valido;
}

namespace {

// Each step of the start-up may fail: error 5 goes on with the next step, anything else ends
// the run.
template <class Body>
void paso(Body&& cuerpo) {
  vb::RunStep(std::forward<Body>(cuerpo), [](int) {
    // Copied before the splash is closed, so the decision below rests on the step's own fault.
    const vb::RuntimeError e = ErrorActual();
    cartelCerrar();
    // After error 5 the caller's variables keep what the step had assigned so far; a user check
    // cut short that way leaves its result false and counts as a refusal.
    if (e.Number != 5) terminaPrograma();
    return vb::ErrorAnswer::Next;
  });
}

// What the start-up connects with: the command line's keys, or those typed at the login.
struct AccesoInicio {
  // The database login does not come from usuario and clave: Conecta() takes it from
  // LoginDeBase(). These two enter a connection text only for Oracle.
  QString linea, servidor, base, usuario, clave;
};

void MuestraCartelInicio() {
  gServiciosSesion().cartel->Inicio(QStringLiteral("Conectando Base de Datos"));
  gServiciosSesion().cartel->Mostrar(QStringLiteral("Iniciando Aplicacion"), NombreEjecutable(),
                                     QStringLiteral("Espere por favor"));
}

// Example: machine "pc7" and user "ana" give "PC7|ANA". The INI reads use this text in their
// section names, so it must be set before them. It is cut to 50 characters.
void LeeMaquinaUsuario() {
  gMaquinaUsuario = vb::UCase(gEntorno().ObtieneNombreEquipo()) + QLatin1Char('|') +
                    vb::UCase(gEntorno().ObtieneUsuarioSistema());
  if (vb::Trim(gMaquinaUsuario).size() > 50) gMaquinaUsuario = vb::Trim(gMaquinaUsuario).left(50);
}

// The last connection of this machine and user, kept in the INI file, as a command line.
QString LineaDesdeIni() {
  // The suffix is joined without a separator: "PC7|ANA" gives the section "PC7|ANABaseDeDatos".
  const QString seccion = gMaquinaUsuario + QStringLiteral("BaseDeDatos");
  const Dll_Utiles& u = gUtiles();
  auto lee = [&](const char* k, const QString& def) {
    return u.QuitaCaracteres(
        gIni().LeeValorIni(QStringLiteral("KM000ZT.INI"), seccion, QString::fromLatin1(k), def),
        QStringLiteral("|"));
  };
  // User and password are kept enciphered in the INI file.
  auto leeCifrado = [&](const char* k, const char* ajuste) {
    // The default is enciphered because the result is deciphered below, whether it came from the
    // file or from here.
    const QString porDefecto = u.EncriptaTexto(AjusteSesion(QString::fromLatin1(ajuste)));
    const QString leido = gIni().LeeValorIni(QStringLiteral("KM000ZT.INI"), seccion,
                                             QString::fromLatin1(k), porDefecto);
    return u.QuitaCaracteres(u.DesencriptaTexto(leido), QStringLiteral("|"));
  };
  const QString usuarioIni = leeCifrado("Usuario", "INI_USUARIO");
  const QString claveIni = leeCifrado("UserPassWord", "INI_CLAVE");
  // Written with the command line's keys so that LeeClavesSesion() reads both sources alike. The
  // semicolon after each value is what ends it there.
  return QStringLiteral("@server=") + lee("Servidor", QString()) + QStringLiteral("; @dbname= ") +
         lee("DbName", QString()) + QStringLiteral("; @usuario= ") + usuarioIni +
         QStringLiteral("; @Password= ") + claveIni +
         QStringLiteral("; @ParametroAdicional=; @Caja=1;") + QStringLiteral("vunt@");
}

void LeeClavesSesion(AccesoInicio& a) {
  const QString& linea = a.linea;
  gParametroAdicional = LeeClaveLineaComando(linea, QStringLiteral("@ParametroAdicional"));
  gMenu = LeeClaveLineaComando(linea, QStringLiteral("@Menu"));
  a.servidor = LeeClaveLineaComando(linea, QStringLiteral("@Server"));
  a.base = LeeClaveLineaComando(linea, QStringLiteral("@DbName"));
  a.usuario = LeeClaveLineaComando(linea, QStringLiteral("@Usuario"));
  const QString logeado = LeeClaveLineaComando(linea, QStringLiteral("@UsuarioLogeado"));
  // Without a separate logged-in user, the one in @Usuario is the session's user.
  gUsuarioLogeado = vb::Trim(logeado).isEmpty() ? vb::Trim(a.usuario) : logeado;
  bool hayClave = false;
  a.clave = LeeClaveLineaComando(linea, QStringLiteral("@Password"), &hayClave);
  // A line without @Password leaves the password already in gClaveUsuario; an empty "@Password="
  // replaces it with empty text.
  if (hayClave) gClaveUsuario = a.clave;
  bool hayCaja = false;
  gCaja = LeeClaveLineaComando(linea, QStringLiteral("@Caja"), &hayCaja);
  // The key's presence decides, not its content: "@Caja=" leaves gCaja empty, while a line without
  // the key gives "1".
  if (!hayCaja) gCaja = QStringLiteral("1");
}

// A server named "#..." is an Oracle data source.
void PreparaOracle(AccesoInicio& a, QString& CadenaConexion) {
  if (vb::Trim(a.servidor).isEmpty() || !vb::Trim(a.servidor).startsWith(QLatin1Char('#'))) return;
  // The mark is removed even when the caller brings its own connection string, because Conecta()
  // takes the server name from here.
  a.servidor = vb::Trim(a.servidor).mid(1);
  // A connection string given by the caller wins over one built from the keys.
  if (!CadenaConexion.isEmpty()) return;
  CadenaConexion =
      ado::connectionPair(QStringLiteral("Provider"), QStringLiteral("OraOLEDB.Oracle.1")) +
      ado::connectionPair(QStringLiteral("Data Source"), a.base) +
      ado::connectionPair(QStringLiteral("User Id"), a.usuario) +
      ado::connectionPair(QStringLiteral("Password"), a.clave);
}

// Opens the session database and then the statistics one. tecleado says that the data come from
// the login dialog.
void Conecta(const AccesoInicio& a, bool tecleado, long UbicacionCursor, QString& CadenaConexion) {
  DB_Dll& db = gDB();
  paso([&] {
    // These fields are set before the open because OpenServerADODB() is not passed the login,
    // database or server.
    const LoginBaseDatos login = LoginDeBase(a.base);
    db.gUsuario = login.usuario;
    db.gUserPassWord = login.clave;
    db.gDBName = a.base;
    db.gServidor = ObtieneIP(a.servidor);
  });
  paso([&] {
    // A blank server or user raises the request flag, but only in the first round: data typed in
    // the dialog are not asked for again.
    const bool pide = vb::Trim(a.servidor).isEmpty() || vb::Trim(a.usuario).isEmpty();
    db.OpenServerADODB(pide && !tecleado, UbicacionCursor, CadenaConexion, true, true);
  });
  // An open can fail without raising anything, so the flag is tested as well; the steps that
  // follow count on a connection.
  if (!db.gOpenFlag) terminaPrograma();
  paso([&] {
    VerificaConexionKV();
    if (db.gCnn) db.gCnn->setCommandTimeout(gTimeOut);
    // Reads at this level don't wait for other sessions' locks and may see rows that are not
    // committed yet.
    if (db.gCnn) db.gCnn->setIsolationLevel(ado::adXactReadUncommitted);
  });
}

void PreparaServiciosBase(const QString& carpeta) {
  DB_Dll& db = gDB();
  const ServiciosSesion& s = gServiciosSesion();
  // Without a database name there is nothing to point the services at.
  if (vb::Trim(db.gDBName).isEmpty()) return;
  // The data source and user only: the password stays in the connection.
  gConexionODBC = ado::connectionPair(QStringLiteral("DSN"), db.gDBName) +
                  ado::connectionPair(QStringLiteral("UID"), db.gUsuario);
  s.impresion->RutaAplicacion(carpeta);
  db.gCnn->setDefaultDatabase(db.gDBName);
  s.consultas->Prepara(db.gConnString, carpeta + QStringLiteral("consultas.qdx"));
  // Set again so that CfgMasUsadas() starts on the session's database whatever Prepara() selected.
  db.gCnn->setDefaultDatabase(db.gDBName);
  // A copy, so the caller's folder stays unchanged whatever CfgMasUsadas() does with its argument.
  QString c = carpeta;
  CfgMasUsadas(c);
}

// How the login dialog after a refused user ended.
enum class Reingreso { Valido, OtraBase };

// Up to three tries in the login dialog; a cancel or the third refusal ends the run.
Reingreso PideOtroAcceso(AccesoInicio& a) {
  DB_Dll& db = gDB();
  for (int intento = 1; intento <= 3; ++intento) {
    DatosConexion enMano;
    enMano.dbName = db.gDBName;
    enMano.servidor = db.gServidor;
    enMano.usuario = gUsuarioLogeado;
    enMano.clave = gClaveUsuario;
    // From this answer only the database and server are used; the user and password checked below
    // are those in the globals.
    const std::optional<DatosConexion> tecleados = PreguntaAcceso(enMano);
    if (!tecleados) terminaPrograma();
    // Start again on the database and server typed in the dialog.
    const auto vaALaBaseTecleada = [&] {
      a.base = tecleados->dbName;
      a.servidor = tecleados->servidor;
      a.usuario = gUsuarioLogeado;
      return Reingreso::OtraBase;
    };
    // A registration in the dialog may have closed the connection: connect again on the
    // typed database and server, and check there.
    if (!db.gCnn || db.gCnn->State() != ado::adStateOpen) return vaALaBaseTecleada();
    bool ok = false;
    // A fault other than error 5 ends the run here instead of using up one of the tries.
    paso([&] { ok = UsuarioValido(gUsuarioLogeado, gClaveUsuario); });
    if (ok) {
      // The check ran on the open connection, so it counts as final only when the dialog names
      // that same database and server. Otherwise the main loop connects to the typed ones and
      // checks the user there.
      if (tecleados->dbName.compare(db.gDBName, Qt::CaseInsensitive) == 0 &&
          tecleados->servidor.compare(db.gServidor, Qt::CaseInsensitive) == 0)
        return Reingreso::Valido;
      return vaALaBaseTecleada();
    }
    // Inside paso(), so an error 5 while showing or recording the refusal does not take away the
    // next try.
    paso([&] {
      dialogs::MsgBox(QStringLiteral("Usuario o Clave incorrecta"), dialogs::vbInformation,
                      QStringLiteral("Atencion"));
      QString complemento = QStringLiteral("0");
      GrabaBuchon(QString(), QString(), complemento, true, false, false,
                  QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    });
  }
  dialogs::MsgBox(QStringLiteral("Demasiados intentos para iniciar sesion!") + CRLF +
                      QStringLiteral("Comuniquese con el administrador de sistemas"),
                  dialogs::vbCritical, QStringLiteral("Atencion!"));
  terminaPrograma();
}

}  // namespace

// When the command line names a SQLite server, hands the database path and the given reads to
// openAhead(). Only the process's own command line is looked at, not the INI file; another kind of
// server or a blank database name makes it return without doing anything.
void AbreAntesBaseDeLaSesion(const QStringList& lecturas) {
  const QString linea = LineaComandoProceso();
  const QString servidor = ObtieneIP(LeeClaveLineaComando(linea, QStringLiteral("@Server")));
  if (!ado::isSqliteConnection(ado::connectionPair(QStringLiteral("Server"), servidor))) return;
  const QString base = LeeClaveLineaComando(linea, QStringLiteral("@DbName"));
  if (vb::Trim(base).isEmpty()) return;
  ado::sqlite::openAhead(ado::SqliteEngine::databasePath(base), lecturas);
}

// Returns normally only once a user has been accepted; the other endings go through
// terminaPrograma(). A LineaComando from the caller wins over the process's own, and UltimoValor
// allows the INI file when the line is blank. CadenaConexion may come back filled in for an Oracle
// server.
void VerificaConexion(bool UltimoValor, QString& LineaComando, QString& CadenaConexion,
                      long UbicacionCursor) {
  DB_Dll& db = gDB();
  const QString carpeta = gUtiles().AgregaSeparadorRuta(vb::AppPath());
  AccesoInicio acceso;

  paso(MuestraCartelInicio);
  paso([&] {
    gColorLetra = 0;
    gColorFondo = 16777215;
  });
  // Has to come before the INI reads below, which use gMaquinaUsuario as their section.
  paso(LeeMaquinaUsuario);
  paso([&] {
    acceso.linea = LineaComando.isEmpty() ? LineaComandoProceso() : LineaComando;
    if (vb::Trim(acceso.linea).isEmpty() && UltimoValor) acceso.linea = LineaDesdeIni();
  });
  paso([&] {
    gFlatToolbars =
        vb::Val(gIni().LeeValorIni(QStringLiteral("KM000ZT.INI"), gMaquinaUsuario,
                                   QStringLiteral("FlatToolbars"), QStringLiteral("1")));
  });

  // With a database already open, the line's keys are not read and the check uses the user and
  // password already in the globals.
  bool conectar = !db.gOpenFlag;
  if (conectar) {
    paso([&] { LeeClavesSesion(acceso); });
    paso([&] { PreparaOracle(acceso, CadenaConexion); });
  }

  // After a refused user the login dialog may name another database: connect there and check
  // again.
  for (bool tecleado = false;; tecleado = true) {
    if (conectar) Conecta(acceso, tecleado, UbicacionCursor, CadenaConexion);
    // Repeated in each round, since the database may have changed since the last one.
    paso([&] { PreparaServiciosBase(carpeta); });

    bool valido = false;
    paso([&] { valido = UsuarioValido(gUsuarioLogeado, gClaveUsuario); });
    if (valido) break;

    paso([&] {
      dialogs::MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!") +
                          CRLF + QStringLiteral("Intentelo nuevamente"),
                      dialogs::vbCritical, QStringLiteral("Atencion!"));
    });
    if (PideOtroAcceso(acceso) == Reingreso::Valido) break;
    // The typed database or server: a new connection and a new check there.
    if (db.gOpenFlag && db.gCnn) db.gCnn->Close();
    // Conecta() takes this flag as the sign of a successful open; left true, a failed new
    // connection would go unnoticed.
    db.gOpenFlag = false;
    conectar = true;
  }

  // Comes after the loop, so only accepted users get a row in the access log. The empty name makes
  // the entry use the executable's.
  paso([&] {
    QString proceso;
    RegistraIngresoTarea(proceso);
  });
  cartelCerrar();
}

// The exit is recorded first because it needs the connection in gDB(), and LiberaInstanciasDB()
// comes later for that reason.
void FinalizaSesion() {
  RegistraEgreso();
  LiberaIni();
  LiberaUtiles();
  gServiciosSesion().cartel->Libera();
  LiberaControles();
  LiberaInstanciasDB();
  LiberaEntorno();
  gServiciosSesion().impresion->Libera();
}
