#pragma once
// Side-by-side timing: the program's path and its raw SQLite reference run in alternating
// rounds in the same process, so that both see the same caches and machine load.

#include <functional>
#include <vector>

namespace bench {

struct Cifras {
  double programa = 0;    // microseconds per run of the program's path (median of the rounds)
  double referencia = 0;  // microseconds per run of the reference (median of the rounds)
};

// Runs each function veces times per round, alternating, for rondas rounds.
Cifras Compara(const std::function<void()>& programa, const std::function<void()>& referencia,
               int rondas, int veces);

// One line "measure, figure, reference, ratio, goal" (figures in microseconds).
void Imprime(const char* medida, const Cifras& c, double meta);
// The same line with "-" for the goal: a reference figure shown beside the program's, with no
// goal of its own.
void ImprimeReferencia(const char* medida, const Cifras& c);

// The median time of one run of f, over rondas rounds of veces runs.
double Mediana(const std::function<void()>& f, int rondas, int veces);

// The median of figures taken elsewhere (0 for none).
double MedianaDe(std::vector<double> v);

}  // namespace bench
