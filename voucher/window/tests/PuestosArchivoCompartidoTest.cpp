// Two workstations on one embedded database file, each its own process with its own state
// folder, saving receipts through the real window offscreen, while a third process keeps
// opening, reading and closing the same file with plain SQLite; each station is killed
// (SIGKILL) at a random moment, for several rounds. Every save a station was told of is in
// the file with that station's mark, no number is held by two vouchers, the file stays sound,
// and while a station runs the system's lock table shows it holding the file. Every process
// is this test program run again on a child's test.

#include "voucher/window/tests/ChoqueGrabacionPrueba.h"
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/testing/FileLocks.h"
#include "platform/forms/testing/FormDriver.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/BusquedaCodigo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

using choque_prueba::CajasAnotadas;
using forms::testing::FormDriver;
namespace c = stock::col;

constexpr char kPuesto[] = "ORV_PUESTO_HIJO";
constexpr char kMarca[] = "ORV_PUESTO_MARCA";
constexpr char kLector[] = "ORV_LECTOR_HIJO";

// The operator's answers, and the number the window shows once its save is through (the
// proof-print question comes only after the commit).
// Installed over the window driver's script, which would fail on any box.
class CajasPuesto : public CajasAnotadas {
 public:
  explicit CajasPuesto(vwin::FrmZxAlmacen& v) : v_(v) {}
  int msgBox(const QString& prompt, int buttons, const QString& title) override {
    if (prompt.contains(QStringLiteral("Testigo de Cargas"))) grabado = v_.NumeroComprobante();
    return CajasAnotadas::msgBox(prompt, buttons, title);
  }
  QString grabado;

 private:
  vwin::FrmZxAlmacen& v_;
};

// A station: the real window on the shared file. Lines: "LISTO" once open, "G key mark" per
// save the window reported, "F boxes" per save it refused.
class PuestoHijo : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    ruta_ = qEnvironmentVariable(kPuesto);
    if (ruta_.isEmpty()) GTEST_SKIP() << "run by PuestosArchivoCompartido only";
    // A program folder and a state folder of the station's own; no database of its own.
    BaseDatosPrueba::SetUp();
    qputenv("XDG_STATE_HOME", dir_.filePath(QStringLiteral("estado")).toUtf8());
    vwin::LiberaAutosave();
    ASSERT_TRUE(choque_prueba::AbreEstacion(ruta_));
  }
  QString ruta_;
};

TEST_F(PuestoHijo, GrabaEnLaVentanaHastaQueLoMaten) {
  const QString marca = qEnvironmentVariable(kMarca);
  std::printf("LISTO\n");
  std::fflush(stdout);
  for (int n = 0; n < 100000; ++n) {
    // A window for each voucher, as the operator opens one.
    vwin::LiberaAutosave();
    vwin::FrmZxAlmacen& v = Abre(QString());
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    FormDriver d(&v);
    CajasPuesto cajas(v);
    Nuevo(v, choque_prueba::kTipo, QStringLiteral("1"));
    const QString propia = marca + QString::number(n);
    v.PonCampo(QStringLiteral("ControladoPor"), propia);
    const long fila = v.Grilla().Rows() - 1;
    d.ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Articulo);
    d.Type(QStringLiteral("101\r"));
    d.ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Cantidad);
    d.Type(QString::number(n % 7 + 1) + QLatin1Char('\r'));
    d.Press(113);  // F2
    if (!cajas.grabado.isEmpty() && !v.Estado().mHayError)
      std::printf("G %s %s\n", qPrintable(cajas.grabado), qPrintable(propia));
    else
      std::printf("F %s\n", qPrintable(cajas.vistas.join(" / ").simplified()));
    std::fflush(stdout);
  }
}

// The outside reader: opens the file with plain SQLite, reads, closes, again and again.
TEST(LectorHijo, AbreLeeYCierraHastaQueLoMaten) {
  const QByteArray ruta = QFile::encodeName(qEnvironmentVariable(kLector));
  if (ruta.isEmpty()) GTEST_SKIP() << "run by PuestosArchivoCompartido only";
  std::printf("LISTO\n");
  std::fflush(stdout);
  for (;;) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      sqlite3_exec(db, "SELECT COUNT(*) FROM ZX_ALMACEN", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    QThread::msleep(QRandomGenerator::global()->bounded(5, 30));
  }
}

// A child process and what it has written so far.
struct Hijo {
  QProcess p;
  QByteArray salida;

  ~Hijo() {
    if (p.state() != QProcess::NotRunning) mata();
  }

  void arranca(const char* variable, const QString& valor, const QString& prueba,
               const QString& marca = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), valor);
    if (!marca.isEmpty()) env.insert(QString::fromLatin1(kMarca), marca);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
  }
  void lee(int ms = 10) {
    p.waitForReadyRead(ms);
    salida += p.readAllStandardOutput();
  }
  // Reads until the text has come, or the time is out.
  bool espera(const char* texto, int veces, int ms) {
    QElapsedTimer t;
    t.start();
    while (salida.count(texto) < veces && t.elapsed() < ms && p.state() != QProcess::NotRunning)
      lee(50);
    return salida.count(texto) >= veces;
  }
  void mata() {
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    salida += p.readAllStandardOutput();
  }
  QStringList lineas() const {
    return QString::fromUtf8(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
};

class PuestosArchivoCompartido : public choque_prueba::BaseEstaciones {
 protected:
  void SetUp() override {
    BaseEstaciones::SetUp();
    LiberaInstanciasDB();  // the file is the stations' alone while they run
  }

  // key -> the marks its stock rows carry, read after a round.
  QMap<QString, QString> Marcas() {
    QMap<QString, QStringList> m;
    ado::Recordset rs;
    EXPECT_TRUE(rs.Open(QStringLiteral("SELECT DISTINCT IdComprobante, ControladoPor FROM "
                                       "ZX_ALMACEN WHERE LTRIM(TC) = 'IR'"),
                        gDB().gCnn));
    for (; rs.State() && !rs.EOF(); rs.MoveNext())
      m[rs.Fields(0).Value().toString()] << rs.Fields(1).Value().toString();
    QMap<QString, QString> r;
    for (auto it = m.begin(); it != m.end(); ++it) r[it.key()] = it.value().join('|');
    return r;
  }
};

TEST_F(PuestosArchivoCompartido, KilledStationsBesideAnOutsideReaderLoseNoSaveAndKeepTheFile) {
  const int vueltas = qEnvironmentVariableIntValue("ORV_PUESTOS_VUELTAS") > 0
                          ? qEnvironmentVariableIntValue("ORV_PUESTOS_VUELTAS")
                          : 6;
  QMap<QString, QString> dichos;  // key -> mark of every save a station was told of
  int total = 0, rechazados = 0;
  for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
    SCOPED_TRACE(vuelta);
    Hijo lector;
    lector.arranca(kLector, ruta_, QStringLiteral("LectorHijo.AbreLeeYCierraHastaQueLoMaten"));
    Hijo puestos[2];
    for (int i = 0; i < 2; ++i)
      puestos[i].arranca(kPuesto, ruta_,
                         QStringLiteral("PuestoHijo.GrabaEnLaVentanaHastaQueLoMaten"),
                         QStringLiteral("V%1P%2-").arg(vuelta).arg(i));
    ASSERT_TRUE(lector.espera("LISTO", 1, 30000));
    // Each station has saved while the reader came and went, and holds its lock on the file.
    for (Hijo& p : puestos) {
      ASSERT_TRUE(p.espera("G ", 2, 60000)) << p.salida.toStdString();
      EXPECT_TRUE(ado::testing::holdsLock(p.p.processId(), ruta_))
          << "a running station holds no lock on the database file";
    }
    for (Hijo& p : puestos) {
      QElapsedTimer t;
      t.start();
      const int ms = QRandomGenerator::global()->bounded(200, 2500);
      while (t.elapsed() < ms)
        for (Hijo& q : puestos) q.lee(5);
      p.mata();
    }
    lector.mata();

    // A number the other station took between the proposal and the check gives way to the
    // next free one: no save is refused for it. Any other refusal was shown to the operator as
    // not saved: it is no loss.
    for (Hijo& p : puestos)
      for (const QString& l : p.lineas()) {
        if (l.startsWith(QLatin1String("F "))) {
          ++rechazados;
          EXPECT_FALSE(l.contains(QStringLiteral("no está en alta ni en modificación")))
              << "a new voucher refused because its proposed number was taken: " << l.toStdString();
        }
        if (!l.startsWith(QLatin1String("G "))) continue;
        const QStringList c = l.split(QLatin1Char(' '));
        EXPECT_FALSE(dichos.contains(c.value(1)))
            << "number " << c.value(1).toStdString() << " reported saved twice";
        dichos[c.value(1)] = c.value(2);
        ++total;
      }

    EXPECT_EQ(choque_prueba::Integridad(ruta_).toStdString(), "ok");
    ASSERT_TRUE(choque_prueba::AbreEstacion(ruta_));
    EXPECT_EQ(choque_prueba::ComprobantesIncompletos(1).join('\n').toStdString(), "");
    const QMap<QString, QString> enArchivo = Marcas();
    int perdidos = 0;
    for (auto it = dichos.begin(); it != dichos.end(); ++it)
      if (enArchivo.value(it.key()) != it.value()) {
        if (++perdidos <= 5)
          ADD_FAILURE() << it.key().toStdString() << ": told saved as " << it.value().toStdString()
                        << ", the file has \"" << enArchivo.value(it.key()).toStdString() << '"';
      }
    EXPECT_EQ(perdidos, 0) << "of " << dichos.size() << " saves reported";
    LiberaInstanciasDB();
  }
  EXPECT_GT(total, 0);
  RecordProperty("grabados", total);
  RecordProperty("rechazados", rechazados);
}

}  // namespace
