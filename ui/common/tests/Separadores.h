#pragma once
#include <QString>

#include "platform/vb/Regional.h"

namespace prueba_comun {

// Amounts in the tables are written in the Spanish form (comma decimals, point grouping); under
// the point the two characters change places.
inline QString EnRegional(const char* texto, const vb::Regional& regional) {
  QString t = QString::fromUtf8(texto);
  if (regional.decimalSeparator == QLatin1Char(',')) return t;
  for (QChar& c : t) {
    if (c == QLatin1Char(','))
      c = QLatin1Char('.');
    else if (c == QLatin1Char('.'))
      c = QLatin1Char(',');
  }
  return t;
}

inline const vb::Regional kRegionales[] = {vb::Regional::spanish(),
                                           vb::Regional::spanishWithPoint()};

inline const char* NombreRegional(const vb::Regional& r) {
  return r.decimalSeparator == QLatin1Char(',') ? "comma" : "point";
}

}  // namespace prueba_comun
