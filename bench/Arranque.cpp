/*
 * Starts a program as a new process and times how long it takes to print a given mark. A caller
 * builds the environment from its temporary folder, passes it to each start, and reduces the
 * collected microseconds to a median.
 */
#include "bench/Arranque.h"

#include "bench/BaseTemporal.h"

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

QProcessEnvironment EntornoArranque(const CarpetaTemporal& carpeta) {
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("ORVOLAN_DIR"), carpeta.ruta());
  for (const char* xdg : {"XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
    entorno.insert(QString::fromLatin1(xdg), carpeta.ruta());
  entorno.insert(QStringLiteral("ORV_INICIO_MEDIDO"), QStringLiteral("1"));
  if (entorno.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  entorno.remove(QStringLiteral("ORVOLAN_CLAVE_CIFRADO"));
  return entorno;
}

double Arranque(const QString& programa, const QStringList& argumentos,
                const QProcessEnvironment& entorno, const QByteArray& marca, bool mata) {
  QProcess p;
  p.setProcessEnvironment(entorno);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  const auto t0 = std::chrono::steady_clock::now();
  p.start(programa, argumentos);
  QByteArray salida;
  double t = 0;
  // Output can arrive in pieces, so it is accumulated and searched whole: a mark split across two
  // reads is still found. Each wait has its own 60-second limit.
  while (t == 0 && p.waitForReadyRead(60000)) {
    salida += p.readAllStandardOutput();
    if (salida.contains(marca))
      t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  }
  if (mata && t > 0) p.kill();
  p.waitForFinished(60000);
  if (t == 0)
    std::fprintf(stderr, "%s did not say \"%s\": %s %s\n", qPrintable(programa), marca.constData(),
                 salida.constData(), p.readAllStandardError().constData());
  return t;
}

// Taken by value, so sorting leaves the caller's order alone. An even count yields the upper
// middle value: 1, 2, 3, 4 gives 3.
double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench
