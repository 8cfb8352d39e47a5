/*
 * Lists the warehouse positions that hold a balance of an article and returns the one picked for a
 * voucher line. PidePosicionLinea copies the line into the members, CargaDatos fills the grid from
 * them, and the modal dialog leaves its answer in iPosicionDevuelta. The members must be set
 * before CargaDatos, since the title, the query and the unit shown come from them. The listed room
 * is a snapshot, so Aceptar reads it again before it lets a position through.
 */
#include "articles/dialogs/FrmPosicionConsulta.h"

#include "articles/dialogs/EspacioPosiciones.h"
#include "articles/dialogs/Geometria.h"
#include "articles/dialogs/ListasVariantes.h"
#include "articles/dialogs/WLZ_RTLocator.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/StepRunner.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "ui/common/EstiloFormulario.h"
#include "voucher/grid/EditorCelda.h"

using namespace forms;

FrmPosicionConsulta::FrmPosicionConsulta(QWidget* parent) : Form(parent) {
  setObjectName(QStringLiteral("FrmPosicionConsulta"));
  setWindowTitle(QStringLiteral("Posiciones"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  TamanoTwips(this, 6675, 3495);
  lblArticulo =
      new Label(QStringLiteral("Artículo-Descripción"), this, QStringLiteral("lblArticulo"));
  lblArticulo->setGeometry(RectTwips(0, 30, 6615, 255));
  lblArticulo->setAlignment(Qt::AlignCenter);
  lblArticulo->setAutoFillBackground(true);
  lblArticulo->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
  QFont letra(QStringLiteral("Times New Roman"), 9);
  letra.setItalic(true);
  lblArticulo->setFont(letra);
  MSFlexGrid1 = new grid::FlexGridView(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setGeometry(RectTwips(0, 255, 6615, 2895));
  txtEdit = new TextBox(this, QStringLiteral("txtEdit"));
  editor_ = new vgrid::EditorCelda(MSFlexGrid1, txtEdit, vgrid::FocoEditor::ConVentanaVisible,
                                   vgrid::EscrituraEditor::AlDejarLaCelda);
  CmdAceptar = new CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(RectTwips(1080, 3195, 1695, 255));
  CmdCancelar = new CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(RectTwips(3720, 3195, 1695, 255));
  CmdCancelar->SetCancel(true);
  gUtiles().AjustaFormulario(this, false);
  AsignaIconoFormulario(this);
  InicializaGrid();

  connect(CmdAceptar, &CommandButton::Click, this, &FrmPosicionConsulta::Aceptar);
  connect(CmdCancelar, &CommandButton::Click, this, &FrmPosicionConsulta::Cancelar);
  // The grid gets none of these keys: each is copied, zeroed and offered to MsflexGridEdt, which
  // decides whether the current cell can be edited.
  connect(MSFlexGrid1, &grid::FlexGridView::KeyPress, this, [this](int& KeyAscii) {
    const int tecla = KeyAscii;
    KeyAscii = 0;
    MsflexGridEdt(tecla);
  });
  // The grid keeps the keys it is given: Esc on it still means Cancelar.
  connect(MSFlexGrid1, &grid::FlexGridView::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode == grid::vbKeyEscape) KeyCode = 0, Cancelar();
  });
  // The filter works on a QChar, so the key goes in as one and whatever the filter leaves is
  // written back. A null character comes back as 0, which swallows the key.
  connect(Events(txtEdit), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    QChar c(KeyAscii);
    gControles().FiltraTecla(txtEdit, c);
    KeyAscii = c.unicode();
  });
  connect(editor_, &vgrid::EditorCelda::TeclaSalida, this, [this](int KeyCode, int Shift) {
    if (!CampoValida(txtEdit)) return;
    EditKeyCode(KeyCode, Shift);
  });
}

grid::FlexGrid& FrmPosicionConsulta::g() const { return MSFlexGrid1->model(); }

// Each step has its own IgnoreErrors, so a fault in one, such as the database read, does not stop
// those after it. The old answer and any open edit are dropped first, before the grid they belong
// to is rebuilt.
void FrmPosicionConsulta::CargaDatos() {
  iPosicionDevuelta.clear();
  editor_->Descarta();
  vb::IgnoreErrors([this] {
    setWindowTitle(QStringLiteral("Posiciones (Deposito: ") + Deposito + QLatin1Char(')'));
  });
  vb::IgnoreErrors([this] { lblArticulo->SetCaption(TextoPropio(ArticuloDescripcion)); });
  vb::IgnoreErrors([this] { InicializaGrid(); });
  vb::IgnoreErrors([this] { VerificaAnteriores(); });
  // Selects the last position listed: three positions make four rows, so row 3. With none listed
  // this gives row 0, the heading, which Aceptar takes as no choice.
  vb::IgnoreErrors([this] { g().SetRow(g().Rows() - 1); });
  vb::IgnoreErrors([this] { AjustaAnchoColumnas(); });
}

// Leaves the heading row alone in the grid; VerificaAnteriores appends below it. The titles must
// keep the order of the Columna enum, which the rest of the code uses to address the cells.
void FrmPosicionConsulta::InicializaGrid() {
  g().Clear();
  g().SetCols(6);
  g().SetRows(1);
  g().SetFixedRows(1);
  g().SetFixedCols(1);
  const char* titulos[] = {"POSICION", "DESCRIPCION", "ORDEN INGRESO",
                           "UNIDAD",   "CAPACIDAD",   "DISPONIBLE"};
  for (int c = 0; c < 6; ++c) g().SetTextMatrix(0, c, QString::fromLatin1(titulos[c]));
}

// Deposito is brought to its 4-character form here, but Articulo is passed as it stands, so
// whoever sets it must already have it in the 25-character form.
void FrmPosicionConsulta::VerificaAnteriores() {
  const QList<FilaPosicion> filas =
      PosicionesConSaldo(Articulo, stock::Codigo(Deposito, 4), IUNIDAD);
  for (const FilaPosicion& f : filas) {
    const long r = g().Rows();
    g().SetRows(r + 1);
    g().SetTextMatrix(r, cPosicion, f.posicion);
    g().SetTextMatrix(r, cDescripcion, f.descripcion);
    g().SetTextMatrix(r, cOrden, f.orden);
    g().SetTextMatrix(r, cUnidad, IUNIDAD);
    g().SetTextMatrix(r, cCapacidad, TextoCantidad(f.capacidad));
    g().SetTextMatrix(r, cDisponible, TextoCantidad(f.disponible));
  }
}

// Takes the longest text of each column in characters, heading included, and measures that many
// X's. A column whose longest text is the heading POSICION gets the width of eight X's.
void FrmPosicionConsulta::AjustaAnchoColumnas() {
  for (long c = 0; c < g().Cols(); ++c) {
    qsizetype largo = 0;
    for (long r = 0; r < g().Rows(); ++r) largo = std::max(largo, g().TextMatrix(r, c).size());
    if (largo > 0)
      g().SetColWidth(c, AnchoTextoTwips(MSFlexGrid1, QString(largo, QLatin1Char('X'))));
  }
}

void FrmPosicionConsulta::Text_Propiedades(long) {
  txtEdit->SetDataField(QString());
  txtEdit->SetMaxLength(25);
  txtEdit->SetTag(QString());
}

void FrmPosicionConsulta::MsflexGridEdt(int KeyAscii) {
  // Only the entry order may be retouched; the capacity is the position's own and is
  // checked against the database on acceptance.
  if (g().Col() != cOrden || g().Row() < 1) return;
  Text_Propiedades(g().Col());
  editor_->Abre(KeyAscii);
}

// Accepts any text. A false result would make the TeclaSalida handler ignore the key and leave the
// editor as it is.
bool FrmPosicionConsulta::CampoValida(TextBox*) { return true; }

// Enter steps one column to the right and Down goes to the first column of the next row, both
// stopping at the edge of the grid. After either, typing opens no editor until the user is back on
// the order column.
void FrmPosicionConsulta::EditKeyCode(int KeyCode, int) {
  switch (KeyCode) {
    case grid::vbKeyReturn:
      editor_->VuelveALaGrilla();
      if (g().Col() + 1 < g().Cols()) g().SetCol(g().Col() + 1);
      break;
    case grid::vbKeyEscape:
      editor_->Cancela();
      break;
    case grid::vbKeyUp:
      editor_->Sube();
      break;
    case grid::vbKeyDown:
      editor_->VuelveALaGrilla();
      if (g().Row() < g().Rows() - 1) g().SetCurrentCell(g().Row() + 1, 0);
      break;
    default:
      break;
  }
  editor_->BajaSiHaceFalta();
}

void FrmPosicionConsulta::Aceptar() {
  // Closes a pending edit before the row is read.
  editor_->Confirma();
  if (g().Row() < 1) {  // no position listed: nothing to choose
    iPosicionDevuelta.clear();
    Hide();
    return;
  }
  const QString posicion = g().TextMatrix(g().Row(), cPosicion);
  // The room as it stands now, not as it was when the list was read.
  FilaPosicion fila;
  // Refuses only a position with a limit whose room is below the quantity: with 10 free, 12 is
  // refused and 10 passes. A capacity of 0 skips the comparison, since it means no limit.
  if (EspacioPosicion(Articulo, stock::Codigo(Deposito, 4), posicion, IUNIDAD, fila) &&
      fila.capacidad != vb::Currency() && fila.disponible < vb::Currency::fromDouble(Cantidad1)) {
    // Brings the listed figure into line with the message; the dialog stays open so that another
    // position can be chosen.
    g().SetTextMatrix(g().Row(), cDisponible, TextoCantidad(fila.disponible));
    dialogs::MsgBox(MensajeSinEspacio(fila.disponible, IUNIDAD), dialogs::vbExclamation);
    return;
  }
  iPosicionDevuelta = posicion;
  Hide();
}

void FrmPosicionConsulta::Cancelar() {
  editor_->Descarta();
  iPosicionDevuelta.clear();
  Hide();
}

// Unit and article are brought to their 4 and 25-character forms here, because the position
// queries expect them so. The dialog lives only inside this function, and its answer is copied out
// after ShowModal returns; an empty text means no choice.
QString PidePosicionLinea(grid::FlexGrid& g, long fila, const QString& deposito) {
  using namespace stock;
  FrmPosicionConsulta frm;
  frm.Cantidad1 = Moneda(g.TextMatrix(fila, col::Cantidad)).toDouble();
  frm.IUNIDAD = Codigo(g.TextMatrix(fila, col::Unidad), 4);
  frm.Articulo = Codigo(g.TextMatrix(fila, col::Articulo), 25);
  frm.ArticuloDescripcion = g.TextMatrix(fila, col::Descripcion);
  frm.Deposito = deposito;
  frm.CargaDatos();
  frm.ShowModal();
  return frm.iPosicionDevuelta.trimmed();
}
