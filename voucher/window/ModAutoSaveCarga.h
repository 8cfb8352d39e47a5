#pragma once
// The entry in progress kept in a file, offered back at the next start, archived under a
// dated name when the voucher is saved or abandoned.

#include <QString>

namespace vwin {

class VentanaComprobante;

QString ObtieneCarpetaTemporal();
QString ObtieneArchivoAutosave();
void GrabaAutosave(VentanaComprobante& formulario, bool forzar);
// archivo empty: the current auto-save file.
void RecuperaAutosave(VentanaComprobante& formulario, const QString& archivo = QString());
bool ExisteCargaPendiente();
void ArchivaAutosave(const QString& motivo);
QString EscapaSeparador(const QString& texto);
QString RestauraSeparador(const QString& texto);

}  // namespace vwin
