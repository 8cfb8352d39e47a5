/*
 * Sends keys, text and clicks through the X server by running xdotool, and reads window lists from
 * the root window with xprop. The input helpers build an argument list and hand it to Xdotool,
 * which reports success from the exit code. EsperaQue is the wait beneath it and keeps the
 * application's events running meanwhile.
 */
#include "platform/forms/testing/ServidorX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace forms::testing {

bool EsperaQue(const std::function<bool()>& cond, int ms) {
  QElapsedTimer t;
  t.start();
  // The condition is tested before the clock, so one that already holds succeeds even with ms 0.
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  return true;
}

bool Xdotool(const QStringList& argumentos) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty()) return false;
  QProcess p;
  p.start(xdotool, argumentos);
  if (!p.waitForStarted(10000)) return false;
  // Waiting with EsperaQue rather than waitForFinished lets this program handle the input while
  // xdotool is still sending it.
  const bool fin = EsperaQue([&] { return p.state() == QProcess::NotRunning; });
  // What the last event sent is taken before the caller looks.
  QApplication::processEvents();
  return fin && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool TeclasReales(const QStringList& teclas) {
  return Xdotool(
      QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + teclas);
}

bool EscribeReal(const QString& texto) {
  return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), texto});
}

bool ClickReal(const QPoint& global) {
  // From elsewhere: a pointer already on the spot would make --sync wait for a move.
  return Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                  QString::number(global.x() + 60), QString::number(global.y() + 150),
                  QStringLiteral("mousemove"), QStringLiteral("--sync"),
                  QString::number(global.x()), QString::number(global.y()), QStringLiteral("click"),
                  QStringLiteral("1")});
}

QList<quint64> VentanasRaiz(const char* propiedad) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(propiedad)});
  p.waitForFinished(5000);
  const QString salida = QString::fromLatin1(p.readAllStandardOutput());
  QList<quint64> r;
  const qsizetype igual = salida.indexOf(QLatin1Char('#'));
  if (igual < 0) return r;
  // Text such as "# 0x1400003, 0x1600007" gives two ids; base 16 accepts the 0x prefix. Output
  // without "#" gives an empty list.
  for (const QString& id : salida.mid(igual + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
    r << id.trimmed().toULongLong(nullptr, 16);
  return r;
}

}  // namespace forms::testing
