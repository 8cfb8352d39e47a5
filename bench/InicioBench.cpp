// Start-up to the main window on the demo database: the connection opened, the voucher
// window built, loaded (modes, type list, number, grid layout, first voucher) and shown,
// without the login dialog the user answers. The reference is the raw engine opening the
// same file and reading the same type list, plus a plain window with as many child
// widgets, shown; both in alternating rounds of the same run. The aim is 0.5 s.

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/Servicios.h"
#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/tsql/Collation.h"
#include "voucher/window/FrmZxAlmacen.h"
#include "voucher/window/ModAutoSaveCarga.h"

namespace {

struct Entorno {
  bench::BaseTemporal b{true, QStringLiteral("demo.db")};
  QString ruta = b.ruta();
};

void AbreConexion(const QString& ruta) {
  bench::AbreGDB(ruta, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
  gDB().gEsAdmin = true;
  gUsuarioLogeado = QStringLiteral("ADMIN");
}

int hijos = 0;  // child widgets of the main window, for the reference window

// The connection is opened before the window loads: no login dialog, no end of program.
class SinAcceso : public vwin::InicioVentana {
 public:
  void Conecta() override {}
  void FinSesion() override {}
  void FinPrograma() override {}
  QString LineaComando() override { return QString(); }
} sinAcceso;

void IniciaVentana(const QString& ruta) {
  AbreConexion(ruta);
  auto ventana = std::make_unique<vwin::FrmZxAlmacen>();
  ventana->PonInicio(sinAcceso);
  ventana->Form_Load();
  ventana->show();
  QApplication::processEvents();
  hijos = int(ventana->findChildren<QWidget*>().size());
  ventana->hide();
  ventana.reset();
  if (gDB().gCnn) gDB().gCnn->Close();
}

void IniciaReferencia(const QString& ruta) {
  sqlite3* s = nullptr;
  sqlite3_open(QFile::encodeName(ruta).constData(), &s);
  tsql::registerCollation(s);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(s,
                     "SELECT * FROM VT_TA_CPTE WHERE SISTEMA = 'STOCK' AND CODIGO <> 'TR' AND "
                     "CODIGO <> 'DVPE' AND CODIGO <> 'PE' AND CODIGO <> 'TRP' ORDER BY "
                     "DESCRIPCION",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
  }
  sqlite3_finalize(st);
  auto w = std::make_unique<QWidget>();
  for (int i = 0; i < hijos; ++i) new QLineEdit(w.get());
  w->resize(920, 506);
  w->show();
  QApplication::processEvents();
  w.reset();
  sqlite3_close(s);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  InstalaServiciosPrograma();
  Entorno e;
  const auto t0 = std::chrono::steady_clock::now();
  IniciaVentana(e.ruta);
  const double primera =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("start-up to the main window, first in the process: %.3f s (limit 0.5 s)\n", primera);
  const bench::Cifras c =
      bench::Compara([&] { IniciaVentana(e.ruta); }, [&] { IniciaReferencia(e.ruta); }, 7, 1);
  // The goal is the time itself; the ratio is shown beside it.
  bench::ImprimeReferencia("start-up to the main window, against raw open and a plain window", c);
  std::printf("start-up to the main window: %.3f s (limit 0.5 s)\n", c.programa / 1e6);
  vwin::LiberaAutosave();
  return 0;
}
