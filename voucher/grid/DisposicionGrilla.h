#pragma once
// The layout of the voucher line grid for a voucher type (120 columns, headers, widths),
// of its three companion grids, and the editor set-up per column.

#include "voucher/grid/MedidaTexto.h"

#include <QString>

namespace grid {
class FlexGrid;
}
namespace forms {
class TextBox;
}

namespace vgrid {

// The settings that shape the layout (group DATOS).
struct AjustesDisposicion {
  QString nombreArticulos;
  bool pideDeposito = false;
  bool noImportesEnOT = false;
  bool confirmaUDEquiv = false;
  bool listaPorItem = false;
  bool descuentoVentas = false;
  bool descuentoCompras = false;
  bool transporteCombustibles = false;
  bool maderera = false;
  bool entregadoMostrador = false;
  // Reads every setting above; maderera comes from the session (gMaderera).
  static AjustesDisposicion Lee();
};

// "STOCK" for a type that V_TA_CPTE does not hold, else its trimmed Sistema.
QString SistemaDelTipo(const QString& TC);

// What the layout is given: the grids and editors that are passed (any may be null).
struct GrillasComprobante {
  grid::FlexGrid* tareas = nullptr;     // MSFlexGrid1
  grid::FlexGrid* lineas = nullptr;     // MSFlexGrid2
  grid::FlexGrid* conceptos = nullptr;  // MSFlexGrid3
  grid::FlexGrid* totales = nullptr;    // MSFlexGrid4
  forms::TextBox* txtEdit = nullptr;    // editor of the task grid
  forms::TextBox* txtEdit2 = nullptr;   // editor of the line grid
  forms::TextBox* txtEdit3 = nullptr;   // editor of the other-concepts grid
};

// Clears each grid passed and lays it out. The type is compared trimmed, so the
// right-aligned code of the voucher window ("  OP") gets the rules of its type.
void InicializaGrids(const GrillasComprobante& g, const MedidaTexto& obj, const QString& TC,
                     const AjustesDisposicion& ajustes);
void InicializaGrids(const GrillasComprobante& g, const MedidaTexto& obj, const QString& TC);

// The line grid alone, with the system already known (no database read).
void DisponeGrillaLineas(grid::FlexGrid& g, const MedidaTexto& obj, const QString& TC,
                         const QString& sistema, const AjustesDisposicion& ajustes);

// 1000 twips when visible, else 0; faults ignored.
void SetColVisible(grid::FlexGrid& grd, long ColIndex, bool Visible);

// The editor set-up of a grid column.
struct PropiedadesEditor {
  QString DataField;
  int MaxLength = 0;
  QString Tag;
};
// By the editor's name (any case, trimmed): the line grid's editors, TxtEdit, TxtEdit3.
PropiedadesEditor PropiedadesDeColumna(const QString& nombreEditor, long Columna);
// Clears DataField, MaxLength and Tag of the editor and sets them for the column.
void TextPropiedades(forms::TextBox& texto, long Columna);

// First letter of each word in capitals, the rest in small letters.
QString TipoTitulo(const QString& texto);

}  // namespace vgrid
