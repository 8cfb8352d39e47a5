// Connection strings, opening, the error box with its log, and lost connections.

#include "data/tests/BaseDePrueba.h"

#include "data/Dll_Entorno.h"
#include "data/ModErrores.h"
#include "data/ServiciosDatosVentanas.h"
#include "data/frmReconectar.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/testing/FakeEngine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using Conexion = BaseDePrueba;

// Compares whole strings, so key order, spacing and quoting all count. A "#" at either end of the
// server name selects the Oracle form, which carries neither the server, the timeout nor the
// extended text: "#ORA" with "App=X;" gives only provider, data source, user and password.
TEST_F(Conexion, CadenasDeConexionExactas) {
  struct Caso {
    const char* servidor;
    const char* base;
    const char* usuario;
    const char* clave;
    const char* extendido;
    const char* esperada;
  };
  const Caso casos[] = {
      {"SRV\\ORVOLAN", "DEMO", "DEMO", "DEMO", "",
       "PROVIDER=SQLOLEDB;Server=SRV\\ORVOLAN;Database =DEMO;UId=DEMO;Pwd=DEMO;Connect Timeout=5;"},
      {"SRV", "DEMO", "u", "p", "App=X;",
       "PROVIDER=SQLOLEDB;Server=SRV;Database =DEMO;UId=u;Pwd=p;Connect Timeout=5;App=X;"},
      // A password is a value: one that holds "Connect Timeout=" keeps the connection's own.
      {"SRV", "DEMO", "u", "connect timeout=9", "",
       "PROVIDER=SQLOLEDB;Server=SRV;Database =DEMO;UId=u;Pwd=\"connect timeout=9\";Connect "
       "Timeout=5;"},
      {"#ORA", "XE", "scott", "tiger", "App=X;",
       "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=scott;Password=tiger;"},
      {"10.0.0.1#", "XE", "a", "b", "",
       "Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=a;Password=b;"},
      // A password with ";" stays one value instead of adding keys of its own.
      {"SRV", "DEMO", "u", "a;Database=otra", "",
       "PROVIDER=SQLOLEDB;Server=SRV;Database =DEMO;UId=u;Pwd=\"a;Database=otra\";Connect "
       "Timeout=5;"},
  };
  for (const Caso& c : casos) {
    DB_Dll db;
    db.gServidor = QString::fromUtf8(c.servidor);
    db.gDBName = QString::fromUtf8(c.base);
    db.gUsuario = QString::fromUtf8(c.usuario);
    db.gUserPassWord = QString::fromUtf8(c.clave);
    db.gExtended = QString::fromUtf8(c.extendido);
    db.gProveedor = QStringLiteral("OraOLEDB.Oracle.1");  // never used for SQL Server
    EXPECT_EQ(db.ArmaCadenaConexion(), QString::fromUtf8(c.esperada)) << c.esperada;
  }
}

// Every field comes back from the built string exactly, whatever it holds.
TEST_F(Conexion, CadenaDeConexionDevuelveCadaDatoTalCual) {
  // The values hold characters with a meaning in connection strings: separators, braces, quotes
  // and outer spaces. Writing and reading back must agree on how to quote them.
  for (const char* servidor : {"SRV", "{srv,1", "#ORA"}) {
    for (const char* clave : {"a;Database=otra", "{ab", " ab ", "a;b=c", "}x{", "\"x"}) {
      DB_Dll db;
      db.gServidor = QString::fromUtf8(servidor);
      db.gDBName = QStringLiteral("DEMO");
      db.gUsuario = QStringLiteral(" sa");
      db.gUserPassWord = QString::fromUtf8(clave);
      const QString cadena = db.ArmaCadenaConexion();
      const ado::ConnectionString leida(cadena);
      SCOPED_TRACE(cadena.toStdString());
      EXPECT_EQ(leida.value({"Pwd", "Password"}), db.gUserPassWord);
      EXPECT_EQ(leida.value({"UId", "User Id"}), db.gUsuario);
      EXPECT_EQ(leida.value({"Database", "Data Source"}), "DEMO");
      const bool oracle = db.gServidor.contains('#');
      EXPECT_EQ(leida.value({"Server"}), oracle ? QString() : db.gServidor);
      // Oracle has 4 pairs (provider, data source, user, password) and SQL Server 6 (provider,
      // server, database, user, password, timeout). A password such as "a;Database=otra" that
      // escaped its quotes would add a pair and break the count.
      EXPECT_EQ(leida.pairs().size(), oracle ? 4u : 6u);
    }
  }
}

// The server name "sqlite" leads to the embedded engine, yet the string keeps the SQL Server form,
// with the file's path as the database.
TEST_F(Conexion, AbreElMotorEmbebidoYGuardaLaCadena) {
  abre();
  EXPECT_TRUE(gDB().gEsAdmin);
  EXPECT_EQ(gDB().gProveedor, "SQLOLEDB");
  EXPECT_EQ(gDB().gConnString, "PROVIDER=SQLOLEDB;Server=sqlite;Database =" +
                                   dir_.filePath("prueba.db") + ";UId=u;Pwd=p;Connect Timeout=5;");
}

TEST_F(Conexion, AdministradorSegunTaUsuarios) {
  struct Caso {
    const char* fila;  // INSERT of the user's row, or nullptr
    bool muestraError;
    bool esAdmin;
  };
  // With a row, only Administrador = 1 makes an administrator; 0 and Null do not. Without a row
  // the result follows the last argument of the open: false when errors are shown, true when they
  // are not.
  const Caso casos[] = {
      {"INSERT INTO TA_USUARIOS (NOMBRE, Administrador) VALUES ('ana', 1)", true, true},
      {"INSERT INTO TA_USUARIOS (NOMBRE, Administrador) VALUES ('ana', 0)", true, false},
      {"INSERT INTO TA_USUARIOS (NOMBRE, Administrador) VALUES ('ana', NULL)", true, false},
      {nullptr, true, false},
      {nullptr, false, true},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(n);
    const QString base = creaBase(QStringLiteral("adm%1.db").arg(n++), false);
    gDB().gServidor = QStringLiteral("sqlite");
    gDB().gDBName = base;
    // This first open passes false as its fourth argument and serves only to create the table and
    // the row; the second open passes true and looks the user up.
    gDB().OpenServerADODB(false, 3, QString(), false, false);
    ejecuta("CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(50) COLLATE TSQL, Administrador BIT)");
    if (c.fila) ejecuta(QString::fromUtf8(c.fila));
    gUsuarioLogeado = QStringLiteral("ana");
    // Starts from the opposite of the expected value, so the check passes only if the open really
    // writes the flag.
    gDB().gEsAdmin = !c.esAdmin;
    gDB().OpenServerADODB(false, 3, QString(), true, c.muestraError);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gEsAdmin, c.esAdmin);
  }
}

TEST_F(Conexion, SinTablaDeUsuariosOBaseEnBlancoNoCambiaElAdministrador) {
  abre(QStringLiteral("vacia.db"), true, false);
  gDB().gEsAdmin = false;
  // The lookup is asked for but the table does not exist, so the flag keeps its value of false.
  gDB().OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_FALSE(gDB().gEsAdmin);
  // With the fourth argument false there is no lookup, and opening sets the flag to true.
  gDB().OpenServerADODB(false, 3, QString(), false, true);
  EXPECT_TRUE(gDB().gEsAdmin);
}

TEST_F(Conexion, FalloDeAperturaPreguntaYNoDejaAbierto) {
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  // SQLite can create a missing file but not missing folders, so this open has to fail.
  db.gDBName = dir_.filePath(QStringLiteral("no/existe/base.db"));
  // Answer 7 is No in the MsgBox numbering, so the open is not tried again and one box is all that
  // appears.
  cajas_->expectMsgBox(7, " Estado de Sql: ", QStringLiteral(" Error de Conexion a Base de Datos"));
  db.OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_FALSE(db.gOpenFlag);
  ASSERT_EQ(cajas_->shown().size(), 1);
  const QString texto = cajas_->shown()[0].prompt;
  EXPECT_TRUE(texto.contains("\rNumero de Error: ")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("1. Verifique el Usuario, contraseña y base de datos\r\n"));
  EXPECT_TRUE(texto.endsWith("existe\r\n\r\n\r\n - Desea Intentarlo Nuevamente??? "));
  // 20 is 16 for the critical icon plus 4 for the Yes and No buttons.
  EXPECT_EQ(cajas_->shown()[0].buttons, 20);

  // Without the box the failure is silent.
  db.OpenServerADODB(false, 3, QString(), true, false);
  EXPECT_FALSE(db.gOpenFlag);
}

TEST_F(Conexion, DialogoDeConexion) {
  // No dialog registered, or the dialog cancelled: nothing is opened.
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = creaBase(QStringLiteral("a.db"), false);
  // The first argument asks for the dialog. pideDatos is still empty here, so the test service
  // counts the call and answers nothing, which is how a cancelled dialog looks to the caller.
  db.OpenServerADODB(true, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =x;"), false,
                     false);
  EXPECT_FALSE(db.gOpenFlag);
  EXPECT_EQ(db.gCnn->State(), ado::adStateClosed);

  EXPECT_EQ(servicios_->dialogos, 1);
  DatosConexion visto;
  // Keeps what the dialog was offered and answers with another database and login, so the checks
  // below can tell both directions apart: the logged user goes in as the initial user, and "lu"
  // comes out as gUsuario and in the string.
  servicios_->pideDatos = [&](const DatosConexion& d) -> std::optional<DatosConexion> {
    visto = d;
    DatosConexion r = d;
    r.dbName = creaBase(QStringLiteral("b.db"), false);
    r.loginUsuario = QStringLiteral("lu");
    r.loginClave = QStringLiteral("lc");
    return r;
  };
  gUsuarioLogeado = QStringLiteral("ana");
  db.OpenServerADODB(true, 3, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =x;"), false,
                     false);
  EXPECT_EQ(visto.usuario, "ana");
  EXPECT_TRUE(db.gOpenFlag);
  EXPECT_EQ(db.gUsuario, "lu");
  EXPECT_TRUE(db.gConnString.contains("b.db;UId=lu;Pwd=lc;"));

  // Choosing Oracle puts "#" in front of a server that has none, once.
  servicios_->pideDatos = [](const DatosConexion& d) -> std::optional<DatosConexion> {
    DatosConexion r = d;
    r.oracle = true;
    return r;
  };
  // The fixture's factory gives no engine for a string that is not SQLite, so this part checks
  // only the fields and the string, not an open connection.
  DB_Dll otra;
  otra.gServidor = QStringLiteral("ORA");
  otra.OpenServerADODB(true, 3, QString(), false, false);
  EXPECT_EQ(otra.gServidor, "#ORA");
  EXPECT_EQ(otra.gProveedor, "OraOLEDB.Oracle.1");
  EXPECT_TRUE(otra.gConnString.startsWith("Provider=OraOLEDB.Oracle.1;Data Source="));
}

// The test service has no file to answer and returns an empty name, as a cancelled picker would,
// so the connection stays closed. The service joins title and filter with "|", and the filter has
// a "|" of its own, hence the two bars.
TEST_F(Conexion, BaseLocalSinNombrePideElArchivo) {
  DB_Dll db;
  db.OpenLocalADODB();
  EXPECT_EQ(servicios_->archivosPedidos,
            QStringList{"Buscar Base de Datos|Base de Datos de Microsoft Access |*.MDB"});
  EXPECT_EQ(db.gCnn->State(), ado::adStateClosed);
  EXPECT_TRUE(db.gDBName.isEmpty());
}

// --- The error box and KVERR.LOG ---

const QRegularExpression kFechaHora(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d"));

TEST_F(Conexion, TratamientoErroresEscribeLaLineaDelRegistro) {
  struct Caso {
    QVariant rutina;
    int botones;
    int respuesta;
    const char* titulo;
    const char* linea;  // after the date and time
  };
  // The answer's number decides the last word of the line: 4 Reintentar, 5 Ignorar, 6 Sí, while 1
  // leaves it blank. An empty rutina drops the " - name" part from both title and line, and the
  // spaces around "  Sin fila " are trimmed.
  const Caso casos[] = {
      {QStringLiteral("CierraRecordset"), 18, 4,
       "Fuente - CierraRecordset Aviso al operador!!! - 5 ",
       " Rutina: - CierraRecordset Mensaje Ha ocurrido el Siguiente Error (3021) Sin fila "
       "Respondió : Reintentar"},
      {QVariant(), 18, 5, "Fuente Aviso al operador!!! - 5 ",
       " Rutina:  Mensaje Ha ocurrido el Siguiente Error (3021) Sin fila Respondió : Ignorar"},
      {QStringLiteral("X"), 20, 6, "Fuente - X Aviso al operador!!! - 5 ",
       " Rutina: - X Mensaje Ha ocurrido el Siguiente Error (3021) Sin fila Respondió : Sí"},
      {QStringLiteral("X"), 0, 1, "Fuente - X Aviso al operador!!! - 5 ",
       " Rutina: - X Mensaje Ha ocurrido el Siguiente Error (3021) Sin fila Respondió : "},
  };
  const QString registro = QDir(dir_.path()).filePath("KVERR.LOG");
  for (const Caso& c : casos) {
    // The log is appended to or missing depending on the earlier cases; removing it leaves exactly
    // one line to compare.
    QFile::remove(registro);
    cajas_->expectMsgBox(c.respuesta, "Ha ocurrido el Siguiente Error (3021) Sin fila",
                         QString::fromUtf8(c.titulo));
    DB_Dll db;
    const int r =
        db.TratamientoErrores(vb::RuntimeError(3021, "  Sin fila ", "Fuente"), c.botones, c.rutina);
    EXPECT_EQ(r, c.respuesta);
    const QString linea = leeArchivo(registro);
    EXPECT_TRUE(kFechaHora.match(linea).hasMatch()) << linea.toStdString();
    EXPECT_EQ(linea.mid(19), QString::fromUtf8(c.linea) + "\r\n");
  }
  // A log named by the instance.
  DB_Dll propio;
  const QString otro = QDir(dir_.path()).filePath("otro.log");
  // A path set on the instance replaces KVERR.LOG for that instance alone.
  propio.setArchivoErrores(otro);
  EXPECT_EQ(propio.ArchivoErrores().toString(), otro);
  cajas_->expectMsgBox(3);
  propio.TratamientoErrores(vb::RuntimeError(9, "x"));
  EXPECT_TRUE(leeArchivo(otro).endsWith("Respondió : Abortar\r\n"));
  // No error: no box, no line.
  QFile::remove(registro);
  // Error number 0 means there was no error: the call returns 0 at once. No box is scripted for
  // it.
  EXPECT_EQ(gDB().TratamientoErrores(vb::RuntimeError(0), 18, QStringLiteral("X")), 0);
  EXPECT_FALSE(QFile::exists(registro));
}

TEST_F(Conexion, InformaErrorEscribeEnLaCarpetaTemporalSinAcentos) {
  QTemporaryDir tmp;
  struct Caso {
    QByteArray temp, tmpVar;
    QString carpeta;
  };
  // Without TEMP and TMP the log is the user's own, in the user's data folder.
  const QByteArray datos = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("datos")));
  // TEMP is preferred over TMP: the first case sets both and expects TEMP's folder, the second
  // leaves TEMP empty and expects TMP's, and the third leaves both empty and falls back to the
  // orvolan folder under XDG_DATA_HOME.
  const Caso casos[] = {
      {dir_.path().toUtf8(), tmp.path().toUtf8(), dir_.path()},
      {"", tmp.path().toUtf8(), tmp.path()},
      {"", "", tmp.filePath("datos/orvolan")},
  };
  for (const Caso& c : casos) {
    qputenv("TEMP", c.temp);
    qputenv("TMP", c.tmpVar);
    const QString registro = QDir(c.carpeta).filePath("KVERR.LOG");
    QFile::remove(registro);
    cajas_->expectMsgBox(6, "Ha ocurrido el Siguiente Error (5) ",
                         QStringLiteral("F - R Aviso al operador!!! - 2 "));
    EXPECT_EQ(InformaError(vb::RuntimeError(5, "x", "F"), 4 + 16, QStringLiteral("R")), 6);
    // InformaError writes "Respondio : Si" without accents, unlike TratamientoErrores, so the two
    // log formats must not be merged.
    EXPECT_TRUE(
        leeArchivo(registro).endsWith(" Rutina: - R Mensaje Ha ocurrido el Siguiente Error "
                                      "(5) x Respondio : Si\r\n"))
        << leeArchivo(registro).toStdString();
  }
  // owner, group and others: readable by the user alone
  const auto modo = [](const QString& ruta) { return int(QFile::permissions(ruta)) & 0x7077; };
  // Qt's permission flags use one hexadecimal digit per class. The mask 0x7077 leaves out the
  // digit for the current user and keeps owner, group and others: 0x6000 is read and write for the
  // owner, and 0x7000 below adds the search right a folder needs.
  EXPECT_EQ(modo(tmp.filePath("datos/orvolan/KVERR.LOG")), 0x6000);
  EXPECT_EQ(modo(tmp.filePath("datos/orvolan")), 0x7000);
  qputenv("XDG_DATA_HOME", datos);
  // The last case left TEMP empty, so from here TMP decides where the log goes.
  qputenv("TMP", tmp.path().toUtf8());
  // No error: no box, but the log is still created.
  const QString registro = QDir(tmp.path()).filePath("KVERR.LOG");
  QFile::remove(registro);
  EXPECT_EQ(InformaError(vb::RuntimeError(0)), 0);
  EXPECT_TRUE(QFile::exists(registro));
  // leeArchivo gives an empty text for a missing file too, so this check means something only
  // after the one for existence.
  EXPECT_TRUE(leeArchivo(registro).isEmpty());
}

// Without TEMP and TMP the temporary folder (mail work folders, reports, remembered forms) is
// the user's own, closed to the other users, and never the machine's shared one.
TEST_F(Conexion, LaCarpetaTemporalSinVariablesEsDelUsuario) {
  QTemporaryDir tmp;
  const QByteArray temp = qgetenv("TEMP"), tmpVar = qgetenv("TMP"),
                   run = qgetenv("XDG_RUNTIME_DIR");
  // A TEMP of blanks counts as unset, just like an empty one.
  qputenv("TEMP", "  ");
  qputenv("TMP", "");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
  const QString carpeta = CarpetaTemporal();
  // The variables are put back before the checks, so a failed check cannot leave the process with
  // the altered ones.
  qputenv("TEMP", temp);
  qputenv("TMP", tmpVar);
  qputenv("XDG_RUNTIME_DIR", run);
  EXPECT_EQ(carpeta, tmp.filePath("orvolan"));
  EXPECT_EQ(int(QFile::permissions(carpeta)) & 0x7077, 0x7000);
  EXPECT_NE(QFileInfo(carpeta).absolutePath(), QDir::tempPath());
}

// --- The answer convention on a failing query ---

TEST_F(Conexion, RespuestasAlErrorDeUnaConsulta) {
  abre();
  struct Caso {
    QList<int> respuestas;
    int envios;  // times the query reached the engine
  };
  // Answer 4 (retry) sends the query again, while 5 (ignore) and 3 (abort) stop. So 4, 4, 3 makes
  // three sends, and a lone 5 or 3 makes one.
  const Caso casos[] = {{{4, 4, 3}, 3}, {{5}, 1}, {{3}, 1}};
  for (const Caso& c : casos) {
    for (int r : c.respuestas)
      cajas_->expectMsgBox(r, "Ha ocurrido el Siguiente Error (", std::nullopt);
    enviados_.clear();
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs);
    // Counts only the batches that name the table, so anything else sent meanwhile does not
    // disturb the number.
    EXPECT_EQ(enviados_.filter("NO_EXISTE").size(), c.envios);
    // Even after a failure the caller gets a recordset object, closed, and can ask for its state.
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    EXPECT_EQ(cajas_->pending(), 0);
  }
}

// --- Lost connections ---

class ConexionPerdida : public BaseDePrueba {
 protected:
  void SetUp() override {
    BaseDePrueba::SetUp();
    // A server that can be unplugged, and that can drop the next statements.
    estado_.answer = [](const QString&) {
      // Whatever the statement, the answer is one row with N = 1 and one affected row; the tests
      // below rely on both numbers.
      ado::EngineOutcome out;
      out.results.push_back(oneRow({QStringLiteral("N")}, {1}));
      out.results.back().columns[0].type = ado::adInteger;
      out.recordsAffected = 1;
      return out;
    };
    // Replaces the recording factory of the base SetUp, so it must come after that call and before
    // the open.
    ado::Connection::setEngineFactory(
        [this](const QString&) { return std::make_unique<FakeEngine>(&estado_); });
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("CENTRAL");
    db.gDBName = QStringLiteral("demo");
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
  }
  // Engines get a pointer to this one script, so changing up or drops in a test reaches the open
  // engine as well as those created on reconnecting. SetUp already counts one open.
  FakeEngine::Script estado_;
};

TEST_F(ConexionPerdida, UnaCaidaSeReparaEnSilencio) {
  // The next statement is lost once; the query must reconnect and repeat itself without showing a
  // box.
  estado_.drops = 1;
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT 1"), rs);
  ASSERT_EQ(rs->State(), ado::adStateOpen);
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 1);
  EXPECT_TRUE(cajas_->shown().isEmpty());
}

TEST_F(ConexionPerdida, ServidorCaidoPreguntaYNoCierraElPrograma) {
  estado_.up = false;
  // Answer 7 (No) refuses to wait for the server. The program's end is then requested, and the
  // test service turns it into the exception expected below.
  cajas_->expectMsgBox(7, "SE PERDIÓ LA CONEXION CON EL SERVIDOR. (CENTRAL) \r\n\r\n¿Querés",
                       QStringLiteral("Conexión a la base de datos"));
  ado::RecordsetPtr rs;
  EXPECT_THROW(gDB().AbrirRecordset(QStringLiteral("SELECT 1"), rs), vb::EndOfProgram);
  EXPECT_EQ(estado_.opens, 2);  // the first open and one silent attempt
}

TEST_F(ConexionPerdida, LaVentanaReconectaCuandoVuelveElServidor) {
  estado_.up = false;
  cajas_->expectMsgBox(6, "SE PERDIÓ LA CONEXION CON EL SERVIDOR.");
  // The server is back only in the third pause. Attempts at 10, 20 and 30 fail with a pause after
  // each, and the fourth, shown at 40, succeeds; with the first state at 0 that makes five.
  servicios_->alPausar = [this](int n) { estado_.up = n == 3; };
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT 1"), rs);
  EXPECT_EQ(rs->State(), ado::adStateOpen);
  EXPECT_TRUE(gDB().gOpenFlag);
  // Shown at 0, then once before each of the four attempts; closed afterwards.
  ASSERT_EQ(servicios_->estados.size(), 5u);
  EXPECT_EQ(servicios_->estados[0].mensaje,
            "Intentando reconectar con el servidor...\r\nAbrirRecordset");
  EXPECT_EQ(servicios_->estados[0].progreso, 0);
  EXPECT_EQ(servicios_->estados[4].progreso, 40);
  EXPECT_FALSE(servicios_->estados[4].reintentarHabilitado);
  EXPECT_FALSE(servicios_->ventanaAbierta);
}

TEST_F(ConexionPerdida, CerrarSistemaTerminaElPrograma) {
  estado_.up = false;
  cajas_->expectMsgBox(6, "SE PERDIÓ LA CONEXION CON EL SERVIDOR.");
  // The operator's answer is planted during the second pause, and the loop reads it before pausing
  // again, so the count stops at 2. The window must be closed even though ending the program
  // throws.
  servicios_->alPausar = [this](int n) {
    if (n == 2) servicios_->respuesta = RespuestaReconexion::Cancelar;
  };
  ado::RecordsetPtr rs;
  EXPECT_THROW(gDB().AbrirRecordset(QStringLiteral("SELECT 1"), rs), vb::EndOfProgram);
  EXPECT_EQ(servicios_->pausas, 2);
  EXPECT_EQ(servicios_->finales, 1);
  EXPECT_FALSE(servicios_->ventanaAbierta);
}

TEST_F(ConexionPerdida, SentenciaRepetidaTrasUnFalloDeRed) {
  estado_.drops = 1;
  long filas = 0;
  gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE T SET A = 1"), &filas);
  EXPECT_EQ(gDB().gCnn->Errors().Count(), 0);
  // The lost send and its repetition both count, so one UPDATE appears twice while filas reports
  // the single row of the successful one.
  EXPECT_EQ(estado_.sent.size(), 2);
  EXPECT_EQ(filas, 1);

  // A text holding TRANS is left to its caller.
  estado_.drops = 1;
  gDB().EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION UPDATE T SET A = 1"));
  // The error stays in the collection, so the caller can see that its transaction was cut.
  EXPECT_EQ(gDB().gCnn->Errors().Count(), 1);
}

// Statements ask with a box of their own, which names the database and the server; answer 7 (No)
// ends the program as it does for queries.
TEST_F(ConexionPerdida, SentenciaConServidorCaidoPreguntaYCierra) {
  estado_.up = false;
  cajas_->expectMsgBox(
      7, "\r\n\r\n\r\nSe perdio la conexion con la base de datos demo\r\n Servidor CENTRAL",
      QStringLiteral("AVISO AL OPERADOR"));
  EXPECT_THROW(gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE T SET A = 1")), vb::EndOfProgram);
}

TEST_F(ConexionPerdida, UnaBusquedaRepiteEnSilencioDosVecesComoMucho) {
  // Two drops use up the first send and one repetition, and the third send succeeds. With three
  // drops the second repetition fails as well, so the box appears and answer 3 (abort) makes the
  // search return false.
  estado_.drops = 2;
  EXPECT_TRUE(gDB().ExisteEnTabla("T", "1", "ID"));
  EXPECT_TRUE(cajas_->shown().isEmpty());
  estado_.drops = 3;
  cajas_->expectMsgBox(3, "General network error.", QStringLiteral("Aviso al Operador"));
  EXPECT_FALSE(gDB().ExisteEnTabla("T", "1", "ID"));
  estado_.drops = 1;
  // DatosTabla repairs a drop in the same way and gives the column N of the scripted row as text.
  EXPECT_EQ(gDB().DatosTabla("T", "1", "N", "ID"), "1");
}

TEST_F(ConexionPerdida, ReintentarEmpiezaOtraSerie) {
  estado_.up = false;
  cajas_->expectMsgBox(6, "SE PERDIÓ LA CONEXION CON EL SERVIDOR.");
  int aperturasAlPulsar = 0;
  // Pause numbers keep counting across series. Pause 2 presses Reintentar and pause 4 brings the
  // server back, so the states run 0, 10, 20, then 0, 10, 20, 30: seven in all, with the new
  // series starting at index 3.
  servicios_->alPausar = [&](int n) {
    if (n == 2) {
      aperturasAlPulsar = estado_.opens;
      servicios_->respuesta = RespuestaReconexion::Reintentar;
    }
    if (n == 4) estado_.up = true;
  };
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT 1"), rs);
  EXPECT_EQ(rs->State(), ado::adStateOpen);
  EXPECT_GT(aperturasAlPulsar, 0);
  // More opens than at the moment of the press shows that the second series really tried to
  // connect again.
  EXPECT_GT(estado_.opens, aperturasAlPulsar);
  // The new series starts again at 0 and counts ten attempts.
  ASSERT_EQ(servicios_->estados.size(), 7u);
  EXPECT_EQ(servicios_->estados[3].progreso, 0);
  EXPECT_EQ(servicios_->estados[4].progreso, 10);
}

// The window on screen: its buttons are the operator's answers, read once.
TEST(VentanaReconexion, LosBotonesSonLaRespuestaYSeLeenUnaVez) {
  ServiciosDatosVentanas ventanas(1);
  ventanas.MuestraReconexion({QStringLiteral("Intentando"), 40, true});
  frmReconectar* f = ventanas.ventana();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->lblMensaje->text(), "Intentando");
  // showEvent sets the bar to 0, so finding 40 here means the service fills in the state after
  // showing the window.
  EXPECT_EQ(f->prgIntentos->value(), 40);
  EXPECT_TRUE(f->CmdReintentar->isEnabled());
  EXPECT_EQ(ventanas.LeeRespuestaReconexion(), RespuestaReconexion::Ninguna);
  // click() does nothing on a disabled button, so this needs the window shown with its retry
  // enabled.
  f->CmdReintentar->click();
  EXPECT_EQ(ventanas.LeeRespuestaReconexion(), RespuestaReconexion::Reintentar);
  f->CmdReintentar->click();
  f->cmdCancelar->click();
  // With both buttons pressed Cancelar wins, and that one reading clears both flags: the next
  // gives Ninguna instead of the pending Reintentar.
  EXPECT_EQ(ventanas.LeeRespuestaReconexion(), RespuestaReconexion::Cancelar);
  EXPECT_EQ(ventanas.LeeRespuestaReconexion(), RespuestaReconexion::Ninguna);
  ventanas.PausaReconexion();
  ventanas.CierraReconexion();
  // After closing, the service no longer gives out a window, so the pointer f must not be used
  // beyond this point.
  EXPECT_EQ(ventanas.ventana(), nullptr);
}

}  // namespace
