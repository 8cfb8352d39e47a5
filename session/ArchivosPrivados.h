#pragma once
// Files that hold secrets (stored passwords, the enciphering key, the data) are readable by
// their owner only, and so is the folder of the data.

#include <QString>

// Creates the file empty with mode 0600 when it is missing; an existing one is brought to
// 0600. False when the file cannot be created or its mode set.
bool AseguraArchivoPrivado(const QString& ruta);
// Creates the folder and its parents when missing; the folder itself gets mode 0700.
bool CreaCarpetaPrivada(const QString& ruta);
