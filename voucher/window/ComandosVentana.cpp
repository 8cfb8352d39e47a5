#include "voucher/window/ComandosVentana.h"

namespace vwin {

void ComandosVentana::UtilKor1_click(QString&) {}

}  // namespace vwin
