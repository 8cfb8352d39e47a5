#include "schema/ActualizaEsquema.h"

#include "platform/ado/SqliteLocks.h"
#include "platform/ado/SqliteSchema.h"
#include "platform/tsql/Collation.h"
#include "schema/CreaBaseDatos.h"
#include "schema/DefinicionColumnas.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <optional>
#include <vector>

namespace schema {

namespace {

struct Objeto {
  QString tipo, nombre, tabla, sql;
};

QString Texto(sqlite3_stmt* st, int i) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  return t ? QString::fromUtf8(t) : QString();
}

// The rows of a query, or nullopt with the reason in error.
std::optional<std::vector<QStringList>> Lee(sqlite3* db, const QString& sql, QString& error) {
  sqlite3_stmt* st = nullptr;
  std::vector<QStringList> filas;
  int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    QStringList f;
    for (int i = 0; i < sqlite3_column_count(st); ++i) f << Texto(st, i);
    filas.push_back(f);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc == SQLITE_DONE) return filas;
  error = QString::fromUtf8(sqlite3_errmsg(db));
  return std::nullopt;
}

bool Ejecuta(sqlite3* db, const QString& sql, QString& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db)) + QStringLiteral(" (") +
          sql.simplified().left(80) + QLatin1Char(')');
  sqlite3_free(msg);
  return false;
}

QString Nombre(const QString& n) {
  return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
         QLatin1Char('"');
}

std::optional<std::vector<Objeto>> Objetos(sqlite3* db, QString& error) {
  const auto filas =
      Lee(db,
          QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE "
                         "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
          error);
  if (!filas) return std::nullopt;
  std::vector<Objeto> r;
  for (const QStringList& f : *filas) r.push_back({f.value(0), f.value(1), f.value(2), f.value(3)});
  return r;
}

// The schema this program builds, read once from a database made in memory.
const std::vector<Objeto>* ObjetosActuales(QString& error) {
  static QMutex mutex;
  static std::vector<Objeto> objetos;
  QMutexLocker lock(&mutex);
  if (!objetos.empty()) return &objetos;
  sqlite3* mem = nullptr;
  if (sqlite3_open(":memory:", &mem) == SQLITE_OK && AplicaEsquema(mem, false, &error)) {
    if (auto leidos = Objetos(mem, error)) objetos = std::move(*leidos);
  }
  sqlite3_close(mem);
  return objetos.empty() ? nullptr : &objetos;
}

// The version that made the pairs table of the balances anew (no length checks, a key per
// pair).
constexpr int kVersionPares = 3;

class Actualizador {
 public:
  Actualizador(sqlite3* db, const std::vector<Objeto>& actuales, int version)
      : db_(db), actuales_(actuales), version_(version) {}

  bool Ejecutar(const std::vector<Objeto>& antes, QString& error) {
    for (const Objeto& o : antes)
      if (o.tipo == QLatin1String("table"))
        tablas_.insert(o.nombre.toUpper(), o);
      else if (o.tipo == QLatin1String("index"))
        indices_.insert(o.nombre.toUpper(), o);
    // Views and triggers are made anew from this version's text; they hold no rows.
    for (const Objeto& o : antes)
      if (o.tipo == QLatin1String("trigger") &&
          !Ejecuta(db_, QStringLiteral("DROP TRIGGER IF EXISTS ") + Nombre(o.nombre), error))
        return false;
    for (const Objeto& o : antes)
      if (o.tipo == QLatin1String("view") &&
          !Ejecuta(db_, QStringLiteral("DROP VIEW IF EXISTS ") + Nombre(o.nombre), error))
        return false;
    if (!ApartaPares(error)) return false;
    for (const Objeto& o : actuales_)
      if (o.tipo == QLatin1String("table") && !Tabla(o, error)) return false;
    for (const Objeto& o : actuales_)
      if (o.tipo == QLatin1String("index") && !o.sql.isEmpty() && !Indice(o, error)) return false;
    if (!LlenaPares(error)) return false;
    for (const Objeto& o : actuales_)
      if ((o.tipo == QLatin1String("view") || o.tipo == QLatin1String("trigger")) &&
          !Ejecuta(db_, o.sql, error))
        return false;
    return true;
  }

 private:
  bool Tabla(const Objeto& t, QString& error) {
    const QString clave = t.nombre.toUpper();
    if (!tablas_.contains(clave)) {
      // A table that this version reads through a view of its name keeps its rows under the
      // name of the view's base table.
      const QString vista = t.nombre.endsWith(QLatin1String("_BASE"), Qt::CaseInsensitive)
                                ? t.nombre.left(t.nombre.size() - 5)
                                : QString();
      if (!vista.isEmpty() && tablas_.contains(vista.toUpper()) && EsVista(vista)) {
        if (!Ejecuta(db_,
                     QStringLiteral("ALTER TABLE ") +
                         Nombre(tablas_.value(vista.toUpper()).nombre) +
                         QStringLiteral(" RENAME TO ") + Nombre(t.nombre),
                     error))
          return false;
        Objeto renombrada = tablas_.take(vista.toUpper());
        renombrada.nombre = t.nombre;
        tablas_.insert(clave, renombrada);
        if (!Indices(vista, t.nombre, error)) return false;
      } else {
        return Ejecuta(db_, t.sql, error);
      }
    }
    return Columnas(t, error);
  }

  bool EsVista(const QString& nombre) const {
    for (const Objeto& o : actuales_)
      if (o.tipo == QLatin1String("view") && o.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  }

  bool Columnas(const Objeto& t, QString& error) {
    const auto info =
        Lee(db_, QStringLiteral("PRAGMA table_info(") + Nombre(t.nombre) + ')', error);
    if (!info) return false;
    QStringList tiene;
    for (const QStringList& f : *info) tiene << f.value(1).toUpper();
    std::vector<std::pair<QString, QString>> faltan;
    bool rehacer = false;
    for (const auto& [nombre, definicion] : DefinicionesColumnas(t.sql))
      if (!tiene.contains(nombre.toUpper())) {
        faltan.emplace_back(nombre, definicion);
        rehacer = rehacer || !SeAgrega(definicion);
      }
    if (rehacer) return Rehace(t, tiene, error);
    for (const auto& c : faltan)
      if (!Ejecuta(db_,
                   QStringLiteral("ALTER TABLE ") + Nombre(t.nombre) +
                       QStringLiteral(" ADD COLUMN ") + c.second,
                   error))
        return false;
    return true;
  }

  // A table whose new columns cannot be added in place (a key) is made anew beside it and
  // its rows copied over, the rowid kept as the new integer key.
  bool Rehace(const Objeto& t, const QStringList& tiene, QString& error) {
    QStringList comunes, nuevas;
    QString clave;
    for (const auto& [nombre, definicion] : DefinicionesColumnas(t.sql)) {
      nuevas << nombre.toUpper();
      if (tiene.contains(nombre.toUpper()))
        comunes << Nombre(nombre);
      else if (definicion.toUpper().contains(QLatin1String("INTEGER PRIMARY KEY")))
        clave = Nombre(nombre);
    }
    for (const QString& c : tiene)
      if (!nuevas.contains(c)) {
        error = QStringLiteral("la tabla %1 tiene la columna %2, que esta versión no conoce")
                    .arg(t.nombre, c);
        return false;
      }
    const QString aparte = t.nombre + QStringLiteral("__nueva");
    QString sql = t.sql;
    const qsizetype en = sql.indexOf(t.nombre, 0, Qt::CaseInsensitive);
    sql.replace(en, t.nombre.size(), Nombre(aparte));
    const QString destino = comunes.join(',') + (clave.isEmpty() ? QString() : ',' + clave);
    const QString origen = comunes.join(',') + (clave.isEmpty() ? QString() : ",rowid");
    return Ejecuta(db_, sql, error) &&
           Ejecuta(db_,
                   QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                       .arg(Nombre(aparte), destino, origen, Nombre(t.nombre)),
                   error) &&
           Ejecuta(db_, QStringLiteral("DROP TABLE ") + Nombre(t.nombre), error) &&
           Ejecuta(db_,
                   QStringLiteral("ALTER TABLE ") + Nombre(aparte) + QStringLiteral(" RENAME TO ") +
                       Nombre(t.nombre),
                   error) &&
           Borra(t.nombre);
  }

  bool Borra(const QString& tabla) {
    for (auto it = indices_.begin(); it != indices_.end();)  // dropped with the table
      it = it->tabla.compare(tabla, Qt::CaseInsensitive) == 0 ? indices_.erase(it) : ++it;
    return true;
  }

  // The indexes of a renamed table, as the file now states them.
  bool Indices(const QString& antes, const QString& ahora, QString& error) {
    Borra(antes);
    const auto filas = Lee(db_,
                           QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = "
                                          "'index' AND tbl_name = '%1'")
                               .arg(QString(ahora).replace(QLatin1Char('\''), QLatin1String("''"))),
                           error);
    if (!filas) return false;
    for (const QStringList& f : *filas)
      indices_.insert(f.value(0).toUpper(),
                      {QStringLiteral("index"), f.value(0), ahora, f.value(1)});
    return true;
  }

  bool Indice(const Objeto& i, QString& error) {
    const auto it = indices_.constFind(i.nombre.toUpper());
    if (it != indices_.cend()) {
      if (it->sql == i.sql) return true;
      if (!Ejecuta(db_, QStringLiteral("DROP INDEX ") + Nombre(it->nombre), error)) return false;
    }
    return Ejecuta(db_, i.sql, error);
  }

  // An older pairs table is set apart before the tables are made; its pairs come back once
  // the key exists.
  bool ApartaPares(QString& error) {
    const QString pares = QStringLiteral("ZX_ALMACEN_ARTDEP");
    if (version_ >= kVersionPares || !tablas_.contains(pares.toUpper())) return true;
    tablas_.remove(pares.toUpper());
    Borra(pares);
    paresApartados_ = true;
    return Ejecuta(db_,
                   QStringLiteral("CREATE TABLE ZX_ALMACEN_ARTDEP__anterior AS SELECT IdArticulo, "
                                  "IdDeposito FROM ZX_ALMACEN_ARTDEP ORDER BY rowid"),
                   error) &&
           Ejecuta(db_, QStringLiteral("DROP TABLE ZX_ALMACEN_ARTDEP"), error);
  }

  // The pairs as they were (each in the form it was stored in), and those of the rows that
  // count in a file made before the pairs were kept, which got the table empty.
  bool LlenaPares(QString& error) {
    if (version_ >= kVersionPares) return true;
    if (paresApartados_ &&
        !(Ejecuta(db_,
                  QStringLiteral("INSERT INTO ZX_ALMACEN_ARTDEP (IdArticulo, IdDeposito) SELECT "
                                 "IdArticulo, IdDeposito FROM ZX_ALMACEN_ARTDEP__anterior ORDER "
                                 "BY rowid ON CONFLICT DO NOTHING"),
                  error) &&
          Ejecuta(db_, QStringLiteral("DROP TABLE ZX_ALMACEN_ARTDEP__anterior"), error)))
      return false;
    return Ejecuta(db_,
                   QStringLiteral("INSERT INTO ZX_ALMACEN_ARTDEP (IdArticulo, IdDeposito) SELECT "
                                  "IdArticulo, IdDeposito FROM ZX_ALMACEN WHERE "
                                  "COALESCE(Anulado, 0) = 0 ORDER BY rowid ON CONFLICT DO NOTHING"),
                   error);
  }

  sqlite3* db_;
  const std::vector<Objeto>& actuales_;
  const int version_;
  bool paresApartados_ = false;
  QHash<QString, Objeto> tablas_, indices_;
};

int Version(sqlite3* db, QString& error) {
  const auto v = Lee(db, QStringLiteral("PRAGMA user_version"), error);
  return v && !v->empty() ? v->front().value(0).toInt() : -1;
}

// The suite's file: it has the tables every version had. nullopt when the file cannot be read.
std::optional<bool> EsDeLaSuite(sqlite3* db, QString& error) {
  const auto n = Lee(db,
                     QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                    "name IN ('TA_CONFIGURACION', 'ZX_ALMACEN', 'V_TA_CPTE')"),
                     error);
  if (!n) return std::nullopt;
  return !n->empty() && n->front().value(0).toInt() == 3;
}

// Whether the last failure on db was a damaged page or a header that is no database's.
bool Danado(sqlite3* db) {
  const int rc = sqlite3_errcode(db) & 0xFF;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// SQLite's quick check of every page (the collations the indexes name registered).
bool PasaRevision(sqlite3* db) {
  QString error;
  const auto filas = Lee(db, QStringLiteral("PRAGMA quick_check"), error);
  return filas && filas->size() == 1 && filas->front().value(0) == QLatin1String("ok");
}

QString MasNuevaTexto(const QString& ruta, int version) {
  return QStringLiteral(
             "La base de datos %1 fue creada por una versión más nueva del programa (versión %2 "
             "de la base; este programa conoce hasta la %3). Actualice el programa en este puesto "
             "antes de usarla.")
      .arg(QFileInfo(ruta).fileName())
      .arg(version)
      .arg(kVersionEsquema);
}

QString AjenaTexto(const QString& ruta) {
  return QStringLiteral(
             "El archivo %1 no es una base de datos de este programa (no tiene sus tablas); no "
             "se modificó.")
      .arg(QFileInfo(ruta).fileName());
}

QString OcupadaTexto(const QString& ruta) {
  return QStringLiteral(
             "La base de datos %1 es de una versión anterior del programa y debe ponerse al día, "
             "pero otro puesto u otro programa la tiene abierta; no se modificó. Cierre el "
             "programa en todos los demás puestos y actualícelo en cada uno antes de volver a "
             "entrar.")
      .arg(QFileInfo(ruta).fileName());
}

// The upgrade of a file that RevisaVersion let through.
Actualizacion Actualiza(sqlite3* db, const QString& ruta, QString* error) {
  QString motivo;
  auto falla = [&](const QString& m) {
    if (error)
      *error = QStringLiteral(
                   "No se pudo poner al día la base de datos %1 para esta versión del programa: "
                   "%2. La base quedó como estaba.")
                   .arg(QFileInfo(ruta).fileName(), m);
    return Actualizacion::Fallida;
  };
  auto rechaza = [&](Actualizacion a, const QString& m) {
    if (error) *error = m;
    return a;
  };
  int version = Version(db, motivo);
  if (version == kVersionEsquema) return Actualizacion::AlDia;
  if (version < 0) return falla(motivo);
  const std::vector<Objeto>* actuales = ObjetosActuales(motivo);
  if (!actuales) return falla(motivo);

  tsql::registerCollation(db);  // the indexes and checks name it
  // Keys are not checked while a table is made anew (checked as a whole before the commit),
  // and a rename leaves the other objects' text alone (they are made anew anyway).
  const auto claves = Lee(db, QStringLiteral("PRAGMA foreign_keys"), motivo);
  const bool conClaves =
      claves && !claves->empty() && claves->front().value(0) == QLatin1String("1");
  sqlite3_exec(db, "PRAGMA foreign_keys = OFF; PRAGMA legacy_alter_table = ON", nullptr, nullptr,
               nullptr);
  // A station of an earlier version reads no version and goes on saving into the tables this
  // changes: the upgrade runs only with the file open here alone.
  const bool solo = ado::sqlite::beginAlone(db, ruta);
  bool hecho = solo;
  bool cambio = false;
  if (solo) {
    // Another station may have brought it up to date before this one got the file.
    version = Version(db, motivo);
    hecho = version >= 0 && version <= kVersionEsquema;
    if (version > kVersionEsquema) motivo = MasNuevaTexto(ruta, version);
    if (hecho && version != kVersionEsquema) {
      cambio = true;
      const auto antes = Objetos(db, motivo);
      hecho = antes && Actualizador(db, *actuales, version).Ejecutar(*antes, motivo);
      if (hecho) {
        const auto claves = Lee(db, QStringLiteral("PRAGMA foreign_key_check"), motivo);
        hecho = claves && claves->empty();
        if (claves && !claves->empty())
          motivo = QStringLiteral("filas de %1 sin su fila de %2")
                       .arg(claves->front().value(0), claves->front().value(2));
      }
      hecho = hecho &&
              Ejecuta(db, QStringLiteral("PRAGMA user_version = %1").arg(kVersionEsquema), motivo);
    }
    hecho = hecho && Ejecuta(db, QStringLiteral("COMMIT"), motivo);
    if (!hecho) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    ado::sqlite::endAlone(db);
  }
  sqlite3_exec(db, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
  if (conClaves) sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  if (!solo) return rechaza(Actualizacion::Ocupada, OcupadaTexto(ruta));
  if (version > kVersionEsquema) return rechaza(Actualizacion::MasNueva, motivo);
  if (!hecho) return falla(motivo);
  return cambio ? Actualizacion::Actualizada : Actualizacion::AlDia;
}

}  // namespace

Actualizacion ActualizaEsquema(sqlite3* db, const QString& ruta, QString* error) {
  const Actualizacion a = RevisaVersion(db, ruta, error);
  return a == Actualizacion::AlDia ? Actualiza(db, ruta, error) : a;
}

Actualizacion RevisaVersion(sqlite3* db, const QString& ruta, QString* error) {
  QString motivo;
  auto rechaza = [&](Actualizacion a, const QString& m) {
    if (error) *error = m;
    return a;
  };
  const int version = Version(db, motivo);
  const std::optional<bool> suite = version < 0 ? std::nullopt : EsDeLaSuite(db, motivo);
  // Unreadable for another reason (another station's lock): the open answers for itself.
  if (!suite)
    return Danado(db) ? rechaza(Actualizacion::Danada, ado::sqlite::damagedFileMessage(ruta))
                      : Actualizacion::AlDia;
  if (!*suite) return rechaza(Actualizacion::Ajena, AjenaTexto(ruta));
  if (version > kVersionEsquema)
    return rechaza(Actualizacion::MasNueva, MasNuevaTexto(ruta, version));
  // A damaged page of an older file would be carried into the tables made anew, or lose their
  // rows: every page is checked once, before the upgrade writes anything.
  if (version < kVersionEsquema) {
    tsql::registerCollation(db);  // the indexes name it
    if (!PasaRevision(db))
      return rechaza(Actualizacion::Danada, ado::sqlite::damagedFileMessage(ruta));
  }
  return Actualizacion::AlDia;
}

namespace {

class ActualizacionMotor : public ado::sqlite::SchemaUpgrade {
 public:
  QString refusal(sqlite3* db, const QString& path) override {
    QString error;
    return RevisaVersion(db, path, &error) == Actualizacion::AlDia ? QString() : error;
  }
  QString upgrade(sqlite3* db, const QString& path) override {
    QString error;
    // refusal() has checked the file already.
    const Actualizacion a = Actualiza(db, path, &error);
    return a == Actualizacion::AlDia || a == Actualizacion::Actualizada ? QString() : error;
  }
};

}  // namespace

void InstalaActualizacionEsquema() {
  static ActualizacionMotor motor;
  ado::sqlite::installSchemaUpgrade(&motor);
}

}  // namespace schema
