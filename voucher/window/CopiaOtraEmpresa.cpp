#include "voucher/window/CopiaOtraEmpresa.h"

namespace vwin {

bool CopiaAplica(VentanaComprobante&) { return false; }
bool CopiaOtraEmpresa(VentanaComprobante&, const DatosComprobante&, const QString&, ErrorCopia&) {
  return true;
}
bool DeshaceCopiaOtraEmpresa(VentanaComprobante&, const DatosComprobante&) { return true; }
void AnulaCopiaOtraEmpresa(VentanaComprobante&, const DatosComprobante&) {}

}  // namespace vwin
