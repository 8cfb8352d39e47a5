#pragma once
// A database file as the program made it before the voucher views: the older schema text kept
// in esquema_anterior.sql (the files that changed since) with the others as they are, and the
// demo company. It carries no schema version.

#include <QString>

namespace schema_prueba {

// Builds the file at ruta (which must not exist); false and the reason in error on failure.
bool CreaBaseAnterior(const QString& ruta, QString* error);

}  // namespace schema_prueba
