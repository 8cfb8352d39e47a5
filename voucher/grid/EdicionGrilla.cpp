/*
 * Drives one floating text box over the current cell of the voucher line grid. Conecta wires the
 * grid's and the box's events: a typed character or double click opens the box, and an exit key
 * validates its text, writes it into the cell and moves on. The write goes to whichever cell is
 * current, so it has to come before the move. The stock bar and the box's column properties follow
 * the current cell, and are held back while a Retencion lives.
 */
#include "voucher/grid/EdicionGrilla.h"

#include "data/Dll_Controles.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "session/ModSesion.h"
#include "stock/SaldosStock.h"
#include "ui/common/Formatos.h"
#include "ui/common/UtilListas.h"
#include "voucher/grid/BarraInfoStock.h"
#include "voucher/grid/Columnas.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/EditorCelda.h"
#include "voucher/grid/Errores.h"
#include "voucher/grid/InfoStock.h"

#include <utility>

namespace vgrid {

using namespace grid;

// Conecta uses the grid's model and the editor at once, so both must exist here. servicios is kept
// as a plain pointer, called without a null test and not owned, so it must outlive this object.
EdicionGrilla::EdicionGrilla(FlexGridView* grilla, forms::TextBox* editor,
                             ServiciosEdicion* servicios, BarraInfoStock* barra, QObject* parent)
    : QObject(parent), view_(grilla), editor_(editor), servicios_(servicios), barra_(barra) {
  Conecta();
}

FlexGrid& EdicionGrilla::Grilla() const { return view_->model(); }

void EdicionGrilla::Conecta() {
  FlexGrid& g = Grilla();
  // MsflexKey takes the key by reference and can zero it, as it does for End; the editor is
  // prepared afterwards for the column that is current by then.
  connect(view_, &FlexGridView::KeyDown, this, [this](int& KeyCode, int) {
    MsflexKey(KeyCode);
    PreparaEditor();
  });
  connect(view_, &FlexGridView::KeyPress, this, [this](int& KeyAscii) { MsflexGridEdt(KeyAscii); });
  connect(view_, &FlexGridView::DblClick, this, [this] { DblClick(); });
  connect(view_, &FlexGridView::Click, this, [this] {
    PreparaEditor();
    PanelMarca();
  });
  connect(view_, &FlexGridView::GotFocus, this, [this] {
    PreparaEditor();
    Confirma();
  });
  connect(&g, &FlexGrid::LeaveCell, this, [this] {
    // held, the EnterCell that always follows shows the new cell instead
    if (retenciones_ == 0) MuestraInfoStock();
    // LeaveCell comes while the old cell is still current, so an open editor's text lands in the
    // cell being left.
    Confirma();
  });
  connect(&g, &FlexGrid::EnterCell, this, [this] {
    MuestraInfoStock();
    if (retenciones_ > 0) {
      servicios_->ControlActivo(editor_);
      // Only the column and the editor's state are noted, each entry replacing the one before, so
      // a long import sets the editor's properties once, for the last cell.
      entrada_ = Entrada{Grilla().Col(), !editor_->isVisible()};
    } else {
      if (!editor_->isVisible()) editor_->SetText(QString());
      PreparaEditor();
    }
    const FlexGrid& gr = Grilla();
    // Row 0 holds captions and has no article, so it asks for no image.
    if (gr.Row() >= 1 && gr.Row() < gr.Rows())
      servicios_->MostrarImagen(gr.TextMatrix(gr.Row(), col::Articulo).trimmed(), QString());
    PanelMarca();
  });
  forms::ControlEvents* ev = forms::Events(editor_);
  connect(ev, &forms::ControlEvents::GotFocus, this, [this] {
    PreparaEditor();
    editor_->SetBackColor(gColorFondo);
    editor_->SetForeColor(gColorLetra);
  });
  connect(ev, &forms::ControlEvents::LostFocus, this, [this] {
    editor_->SetBackColor(0xFFFFFF);
    editor_->SetForeColor(0);
  });
  connect(ev, &forms::ControlEvents::KeyDown, this,
          [this](int& KeyCode, int Shift) { EditorKeyDown(KeyCode, Shift); });
  connect(ev, &forms::ControlEvents::KeyPress, this,
          [this](int& KeyAscii) { OnEditorKeyPress(KeyAscii); });
  // A key with Ctrl or Alt is a command of the box (Ctrl+A selects all), not a code typed.
  connect(ev, &forms::ControlEvents::KeyUp, this, [this](int& KeyCode, int Shift) {
    if (!(Shift & (vbCtrlMask | vbAltMask))) servicios_->ActivaBusquedaCodigo(*editor_, KeyCode);
  });
  connect(ev, &forms::ControlEvents::Validate, this, [this](bool&) { OnEditorValidate(); });
}

EdicionGrilla::Retencion::Retencion(EdicionGrilla* edicion)
    : edicion_(edicion), barra_(edicion ? edicion->barra_.data() : nullptr) {
  // Holds may nest, so they are counted: with two alive the count is 2, the inner one's end leaves
  // 1 and does nothing, and the outer one's end reaches 0 and catches up.
  if (edicion_) ++edicion_->retenciones_;
}

EdicionGrilla::Retencion::~Retencion() {
  if (!edicion_ || --edicion_->retenciones_ > 0) return;
  // The exchange empties entrada_, so a later hold that enters no cell does not replay this entry.
  if (const std::optional<Entrada> e = std::exchange(edicion_->entrada_, std::nullopt)) {
    if (e->vaciaEditor && !edicion_->editor_->isVisible()) edicion_->editor_->SetText(QString());
    TextPropiedades(*edicion_->editor_, e->columna);
  }
}

void EdicionGrilla::PreparaEditor() {
  servicios_->ControlActivo(editor_);
  TextPropiedades(*editor_, Grilla().Col());
}

// The editor's visibility marks a pending text, so a second call for the same edit returns at
// once. The service is told whether the text differs from the one at opening: a cell opened with
// 10 and confirmed as 12 counts as changed, 10 typed again does not.
void EdicionGrilla::Confirma() {
  if (!editor_->isVisible()) return;
  FlexGrid& g = Grilla();
  g.SetTextMatrix(g.Row(), g.Col(), editor_->Text());
  editor_->hide();
  servicios_->CeldaConfirmada(editor_->Text() != celdaAlAbrir_);
}

// Cells that never open for editing, then the quantity while the line has no article, then three
// columns refused only in the ANULA_PARTE mode. MsflexGridEdt asks this only for the grid named
// msflexgrid2, in any case.
bool EdicionGrilla::Rechaza(long c) const {
  const FlexGrid& g = Grilla();
  if (c == 1 || c == 14 || c == 17 || c == 18 || c == 24 || c == 43) return true;
  if (c == col::Cantidad && g.TextMatrix(g.Row(), col::Articulo).trimmed().isEmpty()) return true;
  return (c == 0 || c == 5 || c == 6) && servicios_->ModoAnulaParte();
}

bool EdicionGrilla::MsflexGridEdt(int& KeyAscii) {
  FlexGrid& g = Grilla();
  if (g.Row() < g.FixedRows() || KeyAscii == 127) return false;
  if (view_->objectName().compare(QLatin1String("msflexgrid2"), Qt::CaseInsensitive) == 0 &&
      Rechaza(g.Col()))
    return false;
  if (KeyAscii < 0 || KeyAscii > 32) {
    // The first character passes through the same filter as later ones, on a copy, so the caller's
    // key is unchanged. A point typed on a quantity cell where the separator is a comma opens the
    // editor with a comma; a key filtered to 0 opens nothing.
    int tecla = KeyAscii;
    OnEditorKeyPress(tecla);
    if (tecla == 0) return false;
    AbreEditor(QString(QChar(tecla)), 1);
  } else {
    // Codes 0 to 32 open with the cell's own text, and 1000 stands for a caret position past its
    // end.
    AbreEditor(g.Text(), 1000);
  }
  return true;
}

void EdicionGrilla::AbreEditor(const QString& texto, int selStart) {
  FlexGrid& g = Grilla();
  // Kept before the editor receives its text, as Confirma later compares against it.
  celdaAlAbrir_ = g.Text();
  vb::IgnoreErrors([&] {
    editor_->SetText(texto);
    editor_->SetSelStart(selStart);
    view_->PlaceOverCurrentCell(editor_);
    editor_->show();
    editor_->raise();
    TextPropiedades(*editor_, g.Col());
  });
  // Each block ignores its own faults, so a failed stock query still lets the bar, the scroll and
  // the focus follow.
  vb::IgnoreErrors([&] {
    const long r = g.Row();
    const QString articulo = g.TextMatrix(r, col::Articulo);
    if (articulo.trimmed().isEmpty()) return;
    vb::Currency disponible;
    ControlStock(g.TextMatrix(r, col::Deposito), articulo, g.TextMatrix(r, col::Unidad).trimmed(),
                 disponible);
    g.SetTextMatrix(r, col::StockDisponible, FmtMoneda(disponible.toString(), -1, false, 0));
  });
  vb::IgnoreErrors([&] { MuestraInfoStock(); });
  vb::IgnoreErrors([&] { Desplaza(); });
  vb::IgnoreErrors([&] { editor_->SetFocus(); });
}

void EdicionGrilla::DblClick() {
  // A space is code 32, inside the range that keeps the cell's text instead of replacing it.
  int k = vbKeySpace;
  MsflexGridEdt(k);
}

void EdicionGrilla::EditorKeyDown(int KeyCode, int Shift) {
  if (!gControles().EsTeclaSalidaCelda(KeyCode)) return;
  FlexGrid& g = Grilla();
  const long fila = g.Row(), col = g.Col();
  servicios_->CampoValida(*editor_);
  // A refused value leaves the editor open over its cell, with nothing written or moved.
  if (servicios_->HayError()) return;
  // A dialog of the line (the incoming lots) may leave another cell of the row current: the
  // key moves on from the cell it was typed in.
  if (g.Row() == fila && g.Col() != col && col < g.Cols()) g.SetCol(col);
  EditKeyCode(KeyCode, Shift);
}

void EdicionGrilla::OnEditorValidate() {
  // A cell already validated by its key is not validated a second time.
  if (moviendo_) return;
  const FlexGrid& g = Grilla();
  // On a line that asks for lots, the quantity is not validated on losing the focus, only through
  // EditorKeyDown.
  if (g.Row() >= 1 && g.Row() < g.Rows() &&
      g.TextMatrix(g.Row(), col::PideLote) == QLatin1String("-1") &&
      editor_->DataField() == QLatin1String("Cantidad"))
    return;
  servicios_->CampoValida(*editor_);
}

void EdicionGrilla::OnEditorKeyPress(int& KeyAscii) {
  if (KeyAscii == vbKeyReturn) {
    KeyAscii = 0;
    return;
  }
  // Article codes keep their commas and points as typed; in other columns both keys become the
  // decimal separator.
  if (Grilla().Col() == col::Articulo) return;
  if (KeyAscii != ',' && KeyAscii != '.') return;
  const QString sep = gControles().SeparadorDecimal();
  // With a comma as separator, a point typed after 12 becomes a comma, and one typed after 12,5 is
  // dropped by setting the key to 0.
  KeyAscii =
      editor_->isVisible() && editor_->Text().trimmed().contains(sep) ? 0 : sep.at(0).unicode();
}

// A row is added only from the last one: with 5 rows and row 4 current, the grid grows to 6 and
// row 5 becomes current. Otherwise the existing next row is used, and under a template that
// already filled its article the cursor goes straight to the quantity.
void EdicionGrilla::NuevaLinea() {
  FlexGrid& g = Grilla();
  if (g.Row() < g.Rows() - 1) {
    const long r = g.Row() + 1;
    const bool conArticulo = !g.TextMatrix(r, col::Articulo).trimmed().isEmpty();
    g.SetCurrentCell(r, servicios_->ModoPlantilla() && conArticulo ? col::Cantidad : col::Articulo);
    return;
  }
  g.SetRows(g.Rows() + 1);
  g.SetCurrentCell(g.Rows() - 1, col::Articulo);
}

void EdicionGrilla::Desplaza() { DesplazaSiOculta(Grilla()); }

void EdicionGrilla::EditKeyCode(int KeyCode, int) {
  FlexGrid& g = Grilla();
  // To the grid: its focus writes the editor's text into the cell (never validated again).
  auto aLaGrilla = [this] {
    // Moving the focus can raise the editor's Validate; the flag makes OnEditorValidate skip it,
    // as EditorKeyDown has validated already.
    moviendo_ = true;
    if (forms::Form* f = forms::Form::Of(view_))
      f->SetFocusTo(view_);
    else
      view_->setFocus();
    moviendo_ = false;
    // Covers the case where the grid's GotFocus did not write the text; if it did, the editor is
    // hidden and this does nothing.
    Confirma();
  };
  auto paso = [&](int& n) {
    switch (n) {
      case 1:
        if (KeyCode == vbKeyEscape) {
          // Hidden before the focus moves, so Confirma finds no open editor and the cell keeps its
          // old text.
          editor_->hide();
          aLaGrilla();
        } else if (KeyCode == vbKeyReturn || KeyCode == vbKeyUp || KeyCode == vbKeyDown) {
          aLaGrilla();
        }
        break;
      case 2:
        if (KeyCode == vbKeyReturn) {
          const long c = g.Col();
          if (c == col::Cantidad || c == col::Total) {
            NuevaLinea();
          } else if (c == col::Articulo) {
            g.SetCol(col::Cantidad);
            // With a barcode reader, Enter on the article goes on to the next line, ready for the
            // next scan, unless the article asks for a serial number.
            if (servicios_->LectorCodigoBarra() &&
                g.TextMatrix(g.Row(), col::PideSerie) != QLatin1String("-1"))
              NuevaLinea();
          } else if (c == col::Unidad) {
            g.SetCol(col::Cantidad);
          } else if (c + 1 < g.Cols()) {
            g.SetCol(c + 1);
          }
        } else if (KeyCode == vbKeyUp) {
          if (g.Row() > g.FixedRows()) g.SetRow(g.Row() - 1);
        } else if (KeyCode == vbKeyDown) {
          // Down never adds a row; on the last one the current cell stays.
          if (g.Row() < g.Rows() - 1) g.SetCurrentCell(g.Row() + 1, col::Articulo);
        }
        break;
      case 3:
        Desplaza();
        break;
      case 4:
        MuestraInfoStock();
        break;
    }
  };
  // The true makes run-time error 5 answer Next without a message.
  vb::RunSteps(1, 4, paso, [](int) { return RespondeError(QStringLiteral("EditKeyCode"), true); });
}

void EdicionGrilla::MsflexKey(int& KeyCode) {
  FlexGrid& g = Grilla();
  auto paso = [&](int& n) {
    if (n == 2) return MuestraInfoStock();
    if (KeyCode == vbKeyDelete && g.Rows() >= 2) {
      // Row 1 is cleared rather than removed, so the grid keeps a line to type in.
      if (g.Row() > 1)
        g.RemoveItem(g.Row());
      else
        LimpiaFilaDesdeColumna(g, 1, 0);
    } else if (KeyCode == vbKeyEnd) {
      KeyCode = 0;
      if (forms::Form* f = forms::Form::Of(view_)) f->NextControl(true);
    } else if (KeyCode == vbKeyInsert && g.Row() >= g.FixedRows()) {
      // The empty row takes the current position and pushes the current line down.
      g.AddItem(QString(), g.Row());
    }
  };
  vb::RunSteps(1, 2, paso, [](int) { return RespondeError(QStringLiteral("MsflexKey")); });
}

void EdicionGrilla::CodigoSeleccionado(const QString& codigo) {
  vb::IgnoreErrors([&] {
    editor_->SetText(codigo.trimmed());
    editor_->SetFocus();
    EditorKeyDown(vbKeyReturn, 0);
  });
}

void EdicionGrilla::PanelMarca() {
  if (!servicios_->MarcaActiva()) return;
  const FlexGrid& g = Grilla();
  if (g.Row() >= 1 && g.Row() < g.Rows())
    servicios_->MostrarMarcaCodArtProv(g.TextMatrix(g.Row(), col::Articulo).trimmed(), QString());
}

void EdicionGrilla::CargaMinimoMaximo(bool saltaConsulta, const QString& depositoCabecera,
                                      const ColoresStock& colores) {
  // The qualified name reaches the free function, which this member of the same name would hide.
  // The bar is refreshed afterwards so that it shows the new figures.
  vgrid::CargaMinimoMaximo(Grilla(), saltaConsulta, depositoCabecera, colores);
  MuestraInfoStock();
}

void EdicionGrilla::MuestraInfoStock() {
  if (barra_) barra_->MuestraFila(Grilla(), gUsaStockUdKg);
}

}  // namespace vgrid
