#pragma once
// The one set-up of every benchmark: a temporary folder that the program takes as its own
// folder, its temp and its state folder, with a new database file in it, and a raw connection
// on that file for filling it and for the reference side (the collation TSQL and the functions
// registered).

#include <QString>
#include <QTemporaryDir>

#include <memory>

struct sqlite3;

namespace tsql {
class Session;
}

namespace bench {

// The folder alone, for a benchmark that needs no database of the suite.
class CarpetaTemporal {
 public:
  // Aborts the run when the folder cannot be made.
  CarpetaTemporal();
  QString ruta() const { return dir_.path(); }
  // A path inside the folder.
  QString archivo(const QString& nombre) const { return dir_.filePath(nombre); }

 private:
  QTemporaryDir dir_;
};

class BaseTemporal {
 public:
  // conDemo: the demo's rows, else the bare schema. Aborts the run when the file cannot be
  // made.
  explicit BaseTemporal(bool conDemo, const QString& nombre = QStringLiteral("bench.db"));
  ~BaseTemporal();
  BaseTemporal(const BaseTemporal&) = delete;
  BaseTemporal& operator=(const BaseTemporal&) = delete;

  QString ruta() const { return ruta_; }
  // The connection string of the file, as the program's ADO side opens it.
  QString cadenaConexion() const;
  // A path inside the folder.
  QString archivo(const QString& nombre) const { return carpeta_.archivo(nombre); }
  // Another database of the suite in the folder (a target, a second company): its path.
  QString otraBase(const QString& nombre, bool conDemo) const;
  // The raw connection, opened at its first use.
  sqlite3* db() const;
  // Another raw connection, opened at its first use as the program opens its own (without
  // a mutex, the same pragmas): for a floor that does a connection's work as the program
  // does it.
  sqlite3* dbComoPrograma() const;
  // Runs text on the raw connection; aborts the run on an error.
  void exec(const char* sql) const;

 private:
  CarpetaTemporal carpeta_;
  QString ruta_;
  mutable sqlite3* db_ = nullptr;
  mutable std::unique_ptr<tsql::Session> session_;
  mutable sqlite3* dbPrograma_ = nullptr;
  mutable std::unique_ptr<tsql::Session> sessionPrograma_;
};

// Prints text and ends the run: a benchmark whose set-up failed measures nothing.
[[noreturn]] void Aborta(const QString& texto);

}  // namespace bench
