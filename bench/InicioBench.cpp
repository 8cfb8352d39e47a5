// Start-up to the main window as the user waits on it: the whole program process started with
// a session line on the demo database (already present), until its main window has been shown
// and painted, against a process that shows a plain main window; both in alternating rounds of
// the same run, each a new process. The aim is 0.5 s, and 3x the plain process. Beside them, for
// the reader, a plain window with a caption: what reading the fonts costs any window with text.

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BaseTemporal.h"

namespace {

const QString kSesion = QStringLiteral(
    " ; @server=sqlite; @dbname=demo; @usuario=ADMIN; @Password=admin; @ParametroAdicional=; "
    "vunt@ ; @UsuarioLogeado = ADMIN; @Caja=1;");

// Microseconds from the start of the process to the line that says its window was shown; 0
// when it never said so.
double Arranque(const QString& programa, const QStringList& argumentos,
                const QProcessEnvironment& entorno) {
  QProcess p;
  p.setProcessEnvironment(entorno);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  const auto t0 = std::chrono::steady_clock::now();
  p.start(programa, argumentos);
  QByteArray salida;
  double t = 0;
  while (t == 0 && p.waitForReadyRead(60000)) {
    salida += p.readAllStandardOutput();
    if (salida.contains("Ventana principal mostrada"))
      t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  }
  p.waitForFinished(60000);
  if (t == 0)
    std::fprintf(stderr, "%s did not show its window: %s %s\n", qPrintable(programa),
                 salida.constData(), p.readAllStandardError().constData());
  return t;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bench::CarpetaTemporal carpeta;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("ORVOLAN_DIR"), carpeta.ruta());
  // The user's own folders too: a pending entry of the user's own would ask to be recovered.
  for (const char* xdg : {"XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
    entorno.insert(QString::fromLatin1(xdg), carpeta.ruta());
  entorno.insert(QStringLiteral("ORV_INICIO_MEDIDO"), QStringLiteral("1"));
  if (entorno.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  entorno.remove(QStringLiteral("ORVOLAN_CLAVE_CIFRADO"));
  const QString programa = QStringLiteral(ORV_PROGRAMA);
  const QString plana = QStringLiteral(ORV_VENTANA_PLANA);
  const QStringList argumentos{QStringLiteral("--demo"), kSesion};
  // The first run makes the demo database; each side runs once before the timed rounds.
  if (Arranque(programa, argumentos, entorno) == 0) return 1;
  Arranque(plana, {}, entorno);
  const QStringList conTexto{QStringLiteral("--con-texto")};
  std::vector<double> p, r, t;
  for (int i = 0; i < 9; ++i) {
    if (i % 2) r.push_back(Arranque(plana, {}, entorno));
    if (i % 2) t.push_back(Arranque(plana, conTexto, entorno));
    p.push_back(Arranque(programa, argumentos, entorno));
    if (i % 2 == 0) r.push_back(Arranque(plana, {}, entorno));
    if (i % 2 == 0) t.push_back(Arranque(plana, conTexto, entorno));
  }
  const double mp = Mediana(p), mr = Mediana(r), mt = Mediana(t);
  const double ratio = mr > 0 ? mp / mr : 0;
  std::printf(
      "start-up to the main window, whole process, against a process showing a plain window, "
      "%.1f ms, %.1f ms, %.2fx, 3x%s\n",
      mp / 1000, mr / 1000, ratio, ratio > 3 ? " (over)" : "");
  // What any window with text adds to the plain one: the font configuration and a font.
  std::printf(
      "start-up to the main window, whole process, against a process showing a plain window "
      "with a caption, %.1f ms, %.1f ms, %.2fx, -\n",
      mp / 1000, mt / 1000, mt > 0 ? mp / mt : 0);
  std::printf("start-up to the main window, whole process: %.3f s (limit 0.5 s)\n", mp / 1e6);
  return 0;
}
