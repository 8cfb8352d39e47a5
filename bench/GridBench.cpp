// What the flexible grid costs next to the plainest store of the same texts: a
// QVector<QString> of 10,000 x 120 cells filled, read and measured in memory, and a repaint
// of the grid's view with 100 and with 10,000 rows (only the cells in sight are drawn).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVector>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"

namespace {

// Both stores use these sizes: 10,000 x 120 makes 1,200,000 cells, laid out row by row in the
// vector.
constexpr long kRows = 10000;
constexpr long kCols = 120;

// The texts written, made once so that both stores copy the same shared strings.
const QVector<QString>& Texts() {
  // Built on the first call and kept for the whole run. The text depends on the column alone, so
  // 120 strings serve every row and a fill copies shared strings instead of allocating new ones.
  static const QVector<QString> texts = [] {
    QVector<QString> t;
    for (long c = 0; c < kCols; ++c) t.append(QStringLiteral("Celda %1").arg(c));
    return t;
  }();
  return texts;
}

// Writes by index and never appends, so v must already hold kRows * kCols strings. Row 2, column 5
// lands at 2 * 120 + 5 = 245.
void FillVector(QVector<QString>& v) {
  const QVector<QString>& t = Texts();
  for (long r = 0; r < kRows; ++r)
    for (long c = 0; c < kCols; ++c) v[qsizetype(r) * kCols + c] = t[c];
}

void FillGrid(grid::FlexGrid& g) {
  const QVector<QString>& t = Texts();
  for (long r = 0; r < kRows; ++r)
    for (long c = 0; c < kCols; ++c) g.SetTextMatrix(r, c, t[c]);
}

std::unique_ptr<grid::FlexGrid> NewGrid(long rows) {
  auto g = std::make_unique<grid::FlexGrid>();
  g->SetCols(kCols);
  g->SetRows(rows);
  return g;
}

// A pseudo-random walk over the cells, the same for both stores.
long NextCell(long i) { return (i * 7919 + 104729) % (kRows * kCols); }

void BM_FillVector(benchmark::State& state) {
  QVector<QString> v(kRows * kCols);
  for (auto _ : state) FillVector(v);
  // Counts cells, not passes, so the reported rate is cells per second: 1,200,000 for each
  // iteration.
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_FillVector)->Unit(benchmark::kMillisecond);

void BM_FillGrid(benchmark::State& state) {
  auto g = NewGrid(kRows);
  for (auto _ : state) FillGrid(*g);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

void BM_ReadVector(benchmark::State& state) {
  QVector<QString> v(kRows * kCols);
  FillVector(v);
  long i = 0;
  for (auto _ : state) {
    // Each index comes from the one before: 0 gives 104729, which gives 253680. The product inside
    // can pass 9 thousand million, so long has to be 64 bits wide.
    i = NextCell(i);
    QString s = v[i];
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ReadVector);

void BM_ReadGrid(benchmark::State& state) {
  auto g = NewGrid(kRows);
  FillGrid(*g);
  long i = 0;
  for (auto _ : state) {
    i = NextCell(i);
    // Turns the flat index back into row and column: 104729 is row 872, column 89.
    QString s = g->TextMatrix(i / kCols, i % kCols);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ReadGrid);

// Draws the view into an image, so no window has to be shown. The painter ends on return, which
// leaves the image free for the next round's painter.
void RepaintOnce(grid::FlexGridView& view, QImage& image) {
  QPainter p(&image);
  view.render(&p);
}

void BM_Repaint(benchmark::State& state) {
  grid::FlexGridView view;
  view.resize(1000, 600);
  grid::FlexGrid& g = view.model();
  g.SetCols(kCols);
  g.SetRows(state.range(0));
  for (long r = 0; r < g.Rows(); ++r)
    for (long c = 0; c < kCols; ++c) g.SetTextMatrix(r, c, Texts()[c]);
  // Starts the view halfway down, at row 50 or row 5000, so the repaint is not timed at the first
  // rows.
  g.SetTopRow(g.Rows() / 2);
  QImage image(view.size(), QImage::Format_RGB32);
  for (auto _ : state) RepaintOnce(view, image);
}
BENCHMARK(BM_Repaint)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- the ratios, measured once more by hand so that they can be printed together

double BestSeconds(int runs, const std::function<void()>& f) {
  // Higher than any real time, so the first run always replaces it. Keeping the minimum drops runs
  // slowed by other work on the machine.
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  // Large blocks are mapped apart from the heap and counted in hblkhd; without it a big cell array
  // could go missing from the sum.
  return info.uordblks + info.hblkhd;
}

// Distinct texts per cell, so that memory counts what a real grid holds.
template <class Store, class Set>
size_t MemoryOf(Store& store, Set set) {
  // The store must come in empty: freeing an old object after this reading would lower the
  // unsigned difference. The caller keeps the new object, so its memory is still held at the
  // second reading.
  const size_t before = HeapInUse();
  store = std::make_unique<typename Store::element_type>();
  set(*store);
  return HeapInUse() - before;
}

void PrintRatios() {
  QVector<QString> v(kRows * kCols);
  auto g = NewGrid(kRows);
  const double fillVector = BestSeconds(5, [&] { FillVector(v); });
  const double fillGrid = BestSeconds(5, [&] { FillGrid(*g); });
  // Volatile, so the compiler must carry out each addition and cannot drop the reads that feed it.
  volatile qsizetype sink = 0;
  const long reads = 2000000;
  const double readVector = BestSeconds(5, [&] {
    long i = 0;
    for (long n = 0; n < reads; ++n) sink = sink + v[(i = NextCell(i))].size();
  });
  const double readGrid = BestSeconds(5, [&] {
    long i = 0;
    for (long n = 0; n < reads; ++n) {
      i = NextCell(i);
      sink = sink + g->TextMatrix(i / kCols, i % kCols).size();
    }
  });

  std::unique_ptr<QVector<QString>> plain;
  const size_t plainBytes = MemoryOf(plain, [](QVector<QString>& s) {
    s.resize(kRows * kCols);
    // A different number in each cell; the shared column texts would hide the cost of the strings.
    for (long i = 0; i < kRows * kCols; ++i) s[i] = QString::number(i);
  });
  std::unique_ptr<grid::FlexGrid> model;
  const size_t gridBytes = MemoryOf(model, [](grid::FlexGrid& s) {
    s.SetCols(kCols);
    s.SetRows(kRows);
    for (long i = 0; i < kRows * kCols; ++i)
      s.SetTextMatrix(i / kCols, i % kCols, QString::number(i));
  });

  double repaint[2] = {};
  const long rows[2] = {100, kRows};
  for (int k = 0; k < 2; ++k) {
    grid::FlexGridView view;
    view.resize(1000, 600);
    view.model().SetCols(kCols);
    view.model().SetRows(rows[k]);
    for (long r = 0; r < rows[k]; ++r)
      for (long c = 0; c < kCols; ++c) view.model().SetTextMatrix(r, c, Texts()[c]);
    QImage image(view.size(), QImage::Format_RGB32);
    repaint[k] = BestSeconds(20, [&] { RepaintOnce(view, image); });
  }

  std::printf("\n10,000 x 120 grid against a QVector<QString> of the same cells\n");
  std::printf("  fill every cell : %8.2f ms vs %8.2f ms  ratio %.2f (limit 10)\n", fillGrid * 1e3,
              fillVector * 1e3, fillGrid / fillVector);
  // Seconds for the whole run become nanoseconds per read: 0.02 s over 2,000,000 reads is 10 ns.
  // The limits are only printed; nothing compares the ratios with them.
  std::printf("  read a cell     : %8.1f ns vs %8.1f ns  ratio %.2f (limit 5)\n",
              readGrid / reads * 1e9, readVector / reads * 1e9, readGrid / readVector);
  std::printf("  memory          : %8.1f MB vs %8.1f MB  ratio %.2f (limit 2)\n", gridBytes / 1e6,
              plainBytes / 1e6, double(gridBytes) / double(plainBytes));
  std::printf("  repaint         : %8.2f ms with 10,000 rows vs %8.2f ms with 100  ratio %.2f\n",
              repaint[1] * 1e3, repaint[0] * 1e3, repaint[1] / repaint[0]);
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which picks its platform when constructed. A value already
  // set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  return 0;
}
