/*
 * Registers the report definitions compiled into the program with Qt's resource system.
 */
#include "printing/InformesImpresion.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not expand inside a namespace, so this helper stays global.
static void IniciaRecursos() { Q_INIT_RESOURCE(informesImpresion); }

namespace impresion {

void InstalaInformesImpresion() { IniciaRecursos(); }

}  // namespace impresion
