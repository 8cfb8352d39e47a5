// DB_Dll: opening the connection, the error box with its log, and lost connections.

#include "data/DB_Dll.h"

#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Errors.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Strings.h"

#include <QDir>

#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString CR = QStringLiteral("\r");

// Read as keys, so that a password or a server holding "Connect Timeout=" is only a value.
bool nombraTiempoEspera(const QString& cadena) {
  return ado::ConnectionString(cadena).has("Connect Timeout");
}

QString preguntaRedPerdida(const DB_Dll& db) {
  return CRLF + CRLF + CRLF + QStringLiteral("Se perdio la conexion con la base de datos ") +
         db.gDBName + CRLF + QStringLiteral(" Servidor ") + db.gServidor + CRLF + CRLF +
         QStringLiteral("Elija SI para reintentar conectarse") + CRLF +
         QStringLiteral("Elija NO para cerrar la aplicacion") + CRLF + CRLF + CRLF;
}

}  // namespace

void FinalizaProgramaInmediato() { gServiciosDatos().FinalizaPrograma(); }

// --- Connection ---

QString DB_Dll::ArmaCadenaConexion() const {
  using ado::connectionPair;
  // The "#" in gServidor alone picks Oracle; gProveedor is not consulted here. The Oracle string
  // takes gDBName as its Data Source and carries neither the timeout nor gExtended, which belong
  // to the SQL Server string below.
  if (gServidor.contains(QLatin1Char('#'))) {
    return connectionPair(QStringLiteral("Provider"), QStringLiteral("OraOLEDB.Oracle.1")) +
           connectionPair(QStringLiteral("Data Source"), gDBName) +
           connectionPair(QStringLiteral("User Id"), gUsuario) +
           connectionPair(QStringLiteral("Password"), gUserPassWord);
  }
  QString s = connectionPair(QStringLiteral("PROVIDER"), pSQLOLEDB()) +
              connectionPair(QStringLiteral("Server"), gServidor) +
              connectionPair(QStringLiteral("Database "), gDBName) +
              connectionPair(QStringLiteral("UId"), gUsuario) +
              connectionPair(QStringLiteral("Pwd"), gUserPassWord);
  if (!nombraTiempoEspera(s)) s += QStringLiteral("Connect Timeout=5;");
  return s + gExtended;
}

// Lets the operator replace the connection data, starting from the session's user and password
// rather than from gUsuario and gUserPassWord. A cancelled dialog lowers gOpenFlag and leaves the
// connection data as it was. The caller has to build gConnString again after a true result,
// because only the separate values change here.
bool DB_Dll::pideDatosConexion() {
  DatosConexion inicial;
  inicial.dbName = gDBName;
  inicial.servidor = gServidor;
  inicial.usuario = gUsuarioLogeado;
  inicial.clave = gClaveUsuario;
  const std::optional<DatosConexion> r = gServiciosDatos().PideDatosConexion(inicial);
  if (!r) {
    gOpenFlag = false;
    return false;
  }
  gOpenFlag = true;
  gDBName = r->dbName;
  gServidor = r->servidor;
  gUsuario = r->loginUsuario;
  gUserPassWord = r->loginClave;
  if (r->oracle) {
    gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    // ArmaCadenaConexion recognises Oracle by this mark, so a server typed as "SRV1" becomes
    // "#SRV1", while "#SRV1" stays as it is.
    if (!gServidor.contains(QLatin1Char('#'))) gServidor = QStringLiteral("#") + gServidor;
  } else {
    gProveedor = pSQLOLEDB();
  }
  return true;
}

namespace {
// The text ends in a question, so it needs a box with Yes and No: alFallarApertura shows it with
// 20 (4 for Yes/No plus 16 for the critical icon) and takes 6 as Yes.
QString textoErrorConexion(const ado::Error& e) {
  return QStringLiteral(" Estado de Sql: ") + e.SQLState() + CR +
         QStringLiteral("Numero de Error: ") + QString::number(e.Number()) + CR +
         QStringLiteral("Descripcion: ") + e.Description() + CR +
         QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError()) + CR + CRLF +
         QStringLiteral("Nombre de Proceso: ") + NombreEjecutable() + CR + CRLF + CRLF +
         QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + CRLF +
         QStringLiteral(
             "2. Verifique el nombre del servidor, quizas necesite agregarle el "
             "nombre de la instancia, por ejemplo : ") +
         gDB().gServidor + QStringLiteral("\\ORVOLAN") + CRLF +
         QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + gDB().gUsuario +
         QStringLiteral(" existe") + CRLF + CRLF + CRLF +
         QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}
}  // namespace

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError) {
  // Raised before anything is opened; the cancelled dialog and the failure handler lower it again.
  // Until the steps below have finished, the flag does not prove that there is a connection.
  gOpenFlag = true;
  if (vb::Trim(gProveedor).isEmpty()) gProveedor = QStringLiteral("SQLOLEDB");
  // A ConnString from the caller wins over the public variables, and a blank one counts as not
  // given. With PideParametrosSQL, the string built from the operator's answers replaces either of
  // them.
  gConnString = vb::Trim(ConnString).isEmpty() ? ArmaCadenaConexion() : ConnString;
  if (PideParametrosSQL) {
    if (!pideDatosConexion()) return;
    gConnString = ArmaCadenaConexion();
  }
  // Lives outside the steps so that it survives a retry: the handler may close an already open
  // connection and try again once per call, not endlessly.
  bool reintento3705 = false;
  vb::RunSteps(
      1, 3,
      [&](int& paso) {
        switch (paso) {
          case 1:
            // Timeout and cursor location are set before Open: ADO refuses a new ConnectionTimeout
            // on an open connection, and the cursor location affects only recordsets opened later.
            gCnn->setConnectionTimeout(3);
            gCnn->setCursorLocation(static_cast<int>(lCursor));
            if (!gCnn->Open(gConnString, QString(), QString(), ado::adOptionUnspecified))
              LanzaErrorDe(*gCnn, ado::adProviderError);
            break;
          case 2:
            // Without ValidaAdmin the user counts as administrator with no lookup. The default
            // database is set only when ValidaAdmin is given and gDBName is not blank.
            if (!ValidaAdmin) {
              gEsAdmin = true;
              paso = 3;
            } else if (vb::Trim(gDBName).isEmpty()) {
              paso = 3;
            } else if (!gCnn->setDefaultDatabase(gDBName)) {
              LanzaErrorDe(*gCnn, ado::adProviderError);
            }
            break;
          case 3:
            decideAdministrador(MuestraError);
            break;
        }
      },
      [&](int) { return alFallarApertura(reintento3705, MuestraError); });
}

void DB_Dll::decideAdministrador(bool MuestraError) {
  // Without the users table there is nothing to decide by, and gEsAdmin keeps the value it had.
  if (!gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
  if (!MuestraError) {
    gEsAdmin = true;
    return;
  }
  QVariant tipo = 8;
  const QString v = vb::Trim(DatosTabla(QStringLiteral("ta_usuarios"), gUsuarioLogeado,
                                        QStringLiteral("Administrador"), QStringLiteral("nombre"),
                                        tipo, QString(), true, false));
  // The column may come back as a number or as a boolean in regional text. "1" passes through Val,
  // and the regional word for true passes in either case; "0" or an empty text gives false.
  gEsAdmin =
      vb::Val(v) == 1 || v.compare(vb::Regional::current().trueText, Qt::CaseInsensitive) == 0;
}

void DB_Dll::CierraConexion() {
  vb::IgnoreErrors([&] {
    if (gCnn && gCnn->State() != ado::adStateClosed) gCnn->Close();
  });
  // Outside the guarded block, so the flag drops even when gCnn is null or Close fails.
  gOpenFlag = false;
}

vb::ErrorAnswer DB_Dll::alFallarApertura(bool& reintento3705, bool MuestraError) {
  const vb::RuntimeError err = ErrorActual();
  // The object was still open from earlier use. It is closed and the step repeated; a second such
  // error in the same call falls through to the treatment below.
  if (err.Number == ado::adErrObjectOpen && !reintento3705) {
    reintento3705 = true;
    gCnn->Close();
    return vb::ErrorAnswer::Retry;
  }
  // A silent caller learns of the failure only from gOpenFlag, so it must be lowered before
  // leaving.
  if (!MuestraError) {
    gOpenFlag = false;
    return vb::ErrorAnswer::Leave;
  }
  if (gCnn->Errors().Count() > 0 && ado::isRefusedFile(gCnn->Errors()(0))) {
    // The file itself is refused, in its own words: no login or other server would open it.
    dialogs::MsgBox(gCnn->Errors()(0).Description(), dialogs::vbCritical,
                    QStringLiteral("Atencion!"));
    gOpenFlag = false;
    return vb::ErrorAnswer::Leave;
  }
  if (gCnn->Errors().Count() > 0) {
    const QString texto = textoErrorConexion(gCnn->Errors()(0));
    if (dialogs::MsgBox(texto, 20, QStringLiteral(" Error de Conexion a Base de Datos")) == 6) {
      // Old errors are cleared so that the next failure is not judged by them. If the data dialog
      // is then cancelled, pideDatosConexion has already lowered gOpenFlag.
      gCnn->Errors().Clear();
      if (!pideDatosConexion()) return vb::ErrorAnswer::Leave;
      gConnString = ArmaCadenaConexion();
      return vb::ErrorAnswer::Retry;
    }
    gOpenFlag = false;
    return vb::ErrorAnswer::Leave;
  }
  dialogs::MsgBox(err.Description, 0, QString());
  // Open only when the connection really is.
  gOpenFlag = gCnn->State() == ado::adStateOpen;
  return vb::ErrorAnswer::Leave;
}

// Opens a file database, repeating with another file or a password until it opens, the operator
// cancels, or an error comes that neither can cure. Success shows in gCnn's state and in
// gConnString; gOpenFlag is not touched here.
void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID,
                            const QString& CadenaPWD) {
  auto pideArchivo = [this]() {
    const QString f = gServiciosDatos().PideArchivoBase(
        QStringLiteral("Buscar Base de Datos"),
        QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
    if (f.isEmpty()) return false;
    gDBName = f;
    return true;
  };
  if (vb::Trim(gDBName).isEmpty() && !pideArchivo()) return;
  // Kept across laps, so a password given once is also sent with a file chosen afterwards.
  QString extra;
  for (;;) {
    QString cadena = ConnString;
    if (cadena.isEmpty())
      cadena = ado::connectionPair(QStringLiteral("PROVIDER"), gProveedor) +
               ado::connectionPair(QStringLiteral("Data Source "), gDBName) +
               ado::connectionPair(CadenaID, gUsuario) +
               ado::connectionPair(CadenaPWD, gUserPassWord) + gExtended;
    cadena += extra;
    if (gCnn->Open(cadena, QString(), QString(), ado::adOptionUnspecified)) {
      gConnString = cadena;
      return;
    }
    const QString estado = gCnn->Errors().Count() ? gCnn->Errors()(0).SQLState() : QString();
    if (estado == QLatin1String("3024") || estado == QLatin1String("3051") ||
        estado == QLatin1String("3044")) {
      if (!pideArchivo()) return;
      continue;
    }
    // The password is added only while extra is empty. After the operator has typed one, a further
    // 3031 goes to the message box instead of asking again. With gIgnoraPassWord set,
    // gUserPassWord is used without asking.
    if (estado == QLatin1String("3031") && extra.isEmpty()) {
      QString clave = gUserPassWord;
      if (!gIgnoraPassWord.toBool()) {
        clave = dialogs::InputBox(QStringLiteral("ingrese el password:"),
                                  QStringLiteral("Password Access"));
        extra = QStringLiteral(" ");
      }
      extra += ado::connectionPair(QStringLiteral("Jet OLEDB:Database Password"), clave);
      continue;
    }
    const long numero = gCnn->Errors().Count() ? gCnn->Errors()(0).Number() : 0;
    const QString desc = gCnn->Errors().Count() ? gCnn->Errors()(0).Description() : QString();
    dialogs::MsgBox(QString::number(numero) + QStringLiteral("  ") + desc, 16, QString());
    return;
  }
}

// --- Error treatment and lost connections ---

bool DB_Dll::reconectaOPregunta(int& intentos, const DB_Dll& nombrada) {
  for (;;) {
    if (ReintentaConectar()) return true;
    // Counting from 0, the first two failures retry silently; the third makes it 3 and asks, as
    // does each later failure. The count is the caller's and is not reset on success.
    if (++intentos < 3) continue;
    if (dialogs::MsgBox(preguntaRedPerdida(nombrada), 20, QStringLiteral("AVISO AL OPERADOR")) != 6)
      return false;
  }
}

bool DB_Dll::preguntaHastaReconectar() {
  // Asks before each attempt, unlike reconectaOPregunta. The return after the program's end is
  // reached only if that call comes back.
  while (dialogs::MsgBox(preguntaRedPerdida(*this), 20, QStringLiteral("AVISO AL OPERADOR")) == 6)
    if (ReintentaConectar()) return true;
  FinalizaProgramaInmediato();
  return false;
}

int DB_Dll::TratamientoErrores(const vb::RuntimeError& CodErr, int Botones,
                               const QVariant& Rutina) {
  QString ruta = gLogErr;
  if (ruta.isEmpty()) ruta = QDir(CarpetaAplicacion()).filePath(QStringLiteral("KVERR.LOG"));
  const QString mensaje = MensajeError(CodErr);
  const QString rutina = Rutina.isNull() ? QString() : QStringLiteral(" - ") + Rutina.toString();
  const QString titulo = CodErr.Source + rutina + QStringLiteral(" Aviso al operador!!! - 5 ");
  // Number 0 means no error: no box is shown and no line is logged.
  if (CodErr.Number == 0) return 0;
  // The default Botones, 18, is 2 for Abort/Retry/Ignore plus 16 for the critical icon. The answer
  // is logged with the message and returned, so the caller decides what to do next.
  const int respuesta = dialogs::MsgBox(mensaje, Botones, titulo);
  AgregaLineaRegistro(ruta, Rutina, mensaje, respuesta);
  return respuesta;
}

bool DB_Dll::AsegurarConexion() {
  const bool abierta = vb::RunStep(
      [&] {
        if (!gCnn) gCnn = std::make_shared<ado::Connection>();
        // An open connection is left alone; otherwise it is reopened with the last gConnString.
        // The retry count is a member, so it carries over from one call to the next.
        if (gCnn->State() != ado::adStateOpen &&
            !gCnn->Open(gConnString, QString(), QString(), ado::adOptionUnspecified))
          LanzaErrorDe(*gCnn, ado::adProviderError);
      },
      [&](int) {
        gOpenFlag = false;
        return alPerderConexion(reintentosAsegurar_, QStringLiteral("AsegurarConexion"));
      });
  // The step's success is not enough; the connection itself must also report open.
  gOpenFlag = abierta && gCnn->State() == ado::adStateOpen;
  return gOpenFlag;
}

bool DB_Dll::ReintentaConectar() {
  gOpenFlag = false;
  // A failed attempt is only a closed connection.
  vb::IgnoreErrors([&] {
    QString texto;
    if (!gCnn) {
      gCnn = std::make_shared<ado::Connection>();
    } else {
      texto = gConnString;
      // Closed first even if it reports open, since a lost connection may still do so and Open
      // would be refused on an open object.
      if (gCnn->State() != ado::adStateClosed) gCnn->Close();
    }
    if (texto.isEmpty()) texto = gCnn->ConnectionString();
    if (texto.isEmpty()) return;
    // Added to the local copy only, so gConnString stays as it was built. The short timeouts keep
    // each attempt from holding up the operator for long.
    if (!nombraTiempoEspera(texto)) texto += QStringLiteral(";Connect Timeout=5");
    gCnn->setConnectionTimeout(5);
    gCnn->setCommandTimeout(10);
    gCnn->Open(texto, QString(), QString(), ado::adOptionUnspecified);
    gOpenFlag = gCnn->State() == ado::adStateOpen;
  });
  return gOpenFlag;
}

// Runs series of attempts with a progress window. A used-up series or a press of retry starts a
// new one of ten, so only a reconnection or a cancel ends the loop.
bool DB_Dll::IntentaReconexion(int Intentos, const QString& Texto) {
  ServiciosDatos& s = gServiciosDatos();
  const QString mensaje = QStringLiteral("Intentando reconectar con el servidor...") + CRLF + Texto;
  bool recuperado = false;
  for (;;) {
    s.LeeRespuestaReconexion();  // a new series forgets what was pressed before
    bool cancelar = false;
    bool reintentar = false;
    // Answers accumulate over the several reads in a series, so a press seen at one point is not
    // lost at the next.
    auto atiende = [&] {
      const RespuestaReconexion r = s.LeeRespuestaReconexion();
      cancelar = cancelar || r == RespuestaReconexion::Cancelar;
      reintentar = reintentar || r == RespuestaReconexion::Reintentar;
    };
    s.MuestraReconexion({mensaje, 0, false});
    atiende();
    for (int i = 1; i <= Intentos; ++i) {
      if (cancelar || reintentar) break;
      // The percentage is that of the attempt about to start: three attempts would show 33, 67 and
      // 100, the last one flagged as final.
      s.MuestraReconexion(
          {mensaje, static_cast<int>(std::nearbyint(i * 100.0 / Intentos)), i == Intentos});
      atiende();
      // A cancel read just before does not stop this attempt, and if it succeeds the result is
      // still true.
      if (ReintentaConectar()) {
        recuperado = true;
        break;
      }
      s.PausaReconexion();
      atiende();
    }
    if (cancelar || gOpenFlag) break;
    Intentos = 10;
  }
  s.CierraReconexion();
  return recuperado;
}

// Returns 0 when the error is not treated here, 1 when the connection is back and the work can be
// repeated, and 2 when it stays lost because the operator refused or cancelled.
long DB_Dll::TrataConexionPerdida(long NumError, int& Intentos, const QString& Rutina) {
  if (NumError != ado::adErrObjectClosed && NumError != ado::adErrInvalidConnection &&
      NumError != ado::adProviderError)
    return 0;
  // One silent attempt per call, while the count is below 2. If it fails the question follows at
  // once; from 2 on, the question comes without it. Any success resets the count.
  if (Intentos < 2) {
    ++Intentos;
    if (ReintentaConectar()) {
      Intentos = 0;
      return 1;
    }
  }
  // A second failure that arrives while the question is open gets 0 instead of another box on top.
  // The mark covers only the question, not the reconnection that follows.
  if (preguntaEnPantalla_) return 0;
  preguntaEnPantalla_ = true;
  const QString texto = QStringLiteral("SE PERDIÓ LA CONEXION CON EL SERVIDOR. (") +
                        gDB().gServidor + QStringLiteral(") ") + CRLF + CRLF +
                        QStringLiteral("¿Querés que intentemos reconectar (Sí) ") + CRLF +
                        QStringLiteral("o cerrar la aplicación (No)?");
  const int respuesta = dialogs::MsgBox(texto, 20, QStringLiteral("Conexión a la base de datos"));
  preguntaEnPantalla_ = false;
  if (respuesta == 6 && IntentaReconexion(10, Rutina)) {
    Intentos = 0;
    return 1;
  }
  return 2;
}
