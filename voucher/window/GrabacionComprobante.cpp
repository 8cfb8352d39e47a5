#include "voucher/window/GrabacionComprobante.h"

namespace vwin {

void GrabacionComprobante::ActualizarDatos() {}

}  // namespace vwin
