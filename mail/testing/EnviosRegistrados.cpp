/*
 * Queries the send log by ID; columnas goes into the SELECT as written.
 */
#include "mail/testing/EnviosRegistrados.h"

QStringList EnviosRegistrados(const QString& columnas, TextoCelda texto) {
  return FilasUnidas(QStringLiteral("SELECT %1 FROM V_MA_EMAILMOV ORDER BY ID").arg(columnas),
                     nullptr, texto);
}
