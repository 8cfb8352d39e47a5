// Saving a large stock voucher: the posting turning the grid into its statements and the
// statements run through the data layer in one transaction, against the same INSERT texts
// run straight through sqlite3_exec in one transaction on the same database file.
// Prints the ratio to the engine's own time (at most 2 for 1,000 lines) and the growth from
// 1,000 to 10,000 lines (at most 10: no quadratic step): one posting of 10,000 lines against
// ten postings of 1,000 that write the same rows, in alternating rounds.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QMap>

#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "data/ModGrabacion.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ServiciosComprobante.h"

namespace {

namespace c = stock::col;

class Servicios : public stock::ServiciosComprobante {
 public:
  QString Obtener_Nro_Comprobante(const QString&, const QString&, const QString&) override {
    return QStringLiteral("00000001");
  }
  QString ActualizaTalonario(const QString&, const QString&, const QString&, const QString&,
                             const QString&) override {
    return QString();
  }
  QString GeneraAsientoStock(stock::Grilla&, const QString&, const QString&, const QString&,
                             const QString&, const QString&, const QString&, int, long) override {
    return QString();
  }
};

struct Entorno {
  bench::BaseTemporal b{true};
  QString ruta = b.ruta();
  Entorno() {
    bench::AbreGDB(ruta, QStringLiteral("u"), QStringLiteral("u"));
    gUnidadNegocio = QStringLiteral("   1");
    gCaja = QStringLiteral("1");
    stock::InstalaServiciosComprobante(std::make_unique<Servicios>());
  }
};

Entorno& entorno() {
  static Entorno e;
  return e;
}

void LlenaGrilla(stock::Grilla& g, long lineas) {
  g.SetCols(101);
  g.SetRows(lineas + 1);
  for (long f = 1; f <= lineas; ++f) {
    const bool par = f % 2 == 0;
    g.SetTextMatrix(f, c::Articulo, par ? QStringLiteral("101") : QStringLiteral("108"));
    g.SetTextMatrix(f, c::Descripcion, QStringLiteral("Artículo de prueba ") + QString::number(f));
    g.SetTextMatrix(f, c::Unidad, QStringLiteral("1"));
    g.SetTextMatrix(f, c::Deposito, par ? QStringLiteral("1") : QStringLiteral("2"));
    g.SetTextMatrix(f, c::Cantidad, QString::number(f % 7 + 1) + QStringLiteral(",5"));
    g.SetTextMatrix(f, c::IdUnidadBase, QStringLiteral("1"));
    g.SetTextMatrix(f, c::CantidadUD, QString::number(f % 7 + 1) + QStringLiteral(",5"));
    g.SetTextMatrix(f, c::Importe, QStringLiteral("4,84"));
    g.SetTextMatrix(f, c::Costo, QStringLiteral("2,5"));
  }
}

// Voucher AJP 0001-00000077 X, or the one numero after it.
QString Comprobante(int numero = 0) {
  return QStringLiteral("0001%1X").arg(77 + numero, 8, 10, QLatin1Char('0'));
}

QString Postea(stock::Grilla& g, int numero = 0) {
  stock::ParametrosPosteo p;
  p.TC = QStringLiteral("AJP");
  p.SucNroLetra = Comprobante(numero);
  p.fecha = QStringLiteral("15/03/2026");
  p.IdDeposito = stock::ValorCabecera::De(QStringLiteral("1"));
  p.IdMotivoStock = stock::ValorCabecera::De(QStringLiteral("1"));
  ClsCmnCptes clase;
  clase.ActualizaStock(g, p);
  return p.SqlTemp;
}

// The rows of every voucher the benchmark posts (the demo's own AJP is 0001-00000001).
void Borra() {
  gDB().EjecutaConsultaSQL(
      QStringLiteral("DELETE FROM ZX_ALMACEN WHERE TC = 'AJP' AND IdComprobante BETWEEN '%1' AND "
                     "'%2'")
          .arg(Comprobante(), Comprobante(10)));
}

QMap<QString, double> mejores;  // best seconds per run name, the noise of a busy machine left out

void Anota(const QString& nombre, double segundos) {
  auto it = mejores.find(nombre);
  if (it == mejores.end() || segundos < *it) mejores[nombre] = segundos;
}

void Lote(benchmark::State& state) {
  entorno();
  for (auto _ : state) {
    stock::Grilla g;
    LlenaGrilla(g, state.range(0));
    Borra();
    const auto t0 = std::chrono::steady_clock::now();
    const QString sql = Postea(g);
    bool hayError = false;
    long nro = 0;
    QString ejecutado, descripcion;
    GActualizarDatoScript({sql}, hayError, nro, false, false, ejecutado, descripcion, false);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (hayError) state.SkipWithError(qPrintable(descripcion));
    state.SetIterationTime(s);
    Anota(QStringLiteral("lote/") + QString::number(state.range(0)), s);
  }
}

// The posting and its statements run through the data layer's connection one by one inside
// one transaction; seconds, the grid filled untimed.
double UnPosteo(long lineas, int numero = 0) {
  stock::Grilla g;
  LlenaGrilla(g, lineas);
  const auto t0 = std::chrono::steady_clock::now();
  const QString sql = Postea(g, numero);
  DB_Dll& db = gDB();
  db.gCnn->Execute(QStringLiteral("BEGIN TRANSACTION"));
  for (const QString& s : sql.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) db.gCnn->Execute(s);
  db.gCnn->Execute(QStringLiteral("COMMIT TRANSACTION"));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Posteo(benchmark::State& state) {
  entorno();
  for (auto _ : state) {
    Borra();
    const double s = UnPosteo(state.range(0));
    state.SetIterationTime(s);
    Anota(QStringLiteral("posteo/") + QString::number(state.range(0)), s);
  }
}

struct Crecimiento {
  double diezMil = 0;  // seconds, median of the 10,000-line postings
  double razon = 0;    // median of the rounds' 10,000 lines against one of their ten of 1,000
};

// The same 10,000 rows written into the same file by one posting and by ten postings of 1,000
// (ten vouchers, one after another), alternating in the same rounds, each side after the other
// side's rows were deleted: both grow the same indexes and the same log and pay its
// checkpoints, and both span the same stretch of the machine's load, which the ratio of each
// round cancels. The best of ten short runs against the best of three long ones measured the
// machine's quiet moments, and the best short runs were those that paid no checkpoint, which
// every long run pays at its commit.
Crecimiento MideCrecimiento(int rondas) {
  entorno();
  auto diezMil = [] {
    Borra();
    return UnPosteo(10000);
  };
  auto diezDeMil = [] {
    Borra();
    double s = 0;
    for (int i = 1; i <= 10; ++i) s += UnPosteo(1000, i);
    return s / 10;
  };
  diezMil();
  diezDeMil();
  std::vector<double> tiempos, razones;
  for (int r = 0; r < rondas; ++r) {
    double diez = 0, mil = 0;
    if (r % 2 == 0) {
      diez = diezMil();
      mil = diezDeMil();
    } else {
      mil = diezDeMil();
      diez = diezMil();
    }
    tiempos.push_back(diez);
    razones.push_back(diez / mil);
  }
  return {bench::MedianaDe(tiempos), bench::MedianaDe(razones)};
}

// The posting alone: the grid turned into its statements, nothing run.
void Armado(benchmark::State& state) {
  entorno();
  for (auto _ : state) {
    stock::Grilla g;
    LlenaGrilla(g, state.range(0));
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Postea(g));
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

void Sqlite(benchmark::State& state) {
  entorno();
  stock::Grilla g;
  LlenaGrilla(g, state.range(0));
  QByteArray lote = "BEGIN TRANSACTION;";
  for (const QString& s : Postea(g).split(QLatin1Char('\r')))
    if (s.startsWith(QLatin1String("INSERT"))) lote += s.toUtf8() + ';';
  lote += "COMMIT;";
  sqlite3* db = entorno().b.db();
  for (auto _ : state) {
    Borra();
    const auto t0 = std::chrono::steady_clock::now();
    char* error = nullptr;
    if (sqlite3_exec(db, lote.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
      state.SkipWithError(error ? error : "sqlite3_exec");
      sqlite3_free(error);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    Anota(QStringLiteral("sqlite/") + QString::number(state.range(0)), s);
  }
}

BENCHMARK(Lote)->Arg(1000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Lote)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Posteo)->Arg(1000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Posteo)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Armado)->Arg(1000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Armado)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite)->Arg(1000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double p1 = mejores.value("posteo/1000"), s1 = mejores.value("sqlite/1000");
  const Crecimiento c = MideCrecimiento(15);
  const double l1 = mejores.value("lote/1000"), l10 = mejores.value("lote/10000");
  if (p1 > 0 && s1 > 0)
    std::printf("1,000 lines: posting %.1f ms, sqlite3_exec %.1f ms, ratio %.2f (limit 2)\n",
                p1 * 1e3, s1 * 1e3, p1 / s1);
  if (c.razon > 0)
    std::printf("10,000 lines: posting %.1f ms, ratio to 1,000 lines %.2f (limit 10)\n",
                c.diezMil * 1e3, c.razon);
  if (l1 > 0 && s1 > 0 && l10 > 0)
    std::printf(
        "as one text (GActualizarDatoScript): 1,000 lines %.1f ms, ratio %.2f; 10,000 lines "
        "%.1f ms, ratio to 1,000 lines %.2f\n",
        l1 * 1e3, l1 / s1, l10 * 1e3, l10 / l1);
  return 0;
}
