/*
 * Lays one text box over the grid's current cell and lets visible_ tell whether its text still has
 * to be written. Abre fills and shows the box; leaving the cell or the grid getting the focus then
 * runs Confirma, which stores the text. Enter, Escape, Up and Down are kept from the box and
 * passed on through TeclaSalida, so the receiver of that signal chooses what follows.
 */
#include "articles/dialogs/EditorCelda.h"

#include "platform/forms/ControlEvents.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"

EditorCelda::EditorCelda(grid::FlexGridView* grilla, forms::TextBox* editor)
    : QObject(grilla), grilla_(grilla), editor_(editor) {
  editor_->setFrame(false);
  editor_->hide();
  connect(grilla_, &grid::FlexGridView::GotFocus, this, &EditorCelda::Confirma);
  connect(&g(), &grid::FlexGrid::LeaveCell, this, &EditorCelda::Confirma);
  connect(&g(), &grid::FlexGrid::EnterCell, this, [this] {
    if (!visible_) editor_->SetText(QString());
  });
  connect(forms::Events(editor_), &forms::ControlEvents::KeyDown, this,
          [this](int& KeyCode, int Shift) {
            if (KeyCode != grid::vbKeyReturn && KeyCode != grid::vbKeyEscape &&
                KeyCode != grid::vbKeyUp && KeyCode != grid::vbKeyDown)
              return;
            const int tecla = KeyCode;
            // KeyCode is a reference: zeroing it cancels the key for the box, so the signal
            // carries the copy.
            KeyCode = 0;
            emit TeclaSalida(tecla, Shift);
          });
  connect(forms::Events(editor_), &forms::ControlEvents::KeyPress, this, [](int& KeyAscii) {
    if (KeyAscii == grid::vbKeyReturn || KeyAscii == grid::vbKeyEscape) KeyAscii = 0;
  });
}

grid::FlexGrid& EditorCelda::g() const { return grilla_->model(); }

void EditorCelda::Abre(int KeyAscii) {
  if (KeyAscii >= 0 && KeyAscii <= 32) {
    editor_->SetText(g().Text());
  } else {
    editor_->SetText(QString(QChar(KeyAscii)));
  }
  editor_->SetSelStart(int(editor_->Text().size()));
  // Scrolling comes before the placing, because it moves the cell that the box has to cover.
  BajaSiHaceFalta();
  grilla_->PlaceOverCurrentCell(editor_);
  editor_->show();
  editor_->raise();
  visible_ = true;
  if (grilla_->window()->isVisible()) editor_->SetFocus();
}

void EditorCelda::Confirma() {
  if (!visible_) return;
  // Cleared first, so that a GotFocus raised by hiding the box finds nothing left to write.
  visible_ = false;
  g().SetText(editor_->Text());
  editor_->hide();
}

void EditorCelda::Descarta() {
  visible_ = false;
  editor_->hide();
}

void EditorCelda::BajaSiHaceFalta() {
  if (g().Height() > 0 && g().CellTop() + g().CellHeight() > g().Height())
    g().SetTopRow(g().TopRow() + 1);
}

void EditorCelda::VuelveALaGrilla() {
  Confirma();
  if (grilla_->window()->isVisible()) grilla_->setFocus();
}

void EditorCelda::Cancela() {
  // The text must be dropped before the focus moves, since GotFocus runs Confirma, which would
  // store it.
  Descarta();
  if (grilla_->window()->isVisible()) grilla_->setFocus();
}

void EditorCelda::Sube() {
  VuelveALaGrilla();
  if (g().Row() > g().FixedRows()) g().SetRow(g().Row() - 1);
}
