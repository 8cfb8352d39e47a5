#pragma once
// The entry in progress kept in a file, offered back at the next start, archived under a
// dated name when the voucher is saved or abandoned. The files live in the user's own state
// folder (mode 0700, files 0600); each instance of the program keeps its own entry, held by a
// lock file, and an entry whose instance is gone is offered back at the next start.

#include <QDateTime>
#include <QString>

#include <functional>

namespace vwin {

class VentanaComprobante;

// The folder of the entries in progress and of their archives, ending in "/": under
// $XDG_STATE_HOME when it is set, else under the program's local data folder. Created when
// missing.
QString ObtieneCarpetaTemporal();
// This instance's entry in progress: "CargasAutosave_<database>_<user>_<program>.txt", or
// "..._<k>.txt" when another running instance holds that name.
QString ObtieneArchivoAutosave();
// Starts taking this instance's entry on a thread of its own, as soon as the session names the
// database and the user: the window's start goes on meanwhile.
void AdelantaArchivoAutosave();
// The header and the grid into the file. Skipped when the grid has no data row, and, unless
// forzar, when the file already holds this very entry, the number of rows is that of the last
// write and fewer than 5 seconds have passed since it: a changed entry is written at once.
// The file is replaced whole or not at all.
void GrabaAutosave(VentanaComprobante& formulario, bool forzar);
// Rewrites the entry just before a save, marked with the voucher it is becoming: when the
// program ends between the save's commit and the archiving, the next start finds that
// voucher stored and archives the entry instead of offering it.
void MarcaGrabacionAutosave(VentanaComprobante& formulario);
// archivo empty: this instance's entry, back under its own type and mode (the lines open);
// a file named (an earlier entry inserted) leaves the type and the mode as they are. A
// damaged file is refused with a message and the
// window is left as it was; false then, and when there is no such file. A damaged entry of
// this instance is archived with the reason "DANADA_", so that it is not offered again.
bool RecuperaAutosave(VentanaComprobante& formulario, const QString& archivo = QString());
// This instance's entry holds something (an empty one is deleted, one whose voucher the
// marked save stored is archived with the reason "GRABADA_").
bool ExisteCargaPendiente();
// Moves the entry aside under "yyyy_mm_dd__hh-nn__<motivo><database>_<program>[_k].asv".
// The entry is never deleted: when the folder refuses the name, the dated name without the
// reason is tried, and when that fails too the entry stays where it is.
void ArchivaAutosave(const QString& motivo);
// "|", "\", the line breaks and the letters Windows-1252 lacks of a text escaped for the
// file, and back.
QString EscapaSeparador(const QString& texto);
QString RestauraSeparador(const QString& texto);

// The database name as the file names carry it (a database file gives its base name).
QString NombreBaseAutosave();

// For tests: the clock of the throttle and of the archive names (nullptr: the real one), and
// the instance's name released with the throttle reset, as at a new start.
void FijaRelojAutosave(std::function<QDateTime()> reloj);
void LiberaAutosave();

}  // namespace vwin
