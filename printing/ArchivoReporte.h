#pragma once
// The report file a print is given: the configured file, or the default one of the report
// name and its shorter fallbacks, always a definition of the configured report folders, served
// from a local copy that holds the same bytes as its source.

#include <QString>
#include <QStringList>

namespace impresion {

// Archivo: the configured file (a path, a bare name or empty); ends holding the result.
QString ObtieneArchivoReporte(QString& Archivo, const QString& Reporte);

// The folders report files may come from: the program folder, the electronic-forms folders
// of the settings (general and this workstation's) and the business units' report folders.
QStringList CarpetasReportes();

// Whether a ".rpt" path has its definition in its own folder, and that folder is configured.
bool ExisteDefinicionReporte(const QString& archivo);

// The program folder with its closing separator.
QString CarpetaPrograma();

}  // namespace impresion
