/*
 * Holds the one shared settings object, built on the first call.
 */
#include "ui/common/EntornoComun.h"

EntornoComun& gEntornoComun() {
  static EntornoComun entorno;
  return entorno;
}
