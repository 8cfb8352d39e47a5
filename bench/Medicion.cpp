/*
 * Times functions in rounds and prints the results. Compara and Mediana collect one average per
 * round from microsegundos and reduce them with MedianaDe, and the two printers turn a pair of
 * medians into a line with its ratio.
 */
#include "bench/Medicion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {
namespace {

// The mean time of one run, so veces must be above zero: 200 runs in 5,000 us give 25.
double microsegundos(const std::function<void()>& f, int veces) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < veces; ++i) f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / veces;
}

}  // namespace

Cifras Compara(const std::function<void()>& programa, const std::function<void()>& referencia,
               int rondas, int veces) {
  programa();  // warm caches and prepared state on both sides before timing
  referencia();
  std::vector<double> p, r;
  for (int i = 0; i < rondas; ++i) {
    // Alternate which side goes first, so neither always runs on a warmer cache.
    if (i % 2 == 0) {
      p.push_back(microsegundos(programa, veces));
      r.push_back(microsegundos(referencia, veces));
    } else {
      r.push_back(microsegundos(referencia, veces));
      p.push_back(microsegundos(programa, veces));
    }
  }
  return {MedianaDe(p), MedianaDe(r)};
}

double Mediana(const std::function<void()>& f, int rondas, int veces) {
  std::vector<double> v;
  for (int i = 0; i < rondas; ++i) v.push_back(microsegundos(f, veces));
  return MedianaDe(v);
}

// Takes a copy because sorting reorders it. For 1, 2, 4 and 10 the result is 3, the mean of the
// middle two.
double MedianaDe(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Imprime(const char* medida, const Cifras& c, double meta) {
  // A zero reference gives ratio 0, which is not marked over; a ratio equal to the goal is not
  // either.
  const double ratio = c.referencia > 0 ? c.programa / c.referencia : 0;
  std::printf("%s, %.1f us, %.1f us, %.2fx, %gx%s\n", medida, c.programa, c.referencia, ratio, meta,
              ratio > meta ? " (over)" : "");
  // Flushed at once so that the line survives if a later measure aborts.
  std::fflush(stdout);
}

void ImprimeReferencia(const char* medida, const Cifras& c) {
  const double ratio = c.referencia > 0 ? c.programa / c.referencia : 0;
  std::printf("%s, %.1f us, %.1f us, %.2fx, -\n", medida, c.programa, c.referencia, ratio);
  std::fflush(stdout);
}

}  // namespace bench
