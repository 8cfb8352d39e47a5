/*
 * Builds a new SQLite database from the SQL scripts embedded as resources and puts it in place by
 * renaming. CreaBaseDatos fills a temporary file beside the destination, either with the bytes of
 * a database built earlier for the same demo flag or through construyeArchivo, which runs the
 * scripts by way of AplicaEsquema. Passwords are enciphered in that temporary file, and the rename
 * comes last, so a failure before it costs no more than the temporary file. The finished bytes are
 * shared by the whole process and guarded by a mutex.
 */
#include "schema/CreaBaseDatos.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/tsql/Session.h"
#include "schema/ActualizaEsquema.h"

// Resources of a static library must be registered by hand.
static void iniciaRecursosEsquema() { Q_INIT_RESOURCE(schema); }

namespace schema {

namespace {

// ok tells a resource that is missing from one that is merely empty, since both give an empty
// text.
QString leeRecurso(const QString& nombre, bool* ok) {
  QFile f(nombre);
  *ok = f.open(QIODevice::ReadOnly);
  return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

void fija(QString* error, const QString& texto) {
  if (error) *error = texto;
}

// A finished database per demo flag, kept so that the many test databases of a run are copies
// rather than a fresh run of the whole DDL each time.
QMutex gMutexPlantillas;
// Holds the bytes as they were before cifraClaves ran, with the passwords as typed, so one entry
// serves callers with different ciphers or none. Read and written under gMutexPlantillas.
std::map<bool, QByteArray> gPlantillas;

// The database holds the users' passwords: only its owner may read it, from the moment it
// exists (SQLite would create it readable by all).
constexpr QFileDevice::Permissions kSoloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// NewOnly makes the open fail when the name is taken, so nothing is overwritten and the
// permissions apply from creation. The flush brings out write errors that buffering would hide. A
// partly written file may remain on failure; the caller removes it.
bool escribeArchivoPrivado(const QString& ruta, const QByteArray& contenido, QString* error) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSoloDueno) ||
      f.write(contenido) != contenido.size() || !f.flush()) {
    fija(error, QStringLiteral("No se pudo escribir el archivo %1").arg(ruta));
    return false;
  }
  return true;
}

// The folder of a new database, readable by its owner only when this creates it.
bool creaCarpeta(const QString& carpeta) {
  if (QFileInfo(carpeta).isDir()) return true;
  const QFileInfo info(carpeta);
  // Missing parent folders get the default permissions; only the last one is restricted. The owner
  // needs the execute bit to enter it.
  return QDir().mkpath(info.absolutePath()) &&
         QDir().mkdir(carpeta, kSoloDueno | QFileDevice::ExeOwner);
}

bool construyeArchivo(const QString& destino, bool conDemo, QString* error) {
  // Created empty first so that SQLite finds a file that already has the private permissions; it
  // takes a file of zero bytes for a new database.
  if (!escribeArchivoPrivado(destino, {}, error)) return false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(destino).constData(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    fija(error, QStringLiteral("No se pudo crear el archivo de base de datos %1: %2")
                    .arg(destino, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
    // SQLite usually hands back a connection even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return false;
  }
  // The file is renamed into place only when complete, so it needs no journal while building.
  sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
  // With the journal off, a ROLLBACK cannot restore the file, so a failed build is fit only for
  // deletion, which CreaBaseDatos does.
  bool ok = AplicaEsquema(db, conDemo, error);
  if (ok)
    ok = sqlite3_exec(db, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr) == SQLITE_OK;
  // The close runs whatever ok says, but its message is written only if nothing failed before, so
  // the first reason survives.
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    fija(error, QStringLiteral("No se pudo cerrar la base de datos nueva %1").arg(destino));
    ok = false;
  }
  return ok;
}

// Replaces every password of TA_USUARIOS by its enciphered form.
bool cifraClaves(const QString& archivo, const CifradorClaves& cifra, QString* error) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr) == SQLITE_OK;
  if (ok) {
    tsql::Session session(db);
    // All rows are read and the SELECT finalized before the first UPDATE, so no cursor is walking
    // the table while it changes. A NULL password is enciphered as an empty text.
    std::vector<std::pair<sqlite3_int64, QByteArray>> filas;  // rowid, enciphered password
    sqlite3_stmt* st = nullptr;
    ok = sqlite3_prepare_v2(db, "SELECT rowid, Password FROM TA_USUARIOS", -1, &st, nullptr) ==
         SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
      const auto* clave = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      filas.emplace_back(sqlite3_column_int64(st, 0),
                         cifra(QString::fromUtf8(clave ? clave : "")).toUtf8());
    }
    sqlite3_finalize(st);
    for (const auto& [id, cifrada] : filas) {
      if (!ok) break;
      st = nullptr;
      // Each UPDATE commits by itself, so a failure half way leaves a mix of plain and enciphered
      // passwords; the caller then deletes the file.
      ok = sqlite3_prepare_v2(db, "UPDATE TA_USUARIOS SET Password = ?1 WHERE rowid = ?2", -1, &st,
                              nullptr) == SQLITE_OK &&
           sqlite3_bind_text(st, 1, cifrada.constData(), int(cifrada.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK &&
           sqlite3_bind_int64(st, 2, id) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
      sqlite3_finalize(st);
    }
  }
  if (!ok)
    fija(error, QStringLiteral("No se pudieron cifrar las claves de los usuarios: %1")
                    .arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : "")));
  sqlite3_close(db);
  return ok;
}

// Stays in the destination's folder so that the rename does not cross file systems. The number is
// padded to 8 hex digits: 255 turns x.db into x.db.nueva-000000ff.
QString nombreTemporal(const QString& path) {
  return path + QStringLiteral(".nueva-%1")
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

}  // namespace

QStringList ArchivosEsquema(bool conDemo) {
  iniciaRecursosEsquema();
  QStringList archivos;
  for (const QString& carpeta : {QStringLiteral(":/schema/sql"), QStringLiteral(":/schema/demo")}) {
    if (!conDemo && carpeta.endsWith(QLatin1String("demo"))) continue;
    QDir dir(carpeta);
    // Sorting by name sets the order of execution, so a script must sort after those it depends
    // on.
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
      archivos << carpeta + QLatin1Char('/') + f;
  }
  return archivos;
}

bool AplicaEsquema(sqlite3* db, bool conDemo, QString* error) {
  tsql::Session session(db);  // registers the collation TSQL and the functions
  // One transaction covers all the scripts and the version. SQLite does not nest BEGIN, so db must
  // not be inside a transaction already, nor may a script open its own.
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    fija(error, QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
  }
  for (const QString& archivo : ArchivosEsquema(conDemo)) {
    bool leido = false;
    const QByteArray texto = leeRecurso(archivo, &leido).toUtf8();
    if (!leido) {
      fija(error, QStringLiteral("No se encontró el archivo del esquema %1").arg(archivo));
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    char* msg = nullptr;
    if (sqlite3_exec(db, texto.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
      fija(error, QStringLiteral("Error al crear la base de datos (%1): %2")
                      .arg(QFileInfo(archivo).fileName(), QString::fromUtf8(msg ? msg : "")));
      sqlite3_free(msg);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  // The file says which schema it holds, so that a later version knows what to bring up to date.
  const QByteArray version = "PRAGMA user_version = " + QByteArray::number(kVersionEsquema);
  if (sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Read before the ROLLBACK, which would replace the connection's message.
    fija(error, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  session.schemaChanged();
  return true;
}

bool CreaBaseDatos(const QString& path, bool conDemo, bool sobrescribir, QString* error,
                   const CifradorClaves& cifraClave) {
  fija(error, QString());
  if (path.trimmed().isEmpty()) {
    fija(error, QStringLiteral("No se indicó el archivo de la base de datos"));
    return false;
  }
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    fija(error, QStringLiteral("%1 no es un archivo de base de datos").arg(path));
    return false;
  }
  // The existing file is accepted without looking at its content.
  if (info.exists() && !sobrescribir) return true;
  if (!creaCarpeta(info.absolutePath())) {
    fija(error, QStringLiteral("No se pudo crear la carpeta %1").arg(info.absolutePath()));
    return false;
  }

  const QString temporal = nombreTemporal(info.absoluteFilePath());
  bool ok = false;
  {
    // Held during the build too, so that threads arriving together wait for one build and then
    // copy it.
    QMutexLocker lock(&gMutexPlantillas);
    auto it = gPlantillas.find(conDemo);
    if (it != gPlantillas.end()) {
      ok = escribeArchivoPrivado(temporal, it->second, error);
    } else {
      ok = construyeArchivo(temporal, conDemo, error);
      if (ok) {
        QFile f(temporal);
        // Read only after construyeArchivo has closed the database, so the bytes are complete. If
        // the read fails, the result still stands and the next call builds again.
        if (f.open(QIODevice::ReadOnly)) gPlantillas[conDemo] = f.readAll();
      }
    }
  }
  if (ok && cifraClave) ok = cifraClaves(temporal, cifraClave, error);
  if (!ok) {
    QFile::remove(temporal);
    return false;
  }

  // The journals of the file being replaced belong to its old content.
  const QString destino = info.absoluteFilePath();
  // SQLite looks for journals by name: an old one left here could be replayed into the new
  // database on its first opening.
  for (const char* sufijo : {"-journal", "-wal", "-shm"}) QFile::remove(destino + sufijo);
  std::error_code ec;
  // Unlike QFile::rename, this replaces a destination that exists.
  std::filesystem::rename(QFile::encodeName(temporal).toStdString(),
                          QFile::encodeName(destino).toStdString(), ec);
  if (ec) {
    QFile::remove(temporal);
    fija(error, QStringLiteral("No se pudo reemplazar %1: %2")
                    .arg(destino, QString::fromStdString(ec.message())));
    return false;
  }
  return true;
}

}  // namespace schema
