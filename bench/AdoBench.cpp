// The data path of the program against raw SQLite on the same demo file, the same collation
// and functions registered: each line gives the program's figure, the reference, their ratio
// and the goal. Run by hand; not a test.

#include <QCoreApplication>

#include <cstdio>

#include "bench/BaseBench.h"
#include "bench/Lecturas.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("measure, figure, reference, ratio, goal\n");
  {
    bench::BaseBench base(100000, 5000);
    bench::MideConsultas(base);
    bench::MideSaldos(base);
    bench::MideGrabacion(base);
    bench::MideDisparadores(base);
  }
  bench::BaseBench articulos(1000, 100000);
  bench::MideRecorrido(articulos);
  return 0;
}
