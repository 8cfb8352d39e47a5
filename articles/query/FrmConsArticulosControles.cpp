// The design of the article query window: every control at its design place (twips).

#include "articles/dialogs/Geometria.h"
#include "articles/query/FrmConsArticulos.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "session/BarraEstado.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace forms;

namespace {

// Builds the controls of the article query window and places them in twips, partly from the boxes
// in diseno_ and partly from numbers written here. creaControles runs the builders in order;
// creaArboles goes on to creaFiltros, and creaListas hands its tab pages to creaCatalogo,
// creaCantidad and creaSeleccion, so a container exists before its children. The pointers are kept
// in members that conectaEventos and the detail code dereference, so this must run before them.
// The numbered text boxes share one array, txtFields: prices take slots 3, 7 and 8, the draft 9
// and 10, the filters the rest up to 11.
void coloca(QWidget* w, const consulta::Caja& c) {
  w->setGeometry(RectTwips(int(c.Left), int(c.Top), int(c.Width), int(c.Height)));
  // Qt remembers an explicit hide, so a control hidden by its design box stays hidden when its
  // parent is shown; a visible one appears only with its parent.
  w->setVisible(c.Visible);
}

// The design box decides the visibility as well as the place. The name passes through
// QLatin1String, so keep it plain ASCII; the title is a QString and may carry accents.
CommandButton* boton(QWidget* padre, const char* nombre, const QString& titulo,
                     const consulta::Caja& c) {
  auto* b = new CommandButton(titulo, padre, QLatin1String(nombre));
  coloca(b, c);
  return b;
}

// The parent owns the tree, so nobody deletes it by hand. No geometry is set here, because these
// trees have no design box of their own.
QTreeWidget* arbol(QWidget* padre, const char* nombre) {
  auto* t = new QTreeWidget(padre);
  t->setObjectName(QLatin1String(nombre));
  t->setHeaderHidden(true);
  t->setRootIsDecorated(true);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);  // no in-place label edit
  return t;
}

}  // namespace

// Meant to run once, with diseno_ already filled: a second run would point the members at new
// controls while the old ones stayed on the window as its children.
void FrmConsArticulos::creaControles() {
  // Creation order is the tab order and the stacking order of the design: keep it.
  creaBotones();
  creaBusquedas();
  creaPrecios();
  creaArboles();
  creaListas();
  creaSimilares();
  creaDetalle();
  sbStatusBar = new BarraEstado(this);
  sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
  // Hidden carrier for the code of the article in the detail: MuestraDatosArticulo writes it and
  // AbrePrograma reads it.
  TxtOculto = new TextBox(this, QStringLiteral("TxtOculto"));
  TxtOculto->setVisible(false);
}

// These controls are direct children of the window, so their boxes count from its top-left corner.
// The ampersands mark Alt keys, while "F2" and "F5" in the captions are only text and bind nothing
// here.
void FrmConsArticulos::creaBotones() {
  const consulta::DisenoConsulta& d = diseno_;
  cmdDescargar = boton(this, "cmdDescargar", QStringLiteral("Descargar Imagenes"), d.cmdDescargar);
  CmdAceptaCierra =
      boton(this, "CmdAceptaCierra", QStringLiteral("F2-Aceptar y Cerrar"), d.CmdAceptaCierra);
  CmdConsultar = boton(this, "CmdConsultar", QStringLiteral("F5 C&onsulta"), d.cmdConsultar);
  CmdExpExcel = boton(this, "CmdExpExcel", QStringLiteral("&Exportar Excel"), d.CmdExpExcel);
  CmdExpExcel->setToolTip(QStringLiteral("Exportar a Excel"));
  CmdCancelar = boton(this, "CmdCancelar", QStringLiteral("&Cerrar"), d.cmdCancelar);
  cmdAsignarImagenes =
      boton(this, "cmdAsignarImagenes", QStringLiteral("Avanzado"), d.cmdAsignarImagenes);
  // Switches between the detail picture and the catalogue picture: MuestraDatosArticulo reads it
  // as 1 for catalogue, and a click on it runs Form_Resize.
  chkImagenes = new CheckBox(QStringLiteral("Modo catálogo"), this, QStringLiteral("chkImagenes"));
  coloca(chkImagenes, d.chkImagenes);
}

// The barcode box and the quick search by description.
void FrmConsArticulos::creaBusquedas() {
  const consulta::DisenoConsulta& d = diseno_;
  FrmBC = new Frame(QStringLiteral("Codigo de barra"), this, QStringLiteral("FrmBC"));
  coloca(FrmBC, d.FrmBC);
  TxtBarCode = new TextBox(FrmBC, QStringLiteral("TxtBarCode"));
  // Inside a frame the place counts from the frame's corner, not the window's. The 300 twips at
  // the top (20 pixels at 96 dpi) leave room for the frame's title.
  TxtBarCode->setGeometry(RectTwips(120, 300, 1935, 315));
  TxtBarCode->setToolTip(QStringLiteral("Ingrese el texto a buscar y pulse enter"));
  FrmBuscar = new Frame(QStringLiteral("Busqueda Rápida por Descripción"), this,
                        QStringLiteral("FrmBuscar"));
  coloca(FrmBuscar, d.FrmBuscar);
  TxtBusqueda = new TextBox(FrmBuscar, QStringLiteral("TxtBusqueda"));
  TxtBusqueda->setGeometry(RectTwips(120, 300, 2175, 315));
  TxtBusqueda->setToolTip(QStringLiteral("Ingrese el texto a buscar y pulse enter"));
  CmdAceptarBusqueda =
      new CommandButton(QStringLiteral("OK"), FrmBuscar, QStringLiteral("CmdAceptarBusqueda"));
  // The three controls share one row: the box ends at 120 + 2175 = 2295, OK runs from 2340 to
  // 2715, and X starts at 2730. Widening one means moving those to its right.
  CmdAceptarBusqueda->setGeometry(RectTwips(2340, 300, 375, 315));
  CmdCerrarBusqueda =
      new CommandButton(QStringLiteral("X"), FrmBuscar, QStringLiteral("CmdCerrarBusqueda"));
  CmdCerrarBusqueda->setGeometry(RectTwips(2730, 300, 315, 315));
}

// The price boxes in the top-left corner, each with its design text "1".
void FrmConsArticulos::creaPrecios() {
  // One row for each price box. The index is its slot in txtFields and the field name is how other
  // code finds it, as CargaArticulosSimilares does with "LISTA"; changing either breaks those
  // lookups.
  struct Precio {
    int indice;
    const char *campo, *tag, *titulo;
    int left;
  } precios[] = {{7, "LISTA", "V_MA_PRECIOSCAB", "Lista", 60},
                 {3, "CLASE", "", "Clase", 1260},
                 {8, "CVENTA", "V_TA_Cpra_Vta", "C.Vta", 2460}};
  for (const Precio& p : precios) {
    auto* l = new Label(QLatin1String(p.titulo), this, QStringLiteral("lblPrecio%1").arg(p.indice));
    // The left values step by 1200: for LISTA the label runs from 60 to 660 and the box from 660
    // to 1200, which leaves 60 before the next label at 1260.
    l->setGeometry(RectTwips(p.left, 60, 600, 255));
    // Load files the new box under its number and hands it back, so it can be set up here and
    // reached later as txtFields(7).
    auto* t = txtFields.Load(p.indice, new TextBox(this));
    t->setGeometry(RectTwips(p.left + 600, 30, 540, 285));
    t->SetDataField(QLatin1String(p.campo));
    t->SetTag(QLatin1String(p.tag));
    t->SetText(QStringLiteral("1"));
  }
  // Slot 7 is the LISTA box, so these lines must follow the loop that loads it.
  txtFields(7)->setMaxLength(4);
  txtFields(7)->setToolTip(
      QStringLiteral("Si no informa la lista, se toma el Maestro de Articulos"));
  // The three description labels start without text. This one lies under the price boxes and ends
  // at 3660, just before the other two, which are stacked from 3700.
  LblDescCondicionVenta = new Label(QString(), this, QStringLiteral("LblDescCondicionVenta"));
  LblDescCondicionVenta->setGeometry(RectTwips(60, 360, 3600, 255));
  LblDescLPrecios = new Label(QString(), this, QStringLiteral("LblDescLPrecios"));
  LblDescLPrecios->setGeometry(RectTwips(3700, 60, 2400, 255));
  LblDescClasePrecio = new Label(QString(), this, QStringLiteral("LblDescClasePrecio"));
  LblDescClasePrecio->setGeometry(RectTwips(3700, 360, 2400, 255));
}

// The category and family trees, with the advanced filters beside them.
void FrmConsArticulos::creaArboles() {
  const consulta::DisenoConsulta& d = diseno_;
  SSTab1 = new TabStrip(this, QStringLiteral("SSTab1"));
  coloca(SSTab1, d.SSTab1);
  // A QTabWidget reports a change of current page when its first page is added. conectaEventos
  // needs SSTab1 to exist, so it connects later and Encolumnar does not run while the window is
  // being built.
  TreeView1 = arbol(SSTab1->AddTab(QStringLiteral("&Rubros")), "TreeView1");
  TreeView2 = arbol(SSTab1->AddTab(QStringLiteral("&Familias")), "TreeView2");
  // The filter frame is a child of the window, not of a tab page, so it stays when the user
  // changes trees. Built after SSTab1, it also stacks above it.
  creaFiltros();
}

// The article list with its catalog and quantity panels, and the draft's tab.
void FrmConsArticulos::creaListas() {
  const consulta::DisenoConsulta& d = diseno_;
  SSTab2 = new TabStrip(this, QStringLiteral("SSTab2"));
  coloca(SSTab2, d.SSTab2);
  // Both pages are made first so their order is fixed; each is then passed as the parent of what
  // it holds.
  QWidget* articulos = SSTab2->AddTab(QStringLiteral("Artículos"));
  QWidget* borrador = SSTab2->AddTab(QStringLiteral("Borrador "));
  // A tree widget used as a flat table. Column 0 must hold the article code and column 1 the text
  // shown after it, since the event code reads them by position.
  ListView1 = new QTreeWidget(articulos);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  // Lets Qt measure one row and reuse its height, which holds only while the rows are equally
  // tall.
  ListView1->setUniformRowHeights(true);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  // A header emits sectionClicked only when its sections are clickable; without this line
  // ColumnClick would not be reached from the list.
  ListView1->header()->setSectionsClickable(true);
  ListView1->header()->setSortIndicatorShown(false);
  // The panels are built after the list on the same page, so they lie on top of it when shown.
  creaCatalogo(articulos);
  creaCantidad(articulos);
  creaSeleccion(borrador);
}

void FrmConsArticulos::creaCatalogo(QWidget* articulos) {
  const consulta::DisenoConsulta& d = diseno_;
  frmImgCatalogo =
      new Frame(QStringLiteral("Vista catálogo"), articulos, QStringLiteral("frmImgCatalogo"));
  coloca(frmImgCatalogo, d.frmImgCatalogo);
  PctImagenCat = new PictureBox(frmImgCatalogo, QStringLiteral("PctImagenCat"));
  PctImagenCat->SetStretch(true);
  coloca(PctImagenCat, d.PctImagenCat);
  // The plus and minus buttons step the number in txtCatcantidad by one, and "Agregar" takes the
  // current row of ListView1 with that quantity; conectaEventos ties them together.
  cmdCatAgregar = boton(frmImgCatalogo, "cmdCatAgregar", QStringLiteral("+"), d.cmdCatAgregar);
  cmdCatQuitar = boton(frmImgCatalogo, "cmdCatQuitar", QStringLiteral("-"), d.cmdCatQuitar);
  txtCatcantidad = new TextBox(frmImgCatalogo, QStringLiteral("txtCatcantidad"));
  coloca(txtCatcantidad, d.txtCatcantidad);
  // MuestraDatosArticulo sets the box back to "1" for each article, so a quantity does not carry
  // over to the next one.
  txtCatcantidad->SetText(QStringLiteral("1"));
  cmdCatAdd = boton(frmImgCatalogo, "cmdCatAdd", QStringLiteral("Agregar"), d.cmdCatAdd);
}

// The quantity panel of the selection; its boxes start below the frame's title.
void FrmConsArticulos::creaCantidad(QWidget* articulos) {
  // One panel serves both sources, the article list and the similar articles; MuestraCantidad sets
  // it up for either.
  FrmCantidad = new Frame(QStringLiteral("Cantidad"), articulos, QStringLiteral("FrmCantidad"));
  FrmCantidad->setGeometry(RectTwips(2400, 600, 4200, 1815));
  // Being visible is also the panel's "open" state: MuestraCantidad returns at once while it is
  // shown, so it has to start hidden.
  FrmCantidad->setVisible(false);
  LblDescripcion = new Label(QString(), FrmCantidad, QStringLiteral("LblDescripcion"));
  LblDescripcion->setGeometry(RectTwips(120, 480, 3960, 255));
  TxtCantidad = new TextBox(FrmCantidad, QStringLiteral("TxtCantidad"));
  TxtCantidad->setGeometry(RectTwips(120, 1020, 1200, 315));
  TxtUnidad = new TextBox(FrmCantidad, QStringLiteral("TxtUnidad"));
  TxtUnidad->setGeometry(RectTwips(1440, 1020, 720, 315));
  CmdAceptarCantidad = new CommandButton(QStringLiteral("&Aceptar"), FrmCantidad,
                                         QStringLiteral("CmdAceptarCantidad"));
  CmdAceptarCantidad->setGeometry(RectTwips(2400, 1020, 1200, 315));
  CmdCerrarCantidad = new CommandButton(QStringLiteral("&Cancelar"), FrmCantidad,
                                        QStringLiteral("CmdCerrarCantidad"));
  CmdCerrarCantidad->setGeometry(RectTwips(2400, 1380, 1200, 315));
  // Each heading is 240 high and ends where its control starts: 240 + 240 = 480 for the
  // description, 780 + 240 = 1020 for the two boxes. Move a heading and its control together.
  const struct {
    const char* titulo;
    int left, top, width;
  } encabezados[] = {{"Descripcion", 120, 240, 1200},
                     {"Cantidad", 120, 780, 1200},
                     {"Unidad Medida", 1440, 780, 1400}};
  // The labels are not kept in members: the frame owns them and only the names "Label5(0)" to
  // "Label5(2)" identify them. The bound must match the number of rows above.
  for (int i = 0; i < 3; ++i)
    (new Label(QLatin1String(encabezados[i].titulo), FrmCantidad,
               QStringLiteral("Label5(%1)").arg(i)))
        ->setGeometry(
            RectTwips(encabezados[i].left, encabezados[i].top, encabezados[i].width, 240));
  // A hidden flag, not a field: MuestraCantidad writes "1" when the article comes from the similar
  // ones and empties it when it comes from the list.
  TxtSimilarTmp = new TextBox(FrmCantidad, QStringLiteral("TxtSimilarTmp"));
  TxtSimilarTmp->setVisible(false);
}

// The grid gets no columns here; InicializaGridSimilares sets them at each load. The caption is a
// starting text that muestraArticuloDeLista replaces with the chosen code and description.
void FrmConsArticulos::creaSimilares() {
  const consulta::DisenoConsulta& d = diseno_;
  LblSimilares =
      new Label(QStringLiteral("Articulos Similares"), this, QStringLiteral("LblSimilares"));
  LblSimilares->setStyleSheet(QStringLiteral("color: white; background-color: green;"));
  coloca(LblSimilares, d.LblSimilares);
  MSFlexGrid1 = new grid::FlexGridView(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  coloca(MSFlexGrid1, d.MSFlexGrid1);
}

void FrmConsArticulos::creaFiltros() {
  FrmFiltros = new Frame(QStringLiteral("Filtros Avanzados"), this, QStringLiteral("FrmFiltros"));
  coloca(FrmFiltros, diseno_.FrmFiltros);
  // The order of the rows gives the screen and tab order, while the index only names the slot in
  // txtFields, so the two differ on purpose. The last letter repeats the one after the ampersand
  // for the tooltip: change both together.
  struct Filtro {
    int indice;
    const char *campo, *tag, *titulo, *tecla;
  } filtros[] = {{0, "DescripcionArticulo", "ARTICULO_DESCRIPCION", "&Descripción", "D"},
                 {5, "Codigo", "V_MA_ARTICULOS", "Código &Art.", "A"},
                 {1, "DescripcionRubro", "V_TA_RUBROS", "Descrip. &Rubro", "R"},
                 {2, "DescripcionTipo", "V_ta_tipoarticulo", "Descrip. &Marca", "M"},
                 {6, "DescripcionFamilia", "V_TA_FAMILIAS", "Descrip. &Familia", "F"},
                 {4, "NombreProveedor", "VT_PROVEEDORES", "&Nombre Prov.", "N"},
                 {11, "CodigoArtProveedor", "", "Art. &Prov.", "P"}};
  // Running top of the current row. Seven rows of 300 start at 240 and leave it at 2340, so the
  // option buttons land at 2370 and the search button at 2670; adding a filter pushes them down.
  int top = 240;
  for (const Filtro& f : filtros) {
    // The titles hold accents in UTF-8; read as Latin-1, each accented letter would show as two
    // characters.
    auto* l = new Label(QString::fromUtf8(f.titulo), FrmFiltros,
                        QStringLiteral("lblFiltro%1").arg(f.indice));
    // the widest title ("Descrip. Familia") whole at the program's font
    l->setGeometry(RectTwips(60, top + 30, 1320, 255));
    auto* t = txtFields.Load(f.indice, new TextBox(FrmFiltros));
    t->setGeometry(RectTwips(1400, top, 1300, 285));
    t->SetDataField(QLatin1String(f.campo));
    t->SetTag(QLatin1String(f.tag));
    t->setToolTip(QStringLiteral("[Alt %1]").arg(QLatin1String(f.tecla)));
    top += 300;
  }
  // Slot 5 is the article code; the limit equals the length of 25 that MuestraDatosArticulo passes
  // to FormateaCodigo.
  txtFields(5)->setMaxLength(25);
  // Slot 0 means "starts with" and slot 1 "contains". Code that reads the choice depends on these
  // numbers.
  OptSearch.Load(0, new OptionButton(QStringLiteral("Comien&za Con"), FrmFiltros))
      ->setGeometry(RectTwips(60, top + 30, 1560, 255));
  OptSearch.Load(1, new OptionButton(QStringLiteral("C&ontiene"), FrmFiltros))
      ->setGeometry(RectTwips(1640, top + 30, 1080, 255));
  CmdBuscar = new CommandButton(QStringLiteral("[F5] &Buscar >>>"), FrmFiltros,
                                QStringLiteral("CmdBuscar"));
  CmdBuscar->setGeometry(RectTwips(1200, top + 330, 1500, 315));
}

// Everything here is a child of FrmDetalle, so it moves and hides with that frame, and the design
// boxes count from its corner.
void FrmConsArticulos::creaDetalle() {
  FrmDetalle = new Frame(QString(), this, QStringLiteral("FrmDetalle"));
  coloca(FrmDetalle, diseno_.FrmDetalle);
  PctImagen = new PictureBox(FrmDetalle, QStringLiteral("PctImagen"));
  PctImagen->SetStretch(true);
  coloca(PctImagen, diseno_.PctImagen);
  TxtNotas = new QPlainTextEdit(FrmDetalle);
  TxtNotas->setObjectName(QStringLiteral("TxtNotas"));
  TxtNotas->setReadOnly(true);
  coloca(TxtNotas, diseno_.TxtNotas);
  // Built bare; CargarDepositosGrid sets its columns and fills it with the stock of each
  // warehouse.
  MSFlexGrid3 = new grid::FlexGridView(FrmDetalle);
  MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
  coloca(MSFlexGrid3, diseno_.MSFlexGrid3);
  CmdFichaStock =
      boton(FrmDetalle, "CmdFichaStock", QStringLiteral("&Ficha Stock"), diseno_.CmdFichaStock);
  CmdMaestroart =
      boton(FrmDetalle, "CmdMaestroart", QStringLiteral("&Maestro"), diseno_.CmdMaestroart);
  const char* colores[] = {"#000080", "#0000C0", "#0000FF"};
  // Holds the addresses of the member pointers, so that the loop can assign the members
  // themselves. The colours, pointers and names are matched by position and must keep the same
  // order and length. The labels land at 2280, 4800 and 7320, each 2500 wide with a gap of 20.
  Label** etiquetas[] = {&lblDatos, &lblMasDatos, &lblMasdatos2};
  const char* nombres[] = {"lblDatos", "lblMasDatos", "lblMasdatos2"};
  for (int i = 0; i < 3; ++i) {
    *etiquetas[i] = new Label(QString(), FrmDetalle, QLatin1String(nombres[i]));
    (*etiquetas[i])->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colores[i])));
    (*etiquetas[i])->setGeometry(RectTwips(2280 + i * 2520, 2100, 2500, 735));
  }
}

void FrmConsArticulos::creaSeleccion(QWidget* borrador) {
  const consulta::DisenoConsulta& d = diseno_;
  auto* lblNombre =
      new Label(QStringLiteral("Nombre borrador"), borrador, QStringLiteral("lblNombreBorrador"));
  lblNombre->setGeometry(RectTwips(60, 390, 1320, 255));
  // Slots 9 and 10 live on the draft page but share txtFields with the filters and prices, so a
  // new field needs a number that none of those builders uses.
  auto* nombre = txtFields.Load(9, new TextBox(borrador));
  nombre->SetDataField(QStringLiteral("NOMBRE"));
  nombre->SetTag(QStringLiteral("V_CPTES_MODELO_CAB"));
  nombre->setMaxLength(50);
  nombre->setToolTip(QStringLiteral("Para guardar un borrador debe asignarle un nombre"));
  coloca(nombre, d.txtNombre);
  auto* lblDetalle =
      new Label(QStringLiteral("Observaciones"), borrador, QStringLiteral("lblObservaciones"));
  lblDetalle->setGeometry(RectTwips(60, 750, 1320, 255));
  auto* detalle = txtFields.Load(10, new TextBox(borrador));
  detalle->SetDataField(QStringLiteral("DETALLE"));
  detalle->setMaxLength(50);
  detalle->setGeometry(RectTwips(1440, 720, 3615, 285));
  CmdGuardaBorrador =
      new CommandButton(QStringLiteral("Guardar"), borrador, QStringLiteral("CmdGuardaBorrador"));
  // The design edges line up: this button ends at 6255, CmdVaciar runs from 6300 to 7395, and the
  // wide one below also ends at 5160 + 2235 = 7395 unless its caption needs more room.
  CmdGuardaBorrador->setGeometry(RectTwips(5160, 360, 1095, 315));
  CmdGuardaBorrador->setToolTip(QStringLiteral("Guarda Borrador"));
  CmdVaciar = new CommandButton(QStringLiteral("Vaciar"), borrador, QStringLiteral("CmdVaciar"));
  CmdVaciar->setGeometry(RectTwips(6300, 360, 1095, 315));
  CmdVaciar->setToolTip(QStringLiteral("Borra todos los Items ingresados"));
  CmdSolicitudCpra = new CommandButton(QStringLiteral("Generar Solicitud de Compra"), borrador,
                                       QStringLiteral("CmdSolicitudCpra"));
  CmdSolicitudCpra->setGeometry(RectTwips(5160, 720, 2235, 315));
  CmdSolicitudCpra->setToolTip(QStringLiteral("Genera una Solicitud de Compra "));
  // The design's sizes are for the Windows font: the caption stays on one line, whole.
  for (QWidget* w : std::initializer_list<QWidget*>{lblNombre, lblDetalle, CmdSolicitudCpra})
    w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
  MSFlexGrid2 = new grid::FlexGridView(borrador);
  MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
  coloca(MSFlexGrid2, d.MSFlexGrid2);
  // Created after the grid on the same page, so it lies above the grid whenever it is shown.
  txtEdit2 = new TextBox(borrador, QStringLiteral("txtEdit2"));
  txtEdit2->setVisible(false);
}
