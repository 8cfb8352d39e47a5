/*
 * Names the settings, user and point of sale tables whose reads are remembered while the window
 * loads.
 */
#include "voucher/window/MemoriaInicio.h"

namespace vwin {

MemoriaInicio::MemoriaInicio()
    : lecturas_(
          {QStringLiteral("TA_CONFIGURACION"), QStringLiteral("V_TA_CONFIGURACION"),
           QStringLiteral("TA_USUARIOS"), QStringLiteral("V_TA_Cajas")},
          {QStringLiteral("CONFIGURACION"), QStringLiteral("USUARIOS"), QStringLiteral("CAJAS")}) {}

}  // namespace vwin
