// On a real X server with a window manager (Xvfb and openbox, started here): the mail form a
// saved voucher opens comes up in front of the voucher window, active and modal over it, not
// behind it where the user never sees it; a report the program opens goes to the desktop; the
// first real click on Cerrar after a message closes the voucher window.

#include "app/tests/VentanaServicios.h"

#include "mail/FrmEnviar.h"
#include "platform/dialogs/DialogHook.h"
#include "platform/dialogs/QtDialogs.h"
#include "platform/grid/KeyCodes.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/UtilArchivos.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace {

using namespace ventana_servicios;

constexpr const char* kPantalla = "ORV_PANTALLA_REAL";

// ctest stops this program after orv_tests' TIMEOUT (cmake/Orvolan.cmake); the tests after
// the real display's keep a share of it. A loaded machine is slow, not broken: the display's
// waits last as long as that limit allows.
constexpr qint64 kLimiteCtestMs = 600 * 1000;
constexpr qint64 kResto = 150 * 1000;            // the other tests of this program
constexpr qint64 kPruebasPantalla = 150 * 1000;  // the inner run, at least
const QElapsedTimer kDesdeElInicio = [] {
  QElapsedTimer t;
  t.start();
  return t;
}();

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
struct Termina {
  QProcess& p;
  ~Termina() {
    p.terminate();
    if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished(5000);
  }
};

// The X window ids a root property lists (xprop's "window id # 0x..., 0x...").
QList<quint64> VentanasRaiz(const char* propiedad) {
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

// Runs events until cond holds or ms pass: the window manager of a loaded machine takes its
// time, and a wait that holds ends at once.
bool Espera(const std::function<bool()>& cond, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  return true;
}

// Real message boxes, as the program shows them, each answered after a moment by a click on
// the button of the answer the test gives: the windows go through every activation the user
// sees.
class CajasReales : public dialogs::DialogHook {
 public:
  explicit CajasReales(QList<int> respuestas) : respuestas_(std::move(respuestas)) {
    dialogs::installHook(this);
  }
  ~CajasReales() override { dialogs::removeHook(this); }
  int msgBox(const QString& prompt, int buttons, const QString& title) override {
    vistas << prompt;
    const int respuesta = respuestas_.isEmpty() ? dialogs::vbCancel : respuestas_.takeFirst();
    QMessageBox* box = dialogs::QtDialogs::createMessageBox(prompt, buttons, title);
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
};

// A click of the mouse on a command bar item through the X server (xdotool), as a hand gives it:
// the pointer moves there first, then the button goes down and up.
void ClickReal(UtilKor& barra, const QString& tag) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is not installed (scripts/install-deps)";
  const int i = barra.FindItem(tag);
  ASSERT_GE(i, 0);
  const QPoint centro =
      barra.mapToGlobal((barra.Ranura(i).Item.center() / UtilKor::TwipsPorPixel()).toPoint());
  // From elsewhere: a pointer already on the spot would make --sync wait for a move.
  QProcess raton;
  raton.start(xdotool,
              {QStringLiteral("mousemove"), QStringLiteral("--sync"),
               QString::number(centro.x() + 40), QString::number(centro.y() + 200),
               QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(centro.x()),
               QString::number(centro.y()), QStringLiteral("click"), QStringLiteral("1")});
  // The program answers the click while xdotool runs.
  ASSERT_TRUE(Espera([&] { return raton.state() == QProcess::NotRunning; }));
}

class CorreoAlFrente : public VentanaServicios {
 protected:
  // The window shown and active on the display.
  static bool AlFrente(QWidget& v) {
    v.show();
    v.raise();
    v.activateWindow();
    return Espera([&] { return QApplication::activeWindow() == &v; });
  }
  // An issue of seven of article 101 typed and saved with F2: saved, no test print, no
  // positions.
  void GrabaVale(FrmZxAlmacen& v) {
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    Celda(1, c::Articulo, QStringLiteral("101"));
    Celda(1, c::Cantidad, QStringLiteral("7"));
    ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
    CajasReales cajas({dialogs::vbYes, dialogs::vbNo, dialogs::vbNo});
    d_->Press(grid::vbKeyF2);
    EXPECT_EQ(cajas.vistas.size(), 3) << cajas.vistas.join('\n').toStdString();
  }
  void TearDown() override {
    mail::LiberaFrmEnviar();
    VentanaServicios::TearDown();
  }
};

// The inner run, in a process of its own on the real display the outer test set up.
TEST_F(CorreoAlFrente, TheMailFormOfASavedVoucherIsTheActiveWindowInFront) {
  if (qEnvironmentVariableIsEmpty(kPantalla))
    GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  ejecuta(QStringLiteral(
      "INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, "
      "mensaje) VALUES ('VS', 0, 0, 'yo', 'compras@cliente.test', 'Vale de salida', 'Le "
      "enviamos el vale')"));
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v)) << "the voucher window never became active";
  GrabaVale(v);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'VS'")).toInt(), 1);

  mail::FrmEnviar& f = mail::gFrmEnviar();
  ASSERT_TRUE(f.isVisible());
  const quint64 id = f.winId();
  // What the window manager says, not only what Qt believes.
  EXPECT_TRUE(Espera([&] {
    const QList<quint64> activa = VentanasRaiz("_NET_ACTIVE_WINDOW");
    return QApplication::activeWindow() == &f && activa.value(0) == id;
  })) << "active: "
      << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                       : QStringLiteral("none"))
             .toStdString();
  const QList<quint64> pila = VentanasRaiz("_NET_CLIENT_LIST_STACKING");
  ASSERT_FALSE(pila.isEmpty());
  EXPECT_EQ(pila.last(), id) << "the mail form is not the topmost window";
  EXPECT_GT(pila.indexOf(id), pila.indexOf(v.winId()));
  EXPECT_TRUE(f.isModal() || f.windowModality() != Qt::NonModal);
  EXPECT_EQ(f.parentWidget(), &v);
  // The voucher window takes no keys while the form is up.
  EXPECT_EQ(QApplication::activeModalWidget(), &f);
}

// The test print's preview after a save: the active window in front, over the voucher window.
TEST_F(CorreoAlFrente, TheTestPrintsPreviewIsTheActiveWindowInFront) {
  if (qEnvironmentVariableIsEmpty(kPantalla))
    GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  motor_->muestraVista = nullptr;  // the engine's own modal preview
  FrmZxAlmacen& v = Ventana(QString());
  v.show();
  v.activateWindow();
  ASSERT_TRUE(Espera([&] { return QApplication::activeWindow() == &v; }));
  Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("101"));
  Celda(1, c::Cantidad, QStringLiteral("7"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  bool vista = false, activa = false, arriba = false;
  QTimer mira;
  QObject::connect(&mira, &QTimer::timeout, &mira, [&] {
    auto* p = qobject_cast<printing::VistaPrevia*>(QApplication::activeModalWidget());
    if (!p || !p->isVisible()) return;
    vista = true;
    const quint64 id = p->winId();
    activa = QApplication::activeWindow() == p && VentanasRaiz("_NET_ACTIVE_WINDOW").value(0) == id;
    const QList<quint64> pila = VentanasRaiz("_NET_CLIENT_LIST_STACKING");
    arriba = !pila.isEmpty() && pila.last() == id;
    if (activa && arriba) {
      mira.stop();
      p->reject();
    }
  });
  QElapsedTimer limite;
  limite.start();
  QObject::connect(&mira, &QTimer::timeout, &mira, [&] {
    auto* p = qobject_cast<printing::VistaPrevia*>(QApplication::activeModalWidget());
    if (p && limite.elapsed() > 30000) mira.stop(), p->reject();
  });
  mira.start(100);
  {
    CajasReales cajas({dialogs::vbYes, dialogs::vbYes, dialogs::vbNo});
    d_->Press(grid::vbKeyF2);
  }
  EXPECT_TRUE(vista) << "no preview was shown";
  EXPECT_TRUE(activa) << "the preview was not the active window";
  EXPECT_TRUE(arriba) << "the preview was not the topmost window";
}

// After the messages of a save, answered, the first real click of the mouse on Cerrar (through
// the X server, as the user's hand gives it) closes the window.
TEST_F(CorreoAlFrente, TheFirstClickOnCerrarAfterAMessageClosesTheWindow) {
  if (qEnvironmentVariableIsEmpty(kPantalla))
    GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v)) << "the voucher window never became active";
  GrabaVale(v);
  ASSERT_TRUE(Espera([&] { return QApplication::activeWindow() == &v; }));
  ASSERT_TRUE(v.UtilKor1->CerrarEnabled());
  ClickReal(*v.UtilKor1, QStringLiteral("CERRAR"));
  EXPECT_TRUE(Espera([&] { return !v.isVisible(); }))
      << "the first click on Cerrar left the window open";
}

// A header field that refused its code said so; the first real click on Cerrar then closes
// the window, whatever the field still holds.
TEST_F(CorreoAlFrente, TheFirstClickOnCerrarAfterAFieldsRefusalClosesTheWindow) {
  if (qEnvironmentVariableIsEmpty(kPantalla))
    GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v)) << "the voucher window never became active";
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("VS")));  // still in the header
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(5)")));
  {
    CajasReales cajas({dialogs::vbOK});
    d_->Type(QStringLiteral("txtFields(5)"), QStringLiteral("999"));
    d_->Press(grid::vbKeyReturn);
    EXPECT_EQ(cajas.vistas.size(), 1) << cajas.vistas.join('\n').toStdString();
  }
  ASSERT_TRUE(Espera([&] { return QApplication::activeWindow() == &v; }));
  CajasReales cajas({dialogs::vbOK, dialogs::vbOK});
  EXPECT_TRUE(v.UtilKor1->CerrarEnabled());
  ClickReal(*v.UtilKor1, QStringLiteral("CERRAR"));
  EXPECT_TRUE(Espera([&] { return !v.isVisible(); }))
      << "the first click on Cerrar left the window open; messages: "
      << cajas.vistas.join('\n').toStdString();
}

// A report written with GenTmp and opened (as the line import's closing does) goes to the
// desktop's handler: xdg-open, here a script of the outer test that notes what it was given.
TEST(InformeEnPantalla, TheReportOpensWithTheDesktopsHandler) {
  const QString nota = qEnvironmentVariable("ORV_NOTA_ESCRITORIO");
  if (qEnvironmentVariableIsEmpty(kPantalla) || nota.isEmpty())
    GTEST_SKIP() << "runs only on the real display of MailFormOnARealDisplay";
  QTemporaryDir temporal;  // the program's temporary folder
  ASSERT_TRUE(temporal.isValid());
  qputenv("TEMP", temporal.path().toUtf8());
  QString extension = QStringLiteral(".txt"), archivo;
  GenTmp(1, QStringLiteral("PROCESO FINALIZADO "), extension, archivo);
  GenTmp(3, QString(), extension, archivo);
  ASSERT_FALSE(archivo.isEmpty());
  QFile f(nota);
  EXPECT_TRUE(Espera([&] { return f.exists(); })) << "the desktop's handler was not started";
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QUrl abierto(QString::fromUtf8(f.readAll()).trimmed());
  EXPECT_EQ(QFileInfo(abierto.isLocalFile() ? abierto.toLocalFile() : abierto.toString()),
            QFileInfo(archivo));
  qunsetenv("TEMP");
}

// Starts Xvfb and openbox, then the tests above in a process of their own on that display.
TEST(MailFormOnARealDisplay, OpensInFrontOfTheVoucherWindow) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
  if (xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty())
    GTEST_SKIP() << "Xvfb, openbox or xprop is not installed (scripts/install-deps installs "
                    "xvfb, openbox, x11-utils and xdotool)";
  if (!qEnvironmentVariableIsEmpty(kPantalla)) GTEST_SKIP() << "already on the real display";

  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  QProcess servidor;
  const Termina terminaServidor{servidor};
  servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  servidor.setChildProcessModifier([fd = tubo[1]] { dup2(fd, 3); });
  servidor.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
  ::close(tubo[1]);
  // (A negative time would be a deadline that never comes.)
  const QDeadlineTimer plazo(
      std::max<qint64>(kLimiteCtestMs - kResto - kDesdeElInicio.elapsed(), 0));
  QElapsedTimer t;
  t.start();
  // Xvfb and openbox get what the inner run does not need, and never less than 10 s.
  const QDeadlineTimer gestorPlazo(
      std::max<qint64>(plazo.remainingTime() - kPruebasPantalla, 10000));
  ASSERT_TRUE(servidor.waitForStarted(10000));
  QByteArray numero;
  const bool dicho = LeeLinea(tubo[0], gestorPlazo, &numero);
  ::close(tubo[0]);
  if (!dicho && servidor.state() == QProcess::Running)
    GTEST_SKIP() << "Xvfb did not say its display within " << t.elapsed() / 1000
                 << " s (load average " << CargaDelSistema().toStdString()
                 << "): no real display to test on";
  ASSERT_FALSE(numero.isEmpty()) << "Xvfb ended without a display";
  const QString display = QStringLiteral(":") + QString::fromLatin1(numero);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  QProcess gestor;
  const Termina terminaGestor{gestor};
  gestor.setProcessEnvironment(env);
  gestor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  gestor.start(openbox, {QStringLiteral("--sm-disable")});
  ASSERT_TRUE(gestor.waitForStarted(10000));
  // openbox is up once it names itself on the root window.
  bool listo = false;
  while (!listo && !gestorPlazo.hasExpired() && gestor.state() == QProcess::Running) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    p.waitForFinished(5000);
    listo = p.readAllStandardOutput().contains("window id");
    if (!listo) QThread::msleep(100);
  }
  ASSERT_EQ(gestor.state(), QProcess::Running)
      << "openbox ended on " << display.toStdString() << " with code " << gestor.exitCode();
  if (!listo)
    GTEST_SKIP() << "openbox did not name itself on the root window of " << display.toStdString()
                 << " within " << t.elapsed() / 1000 << " s (load average "
                 << CargaDelSistema().toStdString()
                 << "): the window manager the tests need is not there";

  // The desktop's handler of files: a script that notes what it is asked to open.
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString nota = bin.filePath(QStringLiteral("abierto.txt"));
  QFile script(bin.filePath(QStringLiteral("xdg-open")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                   .arg(nota)
                   .toUtf8());
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  QProcess prueba;
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QString::fromLatin1(kPantalla), QStringLiteral("1"));
  env.insert(QStringLiteral("ORV_NOTA_ESCRITORIO"), nota);
  env.insert(QStringLiteral("PATH"),
             bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
  prueba.setProcessEnvironment(env);
  prueba.setProcessChannelMode(QProcess::MergedChannels);
  prueba.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=CorreoAlFrente.*:InformeEnPantalla.*")});
  const bool termino = prueba.waitForFinished(int(std::max<qint64>(plazo.remainingTime(), 60000)));
  const QString salida = QString::fromLocal8Bit(prueba.readAll());
  if (!termino) prueba.kill(), prueba.waitForFinished();
  ASSERT_TRUE(termino) << salida.toStdString();
  EXPECT_EQ(prueba.exitCode(), 0) << salida.toStdString();
  EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 5 tests"))) << salida.toStdString();
}

}  // namespace
