// Saving a large stock voucher: the posting turning the grid into its statements and the
// statements run through the data layer in one transaction, against the same rows written by
// bound prepared INSERTs in one transaction on the same database file.
// Prints the ratio to the floor's time (at most 2 for 1,000 lines: medians of rounds in which
// the posting and the floor take turns) and the growth from 1,000 to 10,000 lines (at most 10:
// no quadratic step): one posting of 10,000 lines against ten postings of 1,000 that write the
// same rows, in alternating rounds.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QMap>

#include <chrono>
#include <cstdio>
#include <functional>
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

// The posting and its statements run as one text by the generic save; seconds, the grid filled
// untimed. The save's error, if any, in error.
double UnLote(long lineas, QString& error) {
  stock::Grilla g;
  LlenaGrilla(g, lineas);
  const auto t0 = std::chrono::steady_clock::now();
  const QString sql = Postea(g);
  bool hayError = false;
  long nro = 0;
  QString ejecutado, descripcion;
  GActualizarDatoScript({sql}, hayError, nro, false, false, ejecutado, descripcion, false);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (hayError) error = descripcion;
  return s;
}

void Lote(benchmark::State& state) {
  entorno();
  for (auto _ : state) {
    Borra();
    QString error;
    const double s = UnLote(state.range(0), error);
    if (!error.isEmpty()) state.SkipWithError(qPrintable(error));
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

// The floor: the rows a posting writes, read back once from a posting of the program, written
// again by the posting's own INSERTs with every value bound: each distinct INSERT prepared once,
// bound, stepped and reset for each row, in one transaction, on a connection with the cache the
// program sets on its own.
class Piso {
 public:
  explicit Piso(long lineas) : db_(entorno().b.db()) {
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA cache_spill = 8192");
    stock::Grilla g;
    LlenaGrilla(g, lineas);
    Borra();
    const QString sql = Postea(g);
    std::vector<QByteArray> columnas;  // of each INSERT, in order
    for (const QString& s : sql.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
      if (!s.startsWith(QLatin1String("INSERT INTO ZX_ALMACEN("))) continue;
      const qsizetype a = s.indexOf(u'(') + 1;
      columnas.push_back(s.mid(a, s.indexOf(u')') - a).toUtf8());
    }
    const sqlite3_int64 ultimo = mayorRowid();
    UnPosteo(lineas);
    std::vector<sqlite3_int64> rowids;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT rowid FROM ZX_ALMACEN WHERE rowid > ?1 ORDER BY rowid", -1, &st,
                       nullptr);
    sqlite3_bind_int64(st, 1, ultimo);
    while (sqlite3_step(st) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    st = nullptr;
    if (rowids.size() != columnas.size()) {
      std::fprintf(stderr, "the posting wrote %zu rows for its %zu INSERTs\n", rowids.size(),
                   columnas.size());
      std::abort();
    }
    for (size_t i = 0; i < columnas.size(); ++i) {
      if (i == 0 || columnas[i] != columnas[i - 1]) {
        sqlite3_finalize(st);
        const QByteArray sel = "SELECT " + columnas[i] + " FROM ZX_ALMACEN WHERE rowid = ?1";
        sqlite3_prepare_v2(db_, sel.constData(), -1, &st, nullptr);
      }
      sqlite3_bind_int64(st, 1, rowids[i]);
      sqlite3_step(st);
      Fila f;
      f.insert = insertDe(columnas[i], sqlite3_column_count(st));
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        f.valores.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
      filas_.push_back(std::move(f));
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Borra();
  }
  ~Piso() {
    for (Fila& f : filas_)
      for (sqlite3_value* v : f.valores) sqlite3_value_free(v);
    for (sqlite3_stmt* st : std::as_const(inserts_)) sqlite3_finalize(st);
  }
  size_t filas() const { return filas_.size(); }

  // Seconds.
  double escribe() {
    const auto t0 = std::chrono::steady_clock::now();
    exec("BEGIN IMMEDIATE");
    for (const Fila& f : filas_) {
      for (size_t i = 0; i < f.valores.size(); ++i)
        sqlite3_bind_value(f.insert, int(i) + 1, f.valores[i]);
      if (sqlite3_step(f.insert) != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
        std::abort();
      }
      sqlite3_reset(f.insert);
    }
    exec("COMMIT");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  struct Fila {
    sqlite3_stmt* insert = nullptr;
    std::vector<sqlite3_value*> valores;
  };
  void exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
      std::abort();
    }
  }
  sqlite3_int64 mayorRowid() const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT IFNULL(MAX(rowid), 0) FROM ZX_ALMACEN", -1, &st, nullptr);
    sqlite3_step(st);
    const sqlite3_int64 r = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return r;
  }
  sqlite3_stmt* insertDe(const QByteArray& columnas, int n) {
    sqlite3_stmt*& st = inserts_[columnas];
    if (st) return st;
    QByteArray sql = "INSERT INTO ZX_ALMACEN(" + columnas + ") VALUES (";
    for (int i = 0; i < n; ++i) sql += i ? ",?" : "?";
    sqlite3_prepare_v3(db_, (sql + ")").constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    return st;
  }
  sqlite3* db_;
  QMap<QByteArray, sqlite3_stmt*> inserts_;
  std::vector<Fila> filas_;
};

void Sqlite(benchmark::State& state) {
  entorno();
  Piso piso(state.range(0));
  for (auto _ : state) {
    Borra();
    const double s = piso.escribe();
    state.SetIterationTime(s);
    Anota(QStringLiteral("sqlite/") + QString::number(state.range(0)), s);
  }
}

struct Mil {
  double posteo = 0, lote = 0, piso = 0;  // seconds, medians of the rounds
};

// 1,000 lines posted, posted as one text and written by the floor, in turns within each round
// (the order moving round by round), each after the rows before were deleted: the three see
// the same stretch of the machine's load, which best runs taken at different times did not.
Mil MideMil(int rondas) {
  entorno();
  Piso piso(1000);
  std::vector<double> p, l, s;
  const std::function<void()> lados[] = {[&] {
                                           Borra();
                                           p.push_back(UnPosteo(1000));
                                         },
                                         [&] {
                                           Borra();
                                           QString error;
                                           l.push_back(UnLote(1000, error));
                                           if (!error.isEmpty())
                                             std::fprintf(stderr, "%s\n", qPrintable(error));
                                         },
                                         [&] {
                                           Borra();
                                           s.push_back(piso.escribe());
                                         }};
  for (int r = 0; r < rondas; ++r)
    for (int k = 0; k < 3; ++k) lados[(r + k) % 3]();
  Borra();
  return {bench::MedianaDe(p), bench::MedianaDe(l), bench::MedianaDe(s)};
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
  const Mil mil = MideMil(15);
  const double p1 = mil.posteo, s1 = mil.piso, l1 = mil.lote;
  const Crecimiento c = MideCrecimiento(15);
  const double l10 = mejores.value("lote/10000");
  if (p1 > 0 && s1 > 0)
    std::printf(
        "posting 1,000 lines of a voucher, against bound prepared INSERTs, %.1f ms, %.1f "
        "ms, %.2fx, 2x%s\n",
        p1 * 1e3, s1 * 1e3, p1 / s1, p1 / s1 > 2 ? " (over)" : "");
  if (c.razon > 0)
    std::printf("10,000 lines: posting %.1f ms, ratio to 1,000 lines %.2f (limit 10)\n",
                c.diezMil * 1e3, c.razon);
  if (l1 > 0 && s1 > 0 && l10 > 0) {
    std::printf(
        "posting as one text (GActualizarDatoScript), 1,000 lines, against bound prepared "
        "INSERTs, %.1f ms, %.1f ms, %.2fx, -\n",
        l1 * 1e3, s1 * 1e3, l1 / s1);
    std::printf(
        "posting as one text (GActualizarDatoScript), 10,000 lines (best run), against 1,000 "
        "lines (best run), %.1f ms, %.1f ms, %.2fx, -\n",
        l10 * 1e3, mejores.value("lote/1000") * 1e3, l10 / mejores.value("lote/1000"));
  }
  return 0;
}
