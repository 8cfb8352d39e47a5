// The start of a session: the command line, the connection, the user check with its three
// attempts, the access log and the end of the session.

#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "session/ModConfiguracion.h"
#include "session/ModControlAcceso.h"
#include "session/ModInicio.h"
#include "session/ModLanzador.h"
#include "session/ModSesion.h"
#include "session/ServiciosSesion.h"
#include "session/frmAcceso.h"
#include "session/tests/BaseSesion.h"

#include "data/Dll_Utiles.h"
#include "platform/ado/SqliteSchema.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "schema/ActualizaEsquema.h"

#include <sqlite3.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

TEST(LineaComando, KeysAreReadIgnoringCaseUpToTheirSemicolon) {
  // The keys differ in case from those asked for below, one pair has spaces around its equals sign
  // and "vunt@" has no value. The password "a=b" shows that the first equals sign splits key from
  // value, so the rest of the text up to the semicolon belongs to the value.
  const QString linea = QStringLiteral(
      " ; @server=SRV; @dbname=STOCK; @usuario=ANA; @Password=a=b; @ParametroAdicional=1; "
      "vunt@ ; @UsuarioLogeado = ANA; @Caja=12");
  struct Caso {
    const char* clave;
    const char* valor;
  };
  const Caso casos[] = {
      {"@Server", "SRV"},   {"@DbName", "STOCK"},         {"@Usuario", "ANA"},
      {"@Password", "a=b"}, {"@ParametroAdicional", "1"}, {"@UsuarioLogeado", "ANA"},
      {"@Caja", "12"},  // the last pair without ";" runs to the end of the line
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LeeClaveLineaComando(linea, QString::fromLatin1(c.clave)),
              QString::fromLatin1(c.valor))
        << c.clave;
  // A missing key and a key with an empty value both compare equal to QString(), so the flag is
  // what tells them apart. It starts as true so that the false expected below must have been
  // written by the call.
  bool hay = true;
  EXPECT_EQ(LeeClaveLineaComando(linea, QStringLiteral("@Menu"), &hay), QString());
  EXPECT_FALSE(hay);
  // Blanks around the equals sign and before the semicolon are not part of the value: "@Caja = 12
  // ;" gives "12".
  EXPECT_EQ(LeeClaveLineaComando(QStringLiteral("@Caja = 12 ;"), QStringLiteral("@caja")),
            QStringLiteral("12"));
  // "@Usuario" is not found inside "@UsuarioLogeado".
  EXPECT_EQ(LeeClaveLineaComando(QStringLiteral("@UsuarioLogeado = ANA;"),
                                 QStringLiteral("@Usuario"), &hay),
            QString());
  EXPECT_FALSE(hay);
}

TEST(LineaComando, WhatTheLauncherWritesTheReaderGivesBack) {
  // The password may hold an equals sign and still come back whole, but a semicolon would end it
  // early, because the reader stops there.
  const QString linea =
      LineaComandoSesion(QStringLiteral("SRV"), QStringLiteral("STOCK"), QStringLiteral("ANA"),
                         QStringLiteral("cl=ve"), QStringLiteral("1"), QStringLiteral("3"));
  // The one user argument is written twice, as @usuario and as @UsuarioLogeado. Here @Caja is
  // closed by a semicolon too, unlike in the line of the test above.
  EXPECT_EQ(linea,
            QStringLiteral(" ; @server=SRV; @dbname=STOCK; @usuario=ANA; @Password=cl=ve; "
                           "@ParametroAdicional=1; vunt@ ; @UsuarioLogeado = ANA; @Caja=3;"));
  EXPECT_EQ(LeeClaveLineaComando(linea, QStringLiteral("@Password")), QStringLiteral("cl=ve"));
  EXPECT_EQ(LeeClaveLineaComando(linea, QStringLiteral("@Caja")), QStringLiteral("3"));
  // Empty arguments do not drop their keys. Each key checked here is still written with nothing
  // after its equals sign, and the line still ends in a semicolon.
  const QString vacia =
      LineaComandoSesion(QString(), QString(), QString(), QString(), QString(), QString());
  EXPECT_TRUE(vacia.contains(QStringLiteral("@ParametroAdicional=; ")));
  EXPECT_TRUE(vacia.endsWith(QStringLiteral("@Caja=;")));
}

TEST(ObtieneIP, AddressAfterTheSlashWithItsPort) {
  // What stands before the slash is dropped, be it a name or a protocol such as "tcp", and the
  // port stays: "A/B:1500" gives "B:1500". Text without a slash comes back unchanged, including a
  // backslash with its instance name.
  const std::pair<const char*, const char*> casos[] = {
      {"SRV\\INST", "SRV\\INST"}, {"NAME/ADDR:1433", "ADDR:1433"},
      {"SRV:1500", "SRV:1500"},   {"A/B:1500", "B:1500"},
      {"tcp/HOST", "HOST"},       {"sqlite", "sqlite"},
  };
  for (const auto& [entrada, salida] : casos)
    EXPECT_EQ(ObtieneIP(QString::fromLatin1(entrada)), QString::fromLatin1(salida)) << entrada;
}

TEST(ServidorEnMensaje, NothingPastASemicolonReachesAMessage) {
  // The text is cut at the first semicolon and then trimmed, so " SRV ;UID=sa;PWD=x" becomes
  // "SRV". What follows a semicolon could be a login or a password of a connection string. Unlike
  // ObtieneIP, the part before a slash is kept.
  const std::pair<const char*, const char*> casos[] = {
      {"SRV\\INST", "SRV\\INST"},
      {"A/B:1500", "A/B:1500"},
      {"{srv;Pwd=secreta", "{srv"},
      {" SRV ;UID=sa;PWD=x", "SRV"},
  };
  for (const auto& [entrada, salida] : casos)
    EXPECT_EQ(ServidorEnMensaje(QString::fromLatin1(entrada)), QString::fromLatin1(salida))
        << entrada;
}

// Fixture whose tests begin with a database that has three users but no open connection, so that
// VerificaConexion has to connect by itself. A test builds a command line with linea, prepares the
// dialog answers with respondeAcceso and the expected boxes in cajas_, runs inicia, and then looks
// at the session globals and at the rows written. Tests that call a later step directly open a
// database of their own first.
class Inicio : public BaseSesion {
 protected:
  void SetUp() override {
    BaseSesion::SetUp();
    abre();
    // ANA is an ordinary user whose password holds an equals sign, so logging in from the command
    // line also exercises the splitting of key and value. JEFE is an administrator, and OTRO
    // belongs to the system VENTAS.
    agregaUsuario(QStringLiteral("ANA"), QStringLiteral("Secreta=1"), false);
    agregaUsuario(QStringLiteral("JEFE"), QStringLiteral("jefe"), true);
    agregaUsuario(QStringLiteral("OTRO"), QStringLiteral("otro"), false, QStringLiteral("VENTAS"));
    // The start-up connects itself.
    gDB().gCnn->Close();
    // The connection was closed underneath gDB, so its flag is cleared by hand to agree. Tests
    // later read this flag to learn whether the start-up connected.
    gDB().gOpenFlag = false;
  }

  // Builds a line with the database of the moment, since base_ is read at the call. The values go
  // in as they are, so a semicolon inside the password would cut it short. The extra text follows
  // the last semicolon directly and has to bring its own leading space.
  QString linea(const QString& usuario, const QString& clave, const QString& extra = QString()) {
    return QStringLiteral(" ; @server=sqlite; @dbname=") + base_ + QStringLiteral("; @usuario=") +
           usuario + QStringLiteral("; @Password=") + clave + QStringLiteral(";") + extra;
  }

  // Runs the start-up; true when it ended the program.
  bool inicia(QString lineaComando) {
    QString cadena;
    // The end of the program arrives as an exception, which lets the test process go on and
    // examine what was left behind. An exception of another type is not caught here and fails the
    // test.
    try {
      VerificaConexion(false, lineaComando, cadena, 3);
    } catch (const vb::EndOfProgram&) {
      return true;
    }
    return false;
  }

  // Answers the login dialog with these values, without showing it.
  void respondeAcceso(QStringList usuarios, QStringList claves) {
    // The lambda owns copies of both lists and is mutable because each dialog takes the first
    // entry off them. Three entries therefore answer three dialogs in turn.
    respondeDialogo([usuarios, claves, this](frmAcceso& f) mutable {
      ++dialogos_;
      // Running out of users means pressing Cancel, so two empty lists cancel the first dialog.
      // The password list is not checked, so it must be at least as long as the list of users.
      if (usuarios.isEmpty()) {
        f.Cancelar();
        return;
      }
      f.TxtUserId->setText(usuarios.takeFirst());
      f.TxtUserPassword->setText(claves.takeFirst());
      f.Conectar();
    });
  }

  int filas(const char* tabla) {
    // The table name is joined into the SQL because a name cannot be bound as a parameter, so
    // callers pass fixed names.
    return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt();
  }

  // Number of login dialogs answered so far. Zero after a run means that the start-up did not ask
  // the user for anything.
  int dialogos_ = 0;
};

TEST_F(Inicio, CommandLineOpensTheSessionWithItsValues) {
  ASSERT_FALSE(inicia(linea(QStringLiteral("ANA"), QStringLiteral("Secreta=1"),
                            QStringLiteral(" @ParametroAdicional=1; vunt@ ; @UsuarioLogeado = ANA; "
                                           "@Caja=3"))));
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gServidor, QStringLiteral("sqlite"));
  EXPECT_EQ(gDB().gDBName, base_);
  EXPECT_EQ(gDB().gCnn->IsolationLevel(), ado::adXactReadUncommitted);  // read uncommitted
  EXPECT_EQ(gUsuarioLogeado, QStringLiteral("ANA"));
  EXPECT_EQ(gClaveUsuario, QStringLiteral("Secreta=1"));
  EXPECT_EQ(gParametroAdicional, QStringLiteral("1"));
  EXPECT_EQ(gCaja, QStringLiteral("3"));
  EXPECT_EQ(gMenu, QString());
  EXPECT_FALSE(gDB().gEsAdmin);
  // Builds the station's identity the way the session is expected to: computer and system user in
  // upper case with a bar between. The cut to 50 characters comes after joining, so a computer
  // name of 49 characters would leave room for the bar and nothing of the user.
  const QString maquina = gEntorno().ObtieneNombreEquipo().toUpper() + QLatin1Char('|') +
                          gEntorno().ObtieneUsuarioSistema().toUpper();
  EXPECT_EQ(gMaquinaUsuario, maquina.left(50));
  // Both places marked %1 are filled by the one argument, so the database name serves as DSN and
  // as UID.
  EXPECT_EQ(gConexionODBC, QStringLiteral("DSN=%1;UID=%1;").arg(base_));
  EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
  // Unit codes are right-aligned in four characters, so unit 1 is three blanks and a "1". A
  // comparison with a plain "1" would fail.
  EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
  EXPECT_EQ(dialogos_, 0);
  // The entry row of this session.
  ASSERT_GT(gIdControlAcceso, 0);
  EXPECT_EQ(
      valor(
          QStringLiteral("SELECT Usuario FROM Control_Acceso WHERE id = %1").arg(gIdControlAcceso))
          .toString(),
      QStringLiteral("ANA"));
  EXPECT_EQ(valor(QStringLiteral("SELECT Formulario FROM Control_Acceso WHERE id = %1")
                      .arg(gIdControlAcceso))
                .toString(),
            NombreEjecutable().toUpper());
  // Login user equal to the database name: the program is the task.
  EXPECT_EQ(
      valor(QStringLiteral("SELECT Tarea FROM Control_Acceso WHERE id = %1").arg(gIdControlAcceso))
          .toString(),
      NombreEjecutable().toUpper());
  EXPECT_TRUE(
      valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE id = %1").arg(gIdControlAcceso))
          .isNull());
}

TEST_F(Inicio, DefaultsWithoutCashBoxAndModeParameter) {
  // Name and password are both typed in a different case from the stored JEFE and jefe. The login
  // succeeds, yet gUsuarioLogeado keeps the spelling of the command line and not that of the
  // table.
  ASSERT_FALSE(inicia(linea(QStringLiteral("jefe"), QStringLiteral("JEFE"))));
  EXPECT_EQ(gCaja, QStringLiteral("1"));
  EXPECT_EQ(gParametroAdicional, QString());
  EXPECT_EQ(gUsuarioLogeado, QStringLiteral("jefe"));
  EXPECT_TRUE(gDB().gEsAdmin);  // password in another case is accepted
}

TEST_F(Inicio, SessionEndStampsOnlyItsOwnRow) {
  ASSERT_FALSE(inicia(linea(QStringLiteral("ANA"), QStringLiteral("Secreta=1"))));
  // Kept before the reset, because the second start-up puts its own row id in the same global.
  const qint32 primera = gIdControlAcceso;
  // Clearing the globals and the open flag lets the same process start a second session, which
  // leaves the first one's row without an exit time.
  ReiniciaGlobalesSesion();
  gDB().gOpenFlag = false;
  ASSERT_FALSE(inicia(linea(QStringLiteral("ANA"), QStringLiteral("Secreta=1"))));
  const qint32 segunda = gIdControlAcceso;
  ASSERT_NE(primera, segunda);
  const QString base = base_;
  FinalizaSesion();
  // FinalizaSesion released gDB: look at the rows on a new connection.
  gDB().gServidor = QStringLiteral("sqlite");
  gDB().gDBName = base;
  gDB().OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(gDB().gOpenFlag);
  // Both rows belong to ANA, so an update by user name would have stamped this one as well. Its
  // empty EGRESO shows that the exit was written by row id.
  EXPECT_TRUE(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE id = %1").arg(primera))
                  .isNull());
  EXPECT_FALSE(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE id = %1").arg(segunda))
                   .isNull());
}

TEST_F(Inicio, ExitOfASessionWithoutEntryRowChangesNothing) {
  // SetUp left the connection closed, so a new database is opened. It gets one entry row with no
  // exit time, which an update lacking a proper condition would change.
  abre(QStringLiteral("otra.db"));
  ejecuta("INSERT INTO Control_Acceso (Usuario) VALUES ('X')");
  // Zero stands for a session that wrote no entry row, and RegistraEgreso must then leave the
  // existing rows alone.
  gIdControlAcceso = 0;
  RegistraEgreso();
  EXPECT_EQ(valor("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NOT NULL").toInt(), 0);
}

TEST_F(Inicio, ThreeWrongPasswordsEndTheRunWithThreeAuditRows) {
  respondeAcceso({QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("ANA")},
                 {QStringLiteral("mala1"), QStringLiteral("mala2"), QStringLiteral("mala3")});
  // The boxes follow the course of the run. This one answers "mala0" from the command line, then
  // each of the three dialogs gets its own, and the last one announces the end.
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("El usuario o clave en la base de datos es "
                                      "incorrecto!\r\nIntentelo nuevamente"),
                       QStringLiteral("Atencion!"));
  for (int i = 0; i < 3; ++i)
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Usuario o Clave incorrecta"),
                         QStringLiteral("Atencion"));
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("Demasiados intentos para iniciar sesion!\r\nComuniquese con "
                                      "el administrador de sistemas"),
                       QStringLiteral("Atencion!"));
  EXPECT_TRUE(inicia(linea(QStringLiteral("ANA"), QStringLiteral("mala0"))));
  cajas_->verify();
  EXPECT_EQ(dialogos_, 3);
  // Four wrong passwords are given but three rows are expected, matching the dialogs: the command
  // line's attempt leaves no audit row. The text of the event is stored in the SYSTEMUSER column.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE Tipo_accion = 'A' AND SYSTEMUSER = "
                  "'Intento de inicio de sesion fallido' AND Usuario = 'ANA' AND IdComplemento = 0")
                .toInt(),
            3);
  // The entry row is written once a user has been accepted, so a run that ends in the login leaves
  // none.
  EXPECT_EQ(filas("Control_Acceso"), 0);
}

TEST_F(Inicio, AGoodSecondAttemptOpensTheSession) {
  // The second password differs from the stored "Secreta=1" in its first letter's case. It is
  // accepted, and gClaveUsuario then holds it as typed.
  respondeAcceso({QStringLiteral("ANA"), QStringLiteral("ANA")},
                 {QStringLiteral("mala"), QStringLiteral("secreta=1")});
  // The beginning of the message is enough for a match. The full text is spelled out in the test
  // with three wrong passwords.
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("El usuario o clave"));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Usuario o Clave incorrecta"));
  EXPECT_FALSE(inicia(linea(QStringLiteral("ANA"), QStringLiteral("mala0"))));
  EXPECT_EQ(gClaveUsuario, QStringLiteral("secreta=1"));
  EXPECT_EQ(filas("Control_Acceso"), 1);
  EXPECT_EQ(filas("V_MV_CPTEACCIONES"), 1);
}

TEST_F(Inicio, CancellingTheDialogEndsTheRun) {
  // Empty lists make the handler cancel at once, so neither the box for a wrong dialog entry nor
  // the one for too many attempts is expected.
  respondeAcceso({}, {});
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("El usuario o clave"));
  EXPECT_TRUE(inicia(linea(QStringLiteral("NADIE"), QStringLiteral("x"))));
  EXPECT_EQ(filas("Control_Acceso"), 0);
}

TEST_F(Inicio, WithoutCommandLineTheLastConnectionOfTheIniIsUsed) {
  // The ini section is named after the station, with the same cut to 50 characters as
  // gMaquinaUsuario. A section with another name would not be found as this station's last
  // connection.
  const QString maquina = gEntorno().ObtieneNombreEquipo().toUpper() + QLatin1Char('|') +
                          gEntorno().ObtieneUsuarioSistema().toUpper();
  QFile ini(ruta(QStringLiteral("KM000ZT.INI")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // User and password are stored enciphered, server and database in plain text. The four values go
  // to one arg call, which fills the places in a single pass, so a percent sign inside an
  // enciphered text is not taken for another place.
  ini.write(QStringLiteral("[%1BaseDeDatos]\r\nServidor=sqlite\r\nDbName=%2\r\nUsuario=%3\r\n"
                           "UserPassWord=%4\r\n")
                .arg(maquina.left(50), base_, gUtiles().EncriptaTexto(QStringLiteral("ANA")),
                     gUtiles().EncriptaTexto(QStringLiteral("Secreta=1")))
                .toUtf8());
  // Closed before the start-up reads it, because until then part of the text may still be in the
  // buffer.
  ini.close();
  QString vacia, cadena;
  // Called directly and not through inicia, because here an end of the program has to fail the
  // test instead of being returned as a result.
  ASSERT_NO_THROW(VerificaConexion(true, vacia, cadena, 3));
  EXPECT_EQ(gUsuarioLogeado, QStringLiteral("ANA"));
  EXPECT_EQ(gClaveUsuario, QStringLiteral("Secreta=1"));
  EXPECT_EQ(gCaja, QStringLiteral("1"));
  EXPECT_EQ(filas("Control_Acceso"), 1);
}

TEST_F(Inicio, TheTaskGrantedToTheUserIsRecorded) {
  abre(QStringLiteral("tareas.db"));
  agregaUsuario(QStringLiteral("ANA"), QStringLiteral("x"), false);
  // The menu entry is recognised by the program inside its Proceso text, despite the "shell:" in
  // front and the argument "1" behind. The grant in TA_TAREAS then ties its key T1 to the user.
  ejecuta(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T1', 'shell:%1 1', "
                         "'Movimientos')")
              .arg(NombreEjecutable()));
  ejecuta("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ANA', 'T1')");
  gUsuarioLogeado = QStringLiteral("ANA");
  QString proceso;
  RegistraIngresoTarea(proceso);
  EXPECT_EQ(proceso, NombreEjecutable());
  EXPECT_EQ(valor("SELECT Tarea FROM Control_Acceso").toString(), QStringLiteral("MOVIMIENTOS"));
  // Another user, through another database login: no task.
  gDB().gUsuario = QStringLiteral("otro login");
  gUsuarioLogeado = QStringLiteral("LUIS");
  proceso.clear();
  RegistraIngresoTarea(proceso);
  EXPECT_EQ(
      valor(QStringLiteral("SELECT Tarea FROM Control_Acceso WHERE id = %1").arg(gIdControlAcceso))
          .toString(),
      QString());
}

TEST_F(Inicio, ANameOfAnotherSystemIsRejectedAndAWrongPasswordGivesNoAdministrator) {
  abre(QStringLiteral("usuarios.db"));
  agregaUsuario(QStringLiteral("OTRO"), QStringLiteral("otro"), true, QStringLiteral("VENTAS"));
  agregaUsuario(QStringLiteral("JEFE"), QStringLiteral("jefe"), true);
  agregaUsuario(QStringLiteral("VACIA"), QString(), false);
  struct Caso {
    const char* usuario;
    const char* clave;
    bool valido;
    bool admin;
  };
  // " JEFE " with "JeFe" passes because outer blanks and case do not count. An empty password is
  // accepted for VACIA, whose stored one is empty, but not for the unknown NADIE. The name with
  // quotes is looked up as plain text and matches nobody.
  const Caso casos[] = {
      {"OTRO", "otro", false, false},  // another system's administrator
      {"JEFE", "mala", false, false}, {" JEFE ", "JeFe", true, true},
      {"NADIE", "", false, false},    {"VACIA", "", true, false},
      {"VACIA", "x", false, false},   {"JEFE' OR '1'='1", "jefe", false, false},
  };
  for (const Caso& c : casos) {
    // Cleared for each case, so that a true comes from this very call and the administrator found
    // in one row does not carry over to the next.
    gDB().gEsAdmin = false;
    QString u = QString::fromLatin1(c.usuario), k = QString::fromLatin1(c.clave);
    EXPECT_EQ(UsuarioValido(u, k), c.valido) << c.usuario;
    EXPECT_EQ(gDB().gEsAdmin, c.admin) << c.usuario;
  }
  QString u = QStringLiteral(" JEFE "), k = QStringLiteral("jefe");
  UsuarioValido(u, k);
  EXPECT_EQ(gUsuarioLogeado, QStringLiteral(" JEFE "));  // kept as typed
}

TEST_F(Inicio, AnUnreadableUsersTableEndsTheRun) {
  abre(QStringLiteral("sinusuarios.db"));
  // The table is dropped while the connection is open. After that the connection is closed, as in
  // SetUp, so the start-up meets the missing table on its own connection.
  ejecuta("DROP TABLE TA_USUARIOS");
  gDB().gCnn->Close();
  gDB().gOpenFlag = false;
  const QString l = QStringLiteral(" ; @server=sqlite; @dbname=") + base_ +
                    QStringLiteral("; @usuario=ANA; @Password=x;");
  // The failed read is reported by the data layer, then the start-up ends without a check.
  cajas_->expectMsgBox(dialogs::vbAbort, QStringLiteral("ta_usuarios"));
  cajas_->expectMsgBox(dialogs::vbAbort, QStringLiteral("TA_USUARIOS"));
  EXPECT_TRUE(inicia(l));
  EXPECT_EQ(filas("Control_Acceso"), 0);
}

TEST_F(Inicio, AFileTheEngineRefusesGetsOneBoxOfItsOwnAndEndsTheRun) {
  schema::InstalaActualizacionEsquema();
  // The destructor removes the upgrade hook even when an ASSERT leaves the test early, so it does
  // not stay installed for later tests.
  struct Desinstala {
    ~Desinstala() { ado::sqlite::installSchemaUpgrade(nullptr); }
  } desinstala;
  // Changes a file through SQLite itself, outside the program's own connection, so none of the
  // program's checks run while the bad files are being prepared.
  auto enArchivo = [](const QString& ruta, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  const QString nueva = creaBase(QStringLiteral("nueva.db"));
  // A schema number above the one the program knows marks the file as made by a newer version.
  enArchivo(nueva, "PRAGMA user_version = 99");
  const QString cortada = creaBase(QStringLiteral("cortada.db"));
  // Half of the file keeps the header at its start but lacks later pages that the header counts.
  ASSERT_TRUE(QFile::resize(cortada, QFileInfo(cortada).size() / 2));
  // An older file with a page overwritten that only the check before its upgrade finds.
  const QString danada = creaBase(QStringLiteral("danada.db"));
  // The low schema number sends the file down the upgrade path, where the check runs that has to
  // find the overwritten page.
  enArchivo(danada, "PRAGMA user_version = 3");
  qint64 desde = 0;
  {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(danada).constData(), &db), SQLITE_OK);
    // SQLite numbers pages from 1, so a root page is found at (rootpage - 1) times the page size.
    // Root page 5 with pages of 4096 bytes starts at byte 16384.
    sqlite3_prepare_v2(db,
                       "SELECT (rootpage - 1) * (SELECT page_size FROM pragma_page_size) FROM "
                       "sqlite_master WHERE name = 'ix_TA_CONFIGURACION_CLAVE'",
                       -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) desde = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  // Stays 0 when the index was not found. Writing there would destroy the file header and turn
  // this into a different case from the one intended.
  ASSERT_GT(desde, 0);
  {
    QFile f(danada);
    // ReadWrite keeps the contents, whereas WriteOnly would empty the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(desde);
    f.write(QByteArray(64, '\xA5'));
  }
  const QString ajena = ruta(QStringLiteral("ajena.db"));
  // A sound SQLite file with none of the program's tables, refused for what it contains and not
  // for damage.
  enArchivo(ajena, "CREATE TABLE T (A INT)");
  const QString vacia = ruta(QStringLiteral("vacia.db"));
  // Opening for writing is enough to create a file of zero bytes. The start-up treats it like a
  // foreign database and does not fill it.
  ASSERT_TRUE(QFile(vacia).open(QIODevice::WriteOnly));
  const std::pair<QString, const char*> casos[] = {
      {nueva, "fue creada por una versión más nueva del programa"},
      {cortada, "está dañado; no se modificó"},
      {danada, "está dañado; no se modificó"},
      {ajena, "no es una base de datos de este programa"},
      {vacia, "no es una base de datos de este programa"},
  };
  // A dialog, if one appeared, would be cancelled and counted, which is how dialogos_ can show
  // below that none did.
  respondeAcceso({}, {});
  for (const auto& [ruta, causa] : casos) {
    SCOPED_TRACE(causa);
    // The old script is destroyed before the next one is built. A plain assignment would build the
    // new one first, and both would exist for a moment.
    cajas_.reset();
    cajas_ = std::make_unique<dialogs::ScriptedDialogs>();
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(causa), QStringLiteral("Atencion!"));
    EXPECT_TRUE(inicia(QStringLiteral(" ; @server=sqlite; @dbname=") + ruta +
                       QStringLiteral("; @usuario=ANA; @Password=Secreta=1;")));
    cajas_->verify();
    ASSERT_EQ(cajas_->shown().size(), 1);
    const dialogs::ShownBox& caja = cajas_->shown()[0];
    EXPECT_TRUE(caja.prompt.contains(QFileInfo(ruta).fileName())) << caja.prompt.toStdString();
    EXPECT_FALSE(caja.prompt.contains(QStringLiteral("Verifique"))) << caja.prompt.toStdString();
    // The critical icon adds no button of its own, and a lone OK button has the value 0, so the
    // user has nothing to choose.
    EXPECT_EQ(caja.buttons, dialogs::vbCritical);
    EXPECT_EQ(dialogos_, 0);  // no login dialog, no retry
    EXPECT_FALSE(gDB().gOpenFlag);
  }
}

TEST_F(Inicio, WithoutServerTheDialogAsksForTheConnection) {
  RegistraDialogoAcceso();
  // Needs its own handler, because respondeAcceso fills in user and password alone, while here the
  // server and the database have to come from the dialog as well.
  respondeDialogo([this](frmAcceso& f) {
    ++dialogos_;
    f.TxtServidor->setText(QStringLiteral("sqlite"));
    f.TxtDbName->setText(base_);
    f.TxtUserId->setText(QStringLiteral("ANA"));
    f.TxtUserPassword->setText(QStringLiteral("Secreta=1"));
    f.Conectar();
  });
  // No BASES.TXT: "Conectar" registers the typed connection.
  EXPECT_FALSE(inicia(QStringLiteral(" ")));
  EXPECT_EQ(dialogos_, 1);
  EXPECT_EQ(gUsuarioLogeado, QStringLiteral("ANA"));
  EXPECT_EQ(gDB().gDBName, base_);
  EXPECT_EQ(filas("Control_Acceso"), 1);
}

}  // namespace
