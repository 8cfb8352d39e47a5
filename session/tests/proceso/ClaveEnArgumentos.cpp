// A process started as the suite starts the program: it takes its arguments as main does,
// prints the session line it kept, and waits for its standard input to close, so that the
// test can read its /proc/<pid>/cmdline meanwhile.

#include "session/ArgumentosProceso.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TomaArgumentosProceso(argc, argv);
  std::cout << LineaComandoProceso().toStdString() << '\n'
            << QCoreApplication::arguments().join(QLatin1Char('|')).toStdString() << std::endl;
  std::string resto;
  std::getline(std::cin, resto);
  return 0;
}
