#pragma once
// The floating cell editor of the small grids (lots and series, lots and positions, sizes and
// colours, positions, the article selection): a borderless text box put over the current cell.

#include <QObject>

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

// Who takes the focus when the editor opens or closes: always, or only while the dialog is on
// screen (the dialogs that also run unseen keep the focus where it is then).
enum class FocoEditor { Siempre, ConVentanaVisible };
// Whether leaving the cell (or the grid taking the focus back) writes the text into it, or the
// dialog checks and writes it itself.
enum class EscrituraEditor { AlDejarLaCelda, PorElDialogo };

class EditorCelda : public QObject {
  Q_OBJECT

 public:
  EditorCelda(grid::FlexGridView* grilla, forms::TextBox* editor, FocoEditor foco,
              EscrituraEditor escritura);

  grid::FlexGrid& g() const;
  bool Visible() const { return visible_; }
  // Opens over the current cell: a character code from 0 to 32 keeps the cell's text with the
  // caret at its end, any other character starts the text alone; the row is kept in view.
  void Abre(int KeyAscii);
  // Writes the text into the current cell and hides the editor (when it is shown).
  void Confirma();
  // Hides the editor without writing its text.
  void Descarta();
  // Gives the grid the focus after writing the text.
  void VuelveALaGrilla();
  // Escape: the text dropped and the focus back on the grid.
  void Cancela();
  // Up: the text written, then the row above unless it is the first below the captions.
  void Sube();
  // The grid takes the focus (by the focus rule).
  void EnfocaGrilla();
  // Scrolls the grid by one row when the current cell's bottom lies below the grid.
  void BajaSiHaceFalta();

 signals:
  // A key that leaves a cell editor (Enter, Escape, Up, Down); it does not reach the text box.
  void TeclaSalida(int KeyCode, int Shift);

 private:
  bool puedeEnfocar() const;

  grid::FlexGridView* grilla_;
  forms::TextBox* editor_;
  FocoEditor foco_;
  bool visible_ = false;
};

}  // namespace vgrid
