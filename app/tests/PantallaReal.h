#pragma once
// A real X display for the tests that need a window manager: Xvfb on a display of its own and
// openbox on it; what the window manager says of the windows; real message boxes answered by
// a click; keys and clicks through the X server (xdotool), as a hand gives them.

#include "platform/dialogs/DialogHook.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/QtDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include <unistd.h>

namespace pantalla_real {

// Runs events until cond holds or ms pass.
inline bool Espera(const std::function<bool()>& cond, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

// The X window ids a root property lists (xprop's "window id # 0x..., 0x...").
inline QList<quint64> VentanasRaiz(const char* propiedad) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(propiedad)});
  p.waitForFinished(5000);
  const QString salida = QString::fromLatin1(p.readAllStandardOutput());
  QList<quint64> r;
  const qsizetype igual = salida.indexOf(QLatin1Char('#'));
  if (igual < 0) return r;
  for (const QString& id : salida.mid(igual + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
    r << id.trimmed().toULongLong(nullptr, 16);
  return r;
}

// xdotool with its arguments; the program answers what it sends while it runs.
inline bool Xdotool(const QStringList& argumentos) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty()) return false;
  QProcess p;
  p.start(xdotool, argumentos);
  if (!p.waitForStarted(5000)) return false;
  return Espera([&] { return p.state() == QProcess::NotRunning; }, 10000) && p.exitCode() == 0;
}

// Real message boxes, as the program shows them, each answered after a moment by a click on
// the button of the answer given: the windows go through every activation the user sees. A box
// whose owner is given takes it instead of the active window.
class CajasReales : public dialogs::DialogHook {
 public:
  explicit CajasReales(QList<int> respuestas, QList<QWidget*> duenos = {})
      : respuestas_(std::move(respuestas)), duenos_(std::move(duenos)) {
    dialogs::installHook(this);
  }
  ~CajasReales() override { dialogs::removeHook(this); }
  int msgBox(const QString& prompt, int buttons, const QString& title) override {
    vistas << prompt;
    const int respuesta = respuestas_.isEmpty() ? dialogs::vbCancel : respuestas_.takeFirst();
    QWidget* dueno = duenos_.isEmpty() ? nullptr : duenos_.takeFirst();
    QMessageBox* box = dueno ? dialogs::QtDialogs::createMessageBox(prompt, buttons, title, dueno)
                             : dialogs::QtDialogs::createMessageBox(prompt, buttons, title);
    QTimer::singleShot(300, box, [box, respuesta] {
      for (QAbstractButton* b : box->buttons())
        if (b->property("vbAnswer").toInt() == respuesta) b->click();
    });
    box->exec();
    const int r = dialogs::QtDialogs::answerOf(box);
    delete box;
    return r;
  }
  bool inputBox(const QString&, const QString&, const QString&, QString*) override {
    ADD_FAILURE() << "no input box expected";
    return false;
  }
  QStringList vistas;

 private:
  QList<int> respuestas_;
  QList<QWidget*> duenos_;
};

// Xvfb on a display it chooses and openbox on it; both stop with the object.
class Pantalla {
 public:
  // False, with the reason, when the tools are missing (the caller skips) or do not start.
  bool Inicia(QString& motivo) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty() || xdotool.isEmpty()) {
      motivo = QStringLiteral(
          "Xvfb, openbox, xprop or xdotool is not installed (scripts/install-deps installs xvfb, "
          "openbox, x11-utils and xdotool)");
      faltan = true;
      return false;
    }
    int tubo[2];
    if (pipe(tubo) != 0) return motivo = QStringLiteral("no pipe"), false;
    servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servidor_.setChildProcessModifier([fd = tubo[1]] { dup2(fd, 3); });
    servidor_.start(
        xvfb, {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
               QStringLiteral("tcp")});
    ::close(tubo[1]);
    const bool empezo = servidor_.waitForStarted(10000);
    QByteArray numero;
    char ch;
    while (empezo && ::read(tubo[0], &ch, 1) == 1 && ch != '\n') numero += ch;
    ::close(tubo[0]);
    if (numero.isEmpty()) return motivo = QStringLiteral("Xvfb did not say its display"), false;
    display = QStringLiteral(":") + QString::fromLatin1(numero);
    env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    gestor_.setProcessEnvironment(env);
    gestor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gestor_.start(openbox, {QStringLiteral("--sm-disable")});
    if (!gestor_.waitForStarted(10000)) return motivo = QStringLiteral("openbox"), false;
    // openbox is up once it names itself on the root window.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
      QProcess p;
      p.setProcessEnvironment(env);
      p.start(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      p.waitForFinished(5000);
      if (p.readAllStandardOutput().contains("window id")) return true;
      QThread::msleep(100);
    }
    motivo = QStringLiteral("openbox did not start on ") + display;
    return false;
  }
  ~Pantalla() {
    for (QProcess* p : {&gestor_, &servidor_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill(), p->waitForFinished();
    }
  }
  // This test program again on the display, running only the filter's tests, with marca set
  // in its environment; its output, and whether it ended well within the time.
  bool Ejecuta(const QString& filtro, const char* marca, QString& salida) {
    QProcess prueba;
    QProcessEnvironment e = env;
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    e.insert(QString::fromLatin1(marca), QStringLiteral("1"));
    prueba.setProcessEnvironment(e);
    prueba.setProcessChannelMode(QProcess::MergedChannels);
    prueba.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + filtro});
    const bool termino = prueba.waitForFinished(180000);
    if (!termino) prueba.kill(), prueba.waitForFinished();
    salida = QString::fromLocal8Bit(prueba.readAll());
    return termino && prueba.exitStatus() == QProcess::NormalExit && prueba.exitCode() == 0;
  }

  QString display;
  QProcessEnvironment env;
  bool faltan = false;

 private:
  QProcess servidor_, gestor_;
};

}  // namespace pantalla_real
