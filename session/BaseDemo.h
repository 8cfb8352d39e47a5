#pragma once
// The embedded demo database of a new installation: datos/demo.db in the program folder and
// its entry in BASES.TXT.

#include <QString>

// Creates the database when it is missing or an empty file (never over one with content) and
// enciphers the demo users' passwords with this installation's key; seeds BASES.TXT with the
// demo connection when the file is missing. False with the reason in error.
bool PreparaBaseDemo(const QString& carpeta, QString* error = nullptr);

// The demo database's name and server text as the login dialog shows them.
QString NombreBaseDemo();
QString ServidorBaseDemo();
