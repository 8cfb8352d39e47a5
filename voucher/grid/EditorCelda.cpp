#include "voucher/grid/EditorCelda.h"

#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"

namespace vgrid {

void DesplazaSiOculta(grid::FlexGrid& g) {
  if (g.Height() > 0 && g.CellTop() + g.CellHeight() > g.Height() && g.TopRow() < g.Rows() - 1)
    g.SetTopRow(g.TopRow() + 1);
}

void AbreEditorCelda(forms::TextBox& editor, grid::FlexGridView& vista, grid::FlexGrid& g,
                     int KeyAscii) {
  if (KeyAscii >= 0 && KeyAscii <= 32)
    editor.SetText(g.Text()), editor.SetSelStart(1000);
  else
    editor.SetText(QString(QChar(KeyAscii))), editor.SetSelStart(1);
  vista.PlaceOverCurrentCell(&editor);
  editor.show();
  editor.raise();
  editor.SetFocus();
  DesplazaSiOculta(g);
}

}  // namespace vgrid
