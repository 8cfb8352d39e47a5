#include "platform/forms/testing/PantallaReal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace forms::testing {

namespace {

constexpr const char* kMarca = "ORV_EN_PANTALLA_REAL";

// ctest stops a test program after orv_tests' TIMEOUT (cmake/Orvolan.cmake), which it passes in
// ORV_LIMITE_CTEST_S; a program run by hand waits as long. The display's waits last as long as
// that limit allows, keeping a share of it for the program's other tests.
constexpr qint64 kSinCtestS = 600;
constexpr qint64 kResto = 150 * 1000;            // the other tests of the program
constexpr qint64 kPruebasPantalla = 150 * 1000;  // the inner run, at least
const QElapsedTimer kDesdeElInicio = [] {
  QElapsedTimer t;
  t.start();
  return t;
}();

qint64 LimiteCtestMs() {
  bool ok = false;
  const qint64 s = qEnvironmentVariableIntValue("ORV_LIMITE_CTEST_S", &ok);
  return (ok && s > 0 ? s : kSinCtestS) * 1000;
}

QString Programa(const char* nombre) {
  return QStandardPaths::findExecutable(QString::fromLatin1(nombre));
}

QString CargaDelSistema() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).section(' ', 0, 0)
                                     : QStringLiteral("?");
}

// The line a child writes on fd, waited for until plazo; false when none came whole.
bool LeeLinea(int fd, const QDeadlineTimer& plazo, QByteArray* linea) {
  while (true) {
    pollfd p{fd, POLLIN, 0};
    const int listo = ::poll(&p, 1, int(plazo.remainingTime()));
    if (listo < 0 && errno == EINTR) continue;
    char ch = 0;
    if (listo != 1 || ::read(fd, &ch, 1) != 1) return false;
    if (ch == '\n') return true;
    *linea += ch;
  }
}

// A process of the test asked to end when the test does, however it ends.
void Termina(QProcess& p) {
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished(5000);
}

struct Inicio {
  enum { Lista, Salta, Falla } estado;
  QString motivo;
};

// Xvfb on a display it chooses and openbox on it; both end with the object.
class Pantalla {
 public:
  ~Pantalla() {
    Termina(gestor_);
    Termina(servidor_);
  }

  // Each server waited for until plazo, never past it.
  Inicio Inicia(const QDeadlineTimer& plazo) {
    QElapsedTimer t;
    t.start();
    const QString display = Servidor(plazo);
    if (display.isEmpty() && servidor_.state() == QProcess::Running)
      return {Inicio::Salta, QStringLiteral("Xvfb did not say its display within %1 s (load "
                                            "average %2): no real display to test on")
                                 .arg(t.elapsed() / 1000)
                                 .arg(CargaDelSistema())};
    if (display.isEmpty()) return {Inicio::Falla, QStringLiteral("Xvfb ended without a display")};
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    gestor_.setProcessEnvironment(env);
    gestor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gestor_.start(Programa("openbox"), {QStringLiteral("--sm-disable")});
    if (!gestor_.waitForStarted(int(std::max<qint64>(plazo.remainingTime(), 1))))
      return {Inicio::Falla, QStringLiteral("openbox did not start: ") + gestor_.errorString()};
    const bool listo = GestorListo(plazo);
    if (gestor_.state() != QProcess::Running)
      return {
          Inicio::Falla,
          QStringLiteral("openbox ended on %1 with code %2").arg(display).arg(gestor_.exitCode())};
    if (!listo)
      return {Inicio::Salta, QStringLiteral("openbox did not name itself on the root window of %1 "
                                            "within %2 s (load average %3): the window manager "
                                            "the tests need is not there")
                                 .arg(display)
                                 .arg(t.elapsed() / 1000)
                                 .arg(CargaDelSistema())};
    return {Inicio::Lista, {}};
  }

  QProcessEnvironment env;

 private:
  // Xvfb names the display it took on the descriptor it is given; empty when it did not.
  QString Servidor(const QDeadlineTimer& plazo) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return {};
    servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servidor_.setChildProcessModifier([fd = tubo[1]] {
      // The child keeps descriptor 3 open, whichever number the pipe got.
      if (fd == 3)
        ::fcntl(fd, F_SETFD, 0);
      else
        ::dup2(fd, 3);
    });
    servidor_.start(Programa("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ::close(tubo[1]);
    QByteArray numero;
    const bool dicho = servidor_.waitForStarted(int(std::max<qint64>(plazo.remainingTime(), 1))) &&
                       LeeLinea(tubo[0], plazo, &numero);
    ::close(tubo[0]);
    return dicho && !numero.isEmpty() ? QStringLiteral(":") + QString::fromLatin1(numero)
                                      : QString();
  }

  // openbox is up once it names itself on the root window.
  bool GestorListo(const QDeadlineTimer& plazo) {
    while (!plazo.hasExpired() && gestor_.state() == QProcess::Running) {
      QProcess p;
      p.setProcessEnvironment(env);
      p.start(Programa("xprop"),
              {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      p.waitForFinished(5000);
      if (p.readAllStandardOutput().contains("window id")) return true;
      // (Waiting on openbox is what notices that it ended.)
      gestor_.waitForFinished(100);
    }
    return false;
  }

  QProcess servidor_, gestor_;
};

}  // namespace

bool EnPantallaReal() { return !qEnvironmentVariableIsEmpty(kMarca); }

void CorreEnPantallaReal(const QString& filtro, const QStringList& esperado,
                         const QProcessEnvironment& entorno) {
  if (EnPantallaReal()) GTEST_SKIP() << "already on the real display";
  for (const char* p : {"Xvfb", "openbox", "xprop", "xdotool"})
    if (Programa(p).isEmpty())
      GTEST_SKIP() << p << " is not installed (scripts/install-deps installs xvfb, openbox, "
                   << "x11-utils and xdotool)";
  // (A negative time would be a deadline that never comes.)
  const QDeadlineTimer plazo(
      std::max<qint64>(LimiteCtestMs() - kResto - kDesdeElInicio.elapsed(), 0));
  // Xvfb and openbox get what the inner run does not need, and never less than 10 s.
  const QDeadlineTimer arranque(std::max<qint64>(plazo.remainingTime() - kPruebasPantalla, 10000));
  Pantalla pantalla;
  const Inicio inicio = pantalla.Inicia(arranque);
  if (inicio.estado == Inicio::Salta) GTEST_SKIP() << inicio.motivo.toStdString();
  if (inicio.estado == Inicio::Falla) FAIL() << inicio.motivo.toStdString();

  QProcessEnvironment env = pantalla.env;
  env.insert(entorno);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QString::fromLatin1(kMarca), QStringLiteral("1"));
  QProcess prueba;
  prueba.setProcessEnvironment(env);
  prueba.setProcessChannelMode(QProcess::MergedChannels);
  prueba.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + filtro});
  QElapsedTimer t;
  t.start();
  const bool termino = prueba.waitForFinished(int(std::max<qint64>(plazo.remainingTime(), 60000)));
  if (!termino) prueba.kill(), prueba.waitForFinished();
  const QString salida = QString::fromLocal8Bit(prueba.readAll());
  const std::string s = salida.toStdString();
  ASSERT_TRUE(termino) << "the run on the real display did not end within " << t.elapsed() / 1000
                       << " s (load average " << CargaDelSistema().toStdString() << ")\n"
                       << s;
  ASSERT_EQ(prueba.exitStatus(), QProcess::NormalExit) << s;
  EXPECT_EQ(prueba.exitCode(), 0) << s;
  // A filter that ran nothing, or only skipped, proves nothing.
  EXPECT_TRUE(salida.contains(QStringLiteral("[       OK ] "))) << s;
  EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ]"))) << s;
  EXPECT_FALSE(salida.contains(QStringLiteral("[  SKIPPED ]"))) << s;
  for (const QString& e : esperado) EXPECT_TRUE(salida.contains(e)) << e.toStdString() << "\n" << s;
}

}  // namespace forms::testing
