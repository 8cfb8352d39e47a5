// An entry written by a process that is killed (SIGKILL) is offered back at the next start
// and comes back whole. The child is this test program run again on the child's test.

#include "voucher/window/tests/AutoSavePrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

namespace {

using autosave_prueba::LlenaEntrada;
using autosave_prueba::MismaEntrada;
using vwin::testing::VentanaPrueba;

constexpr char kVariable[] = "ORV_AUTOSAVE_HIJO";

// The child: writes entry 0, says so, then rewrites entries 1 and 0 in turn until killed.
TEST(AutoSaveHijo, EscribeHastaQueLoMaten) {
  const QString carpeta = qEnvironmentVariable(kVariable);
  if (carpeta.isEmpty()) GTEST_SKIP() << "run by AutoSaveKill only";
  autosave_prueba::PreparaSesion(carpeta);
  VentanaPrueba v[2];
  LlenaEntrada(v[0], 0);
  LlenaEntrada(v[1], 1);
  vwin::GrabaAutosave(v[0], true);
  std::printf("LISTO\n");
  std::fflush(stdout);
  QElapsedTimer t;
  t.start();
  for (int i = 1; t.elapsed() < 60000; ++i) vwin::GrabaAutosave(v[i % 2], true);
}

TEST(AutoSaveKill, EntryOfAKilledProcessIsOfferedBackWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    SCOPED_TRACE(vuelta);
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVariable), dir.path());
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=AutoSaveHijo.EscribeHastaQueLoMaten")});
    ASSERT_TRUE(hijo.waitForStarted(10000));
    QByteArray salida;
    while (!salida.contains("LISTO") && hijo.waitForReadyRead(20000)) salida += hijo.readAll();
    ASSERT_TRUE(salida.contains("LISTO")) << salida.toStdString();
    QThread::msleep(QRandomGenerator::global()->bounded(40));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    ASSERT_TRUE(hijo.waitForFinished(10000));
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit);

    // The next start of the program.
    autosave_prueba::PreparaSesion(dir.path());
    ASSERT_TRUE(vwin::ExisteCargaPendiente());
    VentanaPrueba v, e0, e1;
    LlenaEntrada(e0, 0);
    LlenaEntrada(e1, 1);
    ASSERT_TRUE(vwin::RecuperaAutosave(v));
    EXPECT_TRUE(MismaEntrada(v, e0) || MismaEntrada(v, e1)) << MismaEntrada(v, e0).message();
    vwin::LiberaAutosave();  // the next child takes the same name again
  }
  qunsetenv("XDG_STATE_HOME");
  gDB().gDBName.clear();
  gUsuarioLogeado.clear();
}

}  // namespace
