// Start-up to the main window as the user waits on it: the whole program process started with
// a session line on the demo database (already present), until its main window has been shown
// and painted, against a process that shows a plain main window with the same kinds of
// controls and fonts; both in alternating rounds of the same run, each a new process. The aim is
// 0.5 s, and 2.5x the plain process. Beside them, for the reader, an empty window: what
// starting Qt alone costs.

#include <QCoreApplication>

#include <cstdio>
#include <vector>

#include "bench/Arranque.h"
#include "bench/BaseTemporal.h"

namespace {

const QString kSesion = QStringLiteral(
    " ; @server=sqlite; @dbname=demo; @usuario=ADMIN; @Password=admin; @ParametroAdicional=; "
    "vunt@ ; @UsuarioLogeado = ADMIN; @Caja=1;");

const QByteArray kMostrada = QByteArrayLiteral("Ventana principal mostrada");

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bench::CarpetaTemporal carpeta;
  const QProcessEnvironment entorno = bench::EntornoArranque(carpeta);
  const QString programa = QStringLiteral(ORV_PROGRAMA);
  const QString plana = QStringLiteral(ORV_VENTANA_PLANA);
  const QStringList argumentos{QStringLiteral("--demo"), kSesion};
  const QStringList vacia{QStringLiteral("--vacia")};
  // The first run makes the demo database; each side runs once before the timed rounds.
  if (bench::Arranque(programa, argumentos, entorno, kMostrada) == 0) return 1;
  bench::Arranque(plana, {}, entorno, kMostrada);
  std::vector<double> p, r, v;
  for (int i = 0; i < 9; ++i) {
    if (i % 2) r.push_back(bench::Arranque(plana, {}, entorno, kMostrada));
    if (i % 2) v.push_back(bench::Arranque(plana, vacia, entorno, kMostrada));
    p.push_back(bench::Arranque(programa, argumentos, entorno, kMostrada));
    if (i % 2 == 0) r.push_back(bench::Arranque(plana, {}, entorno, kMostrada));
    if (i % 2 == 0) v.push_back(bench::Arranque(plana, vacia, entorno, kMostrada));
  }
  const double mp = bench::Mediana(p), mr = bench::Mediana(r), mv = bench::Mediana(v);
  const double ratio = mr > 0 ? mp / mr : 0;
  std::printf(
      "start-up to the main window, whole process, against a process showing a plain main "
      "window, %.1f ms, %.1f ms, %.2fx, 2.5x%s\n",
      mp / 1000, mr / 1000, ratio, ratio > 2.5 ? " (over)" : "");
  std::printf(
      "start-up to the main window, whole process, against a process showing an empty window, "
      "%.1f ms, %.1f ms, %.2fx, -\n",
      mp / 1000, mv / 1000, mv > 0 ? mp / mv : 0);
  std::printf("start-up to the main window, whole process: %.3f s (limit 0.5 s)\n", mp / 1e6);
  return 0;
}
