#pragma once
// A real X display for the tests that need one: Xvfb on the display number it picks itself,
// openbox as the window manager on it, and this test program run again there, in a process of
// its own, for the tests named. Both servers end with the object.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace pantalla_real {

class PantallaReal {
 public:
  // Empty when the display is up; else why not (a missing program skips, see Falta()).
  QString Inicia() {
    for (const char* programa : {"Xvfb", "openbox", "xprop", "xdotool"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
        return falta_ = QString::fromLatin1(programa) +
                        QStringLiteral(" is not installed (scripts/install-deps)");
    int tubo[2];
    if (pipe(tubo) != 0) return QStringLiteral("no pipe");
    servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servidor_.setChildProcessModifier([fd = tubo[1]] { dup2(fd, 3); });
    servidor_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ::close(tubo[1]);
    const bool arranco = servidor_.waitForStarted(10000);
    QByteArray numero;
    char ch;
    while (arranco && ::read(tubo[0], &ch, 1) == 1 && ch != '\n') numero += ch;
    ::close(tubo[0]);
    if (numero.isEmpty()) return QStringLiteral("Xvfb did not say its display");
    entorno_ = QProcessEnvironment::systemEnvironment();
    entorno_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(numero));
    gestor_.setProcessEnvironment(entorno_);
    gestor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gestor_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!gestor_.waitForStarted(10000)) return QStringLiteral("openbox did not start");
    // openbox is up once it names itself on the root window.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
      QProcess p;
      p.setProcessEnvironment(entorno_);
      p.start(QStringLiteral("xprop"),
              {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      p.waitForFinished(5000);
      if (p.readAllStandardOutput().contains("window id")) return QString();
      QThread::msleep(100);
    }
    return QStringLiteral("openbox did not take the display");
  }
  const QString& Falta() const { return falta_; }

  // This program again on the display, under the filter, marked by the variable marca; false
  // when it did not end in two minutes.
  bool Corre(const QString& filtro, const char* marca, QString& salida, int& codigo) {
    QProcessEnvironment env = entorno_;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(marca), QStringLiteral("1"));
    QProcess prueba;
    prueba.setProcessEnvironment(env);
    prueba.setProcessChannelMode(QProcess::MergedChannels);
    prueba.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + filtro});
    const bool termino = prueba.waitForFinished(120000);
    if (!termino) prueba.kill(), prueba.waitForFinished();
    salida = QString::fromLocal8Bit(prueba.readAll());
    codigo = prueba.exitCode();
    return termino;
  }

  ~PantallaReal() {
    for (QProcess* p : {&gestor_, &servidor_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill(), p->waitForFinished();
    }
  }

 private:
  QProcess servidor_, gestor_;
  QProcessEnvironment entorno_;
  QString falta_;
};

}  // namespace pantalla_real
