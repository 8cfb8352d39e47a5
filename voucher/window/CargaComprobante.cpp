#include "voucher/window/CargaComprobante.h"

namespace vwin {

void CargaComprobante::AbrirRecordset(const QString&) {}
void CargaComprobante::AsignarDatos() {}

}  // namespace vwin
