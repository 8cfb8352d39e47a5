// The registration of the typed connection in BASES.TXT, the desktop shortcut and the
// registration tool of the login dialog.

#include "session/frmAcceso.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Errors.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/AjustesSesion.h"
#include "session/LBM_Common.h"
#include "session/ModInicio.h"
#include "session/ModLanzador.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString& carpetaEscritorio() {
  static QString c;
  return c;
}

// A value for the Exec key of a .desktop file: quoted, with its reserved characters escaped.
QString argumentoDesktop(const QString& a) {
  // The file's reader undoes two layers, first the string escapes and then the quoting, so a
  // quotation mark is written as two backslashes and the mark.
  QString r;
  for (const QChar c : a) {
    if (c == QLatin1Char('\\'))
      r += QStringLiteral("\\\\\\");  // four in the file: one after both unescapings
    else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
      r += QStringLiteral("\\\\");
    if (c == QLatin1Char('%')) r += QLatin1Char('%');
    r += c;
  }
  return QLatin1Char('"') + r + QLatin1Char('"');
}

// gDB's session, kept while its connection is borrowed and opened again afterwards.
class SesionPrestada {
 public:
  SesionPrestada()
      : db_(gDB()),
        servidor_(db_.gServidor),
        dbName_(db_.gDBName),
        usuario_(db_.gUsuario),
        clave_(db_.gUserPassWord),
        cadena_(db_.gConnString),
        abierta_(db_.gOpenFlag && db_.gCnn && db_.gCnn->State() == ado::adStateOpen) {}

  // Has to be called by hand, as the class has no destructor that does it. The current connection
  // is closed before the saved values go back; the old string is then opened again if the session
  // was open, otherwise gDB ends closed with gOpenFlag false.
  void devuelve() const {
    if (db_.gCnn) db_.gCnn->Close();
    db_.gServidor = servidor_;
    db_.gDBName = dbName_;
    db_.gUsuario = usuario_;
    db_.gUserPassWord = clave_;
    db_.gConnString = cadena_;
    db_.gOpenFlag = abierta_ && db_.gCnn && db_.gCnn->Open(cadena_);
    if (db_.gOpenFlag && !vb::Trim(dbName_).isEmpty()) db_.gCnn->setDefaultDatabase(dbName_);
  }

 private:
  // Stays first: members are initialised in declaration order, and the copies are read through it.
  DB_Dll& db_;
  QString servidor_, dbName_, usuario_, clave_, cadena_;
  bool abierta_;
};

}  // namespace

void frmAcceso::setCarpetaEscritorio(const QString& carpeta) { carpetaEscritorio() = carpeta; }

// An existing file is enough, whatever it lists: the typed connection is then neither looked up
// nor tested.
bool frmAcceso::RegistrarBases() {
  if (QFileInfo(RutaArchivoBases()).isFile()) return true;
  return Registrar();
}

// Tries a real open on gDB's own connection and closes it again. An error inside the step leaves
// abre false, since it is set last. The session that was open is closed afterwards and gOpenFlag
// is not updated, so the caller has to save and restore it, as Registrar does with SesionPrestada.
bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname,
                                  const QString& Usuario, const QString& Password,
                                  const QString& Proveedor) {
  DB_Dll& db = gDB();
  bool abre = false;
  vb::IgnoreErrors([&] {
    if (db.gOpenFlag && db.gCnn) db.gCnn->Close();
    const QString cadena = ado::connectionPair(QStringLiteral("PROVIDER"), Proveedor) +
                           ado::connectionPair(QStringLiteral("Server"), Servidor) +
                           ado::connectionPair(QStringLiteral("Database"), Dbname) +
                           ado::connectionPair(QStringLiteral("UId"), Usuario) +
                           ado::connectionPair(QStringLiteral("Pwd"), Password);
    if (!db.gCnn->Open(cadena)) return;
    db.gCnn->Close();
    abre = true;
  });
  return abre;
}

// The first reason found is returned, in the order of the table. User and password are not checked
// because the entry takes its login from LoginDeBase, not from the dialog.
QString frmAcceso::MotivoRechazo(const DatosConexion& d) {
  const std::pair<const char*, QString> campos[] = {
      {"base de datos", d.dbName}, {"servidor", d.servidor}, {"nombre", NombreConexion(d)}};
  for (const auto& [campo, valor] : campos) {
    const QString motivo = MotivoCampoBases(QString::fromUtf8(campo), valor);
    if (!motivo.isEmpty()) return motivo;
  }
  return QString();
}

bool frmAcceso::Registrar() {
  const QString nombre = NombreConexion();
  // A connection already in the file counts as success, so nothing is tested or written again.
  if (DatosBase(nombre) && !vb::Trim(servidorEntrada_).isEmpty()) {
    dialogs::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "),
                    dialogs::vbInformation, QStringLiteral("Atencion"));
    return true;
  }
  const double puerto = gUtiles().ConvierteMoneda(TxtPuerto->text()).toDouble();
  puerto_ = puerto == 0 ? QStringLiteral("1433") : QString::number(puerto);
  // The trimmed text goes back into the boxes so that Datos() below returns it trimmed; textoDe
  // keeps a hint from being taken for a value.
  for (QLineEdit* caja : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
    caja->setText(vb::Trim(textoDe(caja)));
  const DatosConexion d = Datos();
  const QString motivo = MotivoRechazo(d);
  if (!motivo.isEmpty()) {
    dialogs::MsgBox(motivo + QStringLiteral("\r\nLa conexion no se registro."),
                    dialogs::vbExclamation, QStringLiteral("Atencion"));
    return false;
  }
  // The test connections borrow gDB; its session comes back afterwards.
  const SesionPrestada prestada;
  // The refusals above return before gDB is borrowed. Between here and devuelve() there must be no
  // early return, or gDB would stay on the test connection.
  const bool registrada = registraEntrada(nombre, d);
  if (registrada) arrancaHerramientaRegistro(d);
  prestada.devuelve();
  // Runs after a failure too. It selects the first row, which replaces the typed values in the
  // boxes, so code after this must not expect to find them there.
  llenarlist();
  return registrada;
}

// Writes the entry once a connection has opened. The first try is ExisteBaseDeDatos, which fails
// silently; the second goes through OpenServerADODB, and when that fails too nothing is written.
bool frmAcceso::registraEntrada(const QString& nombre, const DatosConexion& d) {
  DB_Dll& db = gDB();
  const QString base = vb::UCase(d.dbName);
  // The entry keeps the database login, never the suite user typed in the dialog.
  const LoginBaseDatos login = LoginDeBase(base);
  bool registrada = false;
  vb::RunStep(
      [&] {
        if (!ExisteBaseDeDatos(d.servidor, base, login.usuario, login.clave,
                               QStringLiteral("SQLOLEDB"))) {
          if (db.gOpenFlag && db.gCnn) db.gCnn->Close();
          db.gServidor = d.servidor;
          db.gUsuario = login.usuario;
          db.gUserPassWord = login.clave;
          db.gDBName = d.dbName;
          db.OpenServerADODB(false, 3, QString(), true, true);
          // A refused file has said why in its own box: no user or password would open it.
          const bool rechazado =
              db.gCnn && db.gCnn->Errors().Count() > 0 && ado::isRefusedFile(db.gCnn->Errors()(0));
          if (!db.gOpenFlag && !rechazado)
            dialogs::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") +
                                ServidorEnMensaje(d.servidor) +
                                QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD "
                                               "INGRESADO"),
                            dialogs::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
          if (!db.gOpenFlag) return;
        }
        // The server text as typed.
        const DestinoBases destino(gArchivoBases, QString());
        bool oracle = false;
        AgregaBaseArchivo(nombre, d.dbName, login.usuario, login.clave, d.servidor, QString(),
                          oracle);
        registrada = true;
      },
      [&](int) {
        const vb::RuntimeError e = ErrorActual();
        static const QList<long> ignorados = {3704, -2147023840L, 1056, 440, 20480};
        // A connection already closed and the like: the entry stands.
        registrada = ignorados.contains(e.Number);
        if (!registrada)
          dialogs::MsgBox(QStringLiteral("No se pudo registrar la conexion: ") + e.Description,
                          dialogs::vbExclamation, QStringLiteral("AVISO AL OPERADOR"));
        return vb::ErrorAnswer::Leave;
      });
  return registrada;
}

void frmAcceso::arrancaHerramientaRegistro(const DatosConexion& d) {
  // The suite's data-source registration tool, when the installation has one.
  const QString herramienta = AjusteSesion(QStringLiteral("HERRAMIENTA_REGISTRO"));
  // The setting has to be a bare file name: "reg" is looked for in the application's folder,
  // "bin/reg" is ignored. A missing tool is passed over in silence and does not change the
  // registration's result.
  if (herramienta.isEmpty() || herramienta.contains(QLatin1Char('/'))) return;
  const QString ruta = QDir(vb::AppPath()).filePath(herramienta);
  if (QFileInfo(ruta).isFile())
    ArrancaPrograma(ruta, {ado::connectionPair(QStringLiteral("Server"), d.servidor) +
                           ado::connectionPair(QStringLiteral("DB"), d.dbName)});
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
  // splitCommand honours quotes, so a quoted path with blanks stays one part. An empty command
  // starts nothing and falls into the error below.
  QStringList partes = QProcess::splitCommand(Archivo);
  QProcess proceso;
  if (!partes.isEmpty()) {
    const QString programa = partes.takeFirst();
    proceso.setWorkingDirectory(vb::AppPath());
    proceso.start(programa, partes);
  }
  if (proceso.state() == QProcess::NotRunning || !proceso.waitForStarted(5000)) {
    ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
    return false;
  }
  // The dialog keeps painting while the tool runs.
  while (proceso.state() != QProcess::NotRunning) {
    // Slots can run in here, since events are handled. The 50 ms wait paces the loop and lets
    // QProcess notice the end; the run has no time limit, and the exit code is not looked at.
    forms::DoEvents();
    proceso.waitForFinished(50);
  }
  return true;
}

void frmAcceso::CreaAccesoDirecto() {
  bool existe = false;
  const bool creado = vb::RunStep(
      [&] {
        QString carpeta = carpetaEscritorio();
        if (carpeta.isEmpty())
          carpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QString titulo = vb::Trim(QCoreApplication::applicationName());
        if (titulo.isEmpty()) titulo = NombreEjecutable();
        const QString archivo = QDir(carpeta).filePath(titulo + QStringLiteral(".desktop"));
        const QString destino = QCoreApplication::applicationFilePath();
        // An existing shortcut is kept as it is. Returning here still ends the step normally, so
        // existe is what tells the two outcomes apart at the end.
        if (QFileInfo::exists(archivo)) {
          existe = true;
          return;
        }
        // No password goes into the shortcut.
        const DatosConexion d = Datos();
        // The user name is taken out as well: "@UsuarioLogeado = ana" becomes "@UsuarioLogeado =
        // ", with the key kept.
        const QString argumentos =
            LineaComandoSesion(d.servidor, d.dbName, d.usuario, QString(), QString(), QString())
                .replace(QStringLiteral("@UsuarioLogeado = ") + d.usuario,
                         QStringLiteral("@UsuarioLogeado = "));
        QFile f(archivo);
        if (!QDir().mkpath(carpeta) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
          throw vb::RuntimeError(75, QStringLiteral("No se pudo escribir ") + archivo);
        const QString texto = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + titulo +
                              QStringLiteral("\nExec=") + argumentoDesktop(destino) +
                              QLatin1Char(' ') + argumentoDesktop(argumentos) +
                              QStringLiteral("\nIcon=") + destino +
                              QStringLiteral("\nTerminal=false\n");
        f.write(texto.toUtf8());
        f.close();
        // Added to the permissions the file already has; many desktops refuse a launcher that is
        // not executable.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
      },
      [](int) {
        dialogs::MsgBox(QStringLiteral("Se ha producido un error: ") + ErrorActual().Description,
                        dialogs::vbCritical, QStringLiteral("Error"));
        return vb::ErrorAnswer::Leave;
      });
  if (existe)
    dialogs::MsgBox(QStringLiteral("El acceso directo ya existe."), dialogs::vbInformation,
                    QStringLiteral("Acceso Directo"));
  else if (creado)
    dialogs::MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                    dialogs::vbInformation, QStringLiteral("Acceso Directo"));
}
