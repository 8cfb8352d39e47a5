// Launchers, server queries, audit rows, the status bar, the business-unit identity, the
// further connections and the demo database.

#include "data/Dll_Entorno.h"
#include "data/Dll_Ini.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/testing/TestSupport.h"
#include "platform/vb/Format.h"
#include "session/BarraEstado.h"
#include "session/BaseDemo.h"
#include "session/LBM_Common.h"
#include "session/ModAuditoria.h"
#include "session/ModConexiones.h"
#include "session/ModConfiguracion.h"
#include "session/ModInicio.h"
#include "session/ModLanzador.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"
#include "session/ObtieneDatosEmpresa.h"
#include "session/ServiciosSesion.h"
#include "session/frmAcceso.h"
#include "session/tests/BaseSesion.h"

#include "data/AjustesInstalacion.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <sys/stat.h>

namespace {

// One recorded launch: the program's path and its arguments, still separate as they were handed
// over.
struct Arranque {
  QString programa;
  QStringList argumentos;
};
// File-wide because arrancaFalso is a plain function with no object to keep its records in. SetUp
// has to empty it, or launches of an earlier test would be counted.
QList<Arranque> gArranques;

// Takes the place of the real launcher, so that no process is started. The fixed 4242 lets a test
// see that the id it got came through here, while 0 remains the sign of nothing started.
qint64 arrancaFalso(const QString& programa, const QStringList& argumentos) {
  gArranques.append({programa, argumentos});
  return 4242;
}

// Fixture that puts arrancaFalso in the launcher's place for the length of a test. It does not
// open a database, so tests that need one call abre themselves.
class Servicios : public BaseSesion {
 protected:
  void SetUp() override {
    BaseSesion::SetUp();
    gArranques.clear();
    setArrancaPrograma(arrancaFalso);
  }
  void TearDown() override {
    // The replacement is withdrawn before the base class cleans up, so later fixtures do not
    // launch through it.
    setArrancaPrograma(nullptr);
    BaseSesion::TearDown();
  }
  // Creates an empty file under that name in the test folder. The launcher looks for the program
  // there, and the file's existence is enough because nothing is really run.
  void programa(const QString& nombre) {
    QFile f(ruta(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
};

TEST_F(Servicios, ProgramsOfTheSuiteGetTheSessionAsOneArgument) {
  programa(QStringLiteral("ETIQUETAS"));
  gDB().gServidor = QStringLiteral("SRV");
  gDB().gDBName = QStringLiteral("STOCK");
  gUsuarioLogeado = QStringLiteral("ANA");
  // The password holds a semicolon, which would break the session line if it were passed on. The
  // check further down looks for exactly this text.
  gClaveUsuario = QStringLiteral("c;l");
  gCaja = QStringLiteral("3");
  QString destino = QStringLiteral("shell:ETIQUETAS -x");
  QString parametro = QStringLiteral("A B");
  qint64 id = 0;
  // The "shell:" is dropped, the name is resolved to the file in the folder, and "-x" goes ahead
  // of the session line. The parameter loses its first word: "A B" comes back as "B", and "B" is
  // also what the program receives.
  MenuExes(destino, parametro, id);
  EXPECT_EQ(id, 4242);
  EXPECT_EQ(parametro, QStringLiteral("B"));
  ASSERT_EQ(gArranques.size(), 1);
  EXPECT_EQ(gArranques[0].programa, ruta(QStringLiteral("ETIQUETAS")));
  // The session line is one single argument despite its blanks. Its password place is left empty,
  // and a program's arguments can often be listed by other users of the same machine.
  EXPECT_EQ(gArranques[0].argumentos,
            QStringList({QStringLiteral("-x"),
                         LineaComandoSesion(QStringLiteral("SRV"), QStringLiteral("STOCK"),
                                            QStringLiteral("ANA"), QString(), QStringLiteral("B"),
                                            QStringLiteral("3"))}));
  EXPECT_FALSE(gArranques[0].argumentos.join(QLatin1Char(' ')).contains(QStringLiteral("c;l")));
  // A name without "shell:" works too. MenuExesSimple passes the parameter on whole, so here "A B"
  // arrives where MenuExes would give "B".
  QString simple = QStringLiteral("ETIQUETAS");
  QString p2 = QStringLiteral("A B");
  MenuExesSimple(simple, p2, id);
  EXPECT_TRUE(
      gArranques.last().argumentos.last().contains(QStringLiteral("@ParametroAdicional=A B;")));
}

TEST_F(Servicios, ProgramsOutsideTheFolderAreNotStarted) {
  const struct {
    const char* destino;
    const char* mensaje;
  } casos[] = {
      {"NOEXISTE", "Opcion no Implementada!"},
      {"../bin/sh", "Opcion no Implementada!"},
      {"shell:ETIQUETAS; rm -rf /", "Opcion no Implementada!"},
      {"shell:/bin/sh -c x", "no está autorizado"},
      {"shell:C:\\Programa\\x.exe", "no está autorizado"},
  };
  programa(QStringLiteral("ETIQUETAS"));
  for (const auto& c : casos) {
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(c.mensaje), QStringLiteral("Atencion"));
    QString destino = QString::fromUtf8(c.destino), parametro;
    qint64 id = 0;
    MenuExes(destino, parametro, id);
    // The id was set to 0 before the call and must still be 0, which callers can read as nothing
    // started.
    EXPECT_EQ(id, 0) << c.destino;
  }
  EXPECT_TRUE(gArranques.isEmpty());
}

TEST_F(Servicios, AFullPathTheInstallationNamesIsStarted) {
  programa(QStringLiteral("externo"));
  // The same kind of full path that is refused in the test above is accepted once this setting
  // names it.
  qputenv("ORVOLAN_PROGRAMAS_EXTERNOS", ruta(QStringLiteral("externo")).toUtf8());
  QString destino = QStringLiteral("shell:") + ruta(QStringLiteral("externo")), parametro;
  qint64 id = 0;
  MenuExes(destino, parametro, id);
  // Removed before the checks, since a failing ASSERT would leave the test and keep the variable
  // set for the whole process.
  qunsetenv("ORVOLAN_PROGRAMAS_EXTERNOS");
  EXPECT_EQ(id, 4242);
  ASSERT_EQ(gArranques.size(), 1);
  EXPECT_EQ(gArranques[0].programa, ruta(QStringLiteral("externo")));
}

TEST_F(Servicios, WebTargetsGoToTheirOpeners) {
  // Records what the session asks to open.
  struct Navegador : NavegadorSesion {
    QStringList abiertas, modulos;
    bool AbreURL(const QString& d) override {
      abiertas << d;
      return true;
    }
    bool AbrirOrvoCore(const QString& c, bool) override {
      modulos << c;
      return true;
    }
  };
  // Shared between the installed services and the test, so the recorded lists can be read after
  // the calls.
  auto navegador = std::make_shared<Navegador>();
  ServiciosSesion servicios;
  servicios.navegador = navegador;
  InstalaServiciosSesion(servicios);
  const QStringList& abiertas = navegador->abiertas;
  const QStringList& modulos = navegador->modulos;
  // The instance name is there to be left out: LOCALHOST in the address becomes "SRV" and not
  // "SRV\INST", while port and path stay as they are.
  gDB().gServidor = QStringLiteral("SRV\\INST");
  QString pagina = QStringLiteral("shell:http://LOCALHOST:5055/stock"), parametro;
  qint64 id = 0;
  MenuExes(pagina, parametro, id);
  // For a page the id is not that of a process. The 1 just says that it was opened.
  EXPECT_EQ(id, 1);
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("http://SRV:5055/stock")});
  QString web = QStringLiteral("shell:msedge --app=https://x/?directo=1");
  // Set back to 0, or the 1 left by the page would hide a failure of this second call.
  id = 0;
  MenuExes(web, parametro, id);
  EXPECT_EQ(id, 1);
  // This target goes to the other opener, without its "shell:" but otherwise unchanged, parameters
  // included.
  EXPECT_EQ(modulos, QStringList{QStringLiteral("msedge --app=https://x/?directo=1")});
}

TEST_F(Servicios, OpenTransactionsAreCommitted) {
  abre();
  ConfirmaTransaccionesAbiertas();  // none open: nothing sent, nothing fails
  // Two nested transactions, counted as on SQL Server, where one commit lowers the count by one. A
  // single commit would leave the count at 1 and the inserted row unconfirmed.
  ejecuta("BEGIN TRANSACTION");
  ejecuta("BEGIN TRANSACTION");
  ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'T', 'x')");
  EXPECT_EQ(gDB().gCnn->tranCount(), 2);
  ConfirmaTransaccionesAbiertas();
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  EXPECT_EQ(Cfg(QStringLiteral("T")), QStringLiteral("x"));
}

TEST_F(Servicios, ServerDateIsADateToTheSecond) {
  abre();
  // Two seconds of slack, because the server date has no fraction. A reading taken at 10:00:00.900
  // would otherwise be later than the server's 10:00:00.
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
  // Starts as the opposite of what is expected, so the function has to set it.
  bool delServidor = false;
  const QDateTime f = ObtieneFechaServidor(&delServidor);
  EXPECT_TRUE(delServidor);
  EXPECT_TRUE(f.isValid());
  EXPECT_GE(f, antes);
  EXPECT_EQ(f.time().msec(), 0);
}

TEST_F(Servicios, AServerDateThatCannotBeReadSaysWhereItCameFrom) {
  // The replacement is a valid query that gives a number under another column name. The date
  // therefore fails while being read and not because the query is refused.
  sustituyeConsulta(QStringLiteral("select  getDate()"), QStringLiteral("SELECT 1 AS otra"), -1);
  abre();
  ejecuta(
      "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'FECHAOPERHASTA', "
      "'31/12/2024')");
  // With gUtilizarFechaDia on, the date comes from the FECHAOPERHASTA setting, read day first.
  // With it off, it comes from the local clock. In both cases the flag must say that the server
  // did not give it.
  for (const bool fechaDia : {true, false}) {
    gUtilizarFechaDia = fechaDia;
    bool delServidor = true;
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime f = ObtieneFechaServidor(&delServidor);
    EXPECT_FALSE(delServidor) << fechaDia;
    if (fechaDia)
      EXPECT_EQ(f.date(), QDate(2024, 12, 31));
    else
      EXPECT_GE(f, antes);
  }
  // A global that outlives the loop, so it is put back for whatever runs next.
  gUtilizarFechaDia = false;
}

TEST_F(Servicios, AdministratorFlagAndUsersWarehouse) {
  abre();
  agregaUsuario(QStringLiteral("JEFE"), QStringLiteral("x"), true);
  agregaUsuario(QStringLiteral("ANA"), QStringLiteral("x"), false);
  for (auto [nombre, esperado] : {std::pair{"JEFE", true}, {"ANA", false}, {"NADIE", false}}) {
    QString u = QString::fromLatin1(nombre);
    EXPECT_EQ(EsUsuarioAdministrador(u), esperado) << nombre;
  }
  // Codes are stored right-aligned in four characters, hence the blanks here and the trimming of
  // the result below.
  ejecuta("UPDATE TA_USUARIOS SET IdDeposito = '   2', UNEGOCIO = '   9' WHERE NOMBRE = 'ANA'");
  ejecuta(
      "INSERT INTO V_TA_DEPOSITO (IDDEPOSITO, DESCRIPCION, UNIDADNEGOCIO) VALUES "
      "('   1', 'a', '   9'), ('   2', 'b', '   9'), ('   3', 'c', '   9')");
  ejecuta(
      "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
      "'DEPOSITO_CENTRODISTRIBUCION', '   3')");
  // Warehouses 1, 2 and 3 belong to the user's unit, and 3 is the distribution centre. The search
  // reaches the user's own 2 first and ends there.
  QString u = QStringLiteral("ANA"), motivo;
  bool diferencia = false, bloqueadas = false;
  EXPECT_EQ(ObtieneDepositosUsuario(u, diferencia, motivo, bloqueadas).trimmed(),
            QStringLiteral("2"));
}

TEST_F(Servicios, UsersWarehouseWalk) {
  abre();
  agregaUsuario(QStringLiteral("ANA"), QStringLiteral("x"), false);
  // The search goes through the unit's warehouses and ends at the user's own or at the centre,
  // whichever comes first. Ending at the centre gives the centre. Otherwise a default passed on
  // the way wins over the user's own: with 1,2,3, own 2 and default 1 the answer is 1. The last
  // row shows the unit's associated list replacing the user's own warehouse.
  const struct {
    const char* depositos;  // warehouses of the unit
    const char* propio;
    const char* centro;
    const char* defecto;
    const char* asociados;  // DEPOSITOSASOCIADOS of the unit row
    const char* esperado;
  } casos[] = {
      {"1,2,3", "2", "3", "", "", "2"},    // stops at the user's before the centre
      {"1,4", "9", "3", "1", "", "1"},     // ends on 4, the default seen on the way wins
      {"1,2,3", "2", "1", "", "", "1"},    // the centre first
      {"1,2,3", "2", "", "1", "", "1"},    // the default seen before the user's wins
      {"1,2,3", "9", "2", "1", "", "2"},   // never over the centre
      {"", "5", "", "", "", "5"},          // no warehouses: the user's own
      {"1,2", "2", "", "", "7,8", "7,8"},  // the unit's associated warehouses
  };
  for (const auto& c : casos) {
    // The tables are emptied for each case while the user stays, so a centre or a unit row of one
    // case cannot decide the next.
    ejecuta("DELETE FROM V_TA_DEPOSITO");
    ejecuta("DELETE FROM V_TA_UNIDADNEGOCIO");
    ejecuta("DELETE FROM TA_CONFIGURACION");
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET IdDeposito = '%1', UNEGOCIO = '   9'")
                .arg(QString::fromLatin1(c.propio)));
    // SkipEmptyParts matters for the case without warehouses: an empty text would otherwise give
    // one part and insert a warehouse with no code.
    for (const QString& d : QString::fromLatin1(c.depositos).split(',', Qt::SkipEmptyParts))
      ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IDDEPOSITO, DESCRIPCION, UNIDADNEGOCIO) "
                             "VALUES ('%1', 'd', '   9')")
                  .arg(d));
    // The unit row is left out altogether when the case has no associated warehouses, so those
    // cases also cover a unit that is missing from its table.
    if (*c.asociados)
      ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, DEPOSITOSASOCIADOS) VALUES "
                             "('   9', '%1')")
                  .arg(QString::fromLatin1(c.asociados)));
    // Both settings are written in each case, empty where the case has none, so an empty code has
    // to count as not configured.
    ejecuta(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                       "'DEPOSITO_CENTRODISTRIBUCION', '%1'), ('DATOS', 'DEPOSITODEFAULT', '%2')")
            .arg(QString::fromLatin1(c.centro), QString::fromLatin1(c.defecto)));
    QString u = QStringLiteral("ANA"), motivo;
    bool diferencia = false, bloqueadas = false;
    EXPECT_EQ(ObtieneDepositosUsuario(u, diferencia, motivo, bloqueadas).trimmed(),
              QString::fromLatin1(c.esperado))
        << c.depositos << " " << c.propio;
  }
}

TEST_F(Servicios, FailedLoginAuditRowFlags) {
  abre();
  gUsuarioLogeado = QStringLiteral("O'Brien");
  // The error flag outranks the others: new together with error gives ER, not A. New and changed
  // gives A, changed alone M, and neither of them B.
  const struct {
    bool nuevo, cambio, error;
    const char* tipo;
  } casos[] = {{true, true, false, "A"},
               {false, true, false, "M"},
               {false, false, false, "B"},
               {true, false, true, "ER"}};
  for (const auto& c : casos) {
    // Set again on each turn, because the call replaces a blank complement with "0" in the
    // caller's own variable.
    QString complemento = QStringLiteral(" ");
    GrabaBuchon(QStringLiteral("IR"), QStringLiteral("000100000001X"), complemento, c.nuevo,
                c.cambio, false, QString(300, QLatin1Char('d')),
                QStringLiteral("1234567890123456789"), c.error);
    EXPECT_EQ(complemento, QStringLiteral("0"));
    // Sorted downwards because each turn adds a row and the value read is that of the first row
    // returned.
    EXPECT_EQ(valor("SELECT Tipo_accion FROM V_MV_CPTEACCIONES ORDER BY Id DESC").toString(),
              QString::fromLatin1(c.tipo));
  }
  // The apostrophe must reach the table as part of the name. The four rows share this user, so it
  // does not matter which one is read.
  EXPECT_EQ(valor("SELECT Usuario FROM V_MV_CPTEACCIONES").toString(), QStringLiteral("O'Brien"));
  EXPECT_EQ(valor("SELECT TC FROM V_MV_CPTEACCIONES").toString(), QStringLiteral("IR"));
  // Long values are cut to fit and the row is still written: 300 letters become 255, and the
  // account of 19 digits keeps its first 15.
  EXPECT_EQ(valor("SELECT LEN(SYSTEMUSER) FROM V_MV_CPTEACCIONES").toInt(), 255);
  EXPECT_EQ(valor("SELECT Cuenta FROM V_MV_CPTEACCIONES").toString(),
            QStringLiteral("123456789012345"));
  EXPECT_FALSE(valor("SELECT FECHAHORA FROM V_MV_CPTEACCIONES").isNull());
}

TEST_F(Servicios, StatusBarAddsTheMissingCashBoxOnce) {
  abre();
  gUsuarioLogeado = QStringLiteral("ANA");
  gCaja = QStringLiteral("3");
  BarraEstado barra;
  barra.resize(800, 24);
  // Cash box 3 is not in the table, so filling the bar adds it with the code aligned to four
  // characters and the description "CAJA 3". The panel then shows number and description together
  // as "3 CAJA 3".
  InicializaBarraEstado(barra, QString());
  EXPECT_EQ(barra.Panel(QStringLiteral("SERVER"))->text(), QStringLiteral("Srv: sqlite"));
  EXPECT_EQ(barra.Panel(QStringLiteral("USUARIO"))->text(), QStringLiteral("Uid: ANA"));
  EXPECT_EQ(barra.Panel(QStringLiteral("CAJA"))->text(), QStringLiteral("3 CAJA 3"));
  EXPECT_EQ(valor("SELECT IdCajas FROM V_TA_CAJAS WHERE DESCRIPCION = 'CAJA 3'").toString(),
            QStringLiteral("   3"));
  InicializaBarraEstado(barra, QStringLiteral("hola"));
  EXPECT_EQ(barra.Panel(QStringLiteral("MENSAJE"))->text(), QStringLiteral("hola"));
  // The second filling finds the row added by the first and must not add another.
  EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_CAJAS").toInt(), 1);
  BarraEstado otra;
  // With neither user nor cash box set, the bar falls back on the database login for the user, and
  // it puts "1" into gCaja itself, not just into its panel.
  gUsuarioLogeado.clear();
  gCaja.clear();
  InicializaBarraEstado(otra, QString());
  EXPECT_EQ(gCaja, QStringLiteral("1"));
  EXPECT_EQ(otra.Panel(QStringLiteral("USUARIO"))->text(), QStringLiteral("Uid: ") + base_);
}

// A station left open overnight shows the new day's date, and goes on watching for the next.
TEST_F(Servicios, StatusBarDateMovesOnAtMidnight) {
  // 150 milliseconds before midnight, so a timer set for the change of day fires soon enough to
  // wait for.
  QDateTime ahora(QDate(2026, 12, 27), QTime(23, 59, 59, 850));
  // The clock reads the variable by reference, so assigning to it moves the time. It has to be in
  // place before the bar is built, because the bar already shows its date at that point.
  FijaRelojBarraEstado([&] { return ahora; });
  BarraEstado barra;
  QLabel* fecha = barra.Panel(6);
  EXPECT_EQ(fecha->text(), vb::Format(QDate(2026, 12, 27), QStringLiteral("Short Date")));
  // Moved on before any event is processed. The timer runs in real time, but the date it writes
  // comes from this clock.
  ahora = QDateTime(QDate(2026, 12, 28), QTime(0, 0, 0, 20));
  QElapsedTimer espera;
  espera.start();
  const QString manana = vb::Format(QDate(2026, 12, 28), QStringLiteral("Short Date"));
  // The timer can fire only while events are processed. The limit of three seconds turns a date
  // that does not change into a failed check and not an endless loop.
  while (fecha->text() != manana && espera.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Taken out before the checks, because the clock refers to a local variable that is gone once
  // the test returns.
  FijaRelojBarraEstado(nullptr);
  EXPECT_EQ(fecha->text(), manana);
  // After the change of day a timer must be running again, or the date would move once and then
  // stand still on the following night.
  const QTimer* siguiente = barra.findChild<QTimer*>();
  ASSERT_NE(siguiente, nullptr);
  EXPECT_TRUE(siguiente->isActive());
}

// The panels stand side by side inside the bar, none over another: a database path the bar
// can hold is shown whole (the empty message panel gives up its room first), a longer one is
// cut, whole in its tooltip.
TEST_F(Servicios, StatusBarPanelsStandSideBySideWhateverTheDatabasePath) {
  abre();
  // The two paths are 64 and 224 characters long, 24 of them being the fixed parts around the
  // filling. The first has to fit in a bar 1366 wide and the second must not.
  for (int largo : {40, 200}) {
    SCOPED_TRACE(largo);
    const QString ruta = QStringLiteral("/srv/orvolan/") + QString(largo, QLatin1Char('x')) +
                         QStringLiteral("/EMPRESA.db");
    gDB().gDBName = ruta;
    QWidget ventana;
    ventana.resize(1366, 60);
    // The window owns the bar and deletes it when it goes out of scope at the end of each turn.
    auto* barra = new BarraEstado(&ventana);
    barra->setGeometry(0, 30, 1366, 24);
    ventana.show();
    InicializaBarraEstado(*barra, QString());
    // Lets pending layout and resize events run, so that the positions measured below are the
    // final ones.
    QApplication::processEvents();
    QLabel* base = barra->Panel(QStringLiteral("BASEDEDATOS"));
    EXPECT_EQ(base->toolTip(), QStringLiteral("Db: ") + ruta);
    // A text counts as shown whole when its width in the label's font is no more than the room
    // inside the label.
    const bool entera =
        base->fontMetrics().horizontalAdvance(base->text()) <= base->contentsRect().width();
    EXPECT_EQ(entera, largo == 40);
    // In Qt right() is left plus width minus 1, so a panel at 0 with width 100 ends at 99 and its
    // neighbour may start at 100. The strict comparison therefore allows panels that touch but
    // none that overlap.
    for (int i = 1; i < 7; ++i)
      EXPECT_LT(barra->Panel(i)->geometry().right(), barra->Panel(i + 1)->geometry().left())
          << barra->Panel(i)->objectName().toStdString();
    EXPECT_LE(barra->Panel(7)->geometry().right(), barra->width());
  }
}

TEST_F(Servicios, StatisticsDatabaseGivesTheTimeout) {
  abre();
  // No statistics database: 45 and no message.
  VerificaConexionKV();
  EXPECT_EQ(gTimeOut, 45);
  EXPECT_FALSE(gDBKV().gOpenFlag);
  const QString kv = creaBase(QStringLiteral("estadisticas.db"));
  qputenv("ORVOLAN_KV_BASE", kv.toUtf8());
  VerificaConexionKV();
  EXPECT_TRUE(gDBKV().gOpenFlag);
  // No password is made up from the database name: the installation gives it or none.
  EXPECT_EQ(gDBKV().gUsuario, kv);
  EXPECT_EQ(gDBKV().gUserPassWord, QString());
  EXPECT_EQ(gTimeOut, 45);
  // The missing setting is stored as 0 while gTimeOut becomes 45, so 0 counts as not configured.
  // The 30 saved next is taken as it is.
  EXPECT_EQ(CfgKV(QStringLiteral("TimeOut")), QStringLiteral("0"));  // written back
  GrabaCfgKV(QStringLiteral("TimeOut"), 30, QString(), false, QStringLiteral("BaseDeDatos"));
  // The saved value reaches gTimeOut when the connection is verified again, not at the moment of
  // saving.
  VerificaConexionKV();
  qunsetenv("ORVOLAN_KV_BASE");
  EXPECT_EQ(gTimeOut, 30);
  // The port is the one value filled in, and by itself it is not enough for a remote connection.
  QString s, b, u, c, t, puerto = QStringLiteral(" 3306 ");
  EXPECT_FALSE(ConexionBaseRemota(s, b, u, c, t, puerto));
}

// The suite's statistics database and central server log in with its own built-in texts,
// which the installation's settings carry.
TEST(AjustesDeInstalacion, TheShippedSettingsCarryTheSuitesOwnLogins) {
  const struct {
    const char* clave;
    const char* valor;
  } casos[] = {{"KV_BASE", "QRZ_MUESTRALIAS"},
               {"KV_USUARIO", "QRZ_MUESTRALIAS"},
               {"KV_CLAVE", "QRZ_MUESTRALIAS"},
               {"REMOTO_BASE", "PRONOMBRALES"},
               {"REMOTO_CLAVE", "PRONOMBRALES"}};
  // Read from the settings file itself with an empty default, so a missing key fails the
  // comparison and is named in the output.
  for (const auto& c : casos)
    EXPECT_EQ(gIni().LeeValorIni(QStringLiteral(ORV_INSTALACION_CFG), QStringLiteral("Instalacion"),
                                 QLatin1String(c.clave), QString()),
              QLatin1String(c.valor))
        << c.clave;
}

TEST_F(Servicios, BusinessUnitIdentityFallsBackToTheCompany) {
  abre();
  // Unit 1 has its own name and tax number. Unit 2 has a name but an empty Cuit, which is the case
  // that sends name and number back to the company.
  ejecuta(
      "INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, razon_social, Cuit, PDV) VALUES "
      "('   1', 'Unidad Uno', '20-1', ' 005'), ('   2', 'Sin Cuit', '', '7')");
  // The tax condition is stored per unit under a key that ends in the code without its padding,
  // here 1. Unit 2 has no such key and is expected to give a single blank.
  ejecuta(
      "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'NOMBRE', 'Empresa'), "
      "('DATOS', 'CUIT', '30-9'), ('DATOS', 'CALLE', 'Calle'), ('DATOS', 'NUMERO', '12'), "
      "('DATOS', 'CONDICIONIVA_UN_1', ' RI '), ('DATOS', 'INICIOACTIVIDADES', ' 2010 ')");
  const struct {
    const char* unidad;
    const char* razon;
    const char* cuit;
    const char* iva;
    const char* pdv;
    const char* inicio;
  } casos[] = {
      {"1", "Unidad Uno", "20-1", "RI", "005", "2010"},  // per-unit start missing: company's
      {"   1", "Unidad Uno", "20-1", "RI", "005", "2010"},
      {"2", "Empresa", "30-9", " ", "7", "2010"},
      {"", "Empresa", "30-9", " ", "", "2010"},
  };
  for (const auto& c : casos) {
    // Declared inside the loop, so a value left unset by one call cannot pass for the result of
    // the previous unit.
    QString unidad = QString::fromLatin1(c.unidad), razon, cuit, inicio, iibb, iva, pdv, domicilio;
    ObtieneDatosEmpresa(unidad, razon, cuit, inicio, iibb, iva, pdv, domicilio);
    EXPECT_EQ(razon, QString::fromLatin1(c.razon)) << c.unidad;
    EXPECT_EQ(cuit, QString::fromLatin1(c.cuit)) << c.unidad;
    EXPECT_EQ(iva, QString::fromLatin1(c.iva)) << c.unidad;
    EXPECT_EQ(pdv, QString::fromLatin1(c.pdv)) << c.unidad;
    EXPECT_EQ(inicio, QString::fromLatin1(c.inicio)) << c.unidad;
    EXPECT_EQ(domicilio, QStringLiteral("Calle 12     ")) << c.unidad;  // missing floor and flat
  }
}

TEST_F(Servicios, ExplicitCentralServerMarksItsPointOfSale) {
  abre();
  const QString central = creaBase(QStringLiteral("central.db"));
  ejecuta("INSERT INTO V_TA_TPV (CODIGO, CONECTADO) VALUES ('   7', 0)");
  // The server is given with a protocol in front, which is dropped as ObtieneIP does, and the
  // terminal "7" has to find the row stored as "   7".
  QString servidor = QStringLiteral("tcp/sqlite"), base = central, u = QStringLiteral("u"),
          c = QStringLiteral("c"), terminal = QStringLiteral("7"), puerto;
  EXPECT_TRUE(ConexionBaseRemota(servidor, base, u, c, terminal, puerto));
  EXPECT_EQ(gDBRemota().gServidor, QStringLiteral("sqlite"));
  EXPECT_EQ(valor("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   7'").toInt(), 1);
  EXPECT_TRUE(gServidorRemoto.isEmpty());  // kept only for the settings path

  // A database file that does not exist makes the second attempt fail. The terminal was marked as
  // connected by the first one, so the 0 expected below must have been written by this failure.
  base = ruta(QStringLiteral("no-existe.db"));
  EXPECT_FALSE(ConexionBaseRemota(servidor, base, u, c, terminal, puerto));
  EXPECT_EQ(valor("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   7'").toInt(), 0);
  EXPECT_FALSE(
      valor("SELECT ULTIMA_DETECCION FROM V_TA_TPV WHERE CODIGO = '   7'").toString().isEmpty());
}

// Gives just the permission bits, with the file type masked off. A file that cannot be examined
// gives -1, which equals no expected mode, so a missing file fails the check too.
int modo(const QString& ruta) {
  struct stat st {};
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 0777)
                                                               : -1;
}

TEST_F(Servicios, SecretsOnDiskAreReadableByTheirOwnerOnly) {
  // A new installation: the enciphering key is made and written to orvolan.cfg.
  qunsetenv("ORVOLAN_CLAVE_CIFRADO");
  // A data folder an earlier installation left open to everyone.
  ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("datos"))));
  ::chmod(QFile::encodeName(ruta(QStringLiteral("datos"))).constData(), 0755);
  QString error;
  ASSERT_TRUE(PreparaBaseDemo(dir_.path(), &error)) << error.toStdString();
  EXPECT_FALSE(AjusteInstalacion(QStringLiteral("CLAVE_CIFRADO")).isEmpty());
  // The modes are octal: 0600 lets the owner read and write, and the folder needs 0700 because
  // entering it takes the execute bit. The folder existed with 0755, so the preparation must
  // tighten what it finds and not just what it creates.
  const std::pair<const char*, int> casos[] = {
      {"orvolan.cfg", 0600}, {"BASES.TXT", 0600}, {"datos/demo.db", 0600}, {"datos", 0700}};
  for (const auto& [nombre, esperado] : casos)
    EXPECT_EQ(modo(ruta(QString::fromLatin1(nombre))), esperado) << nombre;

  // A BASES.TXT of an earlier version, readable by everyone, is closed on the next entry.
  ::chmod(QFile::encodeName(ruta(QStringLiteral("BASES.TXT"))).constData(), 0644);
  bool oracle = false;
  AgregaBaseArchivo(QStringLiteral("OTRA"), QStringLiteral("B"), QStringLiteral("u"),
                    QStringLiteral("x"), QStringLiteral("SRV"), QString(), oracle);
  EXPECT_EQ(modo(ruta(QStringLiteral("BASES.TXT"))), 0600);
}

TEST_F(Servicios, ADemoFolderWithASemicolonGetsItsDatabase) {
  // The folder name looks like the end of one connection setting and the start of another. Pasted
  // unquoted into a connection text, it would name the database "otra".
  const QString carpeta = ruta(QStringLiteral("uno;Database=otra"));
  ASSERT_TRUE(QDir().mkpath(carpeta));
  QString error;
  ASSERT_TRUE(PreparaBaseDemo(carpeta, &error)) << error.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("datos/demo.db"))));
  // A relative name, so this looks in the working directory, where a database called "otra" would
  // have landed.
  EXPECT_FALSE(QFile::exists(QStringLiteral("otra")));
}

TEST_F(Servicios, DemoDatabaseIsCreatedOnceAndItsAdministratorLogsIn) {
  QString error;
  ASSERT_TRUE(PreparaBaseDemo(dir_.path(), &error)) << error.toStdString();
  const QString demo = ruta(QStringLiteral("datos/demo.db"));
  ASSERT_TRUE(QFile::exists(demo));
  // The file's time is kept so that the second preparation can be shown to leave the existing
  // database untouched.
  const QDateTime creada = QFileInfo(demo).lastModified();
  ASSERT_TRUE(PreparaBaseDemo(dir_.path(), &error));  // never over an existing one
  EXPECT_EQ(QFileInfo(demo).lastModified(), creada);
  // An empty file in its place is made anew as a missing one is.
  ASSERT_TRUE(QFile::resize(demo, 0));
  ASSERT_TRUE(PreparaBaseDemo(dir_.path(), &error)) << error.toStdString();
  EXPECT_GT(QFileInfo(demo).size(), 0);
  // The name with ".nueva" must not remain beside the finished database once the preparation has
  // ended.
  EXPECT_FALSE(QFile::exists(demo + QStringLiteral(".nueva")));

  RegistraDialogoAcceso();
  int mostrados = 0;
  respondeDialogo([&](frmAcceso& f) {
    ++mostrados;
    // The preparation also registered the demo in the list of connections, so the handler has to
    // type no server or database, just the user and password.
    ASSERT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.lstBases->item(0)->text(), QStringLiteral("DEMO / SQLITE"));
    f.show();
    // Keeps a picture of the dialog among the test's output files. No check depends on it.
    f.grab().save(testing_support::outputDir(QStringLiteral("session")) +
                  QStringLiteral("/frmAcceso-demo.png"));
    f.TxtUserId->setText(QStringLiteral("ADMIN"));
    f.TxtUserPassword->setText(QStringLiteral("admin"));
    f.Conectar();
  });
  // The line carries no keys, so the start-up has to get the connection and the login from the
  // dialog.
  QString linea = QStringLiteral(" "), cadena;
  try {
    VerificaConexion(false, linea, cadena, 3);
  } catch (const vb::EndOfProgram&) {
    FAIL() << "the demo administrator could not log in";
  }
  EXPECT_EQ(mostrados, 1);
  EXPECT_EQ(gUsuarioLogeado, QStringLiteral("ADMIN"));
  EXPECT_TRUE(gDB().gEsAdmin);
  // The session holds the short name registered for the demo, although the file lies under
  // datos/demo.db.
  EXPECT_EQ(gDB().gDBName, QStringLiteral("demo"));
  EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
  EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
}

}  // namespace
