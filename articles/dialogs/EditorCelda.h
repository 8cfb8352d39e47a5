#pragma once
// The floating editor of a grid dialog: a borderless text box put over the current cell,
// whose text goes into the cell when the grid takes the focus back or the cell is left.

#include <QObject>

namespace forms {
class TextBox;
}
namespace grid {
class FlexGrid;
class FlexGridView;
}  // namespace grid

class EditorCelda : public QObject {
  Q_OBJECT

 public:
  EditorCelda(grid::FlexGridView* grilla, forms::TextBox* editor);

  grid::FlexGrid& g() const;
  bool Visible() const { return visible_; }
  // Opens over the current cell: a character code from 0 to 32 keeps the cell's text with the
  // caret at its end, any other character starts the text alone.
  void Abre(int KeyAscii);
  // Writes the text into the current cell and hides the editor (when it is shown).
  void Confirma();
  // Hides the editor without writing its text.
  void Descarta();
  // Scrolls the grid by one row when the current cell's bottom lies below the grid.
  void BajaSiHaceFalta();
  // Gives the grid the focus after writing the text.
  void VuelveALaGrilla();
  // Escape: the text dropped and the focus back on the grid.
  void Cancela();
  // Up: the text written, then the row above unless it is the first below the captions.
  void Sube();

 signals:
  // Enter, Escape, Up or Down in the editor.
  void TeclaSalida(int KeyCode, int Shift);

 private:
  grid::FlexGridView* grilla_;
  forms::TextBox* editor_;
  bool visible_ = false;
};
