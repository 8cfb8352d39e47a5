// The selection of the article query window: its layout, the quantity panel, emptying, the
// cell editor and its moves, drafts, purchase requests and the list export.

#include "articles/query/Borradores.h"
#include "articles/query/Carrito.h"
#include "articles/query/ExportaListaExcel.h"
#include "articles/query/FrmConsArticulos.h"
#include "articles/query/PasoConsulta.h"
#include "articles/query/SolicitudCompra.h"
#include "data/Dll_Controles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/StepRunner.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/EditorCelda.h"
#include "voucher/grid/MedidaTexto.h"

#include <QCoreApplication>
#include <QTreeWidget>

using namespace forms;

namespace {

constexpr long kColTotal = 18;
// MsflexGridEdt opens no editor on these columns. Column 18 is kColTotal, so a Return that finds
// the grid there goes on to the next line instead of into an edit.
const long kNoEditables[] = {1, 14, 17, 18, 43};

}  // namespace

void FrmConsArticulos::InicializaGrids() {
  // Step 1 lays the grid out and step 2 drops a pending edit and hides its box. An error 5 in
  // either step is answered with Next and shows no message; other errors let the operator's choice
  // in the box decide how to go on.
  vb::RunSteps(
      1, 2,
      [this](int paso) {
        if (paso == 1) {
          vgrid::GrillasComprobante g;
          g.lineas = &MSFlexGrid2->model();
          g.txtEdit2 = txtEdit2;
          vgrid::InicializaGrids(g, vgrid::MedidaFormulario(this), QStringLiteral("IR"));
        } else {
          // The layout can be asked for before conectaSeleccion has created the editor, hence the
          // test. The text is discarded, not written, because the line it was typed for no longer
          // stands.
          if (editor_) editor_->Descarta();
          txtEdit2->setVisible(false);
        }
      },
      [](int) {
        const vb::RuntimeError e = ErrorActual();
        if (e.Number == 5) return vb::ErrorAnswer::Next;
        return vb::AnswerOfBox(InformaError(e, 18, QStringLiteral("Inicializa")));
      });
}

void FrmConsArticulos::conectaSeleccion() {
  // The editor must exist before its TeclaSalida signal is connected further down, and
  // MsflexGridEdt and EditKeyCode use it without testing for null.
  editor_ = new vgrid::EditorCelda(MSFlexGrid2, txtEdit2, vgrid::FocoEditor::ConVentanaVisible,
                                   vgrid::EscrituraEditor::AlDejarLaCelda);
  connect(CmdAceptarCantidad, &CommandButton::Click, this,
          &FrmConsArticulos::CmdAceptarCantidad_Click);
  connect(CmdCerrarCantidad, &CommandButton::Click, this,
          &FrmConsArticulos::CmdCerrarCantidad_Click);
  connect(Events(TxtCantidad), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    // The key is zeroed first so that the box does not also act on the Return that accepts the
    // quantity.
    if (KeyAscii == grid::vbKeyReturn) KeyAscii = 0, CmdAceptarCantidad_Click();
  });
  connect(CmdVaciar, &CommandButton::Click, this, &FrmConsArticulos::CmdVaciar_Click);
  connect(CmdGuardaBorrador, &CommandButton::Click, this, &FrmConsArticulos::ActualizarDatos);
  connect(CmdSolicitudCpra, &CommandButton::Click, this, &FrmConsArticulos::CmdSolicitudCpra_Click);
  connect(CmdExpExcel, &CommandButton::Click, this, &FrmConsArticulos::CmdExpExcel_Click);

  grid::FlexGrid& g = MSFlexGrid2->model();
  const auto muestraLinea = [this] {
    vb::IgnoreErrors([this] {
      const grid::FlexGrid& s = MSFlexGrid2->model();
      // A row whose code cell is blank asks for no article, so the details shown before it stay as
      // they are.
      const QString codigo = s.TextMatrix(s.Row(), consulta::kColCodigo).trimmed();
      if (!codigo.isEmpty()) MuestraDatosArticulo(codigo);
    });
  };
  connect(MSFlexGrid2, &grid::FlexGridView::Click, this, muestraLinea);
  connect(&g, &grid::FlexGrid::EnterCell, this, [this, muestraLinea] {
    // The current cell also changes when code moves it, as while a draft is loaded. Testing the
    // focus limits the article lookup to moves made while the operator is in the grid.
    if (MSFlexGrid2->hasFocus()) muestraLinea();
  });
  // 32 is the space key, so a double click opens the cell just as typing a space on it does.
  connect(MSFlexGrid2, &grid::FlexGridView::DblClick, this, [this] { MsflexGridEdt(32); });
  connect(MSFlexGrid2, &grid::FlexGridView::KeyPress, this, [this](int& KeyAscii) {
    // The key is copied before it is zeroed: the grid must not handle it as well, yet the editor
    // needs it to start the edit.
    const int tecla = KeyAscii;
    KeyAscii = 0;
    MsflexGridEdt(tecla);
  });
  const auto alEditor = [this] {
    vgrid::TextPropiedades(*txtEdit2, MSFlexGrid2->model().Col());
    TextoActual = txtEdit2;
  };
  connect(MSFlexGrid2, &grid::FlexGridView::GotFocus, this, alEditor);
  connect(&g, &grid::FlexGrid::LeaveCell, this, alEditor);
  // The cell left gave its column; the one entered gives the lookup of F5 its table.
  connect(&g, &grid::FlexGrid::EnterCell, this,
          [this] { vgrid::TextPropiedades(*txtEdit2, MSFlexGrid2->model().Col()); });
  connect(Events(txtEdit2), &ControlEvents::GotFocus, this, [this, alEditor] {
    alEditor();
    txtEdit2->SetBackColor(gColorFondo);
    txtEdit2->SetForeColor(gColorLetra);
  });
  connect(Events(txtEdit2), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    // Article codes may contain commas and dots, so the code column takes them as typed.
    if (MSFlexGrid2->model().Col() == consulta::kColCodigo) return;
    if (KeyAscii != ',' && KeyAscii != '.') return;
    const QString sep = gControles().SeparadorDecimal();
    // Comma and dot both become the session's decimal separator, and a second one is swallowed.
    // With a comma as separator, typing a dot after 12 gives "12,", and a further dot is dropped
    // because the text already contains the separator.
    KeyAscii = txtEdit2->Text().trimmed().contains(sep) ? 0 : sep.at(0).unicode();
  });
  connect(editor_, &vgrid::EditorCelda::TeclaSalida, this, [this](int KeyCode, int Shift) {
    // Escape drops what was typed: it is not validated, so the line keeps its article.
    if (KeyCode != grid::vbKeyEscape) {
      CampoValida(txtEdit2);
      // EditKeyCode closes the editor and moves the cell, so stopping here keeps the operator on
      // the rejected value.
      if (HayError) return;
    }
    EditKeyCode(KeyCode, Shift);
  });
}

// The quantity panel ---------------------------------------------------------------------

void FrmConsArticulos::Insertar(const QString& codigo, bool esCatalogo) {
  // The quantity comes from the catalogue's own box in catalogue mode and from the quantity panel
  // otherwise. The code is copied to the cell editor only when the insertion reports success.
  if (consulta::InsertaEnSeleccion(MSFlexGrid2->model(), codigo,
                                   esCatalogo ? txtCatcantidad->Text() : TxtCantidad->Text(),
                                   TxtUnidad->Text()))
    txtEdit2->SetText(codigo.trimmed());
}

// TxtSimilarTmp tells where the article comes from: when it is empty the current item of ListView1
// is taken, otherwise the current row of MSFlexGrid1. A blank quantity inserts nothing. The panel
// closes last in each case, after Insertar has read TxtCantidad.
void FrmConsArticulos::CmdAceptarCantidad_Click() {
  const QString cantidad = TxtCantidad->Text().trimmed();
  if (!cantidad.isEmpty()) {
    if (TxtSimilarTmp->Text().isEmpty()) {
      vb::IgnoreErrors([&] {
        QTreeWidgetItem* item = ListView1->currentItem();
        // This return leaves only the lambda, so the panel is still closed when the list has no
        // current item.
        if (!item) return;
        QFont negrita = item->font(0);
        negrita.setBold(true);
        for (int c = 0; c < ListView1->columnCount(); ++c) {
          item->setFont(c, negrita);
          item->setForeground(c, QColor(0x00, 0x00, 0x80));
          // The column is found by its caption, not by position. EncabezadosLista writes that
          // caption with a trailing space, which is why it is trimmed before the comparison.
          if (ListView1->headerItem()->text(c).trimmed().compare(
                  QLatin1String("Cantidad seleccionada"), Qt::CaseInsensitive) == 0)
            item->setText(c, cantidad);
        }
        Insertar(item->text(0), false);
      });
    } else {
      // The mark is cleared before the insertion, so even if that fails the next acceptance takes
      // its article from the main list again.
      TxtSimilarTmp->SetText(QString());
      vb::IgnoreErrors([&] {
        grid::FlexGrid& s = MSFlexGrid1->model();
        // The colour and the bold apply to the current cell, so the code column has to be selected
        // first.
        s.SetCol(1);
        s.SetCellBackColor(0xFFFF00);
        s.SetCellFontBold(true);
        Insertar(s.TextMatrix(s.Row(), 1), false);
      });
    }
  }
  CmdCerrarCantidad_Click();
}

void FrmConsArticulos::CmdCerrarCantidad_Click() {
  vb::IgnoreErrors([this] {
    FrmCantidad->setVisible(false);
    if (isVisible()) ListView1->setFocus();
  });
}

bool FrmConsArticulos::ExisteEnBorrador(const QString& idArt) const {
  bool existe = true;  // a grid that cannot be read counts as holding it
  vb::IgnoreErrors([&] { existe = consulta::ExisteEnBorrador(MSFlexGrid2->model(), idArt); });
  return existe;
}

void FrmConsArticulos::EspecialPDV(double CantidadEsp) {
  consulta::EspecialPDV(MSFlexGrid2->model(), CantidadEsp);
}

void FrmConsArticulos::ObtieneArt(grid::FlexGrid& grilla, bool Obtiene) {
  // The flag gives the direction: true stores the grid's lines in guardadas_, false puts them
  // back. A call with true must therefore come before the one with false.
  if (Obtiene) {
    guardadas_ = consulta::GuardaSeleccion(grilla);
    return;
  }
  // The saved lines are taken out of the member before they are reinserted, so one saving is
  // restored at most once, even if the insertion fails half way.
  const consulta::Guardadas guardadas = std::move(guardadas_);
  guardadas_.clear();
  consulta::ReinsertaSeleccion(grilla, guardadas);
}

void FrmConsArticulos::CmdVaciar_Click() {
  if (dialogs::MsgBox(QStringLiteral("Esta seguro de vaciar los datos de la pantalla actual?"),
                      dialogs::vbYesNo, QStringLiteral("Aviso al Operador!!!")) == dialogs::vbYes)
    InicializaGrids();
  txtFields(9)->SetText(QString());
  txtFields(10)->SetText(QString());
}

// The cell editor ------------------------------------------------------------------------

void FrmConsArticulos::MsflexGridEdt(int KeyAscii) {
  // A typed key and a double click both arrive here. The preparations run under separate
  // IgnoreErrors, so a failure in one of them does not keep the editor from opening.
  grid::FlexGrid& g = MSFlexGrid2->model();
  const long col = g.Col();
  for (long c : kNoEditables)
    if (col == c) return;
  // A quantity means nothing without an article, so a line with no code refuses the edit.
  if (col == consulta::kColCantidad &&
      g.TextMatrix(g.Row(), consulta::kColCodigo).trimmed().isEmpty())
    return;
  vb::IgnoreErrors([&] { vgrid::TextPropiedades(*txtEdit2, col); });
  // The line's stock is written again just before the edit opens, so column 34 does not keep an
  // older figure.
  vb::IgnoreErrors(
      [&] { g.SetTextMatrix(g.Row(), 34, consulta::StockDeLinea(g, g.Row(), false)); });
  TextoActual = txtEdit2;
  vb::IgnoreErrors([&] { editor_->Abre(KeyAscii); });
}

void FrmConsArticulos::proximaLinea() {
  grid::FlexGrid& g = MSFlexGrid2->model();
  // The row moved to must exist. With 5 rows and the current row at 4, 4 >= 4 adds a sixth row and
  // the cell moves to row 5.
  if (g.Row() >= g.Rows() - 1) g.SetRows(g.Rows() + 1);
  g.SetCurrentCell(g.Row() + 1, consulta::kColCodigo);
}

void FrmConsArticulos::EditKeyCode(int KeyCode, int) {
  grid::FlexGrid& g = MSFlexGrid2->model();
  // The order matters: the editor is closed first, then the current cell moves, then the editor
  // object does its last adjustment for the new position. An error 5 in one step is answered with
  // Next and shows no box.
  vb::RunSteps(
      1, 3,
      [&](int paso) {
        switch (paso) {
          case 1:
            if (KeyCode == grid::vbKeyEscape) {
              editor_->Cancela();
            } else if (KeyCode == grid::vbKeyUp) {
              editor_->Sube();
            } else {
              editor_->VuelveALaGrilla();
            }
            // Events left pending by the closing, such as focus changes, are handled before the
            // cell moves. Their handlers may run here, which is why step 2 asks the grid for its
            // row and column afresh.
            QCoreApplication::processEvents();
            break;
          case 2:
            // Return walks the line in typing order: from the code to the quantity, and from the
            // quantity or the total to the code of the next line. Elsewhere it goes one column to
            // the right and stays put on the last one.
            if (KeyCode == grid::vbKeyReturn) {
              if (g.Col() == consulta::kColCantidad || g.Col() == kColTotal)
                proximaLinea();
              else if (g.Col() == consulta::kColCodigo)
                g.SetCol(consulta::kColCantidad);
              else if (g.Col() + 1 < g.Cols())
                g.SetCol(g.Col() + 1);
            } else if (KeyCode == grid::vbKeyDown && g.Row() < g.Rows() - 1) {
              // Down moves only to a row that already exists and lands on its code; adding a row
              // is left to Return.
              g.SetCurrentCell(g.Row() + 1, consulta::kColCodigo);
            }
            break;
          case 3:
            editor_->BajaSiHaceFalta();
            break;
        }
      },
      [](int) {
        const vb::RuntimeError e = ErrorActual();
        if (e.Number == 5) return vb::ErrorAnswer::Next;
        return vb::AnswerOfBox(InformaError(e, 18, QStringLiteral("EditKeyCode")));
      });
}

// Drafts, requests and the export ---------------------------------------------------------

void FrmConsArticulos::ActualizarDatos() {
  HayError = false;
  TextBox* nombre = txtFields.ByDataField(QStringLiteral("NOMBRE"));
  TextBox* detalle = txtFields.ByDataField(QStringLiteral("DETALLE"));
  // The result starts as failed, so an error that ends the step before GrabaBorrador returns is
  // still reported through HayError.
  consulta::Grabacion r = consulta::Grabacion::Fallido;
  consulta::Paso("ACTUALIZAR DATOS", [&] {
    // The question is passed as a callback, so the operator is asked only if GrabaBorrador calls
    // it, and a No reaches it as false.
    r = consulta::GrabaBorrador(MSFlexGrid2->model(), nombre->Text(), detalle->Text(), [&] {
      return dialogs::MsgBox(QStringLiteral("Ya existe un borrador con el nombre \"") +
                                 nombre->Text().trimmed() +
                                 QStringLiteral("\". Desea reemplazarlo?"),
                             dialogs::vbYesNo + dialogs::vbQuestion,
                             QStringLiteral("Aviso al Operador!!!")) == dialogs::vbYes;
    });
  });
  if (r == consulta::Grabacion::Fallido) HayError = true;
}

void FrmConsArticulos::AsignarDatos2() {
  consulta::Paso("Asignar Datos", [this] {
    // The draft is read before anything is touched: a name that yields none leaves the current
    // selection as it was.
    const std::optional<consulta::Borrador> b =
        consulta::LeeBorrador(txtFields.ByDataField(QStringLiteral("NOMBRE"))->Text());
    if (!b) return;
    txtFields.ByDataField(QStringLiteral("NOMBRE"))->SetText(b->nombre.trimmed());
    txtFields.ByDataField(QStringLiteral("DETALLE"))->SetText(b->detalle.trimmed());
    InicializaGrids();
    borradorCargado_ = true;
    grid::FlexGrid& g = MSFlexGrid2->model();
    for (size_t i = 0; i < b->lineas.size(); ++i) {
      const consulta::LineaBorrador& l = b->lineas[i];
      // The first line uses the last row the fresh layout already has, and the later ones add
      // their own, so three lines add two rows.
      if (i > 0) g.SetRows(g.Rows() + 1);
      const long f = g.Rows() - 1;
      // CampoValida fills the grid's current row from the text of txtEdit2, so the cell must be
      // selected and the box prepared with the code before it is called.
      g.SetCurrentCell(f, consulta::kColCodigo);
      g.SetTextMatrix(f, consulta::kColCodigo, l.codigo);
      txtEdit2->SetText(l.codigo);
      vgrid::TextPropiedades(*txtEdit2, consulta::kColCodigo);
      TextoActual = txtEdit2;
      CampoValida(txtEdit2);
      // The draft's unit and quantity are written after the validation, so they replace whatever
      // filling the line from the article put there.
      g.SetTextMatrix(f, stock::col::Unidad, l.unidad);
      g.SetTextMatrix(f, consulta::kColCantidad, l.cantidad);
    }
  });
}

void FrmConsArticulos::CmdSolicitudCpra_Click() {
  consulta::Paso("CmdSolicitudCpra_Click", [this] {
    consulta::GeneraSolicitudCompra(MSFlexGrid2->model(),
                                    txtFields.ByDataField(QStringLiteral("DETALLE"))->Text());
  });
}

void FrmConsArticulos::CmdExpExcel_Click() {
  consulta::Paso("ExportaListaExcel", [this] {
    // The export reads the rows from ListView1, so it covers the result list and not the lines of
    // the selection grid.
    consulta::ExportaListaExcel(consulta::LeeLista(*ListView1), true, false);
  });
}
