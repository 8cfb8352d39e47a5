#pragma once
// Article pictures kept as files in one image folder: the picture filed under the article's
// code and five bitmap thumbnails of it in thumbs0..thumbs4, so a window loads the size it
// shows directly. Paths given with "\" (as the settings hold them) work as well as "/".

#include <QString>

// A folder or file path resolved against the program folder: a folder always ends in "/";
// an absolute path ("/", "\\server", "C:") stays; under 3 characters gives "".
QString CompletaRutaAplicacion(const QString& ruta);

bool ExisteCarpeta(const QString& ruta);
// One level only: a missing parent makes it fail.
bool CreaCarpeta(const QString& ruta);

// Files the picture as carpeta + code (+ "_" + numero) + "." + extension ("jpg" with
// forzarJpg) and writes its five thumbnails (named by the code alone). carpeta comes back
// ending in "/"; destino the filed path (not resolved). True when the picture was filed and
// every thumbnail written; a copy that fails is told to the user.
bool GeneraMiniaturas(QString& carpeta, const QString& origen, const QString& codigo, int numero,
                      QString& destino, bool forzarJpg = false);

// Deletes the article's picture in any of its extensions and its thumbnails; never fails.
void BorraImagenesArticulo(const QString& carpeta, const QString& codigo, int numero);

// A file stem safe for a picture name: its dots become "_", a picture ending is kept.
QString NormalizaNombreImagen(const QString& nombre);

// The thumbnail boxes of thumbs0..thumbs4, in pixels.
struct CajaMiniatura {
  const char* carpeta;
  int ancho, alto;
};
extern const CajaMiniatura kCajasMiniatura[5];
