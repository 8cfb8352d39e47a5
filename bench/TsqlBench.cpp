// What translation costs next to running the statement: a stock-movement INSERT as the program
// sends it, run through the T-SQL session, against the same INSERT already in SQLite form.
// Arg 0: in-memory database; arg 1: a database file with the DELETE journal, as the demo
// database has it.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include "bench/BaseTemporal.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/Translator.h"

namespace {

const char* kSchema =
    "CREATE TABLE ZX_ALMACEN (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "TC VARCHAR(4) COLLATE TSQL CHECK (length(TC) <= 4), "
    "IDCOMPROBANTE VARCHAR(13) COLLATE TSQL CHECK (length(IDCOMPROBANTE) <= 13), "
    "IDCOMPLEMENTO INTEGER, SECUENCIA INTEGER, "
    "IDARTICULO VARCHAR(25) COLLATE TSQL CHECK (length(IDARTICULO) <= 25), "
    "DESCRIPCION VARCHAR(60) COLLATE TSQL CHECK (length(DESCRIPCION) <= 60), "
    "CANTIDAD NUMERIC(18,4), PRECIO NUMERIC(18,4), FECHA DATETIME, "
    "IDDEPOSITO VARCHAR(4) COLLATE TSQL CHECK (length(IDDEPOSITO) <= 4), "
    "NROLOTE VARCHAR(20) COLLATE TSQL CHECK (length(NROLOTE) <= 20), USUARIO VARCHAR(20) COLLATE "
    "TSQL, ANULADO BIT)";

QString tsqlInsert(long long n) {
  return QStringLiteral(
             "INSERT INTO ZX_ALMACEN (TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,IDARTICULO,"
             "DESCRIPCION,CANTIDAD,PRECIO,FECHA,IDDEPOSITO,NROLOTE,USUARIO,ANULADO) VALUES "
             "('IR','000100000001A',0,%1,'                        1','Tornillo 3mm',5.5,"
             "12.25,'21/12/2026 10:30:00','   1',' 20261221','ADMIN',0)")
      .arg(n);
}

struct Db {
  sqlite3* db = nullptr;
  // On disk, each a new file of the run's own folder: a run never meets another's file.
  explicit Db(bool onDisk) {
    static const bench::CarpetaTemporal carpeta;
    static int archivos = 0;
    QString path = QStringLiteral(":memory:");
    if (onDisk) path = carpeta.archivo(QStringLiteral("tsql%1.db").arg(++archivos));
    sqlite3_open(path.toUtf8().constData(), &db);
  }
  ~Db() { sqlite3_close(db); }
};

void TranslateOnly(benchmark::State& state) {
  Db db(false);
  tsql::Session session(db.db);
  session.run(QString::fromLatin1(kSchema));
  tsql::TableInfo cols;
  const tsql::BatchOutcome info = session.run(QStringLiteral("SELECT * FROM ZX_ALMACEN"));
  for (const tsql::Column& c : info.results[0].columns)
    cols.push_back({c.name, c.declType, c.kind, c.name == QLatin1String("ID")});
  const tsql::SchemaLookup lookup = [&](const QString&) { return &cols; };
  long long n = 0;
  for (auto _ : state) {
    auto t = tsql::translateBatch(tsqlInsert(++n), lookup);
    benchmark::DoNotOptimize(t);
  }
}

void RunTsql(benchmark::State& state) {
  Db db(state.range(0) == 1);
  tsql::Session session(db.db);
  session.run(QString::fromLatin1(kSchema));
  long long n = 0;
  for (auto _ : state) {
    auto out = session.run(tsqlInsert(++n));
    if (out.failure) state.SkipWithError(out.failure->message.toUtf8().constData());
  }
}

void RunSqliteForm(benchmark::State& state) {
  Db db(state.range(0) == 1);
  tsql::Session session(db.db);  // the collation the table needs
  session.run(QString::fromLatin1(kSchema));
  long long n = 0;
  for (auto _ : state) {
    // The statement text as SQLite takes it, prepared each time as the T-SQL path does.
    const QByteArray sql =
        QStringLiteral(
            "INSERT INTO ZX_ALMACEN (TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,IDARTICULO,"
            "DESCRIPCION,CANTIDAD,PRECIO,FECHA,IDDEPOSITO,NROLOTE,USUARIO,ANULADO) VALUES "
            "('IR','000100000001A',0,%1,'                        1','Tornillo 3mm',5.5,12.25,"
            "'2026-12-21 10:30:00.000','   1',' 20261221','ADMIN',0)")
            .arg(++n)
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.db, sql.constData(), int(sql.size()), &st, nullptr);
    if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db.db));
    sqlite3_finalize(st);
  }
}

BENCHMARK(TranslateOnly);
BENCHMARK(RunTsql)->Arg(0)->Arg(1);
BENCHMARK(RunSqliteForm)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
