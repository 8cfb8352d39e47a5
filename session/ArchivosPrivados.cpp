/*
 * Passes both requests to the platform layer and returns its success or failure.
 */
#include "session/ArchivosPrivados.h"

#include "platform/vb/UserFolders.h"

bool AseguraArchivoPrivado(const QString& ruta) { return vb::MakePrivateFile(ruta); }

bool CreaCarpetaPrivada(const QString& ruta) { return vb::MakePrivateFolder(ruta); }
