// Start-up to the login dialog as the user waits on it: the whole program process started
// without a session line on the demo database (already present), so that it asks for the
// login, until the dialog has been shown and painted, against a process that shows a plain
// dialog with the same kinds of controls and fonts; both in alternating rounds of the same
// run, each a new process. The aim is 1.5x the plain process.

#include <QCoreApplication>

#include <cstdio>
#include <vector>

#include "bench/Arranque.h"
#include "bench/BaseTemporal.h"

namespace {

const QByteArray kMostrado = QByteArrayLiteral("de acceso mostrado");

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bench::CarpetaTemporal carpeta;
  const QProcessEnvironment entorno = bench::EntornoArranque(carpeta);
  const QString programa = QStringLiteral(ORV_PROGRAMA);
  const QString plano = QStringLiteral(ORV_DIALOGO_PLANO);
  const QStringList argumentos{QStringLiteral("--demo")};
  // The program waits in the dialog for its user: each run is ended once it said so. The
  // first run makes the demo database; each side runs once before the timed rounds.
  if (bench::Arranque(programa, argumentos, entorno, kMostrado, true) == 0) return 1;
  bench::Arranque(plano, {}, entorno, kMostrado, true);
  std::vector<double> p, r;
  for (int i = 0; i < 9; ++i) {
    if (i % 2) r.push_back(bench::Arranque(plano, {}, entorno, kMostrado, true));
    p.push_back(bench::Arranque(programa, argumentos, entorno, kMostrado, true));
    if (i % 2 == 0) r.push_back(bench::Arranque(plano, {}, entorno, kMostrado, true));
  }
  const double mp = bench::Mediana(p), mr = bench::Mediana(r);
  const double ratio = mr > 0 ? mp / mr : 0;
  std::printf(
      "start-up to the login dialog, whole process, against a process showing a plain dialog, "
      "%.1f ms, %.1f ms, %.2fx, 1.5x%s\n",
      mp / 1000, mr / 1000, ratio, ratio > 1.5 ? " (over)" : "");
  return 0;
}
