#pragma once
// The pictures of the demo articles: drawn and filed with their thumbnails in the demo's
// picture folder of the program folder, the first time the demo is started.

#include <QString>
#include <QStringList>

// The codes of the demo articles that have a picture (their RutaImagen in the demo rows).
QStringList ArticulosConImagenDemo();

// Files the missing pictures under carpeta ("Imagenes/ImagenesWeb/" of the program folder);
// an existing picture is left as it is. False when one could not be written.
bool PreparaImagenesDemo(const QString& carpeta);
