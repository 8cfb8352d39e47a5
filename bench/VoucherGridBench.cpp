// What typing a line costs in the voucher line grid: the article code, Enter, the quantity
// and Enter on the last line of a voucher of 10 and of 1,000 lines, through the editing of
// the window (validation stubbed, stock read from an embedded database), and the voucher
// totals over 10,000 lines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMap>

#include <chrono>
#include <cstdio>

#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "data/DB_Dll.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/EdicionGrilla.h"
#include "voucher/grid/Totales.h"

namespace {

// Fastest time in seconds seen for each benchmark and size, under keys such as "linea/10". main
// reads it once the benchmarks have run; a key that was never timed reads as 0.
QMap<QString, double> mejores;

// Keeps the minimum, so iterations slowed by other work on the machine do not enter the ratio. The
// contains test comes first because mejores[clave] would create a missing key with 0, which no
// time could beat.
void Anota(const QString& clave, double segundos) {
  if (!mejores.contains(clave) || segundos < mejores[clave]) mejores[clave] = segundos;
}

struct Entorno {
  bench::BaseTemporal b{false};
  Entorno() { bench::AbreGDB(b.ruta(), QStringLiteral("u"), QStringLiteral("u")); }
};

// Built on the first call, so the database is opened only when Tecleo runs, and both sizes share
// it.
Entorno& entorno() {
  static Entorno e;
  return e;
}

// The validation accepts every code and fills the line as the window's would.
struct Aceptar : vgrid::ServiciosEdicion {
  // Set by Ventana before any editing starts; CampoValida uses it without a check.
  grid::FlexGrid* g = nullptr;
  void CampoValida(forms::TextBox& e) override {
    if (e.DataField() == QLatin1String("IdArticulo"))
      g->SetTextMatrix(g->Row(), 1, QStringLiteral("Articulo ") + e.Text());
  }
  bool HayError() const override { return false; }
};

// The order of the members matters: form comes before the controls that take it as parent, and
// vista before g, which refers to its model.
struct Ventana {
  forms::Form form;
  grid::FlexGridView* vista = new grid::FlexGridView(&form);
  forms::TextBox* editor = new forms::TextBox(&form, QStringLiteral("TxtEdit2"));
  Aceptar servicios;
  vgrid::EdicionGrilla* edicion;
  grid::FlexGrid& g = vista->model();

  explicit Ventana(long lineas) {
    form.resize(900, 400);
    vista->setObjectName(QStringLiteral("MSFlexGrid2"));
    vista->setGeometry(0, 0, 900, 380);
    editor->hide();
    vgrid::DisponeGrillaLineas(g, vgrid::MedidaFormulario(&form), QStringLiteral("AJ"),
                               QStringLiteral("STOCK"), vgrid::AjustesDisposicion{});
    servicios.g = &g;
    edicion = new vgrid::EdicionGrilla(vista, editor, &servicios, nullptr, &form);
    // Row 0 holds the headers, so 10 lines need rows 0 to 10; the later SetRows adds row 11, left
    // blank for Linea to type on.
    g.SetRows(lineas + 1);
    for (long r = 1; r <= lineas; ++r) {
      g.SetTextMatrix(r, 0, QStringLiteral("ART%1").arg(r));
      g.SetTextMatrix(r, 8, QStringLiteral("1"));
    }
    g.SetRows(lineas + 2);
    form.show();
  }

  // Only the first cell is chosen here. The quantity goes to whatever cell the first Enter leaves
  // current, so the measured path includes that move.
  void Linea() {
    g.SetCurrentCell(g.Rows() - 1, 0);
    int k = 'A';
    edicion->MsflexGridEdt(k);
    editor->SetText(QStringLiteral("A1"));
    edicion->EditorKeyDown(13);
    int q = '3';
    edicion->MsflexGridEdt(q);
    edicion->EditorKeyDown(13);
  }
};

// The window is built and filled outside the loop; only Linea is timed.
void Tecleo(benchmark::State& state) {
  entorno();
  Ventana v(state.range(0));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    v.Linea();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The same seconds go to the library and to Anota, so the two reports rest on one measurement.
    state.SetIterationTime(s);
    Anota(QStringLiteral("linea/%1").arg(state.range(0)), s);
  }
}

void Totales(benchmark::State& state) {
  grid::FlexGrid g;
  g.SetCols(120);
  g.SetRows(state.range(0) + 1);
  for (long r = 1; r <= state.range(0); ++r) g.SetTextMatrix(r, 8, QStringLiteral("2,5"));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    vb::Currency items, total;
    vgrid::ObtieneTotales(g, items, total);
    // Keeps the compiler from dropping a total that nothing else reads.
    benchmark::DoNotOptimize(total);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    Anota(QStringLiteral("totales/%1").arg(state.range(0)), s);
  }
}

BENCHMARK(Tecleo)->Arg(10)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Tecleo)->Arg(1000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Totales)->Arg(10000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede QApplication, which picks its platform plugin when constructed; with this one
  // no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double l10 = mejores.value(QStringLiteral("linea/10"));
  const double l1000 = mejores.value(QStringLiteral("linea/1000"));
  // Both times must exist, since a filter on the command line may skip a size, and the check also
  // avoids dividing by zero. Times of 20 and 30 us would print a ratio of 1.50.
  if (l10 > 0 && l1000 > 0)
    std::printf("typing a line: 10 lines %.1f us, 1,000 lines %.1f us, ratio %.2f (limit 2)\n",
                l10 * 1e6, l1000 * 1e6, l1000 / l10);
  const double t = mejores.value(QStringLiteral("totales/10000"));
  if (t > 0) std::printf("totals of 10,000 lines: %.2f ms (limit 10)\n", t * 1e3);
  return 0;
}
