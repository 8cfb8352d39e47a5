// Speed as the user sees it: the voucher window built, loaded and shown (offscreen) on the demo
// database with the ledger on, as a user works, each figure against its floor in the same run:
//   - F2 of a receipt of 1,000 lines (two articles) against the same rows written by prepared
//     INSERTs in one transaction; 10,000 lines against ten times 1,000;
//   - loading the stored 10,000-line voucher into the grid against the raw read of its rows,
//     each value's text put straight into a plain table of texts (and, as a reference, through
//     QVariant rows as before), and the load's peak memory against the loaded grid's cell text;
//   - importing 10,000 lines (10,000 articles) against reading the file and reading each
//     distinct article once through the raw engine;
//   - the peak memory while saving 10,000 lines against the open window's, and what the loaded
//     grid costs against its cell text.
// Every line says "window shown". The save and the load are measured as the window runs them
// and inside the pass scope (the article memory and the grid's repaint hold) that the window's
// save and load open: once they do, the bench's own scope nests in theirs and changes nothing.
// Groups: grabacion carga importacion (all by default); memoria: only the 10,000-line save's
// peak, for a memory profiler; mil: only 1,000-line saves, for a profiler; fijo: only
// 50-line saves, for the fixed cost of a save (ORV_BENCH_CPU=1 prints each F2 and import
// with its processor time, and each save's floor).

#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "app/Servicios.h"
#include "bench/AbreBase.h"
#include "bench/BaseBench.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/grid/FlexGrid.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/common/EntornoComun.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/window/FrmZxAlmacen.h"
#include "voucher/window/ModAutoSaveCarga.h"

namespace {

namespace c = stock::col;
constexpr int kArticulos = 10000;

// The lines of the imported file: 10,000 (ORV_BENCH_LINEAS sets fewer, to see how the import
// grows).
int lineasImportacion() {
  const int n = qEnvironmentVariableIntValue("ORV_BENCH_LINEAS");
  return n > 0 && n <= 10000 ? n : 10000;
}

double Ahora() {
  return std::chrono::duration<double, std::micro>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Microseconds of processor time the process has used.
double Cpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec) +
         double(u.ru_stime.tv_usec);
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
double Kb(const char* clave) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(clave))
      return l.mid(int(std::strlen(clave)) + 1).trimmed().split(' ')[0].toDouble();
  return 0;
}

void ReiniciaPico() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

struct Base {
  bench::BaseTemporal base{true, QStringLiteral("demo.db")};
  QString ruta = base.ruta(), archivo = base.archivo(QStringLiteral("lineas.txt"));
  sqlite3* crudo = base.db();

  Base() {
    // The floors write on this connection: the cache pragmas the program's connection has, so
    // that a long save spills its pages on neither side sooner than on the other.
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA cache_spill = 8192");
    agregaArticulos();
    QFile f(archivo);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < lineasImportacion(); ++i)
      f.write(QStringLiteral("%1\tArticulo\t%2\n").arg(20000 + i).arg(i % 9 + 1).toUtf8());
  }

  void exec(const char* sql) const { base.exec(sql); }

  void agregaArticulos() const {
    exec("BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(crudo,
                       "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, UD_STOCK, "
                       "Costo) VALUES (printf('%25d', ?1), 'Articulo ' || ?1, '   1', '   1', 1)",
                       -1, &st, nullptr);
    for (int i = 0; i < kArticulos; ++i) {
      sqlite3_bind_int(st, 1, 20000 + i);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec("COMMIT");
  }

  // The last rowid of every table, to tell the rows a save adds.
  std::vector<std::pair<QByteArray, sqlite3_int64>> marcas() const {
    std::vector<std::pair<QByteArray, sqlite3_int64>> r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(crudo,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite_%' AND sql NOT LIKE '%WITHOUT ROWID%'",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      r.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), 0);
    sqlite3_finalize(st);
    for (auto& [tabla, ultimo] : r) {
      sqlite3_stmt* m = nullptr;
      sqlite3_prepare_v2(crudo,
                         ("SELECT COALESCE(MAX(rowid), 0) FROM \"" + tabla + "\"").constData(), -1,
                         &m, nullptr);
      if (sqlite3_step(m) == SQLITE_ROW) ultimo = sqlite3_column_int64(m, 0);
      sqlite3_finalize(m);
    }
    return r;
  }
};

// The rows a save added, table by table, and the floor: the same rows written again by
// prepared INSERTs (one per table, prepared once, bound and reset for each row) in one
// transaction into the same tables (their indexes and triggers), after the save's own were
// taken out untimed. The database ends as the save left it.
class Piso {
 public:
  Piso(const Base& b, const std::vector<std::pair<QByteArray, sqlite3_int64>>& antes) : b_(b) {
    for (const auto& [tabla, ultimo] : antes) {
      Tabla t;
      sqlite3_stmt* st = nullptr;
      const QByteArray sel =
          "SELECT * FROM \"" + tabla + "\" WHERE rowid > " + QByteArray::number(ultimo);
      sqlite3_prepare_v2(b.crudo, sel.constData(), -1, &st, nullptr);
      const int n = sqlite3_column_count(st);
      while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<sqlite3_value*> fila;
        for (int i = 0; i < n; ++i) fila.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
        vuelca(tabla, fila);
        t.filas.push_back(std::move(fila));
      }
      sqlite3_finalize(st);
      if (t.filas.empty()) continue;
      filas_ += long(t.filas.size());
      QByteArray ins = "INSERT INTO \"" + tabla + "\" VALUES (";
      for (int i = 0; i < n; ++i) ins += i ? ",?" : "?";
      sqlite3_prepare_v2(b.crudo, (ins + ")").constData(), -1, &t.insert, nullptr);
      t.quita = "DELETE FROM \"" + tabla + "\" WHERE rowid > " + QByteArray::number(ultimo);
      tablas_.push_back(std::move(t));
    }
    b_.exec("BEGIN");
    for (const Tabla& t : tablas_) b_.exec(t.quita.constData());
    b_.exec("COMMIT");
  }
  ~Piso() {
    for (Tabla& t : tablas_) {
      sqlite3_finalize(t.insert);
      for (auto& fila : t.filas)
        for (sqlite3_value* v : fila) sqlite3_value_free(v);
    }
  }
  long filas() const { return filas_; }

  // ORV_BENCH_VOLCADO names a file that gets every row a save wrote, value by value with its
  // type, to compare two builds' saves.
  static void vuelca(const QByteArray& tabla, const std::vector<sqlite3_value*>& fila) {
    static const QByteArray ruta = qgetenv("ORV_BENCH_VOLCADO");
    if (ruta.isEmpty()) return;
    static FILE* f = std::fopen(ruta.constData(), "w");
    if (!f) return;
    std::fprintf(f, "%s", tabla.constData());
    for (sqlite3_value* v : fila) {
      const int tipo = sqlite3_value_type(v);
      const unsigned char* texto = tipo == SQLITE_NULL ? nullptr : sqlite3_value_text(v);
      std::fprintf(f, "|%d:%s", tipo, texto ? reinterpret_cast<const char*>(texto) : "");
    }
    std::fprintf(f, "\n");
  }

  void escribe() const {
    b_.exec("BEGIN");
    for (const Tabla& t : tablas_)
      for (const auto& fila : t.filas) {
        for (size_t i = 0; i < fila.size(); ++i) sqlite3_bind_value(t.insert, int(i) + 1, fila[i]);
        sqlite3_step(t.insert);
        sqlite3_reset(t.insert);
      }
    b_.exec("COMMIT");
  }

 private:
  struct Tabla {
    QByteArray quita;
    std::vector<std::vector<sqlite3_value*>> filas;
    sqlite3_stmt* insert = nullptr;
  };
  const Base& b_;
  std::vector<Tabla> tablas_;
  long filas_ = 0;
};

class SinAcceso : public vwin::InicioVentana {
 public:
  void Conecta() override {}
  void FinSesion() override {}
  void FinPrograma() override {}
  QString LineaComando() override { return QString(); }
} sinAcceso;

void AbreConexion(const QString& ruta) {
  bench::AbreGDB(ruta, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
  gDB().gEsAdmin = true;
  gUsuarioLogeado = QStringLiteral("ADMIN");
  gUnidadNegocio = QStringLiteral("   1");
  gCaja = QStringLiteral("1");
}

// The window as the program shows it, a fresh one per voucher.
struct Ventana {
  std::unique_ptr<vwin::FrmZxAlmacen> v = std::make_unique<vwin::FrmZxAlmacen>();
  Ventana() {
    v->PonInicio(sinAcceso);
    v->Form_Load();
    v->BusquedaCodigo2->DeshabilitarBCTodos = true;
    v->show();
    asienta();
  }
  // The window as the user sees it before a command: what its last change posted (the grid's
  // scroll bars, the layout they ask for, its painting) done, as a user's event loop has done
  // long before the key is pressed.
  static void asienta() {
    for (int i = 0; i < 3; ++i) forms::DoEvents(forms::Yield::Now);
  }
  ~Ventana() {
    v->hide();
    v.reset();
    vwin::LiberaAutosave();
  }
  void nuevo() {
    v->EligeTipo(QStringLiteral("IR"));
    v->PonCampo(QStringLiteral("FECHA"), QStringLiteral("15/03/2026"));
    v->PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
    v->PonCampo(QStringLiteral("IdDeposito"), QStringLiteral("1"));
    v->DetalleOn(true);
    asienta();
  }
  // Lines as the line entry leaves them, two articles in turn.
  void lineas(int n) {
    grid::FlexGrid& g = v->Grilla();
    g.SetRows(n + 1);
    for (int f = 1; f <= n; ++f) {
      const QString art = f % 2 ? QStringLiteral("101") : QStringLiteral("108");
      const QString q = QString::number(f % 7 + 1);
      const std::pair<int, QString> celdas[] = {{c::Articulo, art},
                                                {c::Unidad, QStringLiteral("1")},
                                                {c::Cantidad, q},
                                                {c::Coeficiente, QStringLiteral("1")},
                                                {c::IdUnidadBase, QStringLiteral("1")},
                                                {c::CantidadUD, q},
                                                {c::PideSerie, QStringLiteral("0")},
                                                {c::PideLote, QStringLiteral("0")},
                                                {c::PideTalle, QStringLiteral("0")},
                                                {c::Costo, QStringLiteral("1")}};
      for (const auto& [col, texto] : celdas) g.SetTextMatrix(f, col, texto);
    }
    asienta();
  }
  // F2 as the user presses it: save confirmed, no proof print, no positions. Microseconds.
  double f2(bool alcance) {
    std::optional<MemoriaArticulos> memoria;
    std::optional<grid::RepaintHold> sinRepintar;
    if (alcance) memoria.emplace(), sinRepintar.emplace(v->Grilla());
    dialogs::DialogScript cajas(
        [](const QString& m) { std::fprintf(stderr, "box: %s\n", qPrintable(m)); });
    cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
    cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
    cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : v.get();
    const double t0 = Ahora(), c0 = Cpu();
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(foco, &abajo);
    QKeyEvent arriba(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(foco, &arriba);
    sinRepintar.reset();
    memoria.reset();
    forms::DoEvents(forms::Yield::Now);
    const double t = Ahora() - t0;
    if (qEnvironmentVariableIsSet("ORV_BENCH_CPU"))
      std::fprintf(stderr, "F2: %.1f ms, of it %.1f ms on the processor\n", t / 1000,
                   (Cpu() - c0) / 1000);
    if (v->Estado().mHayError) std::fprintf(stderr, "the save failed\n");
    return t;
  }
};

struct Grabacion {
  double programa = 0, piso = 0, pico = 0, ventana = 0;
  long filas = 0;
  QString clave;
};

// One voucher of n lines saved with F2, then its floor.
Grabacion Graba(const Base& b, int n, bool memoria, bool alcance) {
  Grabacion r;
  Ventana w;
  w.nuevo();
  w.lineas(n);
  const auto antes = b.marcas();
  if (memoria) {
    r.ventana = Kb("VmRSS:");
    ReiniciaPico();
  }
  r.programa = w.f2(alcance);
  if (memoria) r.pico = Kb("VmHWM:");
  Piso piso(b, antes);
  r.filas = piso.filas();
  const double t0 = Ahora();
  piso.escribe();
  r.piso = Ahora() - t0;
  if (qEnvironmentVariableIsSet("ORV_BENCH_CPU"))
    std::fprintf(stderr, "its floor: %.1f ms\n", r.piso / 1000);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(b.crudo,
                     ("SELECT IdComprobante FROM ZX_ALMACEN WHERE TC = 'IR' AND rowid > " +
                      QByteArray::number(antes.empty() ? 0 : [&] {
                        for (const auto& [t, u] : antes)
                          if (t == "ZX_ALMACEN") return u;
                        return sqlite3_int64(0);
                      }()) + " LIMIT 1")
                         .constData(),
                     -1, &st, nullptr);
  if (sqlite3_step(st) == SQLITE_ROW)
    r.clave = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return r;
}

// "measure, figure, reference, ratio, goal"; a goal of 0 is none ("-"): a figure shown for
// comparison.
void Print(const char* medida, double programa, double referencia, const char* unidad,
           double meta) {
  const double ratio = referencia > 0 ? programa / referencia : 0;
  if (meta > 0)
    std::printf("%s, %.1f %s, %.1f %s, %.2fx, %gx%s\n", medida, programa, unidad, referencia,
                unidad, ratio, meta, ratio > meta ? " (over)" : "");
  else
    std::printf("%s, %.1f %s, %.1f %s, %.2fx, -\n", medida, programa, unidad, referencia, unidad,
                ratio);
  std::fflush(stdout);
}

void PrintMs(const char* medida, double programa, double referencia, double meta) {
  Print(medida, programa / 1000, referencia / 1000, "ms", meta);
}

void PrintMb(const char* medida, double programa, double referencia, double meta) {
  Print(medida, programa, referencia, "MB", meta);
}

QString claveGrande;

// The figures a child run of this benchmark prints on its line "cifras: a b ..." (a fresh
// process: nothing freed by earlier measures is there to be reused).
QList<double> EnProcesoNuevo(const QStringList& argumentos) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationFilePath(), argumentos);
  p.waitForFinished(600000);
  QList<double> r;
  for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
    if (l.startsWith("cifras: "))
      for (const QByteArray& x : l.mid(8).split(' ')) r << x.toDouble();
  if (r.isEmpty())
    std::fprintf(stderr, "the child run %s gave nothing\n", qPrintable(argumentos[0]));
  return r;
}

// The child runs. Saving 10,000 lines: the peak resident memory of the save (entering the lines
// and F2) and the window's resident memory before the lines, in kilobytes.
void HijaGrabacion() {
  Ventana w;
  w.nuevo();
  malloc_trim(0);
  const double ventana = Kb("VmRSS:");
  ReiniciaPico();
  w.lineas(10000);
  w.f2(true);
  std::printf("cifras: %.0f %.0f\n", Kb("VmHWM:"), ventana);
}

// Loading the stored voucher: the peak resident memory across the load over the window's
// resident memory before it, what the process grows by across the load, and the cell text of the
// loaded grid, in bytes.
void HijaCarga(const QString& clave) {
  Ventana w;
  malloc_trim(0);
  const double antes = Kb("VmRSS:");
  ReiniciaPico();
  w.v->CargaGuardado(QStringLiteral("IR"), clave);
  forms::DoEvents(forms::Yield::Now);
  const double pico = Kb("VmHWM:");
  const double despues = Kb("VmRSS:");
  const grid::FlexGrid& g = w.v->Grilla();
  double celdas = 0;
  for (long f = 0; f < g.Rows(); ++f)
    for (long col = 0; col < g.Cols(); ++col) celdas += double(g.TextMatrix(f, col).size()) * 2;
  if (g.Rows() < 10000) std::fprintf(stderr, "loaded %ld rows\n", g.Rows());
  std::printf("cifras: %.0f %.0f %.0f\n", (pico - antes) * 1024, (despues - antes) * 1024, celdas);
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Grabaciones(const Base& b) {
  const Grabacion tibia = Graba(b, 50, false, true);  // warm caches and the window's first build
  std::fprintf(stderr, "a 50-line save writes %ld rows\n", tibia.filas);
  std::vector<double> p, r, sin;
  // Five rounds: on a loaded machine one save of either side taken off the processor moves
  // the median of three.
  for (int i = 0; i < 5; ++i) {
    const Grabacion g = Graba(b, 1000, false, true);
    p.push_back(g.programa);
    r.push_back(g.piso);
    sin.push_back(Graba(b, 1000, false, false).programa);
  }
  const double mil = Mediana(p);
  PrintMs("F2 of a 1,000-line receipt, window shown, against prepared INSERTs of its rows", mil,
          Mediana(r), 2);
  PrintMs("F2 of a 1,000-line receipt, window shown, without the pass scope, against with it",
          Mediana(sin), mil, 0);
  // As many rounds on each side: one slow round of a floor is not the floor.
  std::vector<double> p10, r10;
  for (int i = 0; i < 3; ++i) {
    const Grabacion g = Graba(b, 10000, false, true);
    claveGrande = g.clave;
    p10.push_back(g.programa);
    r10.push_back(g.piso);
  }
  PrintMs("F2 of a 10,000-line receipt, window shown, against ten times 1,000 lines", Mediana(p10),
          10 * mil, 1.5);
  PrintMs("F2 of a 10,000-line receipt, window shown, against prepared INSERTs of its rows",
          Mediana(p10), Mediana(r10), 3);
  const QList<double> m = EnProcesoNuevo({QStringLiteral("--hija-grabacion"), b.ruta});
  if (m.size() == 2)
    PrintMb(
        "peak memory saving 10,000 lines, window shown, in a fresh process, against the open "
        "window before its lines",
        m[0] / 1024, m[1] / 1024, 3);
}

// The load's floor, in microseconds: the voucher's rows read by one statement, each value's
// text straight from the engine into a plain table of texts as wide as the grid.
double TablaPlana(sqlite3* db, const QByteArray& sql) {
  const double t0 = Ahora();
  const size_t cols = 120;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
  const int n = std::min(sqlite3_column_count(st), int(cols));
  std::vector<QString> tabla(cols);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const size_t fila = tabla.size();
    tabla.resize(fila + cols);
    for (int k = 0; k < n; ++k)
      if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, k)))
        tabla[fila + size_t(k)] = QString::fromUtf8(t, sqlite3_column_bytes(st, k));
  }
  sqlite3_finalize(st);
  return Ahora() - t0;
}

void Cargas(const Base& b) {
  if (claveGrande.isEmpty()) claveGrande = Graba(b, 10000, false, true).clave;
  const QByteArray sql = "SELECT * FROM ZX_ALMACEN WHERE TC = 'IR' AND IdComprobante = '" +
                         claveGrande.toUtf8() + "' ORDER BY Secuencia";
  std::vector<double> p, r, sin, porVariantes;
  double celdas = 0, crecio = 0, grilla = 0;
  for (int i = 0; i < 6; ++i) {
    const bool alcance = i % 2 == 0;
    {
      Ventana w;
      malloc_trim(0);
      const size_t antes = mallinfo2().uordblks;
      const double t0 = Ahora();
      {
        std::optional<MemoriaArticulos> memoria;
        std::optional<grid::RepaintHold> sinRepintar;
        if (alcance) memoria.emplace(), sinRepintar.emplace(w.v->Grilla());
        w.v->CargaGuardado(QStringLiteral("IR"), claveGrande);
      }
      forms::DoEvents(forms::Yield::Now);
      (alcance ? p : sin).push_back(Ahora() - t0);
      crecio = double(mallinfo2().uordblks) - double(antes);
      const grid::FlexGrid& g = w.v->Grilla();
      if (g.Rows() < 10000) std::fprintf(stderr, "loaded %ld rows\n", g.Rows());
      // The grid alone: the same cells in a grid of their own.
      malloc_trim(0);
      const size_t sinCopia = mallinfo2().uordblks;
      {
        grid::FlexGrid copia;
        copia.SetCols(g.Cols());
        copia.SetRows(g.Rows());
        celdas = 0;
        for (long f = 0; f < g.Rows(); ++f)
          for (long col = 0; col < g.Cols(); ++col) {
            const QString t = g.TextMatrix(f, col);
            celdas += double(t.size()) * 2;
            if (!t.isEmpty()) copia.SetTextMatrix(f, col, QString(t.constData(), t.size()));
          }
        grilla = double(mallinfo2().uordblks) - double(sinCopia);
        if (qEnvironmentVariableIsSet("ORV_BENCH_FILA")) {
          QStringList t;
          for (long col = 0; col < g.Cols(); ++col)
            if (!g.TextMatrix(5, col).isEmpty())
              t << QString::number(col) + "=" + g.TextMatrix(5, col);
          std::fprintf(stderr, "row 5: %s\n", qPrintable(t.join(QLatin1Char(' '))));
        }
      }
    }
    if (!alcance) continue;
    r.push_back(TablaPlana(b.crudo, sql));
    const double t0 = Ahora();
    {
      const auto filas = bench::LeeVariantes(b.crudo, sql.constData());
      const int cols = 120;
      QVector<QString> tabla(qsizetype(filas.size() + 1) * cols);
      for (size_t f = 0; f < filas.size(); ++f)
        for (size_t k = 0; k < filas[f].size() && k < size_t(cols); ++k)
          tabla[qsizetype(f + 1) * cols + qsizetype(k)] = filas[f][k].toString();
    }
    porVariantes.push_back(Ahora() - t0);
  }
  PrintMs("loading a stored 10,000-line voucher, window shown, against raw read and a plain table",
          Mediana(p), Mediana(r), 3);
  PrintMs(
      "loading a stored 10,000-line voucher, window shown, against raw read into QVariant rows "
      "and a plain table of them",
      Mediana(p), Mediana(porVariantes), 0);
  PrintMs(
      "loading a stored 10,000-line voucher, window shown, without the pass scope, against "
      "with it",
      Mediana(sin), Mediana(p), 0);
  const QList<double> m = EnProcesoNuevo({QStringLiteral("--hija-carga"), b.ruta, claveGrande});
  if (m.size() == 3) {
    PrintMb(
        "the loaded 10,000-line voucher: peak memory of the load, window shown, in a fresh "
        "process, against its cell text",
        m[0] / 1048576, m[2] / 1048576, 8);
    PrintMb(
        "the loaded 10,000-line voucher: what the process grows by, window shown, in a fresh "
        "process, against its cell text",
        m[1] / 1048576, m[2] / 1048576, 0);
  }
  PrintMb("the loaded 10,000-line grid alone, a copy, against its cell text", grilla / 1048576,
          celdas / 1048576, 0);
  PrintMb(
      "what the 10,000-line load keeps on the heap (grid, rows the window keeps), window shown, "
      "against the cell text",
      crecio / 1048576, celdas / 1048576, 0);
}

// Five rounds a side by default, as the saves: on a loaded machine one import of either side
// taken off the processor moves a single round by a factor of several. ORV_BENCH_RONDAS sets
// another count.
const int rondasImportacion = qEnvironmentVariableIsSet("ORV_BENCH_RONDAS")
                                  ? std::max(1, qEnvironmentVariableIntValue("ORV_BENCH_RONDAS"))
                                  : 5;

void Importaciones(const Base& b) {
  std::vector<double> p, r;
  for (int i = 0; i < rondasImportacion; ++i) {
    {
      Ventana w;
      w.nuevo();
      QString nombre = b.archivo;
      const double t0 = Ahora(), c0 = Cpu();
      w.v->ImportarDatos(nombre);
      forms::DoEvents(forms::Yield::Now);
      p.push_back(Ahora() - t0);
      if (qEnvironmentVariableIsSet("ORV_BENCH_CPU"))
        std::fprintf(stderr, "import: %.1f ms, of it %.1f ms on the processor\n", p.back() / 1000,
                     (Cpu() - c0) / 1000);
      if (w.v->Grilla().Rows() < lineasImportacion())
        std::fprintf(stderr, "imported %ld rows\n", w.v->Grilla().Rows());
    }
    const double t0 = Ahora();
    QFile f(b.archivo);
    f.open(QIODevice::ReadOnly);
    QSet<QString> vistos;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(b.crudo,
                       "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = printf('%25s', ?1)", -1,
                       &st, nullptr);
    std::vector<QVariant> fila;
    while (!f.atEnd()) {
      const QStringList campos = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t'));
      if (campos.size() < 3 || vistos.contains(campos[0])) continue;
      vistos.insert(campos[0]);
      const QByteArray codigo = campos[0].toUtf8();
      sqlite3_bind_text(st, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW) {
        fila.clear();
        for (int k = 0; k < sqlite3_column_count(st); ++k)
          fila.push_back(
              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k))));
      }
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    r.push_back(Ahora() - t0);
  }
  if (lineasImportacion() != 10000) {
    std::printf(
        "import of %d lines, window shown: %.2f s, reading the file and each article once "
        "%.3f s\n",
        lineasImportacion(), Mediana(p) / 1e6, Mediana(r) / 1e6);
    return;
  }
  PrintMs("import of 10,000 lines, window shown, against reading the file and each article once",
          Mediana(p), Mediana(r), 3);
  std::printf("import of 10,000 lines, window shown: %.2f s (limit 3 s)\n", Mediana(p) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  InstalaServiciosPrograma();
  gEntornoComun().ejecutaArchivo = [](const QString&, bool) { return true; };
  const QStringList args = app.arguments();
  if (args.size() >= 3 && args[1].startsWith(QLatin1String("--hija-"))) {
    AbreConexion(args[2]);
    if (args[1] == QLatin1String("--hija-grabacion")) HijaGrabacion();
    if (args[1] == QLatin1String("--hija-carga") && args.size() >= 4) HijaCarga(args[3]);
    return 0;
  }
  Base b;
  AbreConexion(b.ruta);
  QStringList grupos = app.arguments().mid(1);
  if (grupos.isEmpty()) grupos = {"grabacion", "carga", "importacion"};
  if (grupos.contains(QLatin1String("grabacion"))) Grabaciones(b);
  if (grupos == QStringList{QStringLiteral("memoria")}) {
    const Grabacion g = Graba(b, 10000, true, true);
    PrintMb("peak memory saving 10,000 lines, window shown, against the open window with them",
            g.pico / 1024, g.ventana / 1024, 0);
  }
  if (grupos == QStringList{QStringLiteral("mil")}) {
    Graba(b, 50, false, true);
    for (int i = 0; i < 5; ++i) Graba(b, 1000, false, true);
  }
  if (grupos == QStringList{QStringLiteral("fijo")}) {
    for (int i = 0; i < 6; ++i) Graba(b, 50, false, true);
  }
  if (grupos.contains(QLatin1String("carga"))) Cargas(b);
  if (grupos.contains(QLatin1String("importacion"))) Importaciones(b);
  return 0;
}
