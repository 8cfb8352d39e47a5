// Type-ahead over 100,000 articles: each keystroke in the code lookup's search box (the
// query on the lookup's own connection and the list filled with its lines), against the
// same query run straight through sqlite3 on the same rows (SQLite's own LIKE, the
// collation only for the order). Prints the median and the worst keystroke of each and
// their ratio (goal: median within 20 ms and within 5 times the engine's own).

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BaseTemporal.h"
#include "platform/forms/TextBox.h"
#include "platform/tsql/Collation.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/codelookup/ConsultaBusqueda.h"

namespace {

constexpr int kArticulos = 100000;

const char* const kNombres[] = {"TORNILLO", "TUERCA",  "ARANDELA",  "CLAVO",     "BULON",
                                "PERNO",    "REMACHE", "TARUGO",    "ESPARRAGO", "GRAMPA",
                                "BISAGRA",  "CANDADO", "CERRADURA", "MANIJA",    "PICAPORTE"};
const char* const kTipos[] = {"HEXAGONAL", "ALLEN",    "PHILLIPS", "PARKER", "AUTOPERFORANTE",
                              "COMUN",     "MARIPOSA", "CIEGO",    "PLANO",  "GALVANIZADO"};
const char* const kMateriales[] = {"ACERO", "BRONCE", "ZINCADO", "INOXIDABLE", "NYLON", "LATON"};

int compara(void*, int la, const void* a, int lb, const void* b) {
  return tsql::compareText(static_cast<const char*>(a), la, static_cast<const char*>(b), lb);
}

bool ejecuta(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
  sqlite3_free(err);
  return false;
}

// Synthetic articles added to the demo company, with their codes in the stored width.
bool agregaArticulos(const bench::BaseTemporal& base) {
  sqlite3* db = base.db();
  ejecuta(db, "BEGIN");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, Suspendido) "
                     "VALUES (?, ?, '   1', 0)",
                     -1, &st, nullptr);
  unsigned semilla = 12345;
  auto azar = [&](unsigned n) {
    semilla = semilla * 1103515245u + 12345u;
    return (semilla >> 16) % n;
  };
  for (int i = 0; i < kArticulos; ++i) {
    const QByteArray codigo = QByteArray::number(100000 + i).rightJustified(25, ' ');
    const QByteArray desc =
        QStringLiteral("%1 %2 %3X%4 %5")
            .arg(QLatin1String(kNombres[azar(15)]), QLatin1String(kTipos[azar(10)]))
            .arg(3 + azar(20))
            .arg(10 + 5 * azar(30))
            .arg(QLatin1String(kMateriales[azar(6)]))
            .toUtf8();
    sqlite3_bind_text(st, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return false;
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  // The index by description that the article master needs for this search (the list is
  // ordered by it, so the first 100 matches end the scan).
  const bool ok = ejecuta(db, "COMMIT") &&
                  (qEnvironmentVariableIsSet("SIN_INDICE") ||
                   ejecuta(db,
                           "CREATE INDEX IF NOT EXISTS ix_V_MA_ARTICULOS_Descripcion ON "
                           "V_MA_ARTICULOS (DESCRIPCION, IDARTICULO, Suspendido)")) &&
                  ejecuta(db, "ANALYZE");
  return ok;
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The same rows straight through sqlite3: SQLite's LIKE, the order under the collation.
double consultaDirecta(sqlite3* db, const QString& buscar, int* filas) {
  QElapsedTimer t;
  t.start();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(
      db,
      "SELECT DESCRIPCION, IDARTICULO FROM V_MA_ARTICULOS WHERE (DESCRIPCION LIKE ?1 "
      "OR IDARTICULO LIKE ?1) AND Suspendido = 0 ORDER BY DESCRIPCION COLLATE TSQL "
      "LIMIT 100",
      -1, &st, nullptr);
  const QByteArray p =
      PatronBusqueda(buscar).replace(QLatin1String("[%]"), QLatin1String("%")).toUtf8();
  sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
  QStringList lineas;
  while (sqlite3_step(st) == SQLITE_ROW)
    lineas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
                  QString(50, u' ') +
                  QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  *filas = int(lineas.size());
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bench::BaseTemporal base(true);
  const QString ruta = base.ruta();
  if (!agregaArticulos(base)) return 1;
  BusquedaCodigo control;
  control.SetgConnString(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + ruta +
                         u';');
  if (!control.BusquedaDisponible(QStringLiteral("V_MA_ARTICULOS"))) return 1;
  // Not the set-up's raw connection: this side keeps SQLite's own LIKE, the collation only.
  sqlite3* crudo = nullptr;
  sqlite3_open(ruta.toUtf8().constData(), &crudo);
  sqlite3_create_collation_v2(crudo, "TSQL", SQLITE_UTF8, nullptr, compara, nullptr);

  const QStringList tipeos = {"TORNILLO HEX 8X",
                              "ARANDELA INOX",
                              "BULON ALLEN 12X40",
                              "10012",
                              "candado bronce",
                              "PICAPORTE LATON 20X100",
                              "ZZZ"};
  std::vector<double> nuestro, directo;
  std::printf("%-26s %6s %9s %6s %9s\n", "texto", "filas", "control", "filas", "sqlite3");
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    for (const QString& palabra : tipeos) {
      for (int n = 1; n <= palabra.size(); ++n) {
        const QString texto = palabra.left(n);
        QElapsedTimer t;
        t.start();
        control.TxtBusqueda->SetText(texto);  // the keystroke: the search and the list
        const double ms = t.nsecsElapsed() / 1e6;
        int filas = 0;
        const double base = consultaDirecta(crudo, texto, &filas);
        if (vuelta == 1) {
          nuestro.push_back(ms);
          directo.push_back(base);
          if (n == palabra.size() || n == 1)
            std::printf("%-26s %6d %8.2fms %6d %8.2fms\n", qPrintable(texto),
                        int(control.LstBusqueda->count()), ms, filas, base);
        }
      }
      control.TxtBusqueda->SetText(QString());
    }
  }
  sqlite3_close(crudo);
  const double mc = mediana(nuestro), md = mediana(directo);
  std::printf("keystrokes: %zu over %d articles\n", nuestro.size(), kArticulos);
  std::printf("median: control %.2f ms, sqlite3 %.2f ms, ratio %.2f (goal <= 20 ms, <= 5)\n", mc,
              md, md > 0 ? mc / md : 0.0);
  std::printf("worst: control %.2f ms, sqlite3 %.2f ms\n",
              *std::max_element(nuestro.begin(), nuestro.end()),
              *std::max_element(directo.begin(), directo.end()));
  return 0;
}
