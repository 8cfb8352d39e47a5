#pragma once
// The operations on the lookup masks and widths: a table's mask as a select list, the
// default masks of a new installation, the troop masks written on demand, and one table's
// line of widths.

#include <QString>

// The mask of Tabla (at the engine's mask path) as a comma-separated select list in Campos
// and its first column in CampoBusqueda ("" without a mask). Without a record Campos keeps
// its value, and a blank one becomes "*". The stock view of articles may use the article
// mask; it then brings the stock view's columns.
void ObtieneCamposMascara(const QString& Tabla, QString& Campos, QString& CampoBusqueda);
// The same on a mask file given by path.
void ObtieneCamposMascara(const QString& ruta, const QString& Tabla, QString& Campos,
                          QString& CampoBusqueda, bool mostrarStock);

// Appends the eleven default masks to the file at the engine's mask path.
void GeneraMascarasDefault();
void GeneraMascarasDefault(const QString& ruta);

// The masks and widths of the two troop views; any other name changes nothing.
void GeneraMascarasTropa(const QString& Tabla);

// Replaces the line of Tabla in CONSULTASLEN.QDX of the program folder.
void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos);
