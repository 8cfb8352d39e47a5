#pragma once
// The window's layout as figures (twips): the smallest window, and the grid and footer
// fitted to its size.

namespace vwin {

// Below this height the window is set back to it.
inline constexpr long kAltoMinimoVentana = 8055;
// A narrower window is set back to this width (the command bar's row needs it).
inline constexpr long kAnchoMinimoVentana = 10125;

struct MedidasVentana {
  long alto = 0, ancho = 0;  // the window
  long altoBarraEstado = 0, altoBarra = 0, altoEncabezado = 0, altoPie = 0;
  long topGrilla = 0;
};

struct DisposicionVentana {
  long alto = 0, ancho = 0;  // the window after the minimums
  long altoGrilla = 0, anchoGrilla = 0;
  long topPie = 0;
};

// The grid takes what the status bar, the command bar, the header, the footer and a margin
// of 1000 leave, and 100 less than the width; the footer sits 20 below it.
DisposicionVentana CalculaDisposicion(const MedidasVentana& m);

}  // namespace vwin
