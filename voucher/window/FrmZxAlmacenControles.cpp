// The window's controls as designed: names, captions, tags, lengths and places (twips / 15).
#include "voucher/window/FrmZxAlmacen.h"

#include "ui/common/FuentesLinux.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"
#include "session/BarraEstado.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/commandbar/BolsaPropiedades.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/FuentesLinux.h"
#include "ui/common/PaletaControles.h"
#include "voucher/grid/BarraInfoStock.h"
#include "voucher/grid/Columnas.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMap>

#include <QMenu>
#include <algorithm>

namespace vwin {

namespace {

// Design positions are twips; the screen has 15 twips a pixel.
QRect Tw(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

// One row for each header box; the row's position in kCampos is the control's index in txtFields.
// CreaCabecera, OrdenTabulacionDiseno and the tooltip code use fixed numbers (7 for the remarks,
// 12 for the supplier), so a new row belongs at the end; one put in the middle would shift them.
struct CampoDiseno {
  const char* dataField;
  const char* tag;
  int maxLength;
  // Already in pixels and relative to the frame that holds the box, so no menu height is added to
  // it: Tw(1800, 240, 600, 300) is x 120, y 16, 40 by 20.
  QRect lugar;
};

// txtFields(0..12) in index order. F5 on the number opens the voucher picker of the type.
const CampoDiseno kCampos[] = {
    {"SUCURSAL", "", 4, Tw(1800, 240, 600, 300)},
    {"NUMERO", "COMPROBANTES", 8, Tw(2430, 240, 1100, 300)},
    {"LETRA", "", 1, Tw(3560, 240, 300, 300)},
    {"FECHA", "Fecha", 10, Tw(1800, 600, 1200, 300)},
    {"IdMotivoStock", "V_TA_MotivoStock", 4, Tw(1800, 960, 600, 300)},
    {"IdDeposito", "V_TA_Deposito", 4, Tw(5400, 600, 600, 300)},
    {"IdDepositoDestino", "V_TA_Deposito", 4, Tw(5400, 960, 600, 300)},
    {"ControladoPor", "", 50, Tw(1500, 120, 5000, 300)},
    {"TC_Origen", "V_TA_Cpte", 100, Tw(5800, 240, 520, 300)},
    {"LETRA_O", "", 1, Tw(8080, 240, 300, 300)},
    {"NUMERO_O", "", 8, Tw(6950, 240, 1100, 300)},
    {"SUCURSAL_O", "", 4, Tw(6350, 240, 570, 300)},
    {"CuentaProveedor", "vt_proveedores", 15, Tw(7250, 960, 1250, 300)},
};

}  // namespace

// Builds the controls in an order that the parts depend on. The menu comes first because its
// height shifts everything placed directly on the window, the footer frame comes before the header
// because one header field lives in it, and the tab order comes last because it needs the boxes,
// the grid and its edit box to exist.
void FrmZxAlmacen::CreaControles() {
  setObjectName(QStringLiteral("FrmZxAlmacen"));
  setWindowTitle(QStringLiteral("Kardelia"));
  SetKeyPreview(true);
  resize(13830 / 15, 7590 / 15);
  CreaMenu();
  // Measured once: the menu bar lays its items out again at each measure.
  alturaMenu_ = MenuHeight();
  CreaBarra();
  // Has to exist before CreaCabecera, which makes txtFields(7) a child of it. CreaPie fills in the
  // rest later.
  FrmPie = new forms::Frame(QString(), this, QStringLiteral("FrmPie"));
  // Design positions start below the menu, so a direct child of the window is moved down by
  // alturaMenu_. Controls inside a frame move with the frame and must not be shifted again.
  FrmPie->setGeometry(Tw(0, 5850, 13700, 1200).translated(0, alturaMenu_));
  CreaCabecera();
  auto* grilla = new grid::FlexGrid(this);
  grilla->SetCols(vgrid::col::Columnas);
  // One fixed row for the headers and one free line under it.
  grilla->SetRows(2);
  grilla->SetFixedRows(1);
  Label2 = new forms::Label(QStringLiteral("&Artículos"), this, QStringLiteral("Label2"));
  Label2->setGeometry(Tw(0, 2160, 9975, 240).translated(0, alturaMenu_));
  MSFlexGrid2 = new grid::FlexGridView(this, grilla);
  MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
  MSFlexGrid2->setGeometry(Tw(0, 2400, 13700, 3400).translated(0, alturaMenu_));
  txtEdit2 = new forms::TextBox(this, QStringLiteral("txtEdit2"));
  txtEdit2->setFrame(false);
  txtEdit2->SetBackColor(0xD0FFFF);
  txtEdit2->hide();
  CreaPie();
  CreaPaneles();
  sbStatusBar = new BarraEstado(this);
  sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
  // Taken from the height set above: 7590 / 15 is 506, so the bar starts at 484 and fills the last
  // 22 pixels.
  sbStatusBar->setGeometry(0, height() - 22, width(), 22);
  OrdenTabulacionDiseno();
}

// Set after the form's style pass, which gives labels and boxes the theme's colours. The grid
// keeps the form's font: its column widths are measured in that font, and with this
// platform's fonts a larger size would cut headers such as "Cod.Proveedor".
void FrmZxAlmacen::ColoresPropios() {
  PintaEtiqueta(LblMensaje, QColor(0xC0, 0xFF, 0xFF), QColor(255, 0, 0));
  for (forms::Label* l : lblStockInfo.Members()) vgrid::PintaInfoStock(l);
  PintaFondoPanel(FrmMarca, QColor(0, 128, 0));
  barraStock->ColoresPropios();
}

// Enter and Tab walk the type, the voucher number, date, motive, deposits and supplier, then
// the lines; the origin voucher and the remarks last. A template moves the grid up to 3.
void FrmZxAlmacen::OrdenTabulacionDiseno() {
  CmbLista->setProperty("TabIndex", 0);
  // Indexes of txtFields, with -1 standing for the grid. The origin voucher goes 8, 11, 10, 9
  // because its boxes lie in that order from left to right (type, branch, number, letter), which
  // is not their index order.
  const int orden[] = {0, 1, 2, 3, 4, 5, 6, 12, -1, 8, 11, 10, 9, 7};
  // The type list holds 0 and the boxes count on from 5: branch 5, number 6, and so on to the
  // supplier at 12, the grid 13, txtEdit2 14, the origin voucher 15 to 18 and the remarks 19.
  int indice = 5;
  for (int i : orden) {
    QWidget* w = i < 0 ? static_cast<QWidget*>(MSFlexGrid2) : txtFields(i);
    w->setProperty("TabIndex", indice++);
    // The edit box takes the number straight after its grid, so the two stay neighbours wherever
    // -1 stands in the list.
    if (i < 0) txtEdit2->setProperty("TabIndex", indice++);
  }
  // Called once, when every control in the list has its number.
  ApplyTabIndex();
}

// Runs before alturaMenu_ is measured, so that the height read is that of the bar with its menu in
// it. F2 and Ctrl+B are the shortcuts given here; a new one must not repeat them.
void FrmZxAlmacen::CreaMenu() {
  MnuOperaciones = AddMenu(QStringLiteral("&Operaciones"));
  AddMenuItem(MnuOperaciones, QStringLiteral("MnuGrabar"), QStringLiteral("Grabar"),
              QKeySequence(Qt::Key_F2));
  MnuOperaciones->addSeparator();
  AddMenuItem(MnuOperaciones, QStringLiteral("MnuImportar2"),
              QStringLiteral("Insertar desde cargas anteriores"));
  AddMenuItem(MnuOperaciones, QStringLiteral("MnuInsertarBorrador"),
              QStringLiteral("Insertar Articulos utilizando el Borrador de Carga"),
              QKeySequence(Qt::CTRL | Qt::Key_B));
  MnuOperaciones->addSeparator();
  AddMenuItem(MnuOperaciones, QStringLiteral("MnuGrabarColumnas"),
              QStringLiteral("Grabar configuracion ancho columnas"));
  AddMenuItem(MnuOperaciones, QStringLiteral("MnuPedirVtoPerecederos"),
              QStringLiteral("Pedir &vencimiento productos perecederos"), QKeySequence(), true);
  AddMenuItem(MnuOperaciones, QStringLiteral("MnuSalir"), QStringLiteral("&Salir"));
}

// The bar is loaded as the form keeps it: the load takes the suite's icons from its image
// folder (PathSistema of KM000ZT.INI) and the style of its context, as any stored bar does.
void FrmZxAlmacen::CreaBarra() {
  UtilKor1 = new UtilKor(this);
  UtilKor1->setObjectName(QStringLiteral("UtilKor1"));
  UtilKor1->setGeometry(Tw(0, 0, 10095, 855).translated(0, alturaMenu_));
  // Stands in for the properties a stored form would hold. The bar reads them in a single call at
  // the end, so whatever it should know has to be written before that call.
  BolsaPropiedades bolsa;
  bolsa.WriteProperty(QStringLiteral("ItemHeight"), 600.0);
  bolsa.WriteProperty(QStringLiteral("IconPx"), 42);
  // Writes two entries for each name, with the suffixes Visible and Enabled: "Grabar" gives
  // GrabarVisible and GrabarEnabled. The names must therefore match the bar's property names
  // exactly.
  const auto estado = [&](std::initializer_list<const char*> nombres, bool visible,
                          bool habilitado) {
    for (const char* n : nombres) {
      bolsa.WriteProperty(QLatin1String(n) + QStringLiteral("Visible"), visible);
      bolsa.WriteProperty(QLatin1String(n) + QStringLiteral("Enabled"), habilitado);
    }
  };
  estado({"Nuevo", "Borrar", "Reporte", "Consultar", "Planilla", "Cancelar", "Grabar", "Cerrar"},
         true, true);
  // Hidden but left enabled, unlike the next group, which is both hidden and disabled.
  estado({"Cliente", "Pedido", "Remito", "Cajero", "UnidadNegocio", "Importar", "ProcesarIA",
          "Pantalla", "Impresora", "Compartir", "Ajustes"},
         false, true);
  estado({"Caja", "Cambiar", "Change", "Caus"}, false, false);
  // Comes last: properties written to the bag after this call would not be part of the load.
  UtilKor1->UserControl_ReadProperties(bolsa);
}

// Mixes two coordinate systems: the buttons parented to the window add arriba, while what sits in
// enc uses positions inside that frame. Moving a control from one parent to the other means
// changing its place as well.
void FrmZxAlmacen::CreaCabecera() {
  const int arriba = alturaMenu_;
  CmdCargar =
      new forms::CommandButton(QStringLiteral("&Cargar"), this, QStringLiteral("CmdCargar"));
  CmdCargar->setGeometry(Tw(10200, 120, 1200, 360).translated(0, arriba));
  CmdBorrador =
      new forms::CommandButton(QStringLiteral("&Borrador"), this, QStringLiteral("CmdBorrador"));
  CmdBorrador->setGeometry(Tw(11500, 120, 1200, 360).translated(0, arriba));
  CmdverScan =
      new forms::CommandButton(QStringLiteral("Ver Scan"), this, QStringLiteral("CmdverScan"));
  CmdverScan->setGeometry(Tw(12700, 120, 1000, 360).translated(0, arriba));
  CmdverScan->hide();

  auto* enc = FrmEnc.Load(0, new forms::Frame(QString(), this, QStringLiteral("FrmEnc")));
  enc->setGeometry(Tw(0, 840, 9975, 1335).translated(0, arriba));
  CmbLista = new forms::ComboBox(enc, QStringLiteral("CmbLista"));
  CmbLista->setGeometry(Tw(60, 0, 9800, 240));
  // Provisional: AcomodaTextos sets the list's font again once the form's style has been applied.
  CmbLista->setFont(QFont(QStringLiteral("Courier New"), 8));
  CmbLista->setToolTip(QStringLiteral("Comprobante a generar"));
  // Choosing a type starts the header again: the box left is not validated on the way (an
  // empty motive's message would swallow the click).
  forms::SetCausesValidation(CmbLista, false);
  // The same i picks the table row and loads the array element, which keeps txtFields and kCampos
  // in step. The bound comes from the table itself, so a row added at its end needs no change
  // here.
  for (int i = 0; i < int(std::size(kCampos)); ++i) {
    const CampoDiseno& d = kCampos[i];
    // The remarks box sits in the footer.
    const bool pie = i == 7;
    // The place in the table is read against the parent chosen here: for row 7, Tw(1500, 120,
    // 5000, 300) is a spot in FrmPie, beside its label "Observaciones:".
    auto* t = txtFields.Load(i, new forms::TextBox(pie ? static_cast<QWidget*>(FrmPie) : enc));
    t->SetDataField(QLatin1String(d.dataField));
    t->SetTag(QLatin1String(d.tag));
    t->SetMaxLength(d.maxLength);
    t->setGeometry(d.lugar);
  }
  txtFields(12)->setToolTip(
      QStringLiteral("Dato no obligatorio. Si no lo informa, el sistema tomará el proveedor "
                     "segun el articulo."));
  // Loaded at index 2 of its array, with no 0 or 1 beside it here; code that refers to this title
  // must ask for 2.
  lblTitulo.Load(2, new forms::Label(QStringLiteral("Nº de Comprobante"), enc))
      ->setGeometry(Tw(60, 240, 1700, 300));
  // Runs parallel to lugares: entry i of both makes Label5(i), and the loop below counts to 7, so
  // the two lists and that count change together.
  const char* etiquetas[] = {"Motivo Stock:",       "Fecha:", "Deposito:", "Deposito Destino:",
                             "Comprobante Origen:", "Numero", "Proveedor"};
  // A label has exactly the same y as the boxes of its row. AcomodaCabecera groups controls by y,
  // so a label set even one pixel off would form a row of its own and no longer push its box
  // aside.
  const QRect lugares[] = {Tw(60, 960, 1700, 300),   Tw(60, 600, 1700, 300),
                           Tw(4000, 600, 1350, 300), Tw(4000, 960, 1350, 300),
                           Tw(4150, 240, 1650, 300), Tw(6350, 600, 850, 300),
                           Tw(6350, 960, 900, 300)};
  for (int i = 0; i < 7; ++i)
    Label5.Load(i, new forms::Label(QString::fromUtf8(etiquetas[i]), enc))->setGeometry(lugares[i]);
  Label5(5)->hide();  // "Numero" has no box of its own: the deposit's name takes its place
  lblDescMotivo = new forms::Label(QStringLiteral("..."), enc, QStringLiteral("lblDescMotivo"));
  lblDescMotivo->setGeometry(Tw(2450, 960, 1500, 300));
  LblDescDeposito = new forms::Label(QStringLiteral("..."), enc, QStringLiteral("LblDescDeposito"));
  // beside the deposit's box, in its row
  LblDescDeposito->setGeometry(Tw(6050, 600, 2400, 300));
  LblES = new forms::Label(QStringLiteral("."), enc, QStringLiteral("LblES"));
  LblES->setGeometry(Tw(3870, 240, 280, 300));
  CmdCargarOrigen =
      new forms::CommandButton(QStringLiteral("Cargar >>"), enc, QStringLiteral("CmdCargarOrigen"));
  CmdCargarOrigen->setGeometry(Tw(8420, 240, 1000, 300));
  CmdDespacho = new forms::CommandButton(QStringLiteral("Lote/Despacho"), this,
                                         QStringLiteral("CmdDespacho"));
  CmdDespacho->setGeometry(Tw(8400, 2130, 1500, 270).translated(0, arriba));
}

namespace {

// A row that runs past the frame gives back the room its labels have beyond their captions,
// from the left; a description at its end is narrowed last.
void RecortaFila(QList<QWidget*>& fila, const QMap<QWidget*, int>& necesario, int limite,
                 QWidget* descripcionFinal) {
  // Pixels by which the row passes the limit. right() is the last pixel inside the control, hence
  // the + 1. The row must be sorted from left to right and not empty, since last() is taken as its
  // right end; when the row fits, the result is zero or less and nothing changes.
  int sobra = fila.last()->geometry().right() + 1 - limite;
  for (int i = 0; i < fila.size() && sobra > 0; ++i) {
    // Boxes and buttons have no entry in necesario: they are moved but keep their width.
    if (!necesario.contains(fila[i])) continue;
    // Takes no more than the label can spare. With 20 pixels too many, a label 113 wide that needs
    // 98 gives 15, and the next one with room to spare gives the other 5.
    const int quita = std::min(sobra, fila[i]->width() - necesario[fila[i]]);
    if (quita <= 0) continue;
    fila[i]->resize(fila[i]->width() - quita, fila[i]->height());
    // Everything to the right follows by the same amount, so the gaps between controls stay as
    // they were and the row's end comes nearer to the limit by quita.
    for (int j = i + 1; j < fila.size(); ++j) fila[j]->move(fila[j]->x() - quita, fila[j]->y());
    sobra -= quita;
  }
  // What the captions could not give comes out of the final description, which may then become
  // narrower than its text, down to zero width. A row that ends in another control keeps the
  // remaining overrun.
  if (sobra > 0 && fila.last() == descripcionFinal)
    descripcionFinal->resize(std::max(0, descripcionFinal->width() - sobra),
                             descripcionFinal->height());
}

}  // namespace

// Spaces out each header row for the fonts in use: it widens controls to fit their texts, pushes
// the ones after them to the right, and lets RecortaFila win back what passes the frame. It
// measures the present fonts and captions, so it has to run after the styling, as AcomodaTextos
// does.
void FrmZxAlmacen::AcomodaCabecera() {
  QWidget* enc = FrmEnc(0);
  QMap<int, QList<QWidget*>> filas;
  // Direct children only, because a widget inside another one has its x and y relative to that one
  // and would land in the wrong row. Hidden controls are found too and keep a place in their row.
  for (QWidget* w : enc->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != CmbLista &&
        (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w)))
      filas[w->y()].append(w);
  // First pixel past the usable width, two short of the frame's content edge, so it can be
  // compared with right() + 1.
  const int limite = enc->contentsRect().right() + 1 - 2;
  for (QList<QWidget*>& fila : filas) {
    // findChildren does not return controls by position, and the pass below only pushes what comes
    // later in the list, so it needs them from left to right.
    std::sort(fila.begin(), fila.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    QMap<QWidget*, int> necesario;  // the captions' widths
    // First x the next control may take, carried along the row.
    int libre = 0;
    for (QWidget* w : fila) {
      auto* lbl = qobject_cast<QLabel*>(w);
      const bool descripcion = w == lblDescMotivo || w == LblDescDeposito;
      if (lbl && descripcion) {
        // A description takes the room of its text; only the one at the row's end gives
        // room back when the row runs past the frame.
        necesario[w] = lbl->fontMetrics().horizontalAdvance(lbl->text()) + 4;
        // The width never drops below the designed one here, while necesario keeps the bare need.
        // The difference is what RecortaFila may take back: lblDescMotivo is designed 100 pixels
        // wide and can give up what its text leaves over.
        w->resize(std::max(w->width(), necesario[w]), w->height());
      } else if (lbl) {
        // The mark changes with the type: room for the widest of its texts.
        const QString texto = w == LblES ? QStringLiteral("[S]") : lbl->text();
        // The margin counts on both sides, and the 4 pixels added keep the last letter from
        // touching the edge.
        necesario[w] = lbl->fontMetrics().horizontalAdvance(texto) + 2 * lbl->margin() + 4;
        w->resize(std::max(w->width(), necesario[w]), w->height());
      } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        // Grows to the size Qt asks for its caption but is not noted in necesario, so it is not
        // narrowed later.
        w->resize(std::max(w->width(), b->sizeHint().width()), w->height());
      }
      // Moves only a control that would be overlapped or sit too close; one that already stands
      // clear keeps its designed place.
      if (w->x() < libre) w->move(libre, w->y());
      // Leaves 4 pixels after a label and 3 after the rest. A label at x 4 and 113 wide has
      // right() 116, so libre is 116 + 1 + 4 = 121, and the box designed at 120 moves one pixel.
      libre = w->geometry().right() + 1 + (lbl ? 4 : 3);
    }
    RecortaFila(fila, necesario, limite, LblDescDeposito);
  }
}

void FrmZxAlmacen::AcomodaTextos() {
  // The type list lines its codes up: a fixed-pitch font, set after the form's styling.
  QFont fija(FuenteLinux(QStringLiteral("Courier New")), 8);
  // If the named family is not installed, the hint makes Qt look for another monospaced font
  // instead of a proportional one, which would break the columns of the list.
  fija.setStyleHint(QFont::Monospace);
  fija.setFixedPitch(true);
  CmbLista->setFont(fija);
  // Widened to their captions in the styled font, never made narrower than designed. Their
  // neighbours are not moved.
  for (forms::CheckBox* c : {ChkStockDeposito, ChkBarCode, chkMarca, ChkCodigoBarra})
    c->resize(std::max(c->width(), c->sizeHint().width()), c->height());
  // After the fonts are final, since the rows are measured with them.
  AcomodaCabecera();
}

// Places are relative to FrmPie, so no menu height is added. The remarks box itself is already
// there, made by CreaCabecera. The status label, the stock panel, the message and the stock bar
// start hidden.
void FrmZxAlmacen::CreaPie() {
  picStatus = new forms::Label(QString(), FrmPie, QStringLiteral("picStatus"));
  picStatus->hide();
  Label1 = new forms::Label(QStringLiteral("Observaciones:"), FrmPie, QStringLiteral("Label1"));
  Label1->setGeometry(Tw(60, 120, 1400, 300));
  ChkStockDeposito = new forms::CheckBox(QStringLiteral("Stock del deposito actual"), FrmPie,
                                         QStringLiteral("ChkStockDeposito"));
  ChkStockDeposito->setGeometry(Tw(6600, 120, 2400, 300));
  ChkBarCode = new forms::CheckBox(QStringLiteral("Imprimir codigos de barra"), FrmPie,
                                   QStringLiteral("ChkBarCode"));
  ChkBarCode->setGeometry(Tw(9000, 120, 2400, 300));
  chkMarca = new forms::CheckBox(QStringLiteral("Marca"), FrmPie, QStringLiteral("chkMarca"));
  chkMarca->setGeometry(Tw(11400, 120, 900, 300));
  ChkCodigoBarra = new forms::CheckBox(QStringLiteral("Modalidad Lector Codigo de Barra"), FrmPie,
                                       QStringLiteral("ChkCodigoBarra"));
  ChkCodigoBarra->setGeometry(Tw(6600, 420, 3000, 300));
  StatusBar1 = new forms::StatusBar(FrmPie, QStringLiteral("StatusBar1"));
  StatusBar1->AddPanel(QStringLiteral("STOCK"));
  StatusBar1->hide();
  LblMensaje = new forms::Label(QString(), FrmPie, QStringLiteral("LblMensaje"));
  LblMensaje->setGeometry(Tw(60, 450, 6400, 300));
  LblMensaje->setAlignment(Qt::AlignCenter);
  QFont negrita = LblMensaje->font();
  negrita.setBold(true);
  LblMensaje->setFont(negrita);
  LblMensaje->hide();
  const char* tips[] = {"Presentación", "Marca", "Saldo de Stock", "Mensaje"};
  for (int i = 0; i < 4; ++i) {
    auto* l = lblStockInfo.Load(i, new forms::Label(QString(), FrmPie));
    l->setToolTip(QString::fromUtf8(tips[i]));
    // Four labels side by side, a step of 3400 for a width of 3300, which leaves 100 twips between
    // them. The last starts at 10260 and ends at 13560, inside the 13700 of the footer.
    l->setGeometry(Tw(60 + i * 3400, 800, 3300, 300));
  }
  barraStock = new vgrid::BarraInfoStock(FrmPie);
  barraStock->hide();
}

// Makes the side panels, the company's texts, the logos and the code drop-downs. The panels
// FrmMarca and FrmCB share the right part of the grid's area, so it matters that this runs after
// the grid is made: Qt stacks later siblings on top, and a panel made earlier would open behind
// the grid.
void FrmZxAlmacen::CreaPaneles() {
  FrmMarca = new forms::Frame(QString(), this, QStringLiteral("FrmMarca"));
  FrmMarca->setGeometry(Tw(10100, 2400, 3600, 1800).translated(0, alturaMenu_));
  TxtMarca_Nombre = new forms::TextBox(FrmMarca, QStringLiteral("TxtMarca_Nombre"));
  TxtMarca_Nombre->SetTag(QStringLiteral("Marca"));
  TxtMarca_CodArtProv = new forms::TextBox(FrmMarca, QStringLiteral("TxtMarca_CodArtProv"));
  TxtMarca_CodArtProv->SetTag(QStringLiteral("ArticuloMarca"));
  TxtMarca_Cantidad = new forms::TextBox(FrmMarca, QStringLiteral("TxtMarca_Cantidad"));
  CmdAceptarMarca = new forms::CommandButton(QStringLiteral("Agregar"), FrmMarca,
                                             QStringLiteral("CmdAceptarMarca"));
  LblDescArticulo = new forms::Label(QString(), FrmMarca, QStringLiteral("LblDescArticulo"));
  TxtMarca_Nombre->setGeometry(Tw(120, 240, 3300, 300));
  TxtMarca_CodArtProv->setGeometry(Tw(120, 600, 3300, 300));
  TxtMarca_Cantidad->setGeometry(Tw(120, 960, 1200, 300));
  CmdAceptarMarca->setGeometry(Tw(1500, 960, 1200, 300));
  LblDescArticulo->setGeometry(Tw(120, 1320, 3300, 300));
  FrmMarca->hide();
  auto* lista = new QListWidget(this);
  lista->setObjectName(QStringLiteral("ListBuscaTextual"));
  lista->hide();
  ListBuscaTextual = lista;

  FrmCB = new forms::Frame(QString(), this, QStringLiteral("FrmCB"));
  FrmCB->setGeometry(Tw(10100, 4300, 3600, 1300).translated(0, alturaMenu_));
  TxtAux1 = new forms::TextBox(FrmCB, QStringLiteral("TxtAux1"));
  TxtAux1->SetDataField(QStringLiteral("codigo"));
  TxtAux2 = new forms::TextBox(FrmCB, QStringLiteral("TxtAux2"));
  TxtAux2->SetDataField(QStringLiteral("Cantidad"));
  LblDescAux = new forms::Label(QString(), FrmCB, QStringLiteral("LblDescAux"));
  CmdCerrarAux =
      new forms::CommandButton(QStringLiteral("X"), FrmCB, QStringLiteral("CmdCerrarAux"));
  CmdCerrarAux->setToolTip(QStringLiteral("Información de Reposición"));
  FrmCB->hide();

  const int tamanos[] = {14, 12, 12};
  for (int i = 0; i < 3; ++i) {
    // Empty until Form_Load writes the company's name in 0, its address and telephone in 1 and the
    // window's purpose in 2.
    auto* l = LblEmpresa.Load(i, new forms::Label(QString(), this));
    l->setAlignment(Qt::AlignCenter);
    // The second and third texts carry line breaks, and a long address has to fold within the
    // width of the column.
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(i == 0 ? 13.5 : tamanos[i]);
    f.setBold(i == 0);
    l->setFont(f);
    // Stacked without gaps, 450 twips each, at 900, 1350 and 1800.
    l->setGeometry(Tw(10100, 900 + i * 450, 3600, 450).translated(0, alturaMenu_));
  }
  imglogo = new forms::PictureBox(this, QStringLiteral("imglogo"));
  imglogo->hide();
  PicLogo = new forms::PictureBox(this, QStringLiteral("PicLogo"));
  PicLogo->setGeometry(Tw(12300, 0, 1400, 855).translated(0, alturaMenu_));
  BusquedaCodigo1 = new BusquedaCodigo(this, QStringLiteral("BusquedaCodigo1"));
  BusquedaCodigo1->hide();
  BusquedaCodigo2 = new BusquedaCodigo(this, QStringLiteral("BusquedaCodigo2"));
  BusquedaCodigo2->hide();
  // The drop-downs take the focus from the box they serve without validating it.
  for (BusquedaCodigo* b : {BusquedaCodigo1, BusquedaCodigo2}) {
    forms::SetCausesValidation(b, false);
    // A click lands on a widget inside the drop-down, so the inner ones are marked as well. The
    // list is taken now: widgets added to the drop-down later would not carry the mark.
    for (QWidget* w : b->findChildren<QWidget*>()) forms::SetCausesValidation(w, false);
  }
}

}  // namespace vwin
