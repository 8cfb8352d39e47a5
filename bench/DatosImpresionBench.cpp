// Filling the print work tables for a saved voucher of 1,000 lines (lots, series, articles),
// against the same rows inserted with prepared sqlite3 statements in one transaction, in the
// same run.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "bench/AbreBase.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "platform/tsql/Session.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "schema/CreaBaseDatos.h"
#include "session/ModSesion.h"

namespace {

constexpr int kLineas = 1000;
const char* const kId = "   100000045A";

struct Entorno {
  QTemporaryDir dir;
  QString base;
  Entorno() {
    qputenv("ORVOLAN_DIR", dir.path().toUtf8());
    qputenv("TEMP", dir.path().toUtf8());
    base = dir.filePath(QStringLiteral("bench.db"));
    QString error;
    if (!schema::CreaBaseDatos(base, false, true, &error))
      std::fprintf(stderr, "%s\n", qPrintable(error));
    sqlite3* db = nullptr;
    sqlite3_open(base.toUtf8().constData(), &db);
    {
      tsql::Session session(db);
      sqlite3_exec(db,
                   "BEGIN; INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, "
                   "IMPORTE, Moneda) VALUES ('IR', '   100000045A', 0, '2025-03-10 00:00:00.000', "
                   "12345.5, '   1'); INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                   "('DATOS', 'CantidadDecimales', '2');",
                   nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db,
                         "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, "
                         "Secuencia, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, IMPORTE, "
                         "IMPORTE_S_IVA, TOTAL, AlicIVA, Nro_Lote, Nro_Serie, CantidadUD, "
                         "IdUnidadBase) VALUES ('IR', '   100000045A', 0, ?, ?, ?, '   1', 10, "
                         "2.5, 2.5, 25, 21, ?, '|6|4|', 10, '   1')",
                         -1, &st, nullptr);
      for (int i = 1; i <= kLineas; ++i) {
        const QByteArray art = QString::number(100 + i).rightJustified(25, ' ').toUtf8();
        const QByteArray desc = QStringLiteral("Artículo de prueba %1").arg(i).toUtf8();
        const QByteArray lotes = QStringLiteral("|L%1|M%1|").arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, art.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, desc.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, lotes.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    bench::AbreGDB(base);
    gMaderera = false;
  }
};

void Programa() {
  QString tc = QStringLiteral("IR");
  const auto r = impresion::GeneraAuxiliarComprobantes(
      tc, QStringLiteral("   1"), QStringLiteral("00000045"), QStringLiteral("A"),
      QStringLiteral("0"), 3, {}, {}, {}, {}, {}, {}, {}, false,
      {QStringLiteral("BENCH|u"), QStringLiteral("BENCH|U")});
  if (!r.correcto) std::fprintf(stderr, "%s\n", qPrintable(r.fallas.join('\n')));
}

// The same rows: the workstation's rows cleared, the header, the heading block, one row per
// line with its columns, the lot row and the image row, prepared once, in one transaction.
void Crudo(sqlite3* db) {
  sqlite3_exec(db, "BEGIN; DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'BENCH|u'", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* clave = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                     "Seccion, Encabezado, IMPORTEENLETRAS) VALUES ('BENCH|u', 'IR', ?, 0, ?, ?, "
                     "'.', ' doce mil')",
                     -1, &clave, nullptr);
  const auto fila = [&](const char* tipo, const char* seccion) {
    sqlite3_bind_text(clave, 1, kId, -1, SQLITE_STATIC);
    sqlite3_bind_text(clave, 2, tipo, -1, SQLITE_STATIC);
    sqlite3_bind_text(clave, 3, seccion, -1, SQLITE_STATIC);
    sqlite3_step(clave);
    sqlite3_reset(clave);
  };
  fila("", nullptr);
  fila("3", nullptr);
  fila("M", "Insumos - Materiales Utilizados - Productos");
  fila("3", nullptr);
  sqlite3_stmt* linea = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                     "Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, Columna7, "
                     "Columna8, Columna9, Columna10, Columna11, Columna12, Columna13, Columna14, "
                     "Columna15, CANTIDAD_ORIGEN, COLUMNA17, Columna16, PiedePagina, Encabezado, "
                     "IMPORTEENLETRAS) VALUES ('BENCH|u', 'IR', ?, 0, 'IN', ?, ?, '   1', '10', "
                     "'2,50', '25,00', '2,50', ?, '64', '0', '0', '0', '10', '   1', '1', 0, 21, "
                     "?, '', '.', ' doce mil')",
                     -1, &linea, nullptr);
  for (int i = 1; i <= kLineas; ++i) {
    const QByteArray art = QString::number(100 + i).toUtf8();
    const QByteArray desc = QStringLiteral("Artículo de prueba %1").arg(i).toUtf8();
    const QByteArray lotes = QStringLiteral("L%1 M%1").arg(i).toUtf8();
    sqlite3_bind_text(linea, 1, kId, -1, SQLITE_STATIC);
    sqlite3_bind_text(linea, 2, art.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(linea, 3, desc.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(linea, 4, lotes.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(linea, 5, desc.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(linea);
    sqlite3_reset(linea);
  }
  fila("ZZ", "L1 M1");
  sqlite3_finalize(linea);
  sqlite3_finalize(clave);
  sqlite3_exec(db,
               "DELETE FROM AUX_MV_CPTEQR WHERE USUARIO = 'BENCH|U'; INSERT INTO AUX_MV_CPTEQR "
               "(Usuario, TC, IdComprobante, muestra_logo) VALUES ('BENCH|U', 'IR', "
               "'   100000045A', 'NO'); COMMIT",
               nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Entorno e;
  sqlite3* db = nullptr;
  sqlite3_open(e.base.toUtf8().constData(), &db);
  sqlite3_busy_timeout(db, 5000);
  {
    tsql::Session session(db);
    const bench::Cifras c = bench::Compara(
        Programa, [db] { Crudo(db); }, 15, 1);
    bench::Imprime("print data of a 1,000-line voucher", c, 2);
  }
  sqlite3_close(db);
  LiberaInstanciasDB();
  return 0;
}
