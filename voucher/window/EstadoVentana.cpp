/*
 * Creates and destroys the state's ClsCmnCptes here, where its complete type is known.
 */
#include "voucher/window/EstadoVentana.h"

#include "stock/ClsCmnCptes.h"

namespace vwin {

EstadoVentana::EstadoVentana() = default;
EstadoVentana::~EstadoVentana() = default;

ClsCmnCptes& EstadoVentana::mClsCmnCptes() {
  if (!cls_) cls_ = std::make_unique<ClsCmnCptes>();
  return *cls_;
}

}  // namespace vwin
