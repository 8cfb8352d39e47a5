/*
 * Runs a small tool dialog in which the cells of a grid are typed through one floating text box. A
 * key on the grid opens the editor with the settings of that cell; Enter, Up or Down has d check
 * the text, then writes it, moves the current cell and scrolls. The data and the rules live in d,
 * which works on the same grid model, so the inputs of d must be set before CargaDatos fills the
 * grid. Accept checks and writes the open cell before d builds its lists, and then hides the
 * dialog only if d agrees.
 */
#include "voucher/grid/FrmCargaLotesySeries.h"

#include "data/Dll_Controles.h"
#include "data/Dll_Utiles.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "ui/common/EstiloFormulario.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/EditorCelda.h"
#include "voucher/grid/Errores.h"

#include <QStyle>
#include <QToolBar>

namespace vgrid {

using namespace grid;

FrmCargaLotesySeries::FrmCargaLotesySeries(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("FrmCargaLotesySeries"));
  setWindowTitle(QStringLiteral("Numeros de Serie"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(PixelsOf(6675), PixelsOf(4005));
  SetKeyPreview(true);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setGeometry(0, 0, width(), 26);
  Boton1 = Toolbar1->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QString());
  Boton1->setToolTip(QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"));
  Boton2 = Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QString());
  Boton2->setToolTip(QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"));

  lblArticulo =
      new forms::Label(QStringLiteral("Artículo-Descripción"), this, QStringLiteral("lblArticulo"));
  lblArticulo->setGeometry(4, 28, width() - 8, 18);
  lblArticulo->setAlignment(Qt::AlignCenter);
  lblArticulo->setFont(QFont(QStringLiteral("Times New Roman"), 9, -1, true));
  lblArticulo->setAutoFillBackground(true);
  lblArticulo->setBackgroundRole(QPalette::Dark);

  MSFlexGrid1 = new FlexGridView(this, &modelo_);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setGeometry(4, 48, width() - 8, height() - 48 - 36);
  modelo_.SetRows(2), modelo_.SetCols(2), modelo_.SetFixedRows(1), modelo_.SetFixedCols(1);

  CmdAceptar =
      new forms::CommandButton(QStringLiteral("F2 &Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(width() - 200, height() - 32, 96, 26);
  CmdCancelar =
      new forms::CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(width() - 100, height() - 32, 96, 26);
  CmdCancelar->SetCancel(true);
  // Qt lets Enter press an auto-default button of a dialog; here Enter confirms a cell, so both
  // buttons give that up.
  CmdAceptar->setAutoDefault(false);
  CmdCancelar->setAutoDefault(false);

  TxtEdit = new forms::TextBox(this, QStringLiteral("TxtEdit"));
  editor_ = new vgrid::EditorCelda(MSFlexGrid1, TxtEdit, vgrid::FocoEditor::Siempre,
                                   vgrid::EscrituraEditor::PorElDialogo);

  vb::IgnoreErrors([&] { gUtiles().AjustaFormulario(this, false); });
  AsignaIconoFormulario(this);
  // Any value other than SI, in upper or lower case, turns the serial*quantity form off.
  d.SerieConCantidad = Cfg(QStringLiteral("ART_FormatoSerieAsterisco"))
                           .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;

  connect(MSFlexGrid1, &FlexGridView::KeyPress, this, [this](int& k) { MsflexGridEdt(k); });
  connect(MSFlexGrid1, &FlexGridView::GotFocus, this, [this] { EscribeEditor(); });
  // EscribeEditor writes at the current row and column, so this signal has to arrive while the
  // cell being left is still the current one.
  connect(&modelo_, &FlexGrid::LeaveCell, this, [this] { EscribeEditor(); });
  connect(editor_, &vgrid::EditorCelda::TeclaSalida, this,
          [this](int k, int) { EditorKeyDown(k); });
  connect(forms::Events(TxtEdit), &forms::ControlEvents::KeyPress, this, [this](int& k) {
    QChar c(k);
    gControles().FiltraTecla(TxtEdit, c);
    k = c.unicode();
  });
  connect(this, &forms::Form::KeyDown, this, [this](int& k, int) {
    if (k == vbKeyF2) k = 0, CmdAceptar_Click();
  });
  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { CmdAceptar_Click(); });
  connect(CmdCancelar, &forms::CommandButton::Click, this, [this] { Cancelar(); });
  // The open text is written first; otherwise the fill would copy what the cell held before the
  // typing.
  connect(Boton1, &QAction::triggered, this, [this] {
    EscribeEditor();
    d.LlenaHaciaAbajo(modelo_.Row(), modelo_.Col());
  });
  connect(Boton2, &QAction::triggered, this, [this] {
    EscribeEditor();
    d.BlanqueaHaciaAbajo(modelo_.Row(), modelo_.Col());
  });
}

void FrmCargaLotesySeries::CargaDatos() {
  d.CargaDatos(medida_);
  vb::IgnoreErrors([&] { setWindowTitle(d.Caption(windowTitle())); });
  vb::IgnoreErrors([&] { lblArticulo->SetCaption(TipoTitulo(d.ArticuloDescripcion)); });
  if (modelo_.Rows() > 1) modelo_.SetCurrentCell(1, d.ColumnaEditable());
}

// One text box serves all cells, so field name, tag and length are set anew at each opening; a
// quantity cell would otherwise hand its settings to the next text cell. The header row and the
// columns that d does not let be edited open nothing.
void FrmCargaLotesySeries::MsflexGridEdt(int KeyAscii) {
  const long c = modelo_.Col();
  if (modelo_.Row() < 1 || !d.Editable(c)) return;
  TxtEdit->SetDataField(QString());
  TxtEdit->SetTag(QString());
  TxtEdit->SetMaxLength(25);
  if (d.EsConsultaDeSerieLote && (c == 2 || c == 3))
    TxtEdit->SetDataField(QStringLiteral("Cantidad")), TxtEdit->SetMaxLength(0);
  editor_->Abre(KeyAscii);
}

void FrmCargaLotesySeries::Desplaza() { vgrid::DesplazaSiOculta(modelo_); }

// Does nothing while the editor is closed, so the focus, cell-change and toolbar handlers can all
// call it. It does not run the cell check: a caller that needs it calls ConfirmaEditor first.
void FrmCargaLotesySeries::EscribeEditor() {
  if (!editor_->Visible()) return;
  modelo_.SetTextMatrix(modelo_.Row(), modelo_.Col(), TxtEdit->Text());
  editor_->Descarta();
}

// The cell check on the open editor's text; true when it may be written.
bool FrmCargaLotesySeries::ConfirmaEditor() {
  if (!editor_->Visible()) return true;
  // In the incoming mode this check also writes row 1 and fills the blank rows, so calling it can
  // change the grid.
  return d.CampoValida(modelo_.Row(), modelo_.Col(), TxtEdit->Text());
}

void FrmCargaLotesySeries::EditorKeyDown(int& KeyCode) {
  if (KeyCode == vbKeyEscape) {
    // Esc leaves the cell as it was and keeps the dialog open.
    KeyCode = 0;
    editor_->Cancela();
    return;
  }
  if (KeyCode != vbKeyReturn && KeyCode != vbKeyUp && KeyCode != vbKeyDown) return;
  bool valido = false;
  // valido starts false, so a check that ends in an error counts as refused and the editor is not
  // written.
  vb::RunStep([&] { valido = ConfirmaEditor(); },
              [](int) { return RespondeErrorDatos(QStringLiteral("CampoValida")); });
  if (!valido) return;
  EditKeyCode(KeyCode);
  KeyCode = 0;
}

// Step 1 must come before step 2: EscribeEditor writes at the current cell, so moving first would
// put the text in another row. With a header and three rows, ultima is 3: Enter on row 2 goes to
// row 3, on row 3 it stays, and Up stops at row 1, below the header.
void FrmCargaLotesySeries::EditKeyCode(int KeyCode) {
  auto paso = [&](int& n) {
    if (n == 1) {
      EscribeEditor();
      MSFlexGrid1->setFocus();
      return;
    }
    if (n == 3) return Desplaza();
    const long r = modelo_.Row();
    const long ultima = modelo_.Rows() - 1;
    if (KeyCode == vbKeyReturn && r < ultima)
      modelo_.SetCurrentCell(r + 1, d.EsConsultaDeSerieLote ? 3 : modelo_.Col());
    else if (KeyCode == vbKeyUp && r > 1)
      modelo_.SetRow(r - 1);
    else if (KeyCode == vbKeyDown && r < ultima)
      modelo_.SetCurrentCell(r + 1, d.ColumnaEditable());
  };
  // The handler runs inside the catch block, so the bare throw brings the current error back for
  // inspection. Errors 5 and 30010 give up just the failing step and the next one still runs;
  // others are thrown on.
  vb::RunSteps(1, 3, paso, [](int) {
    try {
      throw;
    } catch (const vb::RuntimeError& e) {
      if (e.Number == 5 || e.Number == 30010) return vb::ErrorAnswer::Next;
      throw;
    }
  });
}

void FrmCargaLotesySeries::CmdAceptar_Click() {
  // What is still typed in the open cell belongs to the result.
  bool valido = false;
  vb::RunStep([&] { valido = ConfirmaEditor(); },
              [](int) { return RespondeErrorDatos(QStringLiteral("CampoValida")); });
  if (!valido) return;
  EscribeEditor();
  if (d.CmdAceptar_Click()) Hide();
}

void FrmCargaLotesySeries::Cancelar() {
  // The editor is dropped before hiding, so the typed text is not written to the cell by a later
  // focus change.
  editor_->Descarta();
  Hide();
}

}  // namespace vgrid
