#pragma once
// Where the auto-saved entries live and what they are called: the instance's own entry, held
// by a lock file for the life of the instance, and the dated names of the archives.

#include <QDateTime>
#include <QString>

namespace vwin::autosave {

// "CargasAutosave_<database>_<user without blanks>_<program>", no instance number, no extension.
QString NombreBase();

// The instance's entry in carpeta: the first name of base whose lock it can take, an entry
// left by an instance that is gone coming before an empty name. Kept until released or until
// carpeta or base change.
QString ArchivoDeInstancia(const QString& carpeta, const QString& base);
void LiberaInstancia();
// Takes the instance's entry on a thread of its own (its lock file goes to the disk) while the
// caller goes on; ArchivoDeInstancia and LiberaInstancia wait for it.
void TomaInstanciaAntes(const QString& carpeta, const QString& base);

// "yyyy_mm_dd__hh-nn__<motivo><database, blanks as _>_<program>[_k].asv"
QString NombreArchivado(const QDateTime& cuando, const QString& motivo, int k);

// Moves origen to the first archive name in carpeta that is free; false when the folder
// refuses the move.
bool MueveAlArchivo(const QString& origen, const QString& carpeta, const QDateTime& cuando,
                    const QString& motivo);

}  // namespace vwin::autosave
