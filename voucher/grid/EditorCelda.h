#pragma once
// The cell editor of the small grids (lines, lots and series, lots and positions): opening it
// over the current cell with the key that opened it, and keeping the edited row in view.

namespace forms {
class TextBox;
}
namespace grid {
class FlexGrid;
class FlexGridView;
}  // namespace grid

namespace vgrid {

// One row down when the current cell's bottom lies past the grid's visible height.
void DesplazaSiOculta(grid::FlexGrid& g);

// A control key (0-32) keeps the cell's text with the caret at its end; any other key starts
// the text. The editor is placed over the cell, shown, focused, and the row kept in view.
void AbreEditorCelda(forms::TextBox& editor, grid::FlexGridView& vista, grid::FlexGrid& g,
                     int KeyAscii);

}  // namespace vgrid
