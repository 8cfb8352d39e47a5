/*
 * Creates a database file in a temporary folder and hands out up to two raw connections to it. The
 * folder comes first and redirects the environment, then the file is created, and each connection
 * is opened on first request and kept until destruction. A failed set-up step ends the process
 * through Aborta, so callers get no error to check.
 */
#include "bench/BaseTemporal.h"

#include <sqlite3.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>

#include "platform/tsql/Session.h"
#include "schema/CreaBaseDatos.h"

namespace bench {

void Aborta(const QString& texto) {
  std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
  std::exit(1);
}

CarpetaTemporal::CarpetaTemporal() {
  if (!dir_.isValid()) Aborta(QStringLiteral("No se pudo crear la carpeta temporal"));
  // Nothing the program writes while it is measured lands outside the folder.
  for (const char* v : {"ORVOLAN_DIR", "TEMP", "XDG_STATE_HOME"}) qputenv(v, dir_.path().toUtf8());
}

// ruta_ is computed from carpeta_, so carpeta_ must stay declared before it in the class.
BaseTemporal::BaseTemporal(bool conDemo, const QString& nombre) : ruta_(carpeta_.archivo(nombre)) {
  QString error;
  if (!schema::CreaBaseDatos(ruta_, conDemo, true, &error)) Aborta(error);
}

BaseTemporal::~BaseTemporal() {
  // Each session goes before the connection it was built on. The folder, a member, is removed only
  // after this body, when both connections have been closed.
  session_.reset();
  if (db_) sqlite3_close(db_);
  sessionPrograma_.reset();
  if (dbPrograma_) sqlite3_close(dbPrograma_);
}

QString BaseTemporal::cadenaConexion() const {
  return QStringLiteral("Server=sqlite;Database=%1").arg(ruta_);
}

QString BaseTemporal::otraBase(const QString& nombre, bool conDemo) const {
  const QString ruta = archivo(nombre);
  QString error;
  if (!schema::CreaBaseDatos(ruta, conDemo, true, &error)) Aborta(error);
  return ruta;
}

// Const because opening is deferred: the handle and its session are mutable and filled in by the
// first call.
sqlite3* BaseTemporal::db() const {
  if (!db_) {
    if (sqlite3_open(QFile::encodeName(ruta_).constData(), &db_) != SQLITE_OK)
      Aborta(QString::fromUtf8(sqlite3_errmsg(db_)));
    // Waits up to 10 seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 10000);
    session_ = std::make_unique<tsql::Session>(db_);
  }
  return db_;
}

sqlite3* BaseTemporal::dbComoPrograma() const {
  if (!dbPrograma_) {
    // Without the create flag the file must already exist, which the constructor ensures. Without
    // the mutex, only one thread at a time may use this connection.
    if (sqlite3_open_v2(QFile::encodeName(ruta_).constData(), &dbPrograma_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      Aborta(QString::fromUtf8(sqlite3_errmsg(dbPrograma_)));
    sqlite3_busy_timeout(dbPrograma_, 10000);
    for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA cache_spill = 8192"})
      if (sqlite3_exec(dbPrograma_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
        Aborta(QString::fromUtf8(sqlite3_errmsg(dbPrograma_)));
    sessionPrograma_ = std::make_unique<tsql::Session>(dbPrograma_);
  }
  return dbPrograma_;
}

void BaseTemporal::exec(const char* sql) const {
  char* msg = nullptr;
  if (sqlite3_exec(db(), sql, nullptr, nullptr, &msg) != SQLITE_OK)
    Aborta(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(msg)));
}

}  // namespace bench
