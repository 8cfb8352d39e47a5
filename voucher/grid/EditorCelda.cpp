/*
 * Runs a borderless text box over the current cell of a small grid. Abre shows it, then Confirma
 * writes its text or Descarta drops it, and exit keys are handed to the dialog through
 * TeclaSalida, which decides what follows.
 */
#include "voucher/grid/EditorCelda.h"

#include "data/Dll_Controles.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"

namespace vgrid {

void DesplazaSiOculta(grid::FlexGrid& g) {
  // Moves one row at most: in a grid 300 high, a cell at 290 that is 20 high ends at 310 and
  // scrolls, one at 280 ends at 300 and does not.
  if (g.Height() > 0 && g.CellTop() + g.CellHeight() > g.Height() && g.TopRow() < g.Rows() - 1)
    g.SetTopRow(g.TopRow() + 1);
}

EditorCelda::EditorCelda(grid::FlexGridView* grilla, forms::TextBox* editor, FocoEditor foco,
                         EscrituraEditor escritura)
    : QObject(grilla), grilla_(grilla), editor_(editor), foco_(foco) {
  editor_->setFrame(false);
  editor_->hide();
  // In the other mode none of this is connected, so the dialog has to call Confirma or Descarta
  // itself.
  if (escritura == EscrituraEditor::AlDejarLaCelda) {
    connect(grilla_, &grid::FlexGridView::GotFocus, this, &EditorCelda::Confirma);
    connect(&g(), &grid::FlexGrid::LeaveCell, this, &EditorCelda::Confirma);
    connect(&g(), &grid::FlexGrid::EnterCell, this, [this] {
      if (!visible_) editor_->SetText(QString());
    });
  }
  connect(forms::Events(editor_), &forms::ControlEvents::KeyDown, this,
          [this](int& KeyCode, int Shift) {
            if (!gControles().EsTeclaSalidaCelda(KeyCode)) return;
            const int tecla = KeyCode;
            // Zeroed before the signal, so the text box does not act on the key; the copy carries
            // its code.
            KeyCode = 0;
            emit TeclaSalida(tecla, Shift);
          });
  connect(forms::Events(editor_), &forms::ControlEvents::KeyPress, this, [](int& KeyAscii) {
    if (KeyAscii == grid::vbKeyReturn || KeyAscii == grid::vbKeyEscape) KeyAscii = 0;
  });
}

grid::FlexGrid& EditorCelda::g() const { return grilla_->model(); }

bool EditorCelda::puedeEnfocar() const {
  return foco_ == FocoEditor::Siempre || grilla_->window()->isVisible();
}

void EditorCelda::Abre(int KeyAscii) {
  if (KeyAscii >= 0 && KeyAscii <= 32) {
    editor_->SetText(g().Text());
  } else {
    editor_->SetText(QString(QChar(KeyAscii)));
  }
  editor_->SetSelStart(int(editor_->Text().size()));
  // Scrolled first, so that the editor stands over the cell where it is shown.
  BajaSiHaceFalta();
  grilla_->PlaceOverCurrentCell(editor_);
  editor_->show();
  editor_->raise();
  // A flag of its own, since Qt's isVisible() is false for a child of a window that is not on
  // screen, where the dialog may still be running.
  visible_ = true;
  if (puedeEnfocar()) editor_->SetFocus();
}

void EditorCelda::Confirma() {
  if (!visible_) return;
  // Cleared first, so a Confirma raised by the write or by hiding the box returns at once.
  visible_ = false;
  g().SetText(editor_->Text());
  editor_->hide();
}

void EditorCelda::Descarta() {
  visible_ = false;
  editor_->hide();
}

void EditorCelda::BajaSiHaceFalta() { DesplazaSiOculta(g()); }

void EditorCelda::EnfocaGrilla() {
  if (puedeEnfocar()) grilla_->setFocus();
}

void EditorCelda::VuelveALaGrilla() {
  Confirma();
  EnfocaGrilla();
}

void EditorCelda::Cancela() {
  // Dropped before the focus moves, or the grid's GotFocus could write the text.
  Descarta();
  EnfocaGrilla();
}

void EditorCelda::Sube() {
  // Written before the row changes, as the text goes to the current cell.
  VuelveALaGrilla();
  if (g().Row() > g().FixedRows()) g().SetRow(g().Row() - 1);
}

}  // namespace vgrid
