// The data path of the program against raw SQLite on the same demo file, the same collation
// and functions registered: each line gives the program's figure, the reference, their ratio
// and the goal. Run by hand; not a test. Arguments name the groups to run (consultas, saldos,
// grabacion, disparadores, recorrido); none runs them all.

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "bench/BaseBench.h"
#include "bench/Medidas.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList grupos = app.arguments().mid(1);
  auto corre = [&](const char* grupo) {
    return grupos.isEmpty() || grupos.contains(QLatin1String(grupo));
  };
  std::printf("measure, figure, reference, ratio, goal\n");
  if (corre("consultas") || corre("saldos") || corre("grabacion")) {
    const bench::BaseBench base(100000, 5000);
    if (corre("consultas")) bench::MideConsultas(base);
    if (corre("saldos")) bench::MideSaldos(base);
    if (corre("grabacion")) bench::MideGrabacion(base);
  }
  if (corre("disparadores")) bench::MideDisparadores();
  if (corre("recorrido")) bench::MideRecorrido(bench::BaseBench(1000, 100000));
  return 0;
}
