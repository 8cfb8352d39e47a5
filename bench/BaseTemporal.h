#pragma once
// A temporary folder that the program takes as its own folder, its temp and its state folder,
// with a new database file in it, and a raw connection on that file for filling it and for
// the reference side (the collation TSQL and the functions registered).

#include <QString>
#include <QTemporaryDir>

#include <memory>

struct sqlite3;

namespace tsql {
class Session;
}

namespace bench {

class BaseTemporal {
 public:
  // conDemo: the demo's rows, else the bare schema. Aborts the run when the file cannot be
  // made.
  explicit BaseTemporal(bool conDemo, const QString& nombre = QStringLiteral("bench.db"));
  ~BaseTemporal();
  BaseTemporal(const BaseTemporal&) = delete;
  BaseTemporal& operator=(const BaseTemporal&) = delete;

  QString ruta() const { return ruta_; }
  // A path inside the folder.
  QString archivo(const QString& nombre) const { return dir_.filePath(nombre); }
  // The raw connection, opened at its first use.
  sqlite3* db() const;
  // Runs text on the raw connection; aborts the run on an error.
  void exec(const char* sql) const;

 private:
  QTemporaryDir dir_;
  QString ruta_;
  mutable sqlite3* db_ = nullptr;
  mutable std::unique_ptr<tsql::Session> session_;
};

// Prints text and ends the run: a benchmark whose set-up failed measures nothing.
[[noreturn]] void Aborta(const QString& texto);

}  // namespace bench
