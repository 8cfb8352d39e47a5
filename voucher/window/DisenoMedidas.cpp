#include "voucher/window/DisenoMedidas.h"

namespace vwin {

DisposicionVentana CalculaDisposicion(const MedidasVentana& m) {
  DisposicionVentana d;
  d.alto = m.alto < kAltoMinimoVentana ? kAltoMinimoVentana : m.alto;
  d.ancho = m.ancho < kAnchoMinimoVentana ? kAnchoMinimoVentana : m.ancho;
  const long fijo = m.altoBarraEstado + m.altoBarra + m.altoEncabezado + m.altoPie + 1000;
  // A grid has no negative height: with oversized bars it keeps none.
  d.altoGrilla = d.alto - fijo > 0 ? d.alto - fijo : 0;
  d.anchoGrilla = d.ancho - 100;
  d.topPie = m.topGrilla + d.altoGrilla + 20;
  return d;
}

}  // namespace vwin
