#pragma once
// The suite's database for the embedded engine, built from the DDL and demo rows compiled
// into this library. Used by the program's start command and by the tests of every library.

#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace schema {

// Enciphers a password as the suite stores it (Dll_Utiles.EncriptaTexto of the installation).
using CifradorClaves = std::function<QString(const QString&)>;

// Creates the database file at path: every table and view of the suite, and with conDemo the
// demo company. An existing file is left alone (true) unless sobrescribir; then it is replaced
// only once the new database is complete (built in a temporary file of the same folder and
// renamed over it). On failure returns false, leaves any existing file untouched and puts the
// reason in error. The file (and the temporary one) is readable by its owner only, and so is
// the folder when this creates it. Replacing takes the old file's journals with it: never on a
// file that a connection anywhere has open (the program replaces only files it has just made).
// The demo users' passwords are kept as typed unless cifraClave is given; then they are stored
// enciphered with it before the file takes its place, so that the login check can read them.
bool CreaBaseDatos(const QString& path, bool conDemo, bool sobrescribir, QString* error = nullptr,
                   const CifradorClaves& cifraClave = {});

// Runs the DDL (and with conDemo the demo rows) on an open connection, for example an in-memory
// one. Registers the TSQL collation and functions on db for the time of the run.
bool AplicaEsquema(sqlite3* db, bool conDemo, QString* error = nullptr);

// The resource files in the order they run: the DDL by area, then the demo rows.
QStringList ArchivosEsquema(bool conDemo);

}  // namespace schema
