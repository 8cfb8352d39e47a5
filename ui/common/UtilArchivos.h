#pragma once
#include "data/TextoBooleano.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// File, path, text and list utilities of the shared module.

// True when the file opens for reading; the path is used as given.
bool ExisteArchivo(const QString& ruta);
// As ExisteArchivo, after removing every double quote from the path.
bool VerificaExisteArchivo(const QString& ruta);
// Byte copy of an existing file; false when the source is missing or the copy fails.
bool CopiaArchivo(const QString& origen, const QString& destino);

// The path made absolute against the program's folder; a folder ends with a separator.
QString RutaCompleta(const QString& ruta);

// The value as text without NUL, character 255 and line feeds, trimmed.
QString LimpiaTexto(const QVariant& valor);

// First position from `inicio` whose element equals the value without regard to case; -1.
int BuscaEnArreglo(const QStringList& arreglo, const QString& valor, int inicio);

// The one temporary text file of the program. Modes: 1 create (a new name in the temporary
// folder when `archivo` is empty) and write the line when it is not blank, 2 write, 3 close and
// open it with its program, 4 close and delete, 5 close. `archivo` receives the path.
void GenTmp(int modo, const QString& linea, QString& extension, QString& archivo);

// Opens a file or address with its program, minimised when `minimizado` is true.
void AbreArchivo(const QString& ruta, const QVariant& minimizado);
// Opens an address with the desktop; tells the user when it is empty or cannot be opened.
void AbreURL(const QString& direccion);
