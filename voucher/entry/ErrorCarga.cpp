#include "voucher/entry/ErrorCarga.h"

#include "data/Dll_Utiles.h"
#include "voucher/grid/Errores.h"

vb::ErrorAnswer RespondeErrorCarga() {
  gUtiles().MuestraReloj(0);
  // a load is one step: ignoring its fault ends it as leaving does
  if (vgrid::RespondeError(QStringLiteral("Especial")) != vb::ErrorAnswer::Retry)
    return vb::ErrorAnswer::Leave;
  gUtiles().MuestraReloj(1);
  return vb::ErrorAnswer::Retry;
}
