#pragma once
// Logins, addresses and names an installation configures: the environment variable
// ORVOLAN_<CLAVE>, the key of [Instalacion] in orvolan.cfg, else the same key in the
// installation file orvolan-instalacion.cfg beside the program. Never logged or shown.

#include <QString>

QString AjusteSesion(const QString& clave, const QString& porDefecto = QString());

// The database login of a database: by default both are the database name.
struct LoginBaseDatos {
  QString usuario;
  QString clave;
};
LoginBaseDatos LoginDeBase(const QString& dbName);
