#include "voucher/window/ModAutoSaveCarga.h"

namespace vwin {

QString ObtieneCarpetaTemporal() { return QString(); }
QString ObtieneArchivoAutosave() { return QString(); }
void GrabaAutosave(VentanaComprobante&, bool) {}
void RecuperaAutosave(VentanaComprobante&, const QString&) {}
bool ExisteCargaPendiente() { return false; }
void ArchivaAutosave(const QString&) {}
QString EscapaSeparador(const QString& texto) { return texto; }
QString RestauraSeparador(const QString& texto) { return texto; }

}  // namespace vwin
