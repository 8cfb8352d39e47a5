/*
 * Maps theme numbers to bar styles, with style 2 as fallback.
 */
#include "ui/common/EstiloColorBarra.h"

int ObtieneEstiloColor(int tema) {
  switch (tema) {
    case 0:
      return 1;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 5;
    default:
      return 2;
  }
}
