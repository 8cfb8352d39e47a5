// Importing a long text file into a voucher: every line validated as a typed line (the
// article cell with its line fill, then the quantity), on the demo database with the
// article master grown to 100,000 articles. Prints the time and the time per line; the aim
// is 10,000 lines within 3 s.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>

#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "data/DB_Dll.h"
#include "platform/tsql/Collation.h"
#include "platform/tsql/Functions.h"
#include "session/ModSesion.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/ImportaMovimientos.h"

namespace {

class Ventana : public VentanaValidacion {
 public:
  explicit Ventana(stock::Grilla& g) : g_(g) {}
  stock::Grilla& Grilla() override { return g_; }
  QString TipoComprobante() override { return QStringLiteral("AJP"); }
  // Every field name gets this same answer, so a lookup of any header field yields one fixed,
  // space-padded code.
  QString Campo(const QString&) override { return QStringLiteral("   1"); }

 private:
  stock::Grilla& g_;
};

// Members are built in order: b first, because ruta comes from it, then the constructor body,
// which fills archivo.
struct Entorno {
  bench::BaseTemporal b{true};
  QString ruta = b.ruta(), archivo;
  Entorno() {
    // The articles are committed before AbreGDB opens ruta, so the import finds the whole master
    // from its first line.
    agregaArticulos(100000);
    bench::AbreGDB(ruta, QStringLiteral("u"), QStringLiteral("u"));
    gDB().gEsAdmin = true;
    archivo = b.archivo(QStringLiteral("lineas.txt"));
    QFile f(archivo);
    f.open(QIODevice::WriteOnly);
    // 7919 shares no factor with 100000, so the 10,000 lines name 10,000 different articles
    // scattered over the master: i = 1 gives 27919, i = 13 gives 22947. The quantity cycles from
    // 1,5 to 9,5. The file is closed, and so flushed, when f goes out of scope at the end of the
    // constructor.
    for (int i = 0; i < 10000; ++i)
      f.write(QStringLiteral("%1\tArticulo\t%2,5\n")
                  .arg(20000 + (i * 7919) % 100000)
                  .arg(i % 9 + 1)
                  .toUtf8());
  }
  void agregaArticulos(int n) {
    sqlite3* s = b.db();
    // One transaction for all the inserts; otherwise SQLite would commit each row separately.
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(s,
                       "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, UD_STOCK, "
                       "CODIGOBARRA) VALUES (?, ?, '   1', '   1', ?)",
                       -1, &st, nullptr);
    for (int i = 0; i < n; ++i) {
      // Codes run from 20000 to 119999 for n = 100000, the same range the text file draws from,
      // padded on the left to 25 characters.
      const QByteArray codigo = QString::number(20000 + i).rightJustified(25, ' ').toUtf8();
      const QByteArray desc = QStringLiteral("Articulo %1").arg(i).toUtf8();
      const QByteArray barra = QString::number(7790000000000LL + i).toUtf8();
      // SQLITE_TRANSIENT makes SQLite copy the text, since these byte arrays die at the end of
      // each turn.
      sqlite3_bind_text(st, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, desc.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, barra.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
  }
};

void BM_Importa10000Lineas(benchmark::State& state) {
  // Built once, on the first call, and outside the timed loop.
  static Entorno e;
  for (auto _ : state) {
    stock::Grilla g;
    g.SetCols(120);
    g.SetRows(2);
    Ventana v(g);
    ValidadorCampos validador(v);
    ContextoImportacion c;
    c.grilla = &g;
    c.validacion = &validador;
    c.deposito = QStringLiteral("   1");
    // The window's notice strip: the text shown and the events run, so that it paints.
    QString aviso;
    c.progreso = [&aviso](const QString& texto) {
      aviso = texto;
      QCoreApplication::processEvents();
    };
    // This clock covers only ImportaLineas; the library's own figure also includes setting up the
    // grid and the validator.
    const auto t0 = std::chrono::steady_clock::now();
    const ResultadoImportacion r = ImportaLineas(e.archivo, c);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The divisor is the fixed line count, not the accepted one: 3 s prints as 0.300 ms per line.
    std::printf("10000 lineas (%ld aceptadas): %.3f s, %.3f ms por linea\n", r.leidos, s,
                s * 1000.0 / 10000);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Importa10000Lineas)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
