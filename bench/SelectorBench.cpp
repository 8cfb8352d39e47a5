// What the user waits for when the voucher picker opens over 100,000 vouchers of one type:
// the query, the rows filled and the dialog's first page drawn, against the raw SQLite query
// of the same rows (every column read) in the same run.

#include <sqlite3.h>

#include <QApplication>

#include <cstdio>

#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "platform/grid/FlexGridView.h"
#include "voucher/picker/FrmConsComprobantes.h"

namespace {

// Both the picker and the raw query are checked against this number, so the base must hold no
// other vouchers of type AJP.
constexpr int kComprobantes = 100000;

struct Entorno {
  // Must stay declared before the path below, whose initializer calls b.ruta(); members are
  // initialized in declaration order.
  bench::BaseTemporal b{true};
  QString base = b.ruta();
  Entorno() {
    sqlite3* db = b.db();
    {
      // One transaction around all the inserts; otherwise SQLite would commit each of the 100,000
      // rows separately.
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(
          db,
          "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, Nombre, IMPORTE, "
          "FechaHora_Grabacion) VALUES ('AJP', ?, ?, '1.1.03.001', ?, ?, ?)",
          -1, &st, nullptr);
      for (int i = 1; i <= kComprobantes; ++i) {
        // Zero padding makes text order equal numeric order: 42 becomes 000100000042A.
        const QByteArray id = QStringLiteral("0001%1A").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
        // Dates repeat every 2000 vouchers, so 50 share each day and the second sort key, the
        // voucher id, decides their order.
        const QDate dia = QDate(2020, 1, 1).addDays(i % 2000);
        const QByteArray fecha = dia.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toUtf8();
        const QByteArray grabado = dia.toString(QStringLiteral("yyyy-MM-dd 10:%1:00.000"))
                                       .arg(i % 60, 2, 10, QLatin1Char('0'))
                                       .toUtf8();
        const QByteArray nombre = QStringLiteral("Ajuste de prueba %1").arg(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because a binding survives sqlite3_reset
        // while these arrays end with each pass.
        sqlite3_bind_text(st, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, nombre.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, i % 1000 + 0.25);
        // Odd vouchers get a time and even ones NULL. The NULL must be bound explicitly, or the
        // previous row's text would remain.
        if (i % 2)
          sqlite3_bind_text(st, 5, grabado.constData(), -1, SQLITE_TRANSIENT);
        else
          sqlite3_bind_null(st, 5);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Comes after the COMMIT, so the program's connection finds the rows already stored.
    bench::AbreGDB(base);
  }
};

// The picker for the type as the voucher lookup opens it, its first page drawn.
void Picker() {
  FrmConsComprobantes f;
  f.TC = QStringLiteral("AJP");
  f.Form_Load();
  f.show();
  // grab() paints the list into a pixmap at once; show() alone would leave the painting to an
  // event loop that never runs here.
  f.ListView1->grab();
  if (f.Lista().Filas() != kComprobantes)
    std::fprintf(stderr, "picker: %d rows\n", f.Lista().Filas());
  f.Cancelar();
}

// The same rows straight through sqlite3, every column read into values.
void Crudo(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT * FROM V_MV_CPTE WHERE TC = 'AJP' ORDER BY fecha DESC, "
                     "idcomprobante DESC",
                     -1, &st, nullptr);
  long filas = 0;
  // The column count belongs to the statement, so one read serves all rows.
  const int columnas = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    QVariantList fila;
    fila.reserve(columnas);
    for (int c = 0; c < columnas; ++c) {
      // SQLite types each value, not each column: FechaHora_Grabacion comes back as text on one
      // row and NULL on the next.
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          fila << QVariant(qlonglong(sqlite3_column_int64(st, c)));
          break;
        case SQLITE_FLOAT:
          fila << QVariant(sqlite3_column_double(st, c));
          break;
        case SQLITE_NULL:
          fila << QVariant();
          break;
        default:
          fila << QVariant(
              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                sqlite3_column_bytes(st, c)));
      }
    }
    ++filas;
  }
  sqlite3_finalize(st);
  // A short count would make the comparison meaningless, so it is reported, as in Picker().
  if (filas != kComprobantes) std::fprintf(stderr, "raw: %ld rows\n", filas);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Filling the table happens here, before any timing. Declared after app, so it is destroyed
  // while the application still exists.
  Entorno e;
  // The handle stays owned by the fixture; Crudo() only borrows it and finalizes its own
  // statement.
  sqlite3* db = e.b.db();
  {
    const bench::Cifras c = bench::Compara(
        Picker, [db] { Crudo(db); }, 5, 1);
    bench::Imprime("voucher picker first page over 100,000 vouchers", c, 3);
  }
  LiberaInstanciasDB();
  return 0;
}
