/*
 * Draws the list lookup and turns mouse and keyboard input into calls on ListaConsulta, which
 * holds the rows, the selection and the search texts. The answers come back through
 * FilasCambiaron, SeleccionCambio and TextoBusquedaCambio, which write to the grid and the boxes.
 * While they write, pintando_ is set, so that the signals they raise are not taken for the user's
 * input. Grid row 0 is the header, so data row n stands in grid row n + 1; with CheckBoxes a tick
 * column comes first and moves the others one to the right. Stored widths are in twips, and
 * PixelsOf turns them into pixels.
 */
#include "lookup/Lib_FrmCons3.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

#include "lookup/Lib_FrmCons3Nuevo.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"

using grid::PixelsOf;

namespace {

const QString kTildada = QStringLiteral("\u2611");
const QString kSinTilde = QStringLiteral("\u2610");

}  // namespace

// Only search box 0 is made here. CreaCajas adds the others once the columns are known.
Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("Lib_FrmCons3"));
  setWindowTitle(QStringLiteral("Consulta..."));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(PixelsOf(7245), PixelsOf(5115));
  // Lets the form see keys before the focused control does; the F12 handler at the end of the
  // constructor depends on it.
  SetKeyPreview(true);
  CmdNuevo = new forms::CommandButton(QStringLiteral("N&uevo"), this, QStringLiteral("CmdNuevo"));
  Label1 = new forms::Label(QStringLiteral("CONSULTA"), this, QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setAutoFillBackground(true);
  Label1->setStyleSheet(QStringLiteral("background-color: #FFC080;"));
  CmdTodos = new forms::CommandButton(QStringLiteral("&Marcar"), this, QStringLiteral("CmdTodos"));
  picFields = new QWidget(this);
  picFields->setObjectName(QStringLiteral("picFields"));
  CmbSearch.Load(0, new forms::ComboBox(picFields, QString(), forms::vbComboDropdown));
  CmbSearch(0)->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
  ListView1 = new grid::FlexGridView(picFields);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  // The chosen row shows whole, also while the search box has the focus.
  ListView1->setProperty("SelectionMode", grid::flexSelectionByRow);
  QFont letra = ListView1->font();
  letra.setBold(true);
  letra.setPointSize(10);
  ListView1->setFont(letra);
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  HScroll1->setSingleStep(PixelsOf(480));
  HScroll1->setPageStep(PixelsOf(480));
  Frame1 = new QWidget(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  CmdAceptar =
      new forms::CommandButton(QStringLiteral("&Aceptar"), Frame1, QStringLiteral("CmdAceptar"));
  CmdCancelar =
      new forms::CommandButton(QStringLiteral("&Cancelar"), Frame1, QStringLiteral("CmdCancelar"));
  CmdNueva = new forms::CommandButton(QStringLiteral("&Nueva Busqueda"), Frame1,
                                      QStringLiteral("CmdNueva"));
  CmdAceptar->SetDefault(true);
  CmdCancelar->SetCancel(true);
  ConectaCaja(0);

  connect(CmdAceptar, &forms::CommandButton::Click, this, [this] { Aceptar(); });
  connect(CmdCancelar, &forms::CommandButton::Click, this,
          [this] { vb::IgnoreErrors([this] { Cancelar(); }); });
  connect(CmdNueva, &forms::CommandButton::Click, this, [this] {
    NuevaBusqueda();
    SetFocusTo(CmbSearch(0));
  });
  connect(CmdTodos, &forms::CommandButton::Click, this, [this] { Marcar(); });
  connect(CmdNuevo, &forms::CommandButton::Click, this,
          [this] { vb::IgnoreErrors([this] { Nuevo(); }); });
  connect(ListView1, &grid::FlexGridView::KeyPress, this, [this](int& k) { TeclaLista(k); });
  // Insert and Delete are taken only when quantities are in use; otherwise k is left as it is for
  // the grid.
  connect(ListView1, &grid::FlexGridView::KeyDown, this, [this](int& k, int shift) {
    if ((k == grid::vbKeyInsert || k == grid::vbKeyDelete) && UsaCantidades) {
      TeclaCantidad(k, shift);
      k = 0;
    }
  });
  connect(ListView1, &grid::FlexGridView::Click, this, [this] { ClickLista(); });
  // Row 0 is the header, so a double click there must not accept the selected row.
  connect(ListView1, &grid::FlexGridView::DblClick, this, [this] {
    if (ListView1->MouseRow() >= 1) Aceptar();
  });
  // The header row is subtracted to get the data row. Selecciona calls SeleccionCambio, which
  // moves the grid's current cell again; the flag keeps that from coming back here.
  connect(&ListView1->model(), &grid::FlexGrid::RowColChange, this, [this] {
    if (!pintando_) ListaConsulta::Selecciona(int(ListView1->model().Row()) - 1);
  });
  // Moves the whole panel, so the search boxes and the grid shift together and each box stays
  // above its column.
  connect(HScroll1, &QScrollBar::valueChanged, this,
          [this](int v) { picFields->move(-v, picFields->y()); });
  connect(this, &forms::Form::KeyDown, this, [this](int& k, int) {
    if (k == grid::vbKeyF12 && ReportaFaltante()) k = 0;
  });
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

// Must run once for each box, since a second call would connect every signal twice. CreaCajas
// keeps to this by skipping boxes that exist.
void Lib_FrmCons3::ConectaCaja(int i) {
  forms::ComboBox* caja = CmbSearch(i);
  caja->setProperty("TabIndex", i);
  connect(caja, &forms::ComboBox::Change, this, [this, i] {
    if (!pintando_) CambiaTextoBusqueda(i, CmbSearch(i)->Text());
  });
  connect(caja, &forms::ComboBox::Click, this, [this, i] {
    if (!pintando_) CambiaTextoBusqueda(i, CmbSearch(i)->Text());
  });
  forms::ControlEvents* ev = forms::Events(caja);
  connect(ev, &forms::ControlEvents::GotFocus, this, [this, i] {
    // Stays set when the focus moves on to the list, so TeclaLista knows which box the typed
    // characters belong to.
    IndiceBusqueda = i;
    for (forms::ComboBox* c : CmbSearch.Members())
      c->setStyleSheet(c == CmbSearch(i) ? QStringLiteral("QComboBox { background: #00FFFF; }")
                                         : QStringLiteral("QComboBox { background: white; }"));
  });
  connect(ev, &forms::ControlEvents::KeyDown, this, [this, i](int& k, int) {
    if (k == grid::vbKeyF5) {
      BusquedaServidor(i);
      k = 0;
    } else if (k == grid::vbKeyDown || k == grid::vbKeyUp || k == grid::vbKeyPageDown ||
               k == grid::vbKeyPageUp) {
      SetFocusTo(ListView1);
      k = 0;
    } else if (k == grid::vbKeyReturn) {
      Aceptar();
      k = 0;
    }
  });
}

// Boxes are added but not destroyed: after five columns, a result with three leaves boxes 3 and 4
// hidden for later use. Box 0 stays visible even without columns.
void Lib_FrmCons3::CreaCajas() {
  for (int i = 1; i < Columnas().size(); ++i) {
    if (CmbSearch.Exists(i)) continue;
    CmbSearch.Load(i, new forms::ComboBox(picFields, QString(), forms::vbComboDropdown));
    CmbSearch(i)->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    ConectaCaja(i);
  }
  for (int i = 0; i <= CmbSearch.UBound(); ++i) {
    forms::ComboBox* c = CmbSearch(i);
    c->setVisible(i < Columnas().size() || i == 0);
    if (i < Columnas().size()) c->setProperty("DataField", Columnas()[i].campo);
  }
}

void Lib_FrmCons3::LlenaGrilla() {
  grid::FlexGrid& g = ListView1->model();
  const int extra = ColumnaTilde();
  // A computed column is never narrower than its header at the list's font ("IDMOTIVOSTOCK"
  // over a code of four): the search boxes follow the widths. A stored width is the user's.
  const QFontMetrics fm = ListView1->fontMetrics();
  // A header 100 pixels wide needs (100 + 10) * 15 = 1650 twips: a computed width of 900 grows to
  // 1650, and one of 2000 stays.
  for (ColumnaConsulta& c : Columnas())
    if (!c.guardado)
      c.ancho = std::max<long>(c.ancho, (fm.horizontalAdvance(c.encabezado) + 10) * 15);
  const std::vector<FilaConsulta>& filas = Filas();
  g.SetRedraw(false);
  // The header is unfixed while the counts change and fixed again once its row is there. The extra
  // row keeps row 0 in place even when no data came.
  g.SetFixedRows(0);
  g.SetFixedCols(0);
  g.SetCols(std::max<long>(1, Columnas().size() + extra));
  g.SetRows(long(filas.size()) + 1);
  g.SetFixedRows(1);
  g.Clear();
  // Ubica moves the search boxes right by the same 300 twips; the two numbers must change
  // together.
  if (extra) g.SetColWidth(0, 300);
  for (int c = 0; c < Columnas().size(); ++c) {
    g.SetTextMatrix(0, c + extra, Columnas()[c].encabezado);
    g.SetColWidth(c + extra, Columnas()[c].ancho);
  }
  for (long r = 0; r < long(filas.size()); ++r) {
    const FilaConsulta& f = filas[r];
    if (extra) g.SetTextMatrix(r + 1, 0, f.tildada ? kTildada : kSinTilde);
    // Cells beyond the last column are left out and missing ones stay blank. The blanks are cut
    // only for display: Filas() keeps the value that Aceptar returns.
    for (int c = 0; c < f.celdas.size() && c < Columnas().size(); ++c)
      g.SetTextMatrix(r + 1, c + extra, f.celdas[c].trimmed());
  }
  for (long r = 0; r < long(filas.size()); ++r) {
    // A negative colour means that the row has none of its own.
    if (filas[r].color < 0) continue;
    // Colour and bold apply to the current cell, so each one has to be visited, starting after the
    // tick column. This moves the current cell, which is why FilasCambiaron holds pintando_
    // meanwhile and calls SeleccionCambio afterwards.
    for (long c = extra; c < g.Cols(); ++c) {
      g.SetCurrentCell(r + 1, c);
      g.SetCellForeColor(filas[r].color);
      g.SetCellFontBold(true);
    }
  }
  g.SetRedraw(true);
}

// The order matters: the boxes must exist before their texts are set, SeleccionCambio needs the
// new grid rows, and Ubica reads which buttons are hidden.
void Lib_FrmCons3::FilasCambiaron() {
  pintando_ = true;
  CreaCajas();
  LlenaGrilla();
  // A text that is already right is not written again, as that would throw the cursor to the end
  // while the user edits in the middle.
  for (int i = 0; i < TextosBusqueda().size() && CmbSearch.Exists(i); ++i)
    if (CmbSearch(i)->Text() != TextosBusqueda()[i]) CmbSearch(i)->setEditText(TextosBusqueda()[i]);
  setWindowTitle(Caption);
  CmdNueva->setVisible(MuestraNuevaBusqueda);
  CmdTodos->setVisible(CheckBoxes);
  pintando_ = false;
  SeleccionCambio();
  Ubica();
}

// A selection of -1, or a row the grid does not hold, leaves the grid as it is.
void Lib_FrmCons3::SeleccionCambio() {
  if (Seleccion() < 0 || Seleccion() + 1 >= ListView1->model().Rows()) return;
  pintando_ = true;
  grid::FlexGrid& g = ListView1->model();
  const long fila = Seleccion() + 1;
  g.SetCurrentCell(fila, ColumnaTilde());
  g.SetColSel(g.Cols() - 1);
  // A far row is brought near in one step: the view scrolls a row at a time.
  const long alto = std::max(1, PixelsOf(int(g.RowHeight(fila))));
  // With room for 10 rows and top row 1, choosing grid row 50 sets the top row to 50 - 10 + 1 =
  // 41. A row above the top becomes the top row itself. ShowCurrentCell then settles what is left.
  const long visibles = std::max(1L, long(ListView1->viewport()->height()) / alto);
  if (fila < g.TopRow())
    g.SetTopRow(fila);
  else if (fila >= g.TopRow() + visibles)
    g.SetTopRow(std::max(g.FixedRows(), fila - visibles + 1));
  ListView1->ShowCurrentCell();
  pintando_ = false;
}

void Lib_FrmCons3::TextoBusquedaCambio(int caja) {
  if (!CmbSearch.Exists(caja) || caja >= TextosBusqueda().size()) return;
  pintando_ = true;
  CmbSearch(caja)->setEditText(TextosBusqueda()[caja]);
  pintando_ = false;
}

void Lib_FrmCons3::AlOcultar() { Hide(); }

// The keyboard goes to the search box at once: typed text searches and Enter accepts.
void Lib_FrmCons3::showEvent(QShowEvent* event) {
  forms::Form::showEvent(event);
  // The remembered index is clamped to the boxes that exist, and a box hidden for lack of a column
  // does not get the focus.
  const int caja = std::clamp(IndiceBusqueda, 0, int(CmbSearch.UBound()));
  if (CmbSearch.Exists(caja) && CmbSearch(caja)->isVisible()) CmbSearch(caja)->setFocus();
}

// Lays out the window from the measures of CalcularAncho. It runs after new rows and on every
// resize, so it must give the same result when repeated.
void Lib_FrmCons3::Ubica() {
  const QScreen* s = QGuiApplication::primaryScreen();
  const long pantalla = s ? long(s->geometry().width()) * 15 : 15360;
  const MedidasLista m = CalcularAncho(pantalla);
  const int extra = CheckBoxes ? PixelsOf(300) : 0;
  for (int i = 0; i < m.cajas.size() && CmbSearch.Exists(i); ++i)
    CmbSearch(i)->setGeometry(extra + PixelsOf(m.cajas[i].first), 0,
                              std::max(10, PixelsOf(m.cajas[i].second)), PixelsOf(315));
  HScroll1->setMaximum(PixelsOf(m.maximoScroll));
  // A width set beforehand, as the choosers do, goes before the computed one. It is applied only
  // while the window is hidden, so the size the user drags it to is kept.
  const long ventana = AnchoVentana > 0 ? AnchoVentana : m.anchoVentana;
  // Never narrower than 3000 twips: below that Aceptar and Cancelar cannot stand apart.
  if (!isVisible()) resize(std::max(PixelsOf(ventana), PixelsOf(3000)), height());
  const int w = width(), h = height();
  const int boton = PixelsOf(375);
  CmdNuevo->setGeometry(0, 0, PixelsOf(1095), boton);
  Label1->setGeometry(PixelsOf(1080), 0, w - PixelsOf(1080), boton);
  CmdTodos->setGeometry(PixelsOf(1680), 0, PixelsOf(1455), boton);
  const int anchoPic = std::max(w, extra + PixelsOf(m.anchoPicture));
  // Keeps its own x, which is the scroll position set by HScroll1.
  picFields->setGeometry(picFields->x(), boton, anchoPic, h - boton - PixelsOf(800));
  ListView1->setGeometry(0, PixelsOf(360), std::max(w, extra + PixelsOf(m.anchoLista)),
                         picFields->height() - PixelsOf(360));
  // The lowest 800 twips are shared out: the scroll bar covers 800 to 545 from the bottom edge,
  // the buttons 520 to 145.
  HScroll1->setGeometry(0, h - PixelsOf(800), w, PixelsOf(255));
  Frame1->setGeometry(0, h - PixelsOf(520), w, boton);
  // Asks isHidden because isVisible is false for every child until the window itself is shown.
  const BotonesLista b = UbicaBotones(long(w) * 15, 1695, !CmdNueva->isHidden());
  CmdAceptar->setGeometry(PixelsOf(b.izqAceptar), 0, PixelsOf(b.anchoAceptar), boton);
  CmdCancelar->setGeometry(PixelsOf(b.izqCancelar), 0, PixelsOf(b.anchoCancelar), boton);
  CmdNueva->setGeometry(PixelsOf(b.izqNueva), 0, PixelsOf(1695), boton);
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  vb::IgnoreErrors([this] { Ubica(); });
}

// ShowModal returns once Aceptar or Cancelar has hidden the window through AlOcultar, so Descarga
// still finds the grid as the user left it.
void Lib_FrmCons3::Mostrar() {
  FilasCambiaron();
  ShowModal();
  Descarga();
}

// What the dialog does as it goes: the widths the columns have now are kept when asked.
void Lib_FrmCons3::Descarga() {
  UsarUDBC = false;
  const grid::FlexGrid& g = ListView1->model();
  for (int c = 0; c < Columnas().size() && c + ColumnaTilde() < g.Cols(); ++c)
    Columnas()[c].ancho = g.ColWidth(c + ColumnaTilde());
  // A failure to store the widths ends in a message and leaves the user's choice intact, while
  // EndOfProgram goes on to the caller.
  try {
    GrabaAnchosLista();
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (const vb::RuntimeError& e) {
    dialogs::MsgBox(e.Description, dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
  }
}

// Characters typed into the list are the ones the user typed (the keypad's digits are
// digits, function keys type nothing), and go to the search box that last had the focus.
void Lib_FrmCons3::TeclaLista(int& keyAscii) {
  if (keyAscii == 13) {
    keyAscii = 0;
    Aceptar();
    return;
  }
  if (keyAscii == 27) {
    keyAscii = 0;
    Cancelar();
    return;
  }
  if (keyAscii == ' ' && CheckBoxes) {
    // The tick is changed in the data and the grid is then rebuilt from it.
    if (Seleccion() >= 0) Filas()[Seleccion()].tildada = !Filas()[Seleccion()].tildada;
    FilasCambiaron();
    keyAscii = 0;
    return;
  }
  const int caja = std::min(IndiceBusqueda, int(CmbSearch.UBound()));
  // Backspace only moves the focus to the box; it deletes nothing by itself.
  if (keyAscii == 8) {
    SetFocusTo(CmbSearch(caja));
    keyAscii = 0;
    return;
  }
  if (keyAscii >= 32) {
    TeclaEnLista(QString(QChar(keyAscii)));
    SetFocusTo(CmbSearch(caja));
    // The cursor goes to the end with nothing selected, so the next character follows the first
    // instead of replacing it.
    if (QLineEdit* e = CmbSearch(caja)->lineEdit()) e->end(false);
    keyAscii = 0;
  }
}

void Lib_FrmCons3::ClickLista() {
  const long fila = ListView1->MouseRow();
  const long col = ListView1->MouseCol();
  if (fila == 0) {
    // ClickEncabezado gets a column number counted from 1: grid column 2 is passed as 3 without
    // ticks and as 2 with them, and the header of the tick column as 0.
    vb::IgnoreErrors([&] { ClickEncabezado(int(col) - ColumnaTilde() + 1); });
    return;
  }
  // Changes the data and just this one cell, so the selection and the scroll position stay as they
  // are.
  if (CheckBoxes && col == 0 && fila >= 1 && fila <= long(Filas().size())) {
    Filas()[fila - 1].tildada = !Filas()[fila - 1].tildada;
    ListView1->model().SetTextMatrix(fila, 0, Filas()[fila - 1].tildada ? kTildada : kSinTilde);
  }
}

void Lib_FrmCons3::Nuevo() { AbreMantenimiento(TablaConsulta()); }
