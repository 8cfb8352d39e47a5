#include "platform/forms/testing/PantallaReal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace forms::testing {

namespace {

constexpr const char* kMarca = "ORV_EN_PANTALLA_REAL";

QString programa(const char* nombre) {
  return QStandardPaths::findExecutable(QString::fromLatin1(nombre));
}

// Xvfb names the display it took on the descriptor it is given.
QString arrancaServidor(QProcess& servidor) {
  int tubo[2];
  if (pipe(tubo) != 0) return {};
  servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  servidor.setChildProcessModifier([fd = tubo[1]] { dup2(fd, 3); });
  servidor.start(programa("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
  ::close(tubo[1]);
  QByteArray numero;
  char c;
  if (servidor.waitForStarted(10000))
    while (::read(tubo[0], &c, 1) == 1 && c != '\n') numero += c;
  ::close(tubo[0]);
  return numero.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(numero);
}

// openbox is up once it names itself on the root window.
bool gestorListo(const QProcessEnvironment& env) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    p.waitForFinished(5000);
    if (p.readAllStandardOutput().contains("window id")) return true;
    QThread::msleep(100);
  }
  return false;
}

bool xdotool(const QStringList& argumentos) {
  QProcess p;
  p.start(programa("xdotool"), argumentos);
  // The program answers the keys while xdotool runs.
  const bool fin = EsperaQue([&] { return p.state() == QProcess::NotRunning; }, 10000);
  QApplication::processEvents();
  return fin && p.exitCode() == 0;
}

}  // namespace

bool EnPantallaReal() { return !qEnvironmentVariableIsEmpty(kMarca); }

bool EsperaQue(const std::function<bool()>& cond, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  return true;
}

bool TeclasReales(const QStringList& teclas) {
  QStringList a{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
  return xdotool(a + teclas);
}

bool EscribeReal(const QString& texto) {
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), texto});
}

void CorreEnPantallaReal(const QString& filtro) {
  if (EnPantallaReal()) GTEST_SKIP() << "already on the real display";
  for (const char* p : {"Xvfb", "openbox", "xprop", "xdotool"})
    if (programa(p).isEmpty())
      GTEST_SKIP() << p << " is not installed (scripts/install-deps installs xvfb, openbox, "
                   << "x11-utils and xdotool)";
  QProcess servidor;
  const QString display = arrancaServidor(servidor);
  ASSERT_FALSE(display.isEmpty()) << "Xvfb did not say its display";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  QProcess gestor;
  gestor.setProcessEnvironment(env);
  gestor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  gestor.start(programa("openbox"), {QStringLiteral("--sm-disable")});
  const bool listo = gestor.waitForStarted(10000) && gestorListo(env);

  QProcess prueba;
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QString::fromLatin1(kMarca), QStringLiteral("1"));
  prueba.setProcessEnvironment(env);
  prueba.setProcessChannelMode(QProcess::MergedChannels);
  if (listo)
    prueba.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + filtro});
  const bool termino = listo && prueba.waitForFinished(120000);
  const std::string salida = QString::fromLocal8Bit(prueba.readAll()).toStdString();
  if (listo && !termino) prueba.kill(), prueba.waitForFinished();
  gestor.terminate();
  gestor.waitForFinished(5000);
  servidor.terminate();
  servidor.waitForFinished(5000);
  ASSERT_TRUE(listo) << "openbox did not start on " << display.toStdString();
  ASSERT_TRUE(termino) << salida;
  EXPECT_EQ(prueba.exitCode(), 0) << salida;
  // A filter that ran nothing, or only skipped, proves nothing.
  EXPECT_NE(salida.find("[  PASSED  ]"), std::string::npos) << salida;
  EXPECT_EQ(salida.find("[  SKIPPED ]"), std::string::npos) << salida;
}

}  // namespace forms::testing
