// What the group waits for when 1,000 articles change: each article replayed on two points
// of sale and the group server, against the same rows written to the three databases with
// prepared sqlite3 statements in the same run.

#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "bench/AbreBase.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "exchange/ActualizaGEmpresas.h"
#include "platform/tsql/Session.h"
#include "schema/CreaBaseDatos.h"

namespace {

constexpr int kArticulos = 1000;

QByteArray Codigo(int i) { return QStringLiteral("A%1").arg(i, 24, 10, QLatin1Char('0')).toUtf8(); }

struct Entorno {
  QTemporaryDir dir;
  QString local;
  QString destinos[3];
  int vuelta = 0;
  Entorno() {
    qputenv("ORVOLAN_DIR", dir.path().toUtf8());
    qputenv("TEMP", dir.path().toUtf8());
    for (const char* v : {"ORVOLAN_CLAVE_TPV_1", "ORVOLAN_CLAVE_TPV_2", "ORVOLAN_CLAVE_GRUPO"})
      qputenv(v, "clave");
    QString error;
    local = dir.filePath(QStringLiteral("local.db"));
    schema::CreaBaseDatos(local, true, true, &error);
    for (int d = 0; d < 3; ++d) {
      destinos[d] = dir.filePath(QStringLiteral("destino%1.db").arg(d));
      schema::CreaBaseDatos(destinos[d], true, false, &error);
    }
    sqlite3* db = nullptr;
    sqlite3_open(local.toUtf8().constData(), &db);
    {
      tsql::Session session(db);
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES (?, 'x')",
                         -1, &st, nullptr);
      for (int i = 0; i < kArticulos; ++i) {
        const QByteArray c = Codigo(i);
        sqlite3_bind_text(st, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      const QString cfg =
          QStringLiteral(
              "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) "
              "VALUES ('   1', 'uno', 'tcp/sqlite', '%1', 'u'), ('   2', 'dos', "
              "'tcp/sqlite', '%2', 'u');"
              "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
              "('DATOS', 'GRP_Deshabilitado', '0', NULL), ('DATOS', 'GRP_Tablas', "
              "'', '|V_MA_ARTICULOS|'), ('DATOS', 'GRP_Tipos', '111', NULL), "
              "('DATOS', 'GRP_Server', 'sqlite', NULL), ('DATOS', 'GRP_Base', '%3', "
              "NULL), ('DATOS', 'GRP_User', 'g', NULL);")
              .arg(destinos[0], destinos[1], destinos[2]);
      sqlite3_exec(db, cfg.toUtf8().constData(), nullptr, nullptr, nullptr);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    bench::AbreGDB(local);
  }

  // Every article changed locally, then replayed one by one as the program does.
  void Replica() {
    ++vuelta;
    gDB().gCnn->Execute(
        QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'cambio %1'").arg(vuelta));
    for (int i = 0; i < kArticulos; ++i) {
      QString tabla = QStringLiteral("V_MA_ARTICULOS");
      exchange::ActualizaGEmpresas(
          tabla, 2, {QLatin1Char('\'') + QString::fromUtf8(Codigo(i)) + QLatin1Char('\'')});
    }
  }
};

// The same change written straight: one prepared UPDATE per database, in a transaction.
void Crudo(sqlite3* const dbs[3], int& vuelta) {
  ++vuelta;
  const QByteArray texto = QStringLiteral("crudo %1").arg(vuelta).toUtf8();
  for (int d = 0; d < 3; ++d) {
    sqlite3* db = dbs[d];
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE V_MA_ARTICULOS SET DESCRIPCION = ? WHERE IDARTICULO = ?", -1,
                       &st, nullptr);
    for (int i = 0; i < kArticulos; ++i) {
      const QByteArray c = Codigo(i);
      sqlite3_bind_text(st, 1, texto.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, c.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Entorno e;
  e.Replica();  // the targets receive the articles once: the measured runs are updates
  sqlite3* dbs[3] = {nullptr, nullptr, nullptr};
  std::vector<std::unique_ptr<tsql::Session>> sesiones;
  for (int d = 0; d < 3; ++d) {
    sqlite3_open(e.destinos[d].toUtf8().constData(), &dbs[d]);
    sesiones.push_back(std::make_unique<tsql::Session>(dbs[d]));
  }
  int vuelta = 0;
  const bench::Cifras c = bench::Compara([&e] { e.Replica(); }, [&] { Crudo(dbs, vuelta); }, 3, 1);
  bench::Imprime("replaying 1,000 changed articles on three group databases", c, 3);
  sesiones.clear();
  for (sqlite3* db : dbs) sqlite3_close(db);
  LiberaInstanciasDB();
  return 0;
}
