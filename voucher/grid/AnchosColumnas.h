#pragma once
// The voucher window's own layout of its line grid: the shared layout for the chosen
// type, the widths the user keeps (setting CFG_GridArt_STK_<user>) and two rules of its own.

#include "voucher/grid/MedidaTexto.h"

#include <QString>

namespace grid {
class FlexGrid;
}
namespace forms {
class TextBox;
}

namespace vgrid {

// "CFG_GridArt_STK_" and the logged-in user.
QString ClaveAnchoColumnas();
// The widths of columns 0, 1, 5, 8 and 6, each followed by "|".
QString TextoAnchoColumnas(const grid::FlexGrid& g);
void GrabaAnchoColumnas(const grid::FlexGrid& g);
// Applies a kept text to columns 0, 1, 5, 8, 6 in turn; a tail without "|" is one more item.
void AplicaAnchoColumnas(grid::FlexGrid& g, const QString& texto);
void RecuperaAnchoColumnas(grid::FlexGrid& g);

struct VentanaGrilla {
  grid::FlexGrid* grilla = nullptr;
  forms::TextBox* txtEdit2 = nullptr;
  const MedidaTexto* medida = nullptr;
  QString entradaTipo;  // the text of the entry chosen in the voucher-type list
  bool transferencia = false;
};

// Lays the window's grid out (every line is lost). A failure other than an invalid
// argument goes to the error box under "Inicializa" with retry, next or leave.
void InicializaGridsVentana(const VentanaGrilla& v);

}  // namespace vgrid
