/*
 * Names the article and settings tables whose repeated reads an import keeps in memory.
 */
#include "voucher/window/MemoriaImportacion.h"

namespace vwin {

MemoriaImportacion::MemoriaImportacion()
    : lecturas_({QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("TA_CONFIGURACION")},
                {QStringLiteral("ARTICULOS"), QStringLiteral("CONFIGURACION")}) {}

}  // namespace vwin
