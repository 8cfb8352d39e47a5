/*
 * Runs the voucher dialog: it builds the controls, launches the query, shows its rows and leaves
 * the answer in public members for the caller to read after closing. The list model lista_ is the
 * source and the grid a copy of it, with list row n on grid row n + 1. The query gets the form as
 * its view, whose overrides Encolumnar and FilasNuevas write the headers and the rows gathered so
 * far. While code writes to the grid, pintando_ keeps the grid's own selection signals from
 * changing the model.
 */
#include "voucher/picker/FrmConsComprobantes.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "ui/common/EstiloFormulario.h"
#include "voucher/grid/Errores.h"
#include "voucher/grid/MedidaTexto.h"

#include <QFontMetrics>

#include <algorithm>

using grid::PixelsOf;

namespace {

QRect Tw(int x, int y, int w, int h) {
  return QRect(PixelsOf(x), PixelsOf(y), PixelsOf(w), PixelsOf(h));
}

}  // namespace

FrmConsComprobantes::FrmConsComprobantes(QWidget* parent) : forms::Form(parent) {
  CreaControles();
  Conecta();
}

FrmConsComprobantes::~FrmConsComprobantes() = default;

void FrmConsComprobantes::CreaControles() {
  setObjectName(QStringLiteral("FrmConsComprobantes"));
  setWindowTitle(QStringLiteral("Consulta de Comprobantes"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(PixelsOf(11640), PixelsOf(5220));
  TxtNombre = new forms::TextBox(this, QStringLiteral("TxtNombre"));
  TxtNombre->setGeometry(Tw(120, 120, 3615, 285));
  // This prompt is real text in the box. CondicionBusqueda compares against the same wording to
  // tell that nothing was typed, so both must change together; the same holds for the number box.
  TxtNombre->SetText(QStringLiteral("Buscar por nombre..."));
  TxtNombre->setToolTip(QStringLiteral("Ingrese parte del nombre buscado"));
  TxtNumero = new forms::TextBox(this, QStringLiteral("TxtNumero"));
  TxtNumero->setGeometry(Tw(3840, 120, 3495, 285));
  TxtNumero->SetText(QStringLiteral("Buscar por Numero..."));
  TxtNumero->setToolTip(QStringLiteral("Ingrese parte del numero buscado"));
  CmdBuscar =
      new forms::CommandButton(QStringLiteral("&Buscar"), this, QStringLiteral("CmdBuscar"));
  CmdBuscar->setGeometry(Tw(7440, 120, 1575, 255));
  ListView1 = new grid::FlexGridView(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(Tw(0, 480, 11535, 4095));
  grid::FlexGrid& g = ListView1->model();
  g.SetName(QStringLiteral("ListView1"));
  g.SetCols(1);
  g.SetRows(1);
  g.SetFixedRows(1);
  // a list has no row headers: its first column is data, and a click on it selects the row
  g.SetFixedCols(0);
  // below its rows a list shows its own background, not a grid's grey
  ListView1->setProperty("BackColorBkg", ListView1->palette().color(QPalette::Base));
  CmdAceptar =
      new forms::CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(Tw(3473, 4650, 2055, 495));
  CmdCancelar =
      new forms::CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(Tw(6113, 4650, 2055, 495));
  int orden = 0;
  // The order of this list is the tab order, from 0 to 5; ApplyTabIndex has to follow, once the
  // properties are set.
  for (QWidget* w : std::initializer_list<QWidget*>{TxtNombre, TxtNumero, CmdBuscar, ListView1,
                                                    CmdAceptar, CmdCancelar})
    w->setProperty("TabIndex", orden++);
  ApplyTabIndex();
}

void FrmConsComprobantes::Conecta() {
  for (forms::TextBox* caja : {TxtNombre, TxtNumero}) {
    forms::ControlEvents* ev = forms::Events(caja);
    connect(ev, &forms::ControlEvents::GotFocus, this, [this, caja] { SeleccionaCaja(caja); });
    // Enter moves from the name box to the number box and from there to the search button; it does
    // not run the query itself.
    connect(ev, &forms::ControlEvents::KeyPress, this, [this, caja](int& k) {
      if (k != 13) return;
      k = 0;
      SetFocusTo(caja == TxtNombre ? static_cast<QWidget*>(TxtNumero) : CmdBuscar);
    });
  }
  connect(CmdBuscar, &forms::CommandButton::Click, this, [this] { ConsultaCptes(); });
  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { Aceptar(); });
  connect(CmdCancelar, &forms::CommandButton::Click, this, [this] { Cancelar(); });
  connect(ListView1, &grid::FlexGridView::DblClick, this, [this] {
    // Row 0 is the header, so double-clicking it must not accept.
    if (ListView1->MouseRow() >= 1) Aceptar();
  });
  connect(ListView1, &grid::FlexGridView::Click, this, [this] { ClickLista(); });
  connect(ListView1, &grid::FlexGridView::KeyDown, this, [this](int& k, int) {
    if (k != 13) return;
    k = 0;
    Aceptar();
  });
  connect(ListView1, &grid::FlexGridView::KeyPress, this, [this](int& k) {
    if (k != ' ' || !lista_.ConTildes() || lista_.Seleccion() < 0) return;
    k = 0;
    const int s = lista_.Seleccion();
    lista_.Tilda(s, !lista_.Fila(s).tildada);
    MuestraFilas();
  });
  // Grid row 1 is list row 0. The header row gives -1, which the list takes as no selection.
  connect(&ListView1->model(), &grid::FlexGrid::RowColChange, this, [this] {
    if (!pintando_) lista_.Selecciona(int(ListView1->model().Row()) - 1);
  });
  connect(&ListView1->model(), &grid::FlexGrid::SelChange, this, [this] {
    if (!pintando_) FilaEntera();
  });
  connect(this, &forms::Form::Unload, this, [this](int&) { Descarga(); });
}

void FrmConsComprobantes::SeleccionaCaja(forms::TextBox* caja) {
  caja->SetSelStart(0);
  // The prompt counts 20 characters and is selected on focus, so the first key typed replaces it.
  caja->SetSelLength(int(caja->Text().trimmed().size()));
}

void FrmConsComprobantes::Form_Load() {
  // The query comes first because the touch layout can only widen columns that already exist.
  ConsultaCptes();
  vb::IgnoreErrors([this] {
    const QString clave = QStringLiteral("SABO_USATOUCH_") + gEntorno().ObtieneNombreEquipo();
    // tactil_ must be set before the layout is applied, since FilaEntera does nothing without it.
    // An error while reading the setting is ignored and the normal layout stays.
    tactil_ = Cfg(clave).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    if (tactil_) AplicaDisenoTactil();
  });
}

void FrmConsComprobantes::ConsultaCptes() {
  // FilasNuevas lets events through in the middle of a run, so the search button can be clicked
  // again; that second call returns here.
  forms::ReentryGuard guardia(consultando_);
  if (!guardia) return;
  vb::IgnoreErrors([this] {
    gUtiles().AjustaFormulario(this, false);
    AsignaIconoFormulario(this);
  });
  // Counts the list rows already written to the grid; from 0, the next write starts at the first
  // row.
  mostradas_ = 0;
  corrida_ =
      vpick::ConsultaCptes({TC, TxtNombre->Text(), TxtNumero->Text()}, Filtro, lista_, *this);
  // Writes what came after the last FilasNuevas: with 120 rows shown and 150 in the list, rows 120
  // to 149. It also cuts the grid to the list's length, down to the header alone when the list is
  // empty.
  VuelcaFilas(mostradas_);
  // the list control selects its first row
  if (lista_.Filas() > 0 && lista_.Seleccion() < 0) lista_.Selecciona(0);
  MuestraSeleccion();
}

void FrmConsComprobantes::Encolumnar() {
  grid::FlexGrid& g = ListView1->model();
  const vgrid::MedidaFormulario medida(this);
  const int extra = lista_.ConTildes() ? 1 : 0;
  const QVector<vpick::ColumnaLista>& cols = lista_.Columnas();
  // Pixels of a full date and time plus 12 of margin, times 15 to match the units of medida.X: a
  // text 130 pixels wide gives (130 + 12) * 15 = 2130.
  const long anchoFecha =
      (QFontMetrics(ListView1->font()).horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) +
       12) *
      15;
  pintando_ = true;
  g.SetRedraw(false);
  // The header row is released while the grid is cut to one cell and cleared, and fixed again
  // after the columns are written.
  g.SetFixedRows(0);
  g.SetRows(1);
  g.SetCols(1);
  g.Clear();
  if (extra) g.SetColWidth(0, 300);
  vb::RunSteps(
      0, int(cols.size()) - 1,
      [&](int& c) {
        // The grid grows one column per step; with ticks, column 0 is the box and list column c
        // lands on c + 1.
        g.SetCols(c + 1 + extra);
        g.SetTextMatrix(0, c + extra, cols[c].titulo);
        // the list's columns are left-aligned, amounts and numbers too
        g.SetColAlignment(c + extra, grid::flexAlignLeftCenter);
        long ancho = medida.X(cols[c].letras);
        // A date column shows a recording time too: its letters do not hold one in a font
        // whose digits are wider than the original's.
        if (cols[c].orden == vpick::Orden::Fecha) ancho = std::max(ancho, anchoFecha);
        g.SetColWidth(c + extra, ancho);
      },
      [](int) { return vgrid::RespondeErrorDatos(QStringLiteral("Encolumnar")); });
  g.SetFixedRows(1);
  g.SetRedraw(true);
  pintando_ = false;
}

void FrmConsComprobantes::AplicaDisenoTactil() {
  QFont f(QStringLiteral("Arial"), 14);
  f.setBold(true);
  ListView1->setFont(f);
  grid::FlexGrid& g = ListView1->model();
  static const long kAnchos[] = {2200, 3000, 1000, 3500, 3500, 2500};
  const int extra = lista_.ConTildes() ? 1 : 0;
  for (int c = 0; c < 6; ++c)
    if (c + extra < g.Cols()) g.SetColWidth(c + extra, kAnchos[c]);
  // full-row selection, still shown while the focus is elsewhere
  ListView1->setProperty("SelectionMode", grid::flexSelectionByRow);
  FilaEntera();
  setFixedWidth(PixelsOf(13730));
  ListView1->resize(PixelsOf(13730 - 100), ListView1->height());
}

void FrmConsComprobantes::Aceptar() {
  const vpick::Respuesta r = vpick::Acepta(lista_, corrida_.tipo.tipo);
  // The number is replaced even when no row is selected, and is then empty; the other two change
  // only if the rules gave them a value. The answer has to be taken before unloading, because
  // Descarga empties the list.
  NroComprobante = r.NroComprobante;
  if (r.IdComplemento) IdComplemento = *r.IdComplemento;
  if (r.Proveedor) Proveedor = *r.Proveedor;
  UnloadForm();
}

// Leaves the answer members as they were.
void FrmConsComprobantes::Cancelar() { UnloadForm(); }

// Empties the list and cuts the grid to its header, but keeps the answer members, which the caller
// still has to read.
void FrmConsComprobantes::Descarga() {
  lista_.Vacia(lista_.ConTildes());
  mostradas_ = 0;
  VuelcaFilas(0);
  Hide();
}

void FrmConsComprobantes::OrdenaColumna(int columna) {
  if (!lista_.ClickEncabezado(columna)) return;
  MuestraFilas();
}

void FrmConsComprobantes::ClickLista() {
  const long fila = ListView1->MouseRow();
  const long col = ListView1->MouseCol();
  const int extra = lista_.ConTildes() ? 1 : 0;
  if (fila == 0) {
    // Grid columns count from 0 and list columns from 1: grid column 2 is list column 3 without
    // ticks and 2 with them. A click above the tick boxes sorts nothing.
    if (col >= extra) OrdenaColumna(int(col) - extra + 1);
    return;
  }
  // The row is checked at both ends because Fila indexes the list without a check of its own.
  if (extra && col == 0 && fila >= 1 && fila <= lista_.Filas()) {
    lista_.Tilda(int(fila) - 1, !lista_.Fila(int(fila) - 1).tildada);
    MuestraFilas();
  }
}

void FrmConsComprobantes::FilasNuevas() {
  // Only the rows added since the last call are written; DoEvents then lets the window repaint
  // while the query goes on.
  VuelcaFilas(mostradas_);
  forms::DoEvents();
}
