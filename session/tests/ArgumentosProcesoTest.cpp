// The password of the session line is blanked in the process's argument memory, which
// /proc/<pid>/cmdline shows to every local user, while the program still reads it.

#include "session/ArgumentosProceso.h"
#include "session/ModInicio.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace {

TEST(ArgumentosProceso, PasswordBlankedInProcMemoryButStillRead) {
  QProcess proceso;
  // As a shell splits an unquoted line: the password's blank cuts it in two arguments.
  proceso.start(QStringLiteral(ORV_ARGUMENTOS),
                {"@server=SRV;", "@PASSWORD = zq9", "x7w;", "--demo", "@Caja=3;@Password=k4vv"});
  ASSERT_TRUE(proceso.waitForStarted());
  while (!proceso.canReadLine()) ASSERT_TRUE(proceso.waitForReadyRead(10000));
  const QString linea = QString::fromLocal8Bit(proceso.readLine()).trimmed();
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(proceso.processId()));
  ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
  const QByteArray memoria = cmdline.readAll();
  proceso.closeWriteChannel();
  ASSERT_TRUE(proceso.waitForFinished(10000));

  EXPECT_EQ(linea.toStdString(), "@server=SRV; @PASSWORD = zq9 x7w; @Caja=3;@Password=k4vv");
  EXPECT_EQ(LeeClaveLineaComando(linea, QStringLiteral("@Password")), "zq9 x7w");
  for (const char* secreto : {"zq9", "x7w", "k4vv"})
    EXPECT_FALSE(memoria.contains(secreto)) << secreto << " in " << memoria.toStdString();
  EXPECT_TRUE(memoria.contains("@server=SRV;")) << "only the password goes";
  EXPECT_TRUE(memoria.contains("@Caja=3;@Password=")) << memoria.toStdString();
  EXPECT_TRUE(memoria.contains("--demo"));
}

}  // namespace
