/*
 * Lets the user spread a quantity over positions or lots in a small grid with a text box laid over
 * the cell being edited. The data object d loads, proposes, validates and accepts, while the form
 * moves text between the box and modelo_. Typed text reaches the grid either through Confirma,
 * when focus or the current cell changes or a button is used, or through EditKeyCode after Enter
 * and the arrows. Both close the editor before anything else moves. The dialog class at the end
 * copies the caller's data in, runs the form modally and copies the lists back.
 */
#include "voucher/extras/FrmLoteyPosicion.h"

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
#include "ui/common/EstiloFormulario.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/EditorCelda.h"

#include <QStyle>
#include <QToolBar>

namespace vextras {

using namespace grid;

FrmLoteyPosicion::FrmLoteyPosicion(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("FrmLoteyPosicion"));
  setWindowTitle(QStringLiteral("Posiciones"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(PixelsOf(6675), PixelsOf(4005));

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setGeometry(0, 0, width(), PixelsOf(420));
  Boton1 = Toolbar1->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QString());
  Boton1->setToolTip(QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"));
  Boton2 = Toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QString());
  Boton2->setToolTip(QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"));
  Boton3 = Toolbar1->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QString());
  Boton3->setToolTip(QStringLiteral("Proponer Automaticamente"));

  lblArticulo =
      new forms::Label(QStringLiteral("Artículo-Descripción"), this, QStringLiteral("lblArticulo"));
  lblArticulo->setGeometry(0, PixelsOf(480), PixelsOf(6615), PixelsOf(255));
  lblArticulo->setAlignment(Qt::AlignCenter);
  lblArticulo->setFont(QFont(QStringLiteral("Times New Roman"), 9, -1, true));
  lblArticulo->setAutoFillBackground(true);
  QPalette p = lblArticulo->palette();
  p.setColor(QPalette::Window, QColor(192, 255, 192));
  lblArticulo->setPalette(p);

  MSFlexGrid1 = new FlexGridView(this, &modelo_);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setGeometry(0, PixelsOf(720), PixelsOf(6615), PixelsOf(2895));
  // Row 0 is the heading, so data rows start at 1, which is also where the upward movement stops.
  modelo_.SetCols(5), modelo_.SetRows(1), modelo_.SetFixedRows(1), modelo_.SetFixedCols(1);

  CmdAceptar =
      new forms::CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(PixelsOf(1080), PixelsOf(3720), PixelsOf(1695), PixelsOf(255));
  CmdCancelar =
      new forms::CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(PixelsOf(3720), PixelsOf(3720), PixelsOf(1695), PixelsOf(255));
  CmdCancelar->SetCancel(true);
  // In a Qt dialog an auto-default button can be pressed by Enter; here Enter has to confirm the
  // cell and move down.
  CmdAceptar->setAutoDefault(false);
  CmdCancelar->setAutoDefault(false);

  TxtEdit = new forms::TextBox(this, QStringLiteral("TxtEdit"));
  editor_ = new vgrid::EditorCelda(MSFlexGrid1, TxtEdit, vgrid::FocoEditor::Siempre,
                                   vgrid::EscrituraEditor::PorElDialogo);

  vb::IgnoreErrors([&] { gUtiles().AjustaFormulario(this, false); });
  AsignaIconoFormulario(this);

  connect(MSFlexGrid1, &FlexGridView::KeyPress, this, [this](int& k) { MsflexGridEdt(k); });
  connect(MSFlexGrid1, &FlexGridView::GotFocus, this, [this] { Confirma(); });
  // Confirma writes to modelo_.Row() and Col(), so it has to run while these still point at the
  // edited cell.
  connect(&modelo_, &FlexGrid::LeaveCell, this, [this] { Confirma(); });
  connect(editor_, &vgrid::EditorCelda::TeclaSalida, this,
          [this](int k, int) { EditorKeyDown(k); });
  // Each typed character goes through the shared filter, and whatever it leaves in c is what the
  // text box receives.
  connect(forms::Events(TxtEdit), &forms::ControlEvents::KeyPress, this, [this](int& k) {
    QChar c(k);
    gControles().FiltraTecla(TxtEdit, c);
    k = c.unicode();
  });
  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { CmdAceptar_Click(); });
  connect(CmdCancelar, &forms::CommandButton::Click, this, [this] { Cancelar(); });
  connect(Boton1, &QAction::triggered, this, [this] {
    // The open cell is stored first so that the fill works with what was just typed. If that text
    // is refused, the grid is not filled.
    if (Confirma()) d.LlenaHaciaAbajo();
  });
  connect(Boton2, &QAction::triggered, this, [this] {
    if (Confirma()) d.BlanqueaHaciaAbajo();
  });
  connect(Boton3, &QAction::triggered, this, [this] {
    editor_->Descarta();  // the proposal replaces every quantity
    d.ProponerAutomaticamente();
  });
}

void FrmLoteyPosicion::CargaDatos() {
  d.CargaDatos(medida_);
  // Each caption has its own guard, so that a failure in the window title does not keep the
  // article label from being set.
  vb::IgnoreErrors([&] { setWindowTitle(d.Caption(windowTitle())); });
  vb::IgnoreErrors([&] { lblArticulo->SetCaption(vgrid::TipoTitulo(d.ArticuloDescripcion)); });
}

void FrmLoteyPosicion::MsflexGridEdt(int KeyAscii) {
  // Only the quantity of a data row is edited.
  if (modelo_.Col() != 4 || modelo_.Row() < 1) return;
  // The box is set up again for the quantity column on each opening, before the editor receives
  // the key that started the edit.
  vgrid::TextPropiedades(*TxtEdit, 4);
  TxtEdit->SetDataField(QStringLiteral("Cantidad"));
  TxtEdit->SetMaxLength(0);
  editor_->Abre(KeyAscii);
}

void FrmLoteyPosicion::Desplaza() { vgrid::DesplazaSiOculta(modelo_); }

// True when no cell is open or its text was accepted. A refused text is dropped and the cell keeps
// its earlier value; the editor closes either way, unlike in EditorKeyDown, which leaves it open
// for correction.
bool FrmLoteyPosicion::Confirma() {
  if (!editor_->Visible()) return true;
  const bool valido = d.CampoValida(modelo_.Row(), TxtEdit->Text());
  if (valido) modelo_.SetTextMatrix(modelo_.Row(), modelo_.Col(), TxtEdit->Text().trimmed());
  editor_->Descarta();
  return valido;
}

// Handles the keys that end an edit: Esc abandons the text, while Enter, Up and Down store it and
// move on. Other keys are left to the text box.
void FrmLoteyPosicion::EditorKeyDown(int& KeyCode) {
  if (KeyCode == vbKeyEscape) {
    KeyCode = 0;
    editor_->Cancela();
    return;
  }
  if (KeyCode != vbKeyReturn && KeyCode != vbKeyUp && KeyCode != vbKeyDown) return;
  // Kept aside because KeyCode is cleared to mark the key as used, and the movement still needs to
  // know which one it was.
  const int tecla = KeyCode;
  KeyCode = 0;
  // A refused quantity keeps the editor open with its text.
  if (!d.CampoValida(modelo_.Row(), TxtEdit->Text())) {
    TxtEdit->SetFocus();
    return;
  }
  EditKeyCode(tecla);
}

// Expects a text already validated by the caller. It stores it, closes the editor and only then
// moves: taking the focus and changing the cell both trigger Confirma, which must find no open
// editor.
void FrmLoteyPosicion::EditKeyCode(int KeyCode) {
  modelo_.SetTextMatrix(modelo_.Row(), modelo_.Col(), TxtEdit->Text().trimmed());
  editor_->Descarta();
  MSFlexGrid1->setFocus();
  const long r = modelo_.Row(), ultima = modelo_.Rows() - 1;
  vb::IgnoreErrors([&] {
    // With three data rows, Enter on row 1 goes to the quantity of row 2, and on row 3 it goes to
    // the Accept button. Up on row 1 stays there, since row 0 is the heading.
    if (KeyCode == vbKeyReturn) {
      if (r < ultima)
        modelo_.SetCurrentCell(r + 1, 4);
      else
        CmdAceptar->setFocus();
    } else if (KeyCode == vbKeyUp && r > modelo_.FixedRows()) {
      modelo_.SetRow(r - 1);
    } else if (KeyCode == vbKeyDown && r < ultima) {
      modelo_.SetCurrentCell(r + 1, 0);
    }
  });
  Desplaza();
}

void FrmLoteyPosicion::CmdAceptar_Click() {
  // What is still typed in the open cell belongs to the result.
  if (!Confirma()) return;
  // The form stays open when the data object does not accept. It is hidden, not destroyed, because
  // Muestra still reads the result from it.
  if (d.CmdAceptar_Click()) Hide();
}

void FrmLoteyPosicion::Cancelar() {
  editor_->Descarta();
  // Emptied so that the caller gets no positions or lots back after a cancel.
  d.Posiciones.clear(), d.Lotes.clear();
  Hide();
}

// The inputs must be in place before CargaDatos, which works from them. The lists are copied back
// after the modal run whatever button ended it.
void DialogoFormLoteyPosicion::Muestra(Datos& datos) {
  FrmLoteyPosicion f;
  f.d.Cantidad1 = datos.Cantidad1;
  f.d.EsConsultaDePosicionLote = datos.EsConsultaDePosicionLote;
  f.d.EsPosicion = datos.EsPosicion, f.d.EsLote = datos.EsLote;
  f.d.IUNIDAD = datos.IUNIDAD, f.d.Articulo = datos.Articulo, f.d.Deposito = datos.Deposito;
  f.d.PosicionesAnteriores = datos.PosicionesAnteriores,
  f.d.LotesAnteriores = datos.LotesAnteriores;
  f.CargaDatos();
  // Set after CargaDatos, which writes to the same label; the caller's text is the one that stays.
  f.lblArticulo->SetCaption(datos.lblArticulo);
  f.ShowModal();
  datos.Posiciones = f.d.Posiciones, datos.Lotes = f.d.Lotes;
}

// Hands a dialog object, with its ownership, to the grid code, which can then open this form
// without depending on it.
void InstalaFrmLoteyPosicion() {
  vgrid::InstalaDialogoLoteyPosicion(std::make_unique<DialogoFormLoteyPosicion>());
}

}  // namespace vextras
