#include "voucher/entry/ErrorCarga.h"

#include "data/Dll_Utiles.h"
#include "voucher/grid/Errores.h"

vb::ErrorAnswer RespondeErrorCarga(bool siguePaso) {
  gUtiles().MuestraReloj(0);
  const vb::ErrorAnswer r = vgrid::RespondeError(QStringLiteral("Especial"));
  if (r == vb::ErrorAnswer::Retry) gUtiles().MuestraReloj(1);
  // a load made of one step: ignoring its fault ends it as leaving does
  if (r == vb::ErrorAnswer::Next && !siguePaso) return vb::ErrorAnswer::Leave;
  return r;
}
