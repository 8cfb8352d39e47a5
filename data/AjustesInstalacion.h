#pragma once
// Values an installation keeps out of the code (keys, logins): the environment variable
// ORVOLAN_<CLAVE>, else the key of section [Instalacion] in orvolan.cfg in the program
// folder. Never logged or shown.

#include <QString>

QString AjusteInstalacion(const QString& clave, const QString& porDefecto = QString());
// Writes the value into orvolan.cfg, readable by its owner only (the environment is not
// touched).
bool GrabaAjusteInstalacion(const QString& clave, const QString& valor);
