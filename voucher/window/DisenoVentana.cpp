#include "voucher/window/DisenoVentana.h"

namespace vwin {

DisenoVentana::DisenoVentana(VentanaComprobante& v, const ControlesDiseno& c, QObject* parent)
    : QObject(parent), v_(v), c_(c) {}

void DisenoVentana::Form_Resize() {}
void DisenoVentana::DatosEmpresaPantalla() {}
void DisenoVentana::MostrarImagen(const QString&) {}

}  // namespace vwin
