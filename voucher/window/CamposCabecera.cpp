#include "voucher/window/CamposCabecera.h"

namespace vwin {

CamposCabecera::CamposCabecera(VentanaComprobante& v, const ControlesCabecera& c, QObject* parent)
    : QObject(parent), v_(v), c_(c) {}

void CamposCabecera::cmdConsultar() {}

}  // namespace vwin
