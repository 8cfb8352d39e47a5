#pragma once
// gDB opened on an embedded database file, as the benchmarks' program side reads it.

#include <QString>

namespace bench {

void AbreGDB(const QString& ruta, const QString& usuario = QStringLiteral("u"),
             const QString& clave = QStringLiteral("p"));

}  // namespace bench
