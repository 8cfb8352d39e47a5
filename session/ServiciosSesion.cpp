#include "session/ServiciosSesion.h"

ServiciosSesion& gServiciosSesion() {
  static ServiciosSesion s;
  return s;
}
