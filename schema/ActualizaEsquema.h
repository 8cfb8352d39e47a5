#pragma once
// The schema version an embedded file carries (PRAGMA user_version), and the upgrade that
// brings a file made by an earlier version up to date when it is opened.

#include <QString>

struct sqlite3;

namespace schema {

// The version of the schema this program builds. Files made before versions were written
// carry 0.
constexpr int kVersionEsquema = 4;

enum class Actualizacion {
  AlDia,        // the file carries this version, or it is not a database of the suite
  Actualizada,  // brought up to date now, every row kept
  MasNueva,     // made by a newer version: refused, nothing written
  Fallida,      // the upgrade failed and was undone: the file is as it was
};

// Checks the suite database open on db against this program's schema. An older file gets,
// in one transaction, the tables, columns, indexes, views and triggers it lacks (a table the
// schema now reads through a view of the same name keeps its rows under its new name), and
// this version; a file that is not the suite's is left alone. error receives the reason for
// MasNueva and Fallida, named after the file at ruta.
Actualizacion ActualizaEsquema(sqlite3* db, const QString& ruta, QString* error = nullptr);

// Whether the file open on db was made by a newer version (read only): MasNueva with the
// reason in error, else AlDia.
Actualizacion RevisaVersion(sqlite3* db, const QString& ruta, QString* error = nullptr);

// Installs the upgrade into the embedded engine: every file it opens is checked (once at
// start-up; the program and the tests that open older files).
void InstalaActualizacionEsquema();

}  // namespace schema
