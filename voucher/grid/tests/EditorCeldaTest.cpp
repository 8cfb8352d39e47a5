/*
 * Places a text box over a grid cell and checks who writes the typed text back. A key on the grid
 * opens the editor. Moving to another cell then either stores the text and closes the editor or
 * leaves both alone, depending on the writing mode, and the leaving keys are passed on by a signal
 * for the dialog to act on.
 */
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "voucher/grid/EditorCelda.h"

#include <gtest/gtest.h>

using namespace vgrid;
using forms::testing::FormDriver;

namespace {

struct FrmEditor : forms::Form {
  grid::FlexGridView* grilla = new grid::FlexGridView(this);
  forms::TextBox* txtEdit = new forms::TextBox(this, "txtEdit");
  grid::FlexGrid& g = grilla->model();
  EditorCelda* editor;
  QList<int> teclas;

  explicit FrmEditor(EscrituraEditor escritura) {
    resize(400, 200);
    grilla->setObjectName("grilla");
    grilla->setGeometry(10, 10, 380, 180);
    g.SetRows(4);
    g.SetCols(2);
    // Without fixed columns, column 0 is an ordinary cell that the tests can edit.
    g.SetFixedCols(0);
    g.SetTextMatrix(1, 0, "viejo");
    editor = new EditorCelda(grilla, txtEdit, FocoEditor::Siempre, escritura);
    connect(grilla, &grid::FlexGridView::KeyPress, this, [this](int& k) { editor->Abre(k); });
    connect(editor, &EditorCelda::TeclaSalida, this, [this](int k, int) { teclas << k; });
  }
};

}  // namespace

// The same editor serves the dialogs that write the text when the cell is left and those that
// check it first and write it themselves.
TEST(EditorCeldaTest, LeavingTheCellWritesTheTextOnlyWhereTheDialogLeavesItToTheEditor) {
  for (EscrituraEditor escritura :
       {EscrituraEditor::AlDejarLaCelda, EscrituraEditor::PorElDialogo}) {
    const bool escribe = escritura == EscrituraEditor::AlDejarLaCelda;
    FrmEditor f(escritura);
    FormDriver d(&f);
    d.ClickCell("grilla", 1, 0);
    d.Type("n");  // a character starts the text alone
    EXPECT_TRUE(f.editor->Visible());
    EXPECT_EQ(f.txtEdit->Text(), "n");
    d.Type("uevo");
    // By now the current row is 2, yet the text belongs in row 1, where the editor was opened. In
    // the other mode the editor stays open, so the dialog can still check the text or cancel.
    f.g.SetCurrentCell(2, 0);
    EXPECT_EQ(f.g.TextMatrix(1, 0), escribe ? "nuevo" : "viejo") << escribe;
    EXPECT_EQ(f.editor->Visible(), !escribe);
  }
}

TEST(EditorCeldaTest, TheLeavingKeysGoToTheDialogAndNotIntoTheText) {
  FrmEditor f(EscrituraEditor::PorElDialogo);
  FormDriver d(&f);
  d.ClickCell("grilla", 1, 0);
  d.Type("\r");  // a control key keeps the cell's text, the caret at its end
  EXPECT_EQ(f.txtEdit->Text(), "viejo");
  EXPECT_EQ(f.txtEdit->SelStart(), 5);
  // These keys are only reported, in the order pressed, and the text stays as it was; closing is
  // left to the dialog, which here calls Cancela.
  for (int k : {grid::vbKeyReturn, grid::vbKeyEscape, grid::vbKeyUp, grid::vbKeyDown}) d.Press(k);
  EXPECT_EQ(f.teclas,
            (QList<int>{grid::vbKeyReturn, grid::vbKeyEscape, grid::vbKeyUp, grid::vbKeyDown}));
  EXPECT_EQ(f.txtEdit->Text(), "viejo");
  f.editor->Cancela();
  EXPECT_FALSE(f.editor->Visible());
  EXPECT_EQ(f.g.TextMatrix(1, 0), "viejo");
}
