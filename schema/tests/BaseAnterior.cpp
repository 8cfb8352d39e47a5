/*
 * Builds a SQLite file by running the schema files in the order schema::ArchivosEsquema gives,
 * with two of them swapped for older text cut out of one SQL file. The name on a marker line is
 * matched with the bare file name to choose the text. The first failure ends the run and puts that
 * file's name in the error.
 */
#include "schema/tests/BaseAnterior.h"

#include "platform/testing/TestSupport.h"
#include "platform/tsql/Session.h"
#include "schema/CreaBaseDatos.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace schema_prueba {

namespace {

QString Lee(const QString& archivo, bool& ok) {
  QFile f(archivo);
  ok = f.open(QIODevice::ReadOnly);
  return ok ? QString::fromUtf8(f.readAll()) : QString();
}

// The parts of the older text by the schema file they stood for.
QMap<QString, QString> Anteriores(bool& ok) {
  const QString texto =
      Lee(testing_support::sourceDir() + QStringLiteral("/schema/tests/esquema_anterior.sql"), ok);
  QMap<QString, QString> partes;
  QString actual;
  for (const QString& linea : texto.split(QLatin1Char('\n'))) {
    // The marker is six characters long, so mid(6) leaves the file name; lines before the first
    // marker are dropped.
    if (linea.startsWith(QLatin1String("-- == "))) {
      actual = linea.mid(6).trimmed();
      continue;
    }
    if (!actual.isEmpty()) partes[actual] += linea + QLatin1Char('\n');
  }
  ok = ok && partes.size() == 2;
  return partes;
}

}  // namespace

bool CreaBaseAnterior(const QString& ruta, QString* error) {
  bool ok = false;
  const QMap<QString, QString> anteriores = Anteriores(ok);
  if (!ok) {
    *error = QStringLiteral("no se leyó schema/tests/esquema_anterior.sql");
    return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(ruta).constData(), &db) != SQLITE_OK) {
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    // SQLite can hand back a handle even when opening fails, so its message is read first and the
    // handle closed after.
    sqlite3_close(db);
    return false;
  }
  {
    tsql::Session session(db);  // the collation and functions the text names
    for (const QString& archivo : schema::ArchivosEsquema(true)) {
      const QString nombre = QFileInfo(archivo).fileName();
      const QString texto =
          anteriores.contains(nombre) ? anteriores.value(nombre) : Lee(archivo, ok);
      char* msg = nullptr;
      // When the file was not read, sqlite3_exec is skipped and msg stays null.
      if (!ok ||
          sqlite3_exec(db, texto.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        *error = nombre + QStringLiteral(": ") + QString::fromUtf8(msg ? msg : "no se leyó");
        sqlite3_free(msg);
        ok = false;
        break;
      }
    }
  }
  sqlite3_close(db);
  return ok;
}

}  // namespace schema_prueba
