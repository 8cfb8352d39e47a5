// What the user waits for in a list lookup over 100,000 articles: the dialog opening with its
// first page drawn, against the engine's own limit (the same rows read straight through
// sqlite3), and one keystroke of the local search in the open list.
// Arg: the rows listed (the setting TopConsArt): 1000 (the default) and 100000 (all).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModMascaras.h"
#include "platform/dialogs/DialogHook.h"

namespace {

constexpr int kArticulos = 100000;

struct Entorno {
  bench::BaseTemporal b{true};
  QString base = b.ruta();
  Entorno() {
    sqlite3* db = b.db();
    {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(
          db, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Suspendido) VALUES (?, ?, 0)",
          -1, &st, nullptr);
      for (int i = 1; i <= kArticulos; ++i) {
        const QByteArray id =
            QString::number(100000 + i).rightJustified(25, QLatin1Char(' ')).toUtf8();
        const QByteArray d =
            QStringLiteral("Articulo de prueba %1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    bench::AbreGDB(base);
    Lib_ClsCons3& c = gConsulta();
    c.gRutaMascaraConsultas = b.archivo(QStringLiteral("consultas.qdx"));
    c.gUsarMascarasConsultas = true;
    GeneraMascarasDefault(c.gRutaMascaraConsultas);
  }
  void limite(long n) {
    gDB().EjecutaConsultaSQL(
        QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TopConsArt'"));
    gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) "
                                            "VALUES ('DATOS', 'TopConsArt', '%1')")
                                 .arg(n));
  }
};

Entorno& entorno() {
  static Entorno e;
  return e;
}

std::map<long, double> crudo, lookup, tecla;

// The same rows as the lookup's statement, read straight through sqlite3.
void RawSqlite(benchmark::State& state) {
  sqlite3* db = entorno().b.db();
  const QByteArray sql =
      QStringLiteral(
          "SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 "
          "ORDER BY DESCRIPCION LIMIT %1")
          .arg(state.range(0))
          .toUtf8();
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    long filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      QString a = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      QString b = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
      benchmark::DoNotOptimize(a);
      benchmark::DoNotOptimize(b);
      ++filas;
    }
    sqlite3_finalize(st);
    total += t.nsecsElapsed() / 1e6;
    state.counters["filas"] = double(filas);
  }
  crudo[state.range(0)] = total / double(state.iterations());
}

// F5 on an article field: the statement from the mask, the query, the rows, the grid filled and
// the dialog's first page drawn; then the dialog is cancelled.
void ListLookup(benchmark::State& state) {
  entorno().limite(state.range(0));
  double total = 0;
  for (auto _ : state) {
    // The load lets events run once; the dialog is cancelled once it is shown.
    QTimer cierra;
    QObject::connect(&cierra, &QTimer::timeout, &cierra, [&cierra] {
      if (auto* d = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget())) {
        cierra.stop();
        benchmark::DoNotOptimize(d->grab());
        d->Cancelar();
      }
    });
    cierra.start(0);
    QElapsedTimer t;
    t.start();
    Lib_ClsCons3& c = gConsulta();
    c.CampoDevuelto = QStringLiteral("IDARTICULO");
    c.ConsultaSearch(QStringLiteral("V_MA_ARTICULOS"));
    total += t.nsecsElapsed() / 1e6;
  }
  lookup[state.range(0)] = total / double(state.iterations());
}

// One keystroke in the open list: the search walks the rows to the last one.
void LocalSearchKeystroke(benchmark::State& state) {
  entorno().limite(state.range(0));
  Lib_FrmCons3 d;
  d.sql = QStringLiteral(
              "SELECT TOP %1 DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS ORDER BY DESCRIPCION")
              .arg(state.range(0));
  d.Cargar();
  d.Presenta();
  const QString ultima = d.Celda(int(d.Filas().size()) - 1, 1);
  double total = 0;
  int i = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    d.CambiaTextoBusqueda(0, (i++ % 2) ? ultima : ultima.left(ultima.size() - 1));
    total += t.nsecsElapsed() / 1e6;
  }
  tecla[state.range(0)] = total / double(state.iterations());
}

}  // namespace

BENCHMARK(RawSqlite)->Arg(1000)->Arg(kArticulos)->Unit(benchmark::kMillisecond);
BENCHMARK(ListLookup)->Arg(1000)->Arg(kArticulos)->Unit(benchmark::kMillisecond);
BENCHMARK(LocalSearchKeystroke)->Arg(1000)->Arg(kArticulos)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTimer::singleShot(0, [] {});
  entorno();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (const auto& [filas, ms] : lookup) {
    const double raw = crudo.count(filas) ? crudo[filas] : 0;
    std::printf(
        "%ld rows: lookup %.1f ms, raw sqlite3 %.1f ms, ratio %.2f (limit 5); keystroke %.2f ms "
        "(limit 20)\n",
        filas, ms, raw, raw > 0 ? ms / raw : 0.0, tecla.count(filas) ? tecla[filas] : 0.0);
  }
  benchmark::Shutdown();
  LiberaInstanciasDB();
  return 0;
}
