// What the group waits for when 1,000 articles change: the change replayed as one batch on
// two points of sale and the group server, against a plain program writing the same rows to
// the three databases with prepared sqlite3 statements in the same run, as a replay must:
// each target opened, the local rows read, each target's row read by its key, an INSERT of
// the whole row or an UPDATE of the columns that differ, one transaction per target. Two
// measures: articles the targets already have (the local change, then the replay) and new
// ones; a third line shows the fixed part, one article. The first references (only the rows
// written, the targets kept open, the changed column known beforehand) are printed after them
// with no goal.

#include <sqlite3.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "exchange/ActualizaGEmpresas.h"
#include "platform/tsql/Session.h"
#include "schema/ActualizaEsquema.h"

namespace {

constexpr int kArticulos = 1000;
constexpr int kRondas = 7;
constexpr int kBloques = 3 + kRondas;  // the updated block, then one new block per insert run

QByteArray Codigo(char letra, int i) {
  return (QLatin1Char(letra) + QStringLiteral("%1").arg(i, 24, 10, QLatin1Char('0'))).toUtf8();
}

void Exec(sqlite3* db, const QString& sql) {
  sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// A whole article row as the raw side inserts it.
struct Fila {
  std::vector<sqlite3_value*> valores;
};

struct Entorno {
  bench::BaseTemporal b{true, QStringLiteral("local.db")};
  QString local = b.ruta();
  QString destinos[3];
  int vuelta = 0;
  int bloque = 0;
  QStringList columnas;  // what an INSERT of the program writes
  std::vector<Fila> filas;

  Entorno() {
    for (const char* v : {"ORVOLAN_CLAVE_TPV_1", "ORVOLAN_CLAVE_TPV_2", "ORVOLAN_CLAVE_GRUPO"})
      qputenv(v, "clave");
    // Each target opened is checked against the schema, as in the program.
    schema::InstalaActualizacionEsquema();
    for (int d = 0; d < 3; ++d)
      destinos[d] = b.otraBase(QStringLiteral("destino%1.db").arg(d), true);
    sqlite3* db = b.db();
    {
      Exec(db, QStringLiteral("BEGIN"));
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db,
                         "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Descripabrev, "
                         "IdUnidad, IdFamilia, Costo) VALUES (?, 'Artículo de prueba', 'Art.', "
                         "'UN', 'FAM1', 12.5)",
                         -1, &st, nullptr);
      // 'A' rows for the replay, the same rows under 'R' keys for the reference's own.
      for (char letra : {'A', 'R'})
        for (int i = 0; i < kArticulos * kBloques; ++i) {
          const QByteArray c = Codigo(letra, i);
          sqlite3_bind_text(st, 1, c.constData(), -1, SQLITE_TRANSIENT);
          sqlite3_step(st);
          sqlite3_reset(st);
        }
      sqlite3_finalize(st);
      Exec(db,
           QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) "
                          "VALUES ('   1', 'uno', 'tcp/sqlite', '%1', 'u'), ('   2', 'dos', "
                          "'tcp/sqlite', '%2', 'u');"
                          "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
                          "('DATOS', 'GRP_Deshabilitado', '0', NULL), ('DATOS', 'GRP_Tablas', "
                          "'', '|V_MA_ARTICULOS|'), ('DATOS', 'GRP_Tipos', '111', NULL), "
                          "('DATOS', 'GRP_Server', 'sqlite', NULL), ('DATOS', 'GRP_Base', '%3', "
                          "NULL), ('DATOS', 'GRP_User', 'g', NULL);")
               .arg(destinos[0], destinos[1], destinos[2]));
      Exec(db, QStringLiteral("COMMIT"));
      LeeFilas(db);
    }
    bench::AbreGDB(local);
  }
  ~Entorno() {
    for (Fila& f : filas)
      for (sqlite3_value* v : f.valores) sqlite3_value_free(v);
  }

  // The columns an INSERT of the replay carries, and one block of rows with them.
  void LeeFilas(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('V_MA_ARTICULOS')", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString c =
          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      if (!exchange::EsCampoSecreto(QStringLiteral("V_MA_ARTICULOS"), c) &&
          !QStringList{"ID", "IMAGEN", "TRANSMISION", "RECEPCION", "OBSERVACIONES", "IMAGE"}
               .contains(c, Qt::CaseInsensitive))
        columnas << c;
    }
    sqlite3_finalize(st);
    const QByteArray sql =
        (QStringLiteral("SELECT ") + columnas.join(QLatin1Char(',')) +
         QStringLiteral(" FROM V_MA_ARTICULOS WHERE IDARTICULO >= '%1' AND IDARTICULO < '%2' "
                        "ORDER BY IDARTICULO")
             .arg(QString::fromUtf8(Codigo('A', 0)), QString::fromUtf8(Codigo('A', kArticulos))))
            .toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      Fila f;
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        f.valores.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
      filas.push_back(f);
    }
    sqlite3_finalize(st);
  }

  static QList<QStringList> Claves(int bloque) {
    QList<QStringList> r;
    for (int i = bloque * kArticulos; i < (bloque + 1) * kArticulos; ++i)
      r << QStringList{QLatin1Char('\'') + QString::fromUtf8(Codigo('A', i)) + QLatin1Char('\'')};
    return r;
  }

  // Every article of block 0 changed locally, then the change replayed as one batch.
  void Actualiza() {
    ++vuelta;
    gDB().gCnn->Execute(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'cambio %1' "
                                       "WHERE IDARTICULO < '%2'")
                            .arg(vuelta)
                            .arg(QString::fromUtf8(Codigo('A', kArticulos))));
    Replica(0);
  }
  // A block of articles the targets do not have yet.
  void Inserta() { Replica(++bloque); }

  static void Replica(int b) {
    QString tabla = QStringLiteral("V_MA_ARTICULOS");
    const exchange::InformeReplica r = exchange::ActualizaGEmpresasLote(tabla, 2, Claves(b));
    if (r.destinos != 3) std::fprintf(stderr, "replay reached %d targets\n", r.destinos);
  }
};

// A target opened as the program's connection opens it: no lock of its own around each call,
// the wait for another station's lock, and the program's pragmas.
sqlite3* AbreDestino(const QString& ruta) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  sqlite3_busy_timeout(db, 5000);
  sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA cache_spill = 8192", nullptr, nullptr,
               nullptr);
  return db;
}

// The same change written straight: the local change, then one prepared UPDATE per target,
// in a transaction.
void CrudoActualiza(sqlite3* local, sqlite3* const dbs[3], int& vuelta) {
  ++vuelta;
  const QByteArray texto = QStringLiteral("crudo %1").arg(vuelta).toUtf8();
  sqlite3_stmt* cambio = nullptr;
  sqlite3_prepare_v2(local, "UPDATE V_MA_ARTICULOS SET DESCRIPCION = ? WHERE IDARTICULO < ?", -1,
                     &cambio, nullptr);
  const QByteArray hasta = Codigo('A', kArticulos);
  sqlite3_bind_text(cambio, 1, texto.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(cambio, 2, hasta.constData(), -1, SQLITE_TRANSIENT);
  sqlite3_step(cambio);
  sqlite3_finalize(cambio);
  for (int d = 0; d < 3; ++d) {
    sqlite3* db = dbs[d];
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE V_MA_ARTICULOS SET DESCRIPCION = ? WHERE IDARTICULO = ?", -1,
                       &st, nullptr);
    for (int i = 0; i < kArticulos; ++i) {
      const QByteArray c = Codigo('A', i);
      sqlite3_bind_text(st, 1, texto.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, c.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
}

// The same whole rows inserted straight, under keys of their own: one prepared INSERT per
// database, in a transaction.
void CrudoInserta(sqlite3* const dbs[3], const Entorno& e, int& bloque) {
  ++bloque;
  QStringList marcas;
  for (int i = 0; i < e.columnas.size(); ++i) marcas << QStringLiteral("?");
  const QByteArray sql =
      (QStringLiteral("INSERT INTO V_MA_ARTICULOS (") + e.columnas.join(QLatin1Char(',')) +
       QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'))
          .toUtf8();
  const int clave = static_cast<int>(e.columnas.indexOf(QStringLiteral("IDARTICULO")));
  for (int d = 0; d < 3; ++d) {
    sqlite3* db = dbs[d];
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    for (int i = 0; i < kArticulos; ++i) {
      const Fila& f = e.filas[static_cast<size_t>(i)];
      for (int c = 0; c < static_cast<int>(f.valores.size()); ++c)
        sqlite3_bind_value(st, c + 1, f.valores[static_cast<size_t>(c)]);
      const QByteArray k = Codigo('S', bloque * kArticulos + i);
      sqlite3_bind_text(st, clave + 1, k.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
}

// A plain program replaying the change by keys with raw sqlite3, as the replay must: each
// target opened, the local rows read, each target's row read by its key, then an INSERT of
// the whole row where the target lacks it or an UPDATE of the columns that differ (letter
// case counts), one transaction per target, the target closed. Prepared statements are kept
// for the round; an UPDATE's statement per set of differing columns.
class CrudoReplica {
 public:
  CrudoReplica(sqlite3* local, const Entorno& e, const QList<QByteArray>& claves)
      : e_(e), clave_(static_cast<int>(e.columnas.indexOf(QStringLiteral("IDARTICULO")))) {
    const QByteArray sql = (QStringLiteral("SELECT ") + e.columnas.join(QLatin1Char(',')) +
                            QStringLiteral(" FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(local, sql.constData(), -1, &st, nullptr);
    for (const QByteArray& c : claves) {
      sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) {
        Fila f;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
          f.valores.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
        locales_.push_back(std::move(f));
      }
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    for (const QString& destino : e.destinos) escribe(destino, sql);
  }
  ~CrudoReplica() {
    for (Fila& f : locales_)
      for (sqlite3_value* v : f.valores) sqlite3_value_free(v);
  }

 private:
  static bool Igual(sqlite3_value* a, sqlite3_value* b) {
    const int t = sqlite3_value_type(a);
    if (t != sqlite3_value_type(b)) return false;
    if (t == SQLITE_NULL) return true;
    if (t == SQLITE_INTEGER) return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    if (t == SQLITE_FLOAT) return sqlite3_value_double(a) == sqlite3_value_double(b);
    const int n = sqlite3_value_bytes(a);
    return n == sqlite3_value_bytes(b) &&
           std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(n)) == 0;
  }

  void escribe(const QString& destino, const QByteArray& lee) {
    sqlite3* db = AbreDestino(destino);
    {
      tsql::Session session(db);
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, lee.constData(), -1, &st, nullptr);
      sqlite3_stmt* inserta = nullptr;
      std::map<QString, sqlite3_stmt*> cambios;
      for (const Fila& f : locales_) {
        sqlite3_bind_value(st, 1, f.valores[size_t(clave_)]);
        if (sqlite3_step(st) != SQLITE_ROW) {
          if (!inserta) inserta = preparaInsert(db);
          for (size_t c = 0; c < f.valores.size(); ++c)
            sqlite3_bind_value(inserta, int(c) + 1, f.valores[c]);
          sqlite3_step(inserta);
          sqlite3_reset(inserta);
        } else {
          std::vector<int> distintas;
          for (int c = 0; c < int(f.valores.size()); ++c)
            if (c != clave_ && !Igual(f.valores[size_t(c)], sqlite3_column_value(st, c)))
              distintas.push_back(c);
          if (!distintas.empty()) actualiza(db, cambios, f, distintas);
        }
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      sqlite3_finalize(inserta);
      for (auto& [k, s] : cambios) sqlite3_finalize(s);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
  }

  sqlite3_stmt* preparaInsert(sqlite3* db) const {
    QStringList marcas;
    for (int i = 0; i < e_.columnas.size(); ++i) marcas << QStringLiteral("?");
    const QByteArray sql =
        (QStringLiteral("INSERT INTO V_MA_ARTICULOS (") + e_.columnas.join(QLatin1Char(',')) +
         QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'))
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    return st;
  }

  void actualiza(sqlite3* db, std::map<QString, sqlite3_stmt*>& cambios, const Fila& f,
                 const std::vector<int>& distintas) const {
    QStringList asignaciones;
    for (int c : distintas) asignaciones << e_.columnas[c] + QStringLiteral(" = ?");
    const QString clave = asignaciones.join(QLatin1Char(','));
    sqlite3_stmt*& st = cambios[clave];
    if (!st) {
      const QByteArray sql = (QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + clave +
                              QStringLiteral(" WHERE IDARTICULO = ?"))
                                 .toUtf8();
      sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    }
    int i = 0;
    for (int c : distintas) sqlite3_bind_value(st, ++i, f.valores[size_t(c)]);
    sqlite3_bind_value(st, ++i, f.valores[size_t(clave_)]);
    sqlite3_step(st);
    sqlite3_reset(st);
  }

  const Entorno& e_;
  const int clave_;
  std::vector<Fila> locales_;
};

QList<QByteArray> ClavesCrudas(char letra, int bloque, int cuantas = kArticulos) {
  QList<QByteArray> r;
  for (int i = bloque * kArticulos; i < bloque * kArticulos + cuantas; ++i) r << Codigo(letra, i);
  return r;
}

// What reaching the three databases costs at the least: each opened, its schema read, one
// row written in a transaction, and closed. Most of it is SQLite's own: reading the suite's
// schema at the first statement (about 7 ms a file), the log's sync at the commit and freeing
// the schema at the close.
void CrudoAbre(const Entorno& e) {
  const QByteArray c = Codigo('A', 0);
  for (const QString& destino : e.destinos) {
    sqlite3* db = AbreDestino(destino);
    {
      tsql::Session session(db);
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'x' WHERE IDARTICULO = ?", -1,
                         &st, nullptr);
      sqlite3_bind_text(st, 1, c.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_finalize(st);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
  }
}

// Every column but the keys (the article's and the row number) as text that keeps the letter case:
// the collation of the columns would hide a case-only difference.
QString ValoresSinClave(sqlite3* db) {
  QStringList r;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('V_MA_ARTICULOS')", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (c.compare(QLatin1String("IDARTICULO"), Qt::CaseInsensitive) != 0 &&
        c.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
      r << QStringLiteral("quote(%1)").arg(c);
  }
  sqlite3_finalize(st);
  return r.join(QLatin1Char(','));
}

long long Cuenta(sqlite3* db, const QString& sql) {
  sqlite3_stmt* st = nullptr;
  long long n = -1;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// The two sides must write the same rows: on every target the articles the replay inserted
// equal those the reference inserted but for the key, and after a replay of the changed
// block the targets hold what the local database holds.
bool MismasFilas(sqlite3* const dbs[3], const Entorno& e) {
  e.Replica(0);
  bool iguales = true;
  const QString hasta = QString::fromUtf8(Codigo('A', kArticulos));
  for (int d = 0; d < 3; ++d) {
    sqlite3* db = dbs[d];
    const QString v = ValoresSinClave(db);
    const QString replica =
        QStringLiteral(
            "SELECT %1 FROM V_MA_ARTICULOS WHERE IDARTICULO >= '%2' AND IDARTICULO < 'B'")
            .arg(v, hasta);
    const QString desdeR = QString::fromUtf8(Codigo('R', kArticulos));
    const QString crudo =
        QStringLiteral(
            "SELECT %1 FROM V_MA_ARTICULOS WHERE IDARTICULO >= '%2' AND IDARTICULO < 'S'")
            .arg(v, desdeR);
    const long long nuevas = Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE "
                                                       "IDARTICULO >= '%1' AND IDARTICULO < 'B'")
                                            .arg(hasta));
    const long long crudas = Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE "
                                                       "IDARTICULO >= '%1' AND IDARTICULO < 'S'")
                                            .arg(desdeR));
    const long long distintas =
        Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(replica, crudo)) +
        Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(crudo, replica));
    Exec(db, QStringLiteral("ATTACH '%1' AS l").arg(e.local));
    const QString bloque = QStringLiteral(
        "SELECT IDARTICULO, %1 FROM %2.V_MA_ARTICULOS WHERE "
        "IDARTICULO >= 'A' AND IDARTICULO < '%3'");
    const long long cambiadas = Cuenta(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)")
                                               .arg(bloque.arg(v, QStringLiteral("main"), hasta),
                                                    bloque.arg(v, QStringLiteral("l"), hasta)));
    Exec(db, QStringLiteral("DETACH l"));
    if (nuevas != crudas || nuevas <= 0 || distintas != 0 || cambiadas != 0) {
      std::fprintf(stderr,
                   "target %d: %lld rows inserted by the replay, %lld by the reference, "
                   "%lld differing, %lld changed rows unlike the local ones\n",
                   d, nuevas, crudas, distintas, cambiadas);
      iguales = false;
    }
  }
  return iguales;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Entorno e;
  Entorno::Replica(0);  // the targets receive block 0 once: its measured runs are updates
  sqlite3* dbs[3] = {nullptr, nullptr, nullptr};
  std::vector<std::unique_ptr<tsql::Session>> sesiones;
  for (int d = 0; d < 3; ++d) {
    sqlite3_open(e.destinos[d].toUtf8().constData(), &dbs[d]);
    sesiones.push_back(std::make_unique<tsql::Session>(dbs[d]));
  }
  sqlite3* local = e.b.db();
  // The reference's own changed block, on the targets before the clock starts.
  CrudoReplica(local, e, ClavesCrudas('R', 0));
  int vuelta = 0, bloque = 0, vueltaCruda = 0, bloqueCrudo = 0;
  const QByteArray finR = Codigo('R', kArticulos);
  const auto crudoActualiza = [&] {
    ++vueltaCruda;
    const QByteArray texto = QStringLiteral("crudo %1").arg(vueltaCruda).toUtf8();
    sqlite3_stmt* cambio = nullptr;
    sqlite3_prepare_v2(local,
                       "UPDATE V_MA_ARTICULOS SET DESCRIPCION = ? WHERE IDARTICULO >= 'R' AND "
                       "IDARTICULO < ?",
                       -1, &cambio, nullptr);
    sqlite3_bind_text(cambio, 1, texto.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(cambio, 2, finR.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(cambio);
    sqlite3_finalize(cambio);
    CrudoReplica(local, e, ClavesCrudas('R', 0));
  };
  const bench::Cifras u = bench::Compara([&e] { e.Actualiza(); }, crudoActualiza, kRondas, 1);
  bench::Imprime("replaying 1,000 changed articles on three group databases", u, 3);
  const bench::Cifras i =
      bench::Compara([&e] { e.Inserta(); },
                     [&] { CrudoReplica(local, e, ClavesCrudas('R', ++bloqueCrudo)); }, kRondas, 1);
  bench::Imprime("replaying 1,000 new articles on three group databases", i, 3);
  const bench::Cifras una = bench::Compara(
      [] {
        QString tabla = QStringLiteral("V_MA_ARTICULOS");
        exchange::ActualizaGEmpresasLote(tabla, 2, {Entorno::Claves(0).first()});
      },
      [&] { CrudoReplica(local, e, ClavesCrudas('R', 0, 1)); }, kRondas, 1);
  bench::ImprimeReferencia("replaying 1 article on three group databases (the fixed part)", una);
  // The first references: only the rows written, the targets kept open, the changed column
  // known beforehand; no goal of their own.
  bench::ImprimeReferencia(
      "replaying 1,000 changed articles, against only writing the changed column (targets kept "
      "open)",
      {u.programa, bench::Mediana([&] { CrudoActualiza(local, dbs, vuelta); }, kRondas, 1)});
  bench::ImprimeReferencia(
      "replaying 1,000 new articles, against only inserting the rows (targets kept open)",
      {i.programa, bench::Mediana([&] { CrudoInserta(dbs, e, bloque); }, kRondas, 1)});
  bench::ImprimeReferencia("replaying 1 article, against opening the three databases raw",
                           {una.programa, bench::Mediana([&e] { CrudoAbre(e); }, kRondas, 1)});
  if (MismasFilas(dbs, e)) std::printf("the replay and the reference wrote the same rows\n");
  sesiones.clear();
  for (sqlite3* db : dbs) sqlite3_close(db);
  LiberaInstanciasDB();
  return 0;
}
