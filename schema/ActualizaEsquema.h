#pragma once
// The schema version an embedded file carries (PRAGMA user_version), and the upgrade that
// brings a file made by an earlier version up to date when it is opened.

#include <QString>

struct sqlite3;

namespace schema {

// The version of the schema this program builds. Files made before versions were written
// carry 0.
constexpr int kVersionEsquema = 5;

enum class Actualizacion {
  AlDia,        // the file carries this version
  Actualizada,  // brought up to date now, every row kept
  MasNueva,     // made by a newer version: refused, nothing written
  Ajena,        // not a database of the suite (an empty file among them): refused, nothing written
  Danada,       // its pages are damaged: refused, nothing written
  Ocupada,      // older, while another station or program has it open: refused, nothing written
  Fallida,      // the upgrade failed and was undone: the file is as it was
};

// Checks the suite database open on db against this program's schema. An older file that only
// this connection has open, and whose pages pass SQLite's quick check, gets, in one
// transaction, the tables, columns, indexes, views and triggers it lacks (a table the schema
// now reads through a view of the same name keeps its rows under its new name), and this
// version. error receives the reason for every answer but AlDia and Actualizada, named after
// the file at ruta.
Actualizacion ActualizaEsquema(sqlite3* db, const QString& ruta, QString* error = nullptr);

// Whether the file open on db can be used at all, read only: Ajena, Danada or MasNueva with
// the reason in error, else AlDia.
Actualizacion RevisaVersion(sqlite3* db, const QString& ruta, QString* error = nullptr);

// Installs the upgrade into the embedded engine: every file it opens is checked (once at
// start-up; the program and the tests that open older files).
void InstalaActualizacionEsquema();

}  // namespace schema
