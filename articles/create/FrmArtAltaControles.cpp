// The form's controls, placed in twips as the form was drawn.
#include "articles/create/FrmArtAlta.h"

#include "articles/dialogs/Geometria.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "ui/commandbar/UtilKor.h"

#include <QHeaderView>
#include <QTreeWidget>

using namespace forms;

namespace {

// The rows of the data frame, in twips: the reference-price list below keeps its full height.
constexpr int kPrimeraFila = 200, kPasoFila = 360;
// Twips from the top of the frame to row n: row 0 is at 200, row 5 at 200 + 5 * 360 = 2000, row 12
// at 4520. The boxes are 300 high, which leaves 60 between rows.
constexpr int Fila(int n) { return kPrimeraFila + n * kPasoFila; }

// One data box and its caption. indice is the key in txtFields and also decides in CreaDatos which
// member, if any, keeps the caption, so renumbering a row means changing those tests as well.
struct Caja {
  int indice;
  const char* campo;
  // Decoded as UTF-8, so accents are fine here; campo and tag go through QLatin1String and must
  // stay plain ASCII. An empty caption creates no label.
  const char* etiqueta;
  const char* tag;
  // Zero in exactly the four rows that CreaDatos later marks as Numerico: 2, 7, 9 and 10.
  int maximo;
  // x and ancho are twips, but fila is a row number that goes through Fila().
  int x, fila, ancho;
};

// The data boxes, in the order the user goes through them.
constexpr Caja kCajas[] = {
    {8, "Codigo", "Codigo de Barras", "V_MA_ARTICULOS", 25, 1800, 0, 2700},
    {1, "Descripcion", "Descripción", "", 150, 1800, 1, 5400},
    {9, "TasaIVA", "Alicuota de IVA......", "", 0, 1800, 2, 900},
    {7, "Costo", "Costo......................", "", 0, 1800, 3, 1500},
    {10, "Utl_P1", "Utilidad", "", 0, 1800, 4, 900},
    {2, "Precio", "Precio de venta....", "", 0, 1800, 5, 1500},
    {3, "IdUnidad", "Unidad Medida:", "V_ta_unidad", 4, 1800, 6, 700},
    {4, "IdRubro", "Rubro:", "v_ta_rubros", 4, 1800, 7, 700},
    {5, "IdTipo", "Marca", "v_ta_tipoArticulo", 4, 1800, 8, 700},
    {12, "CuentaProveedor", "Codigo Proveedor", "vt_proveedores", 15, 1800, 9, 1500},
    {11, "CodigoArtProveedor", "Artículo Proveedor", " ", 25, 1800, 10, 3000},
    {0, "IdArticulo", "Codigo :", "v_ma_articulos", 25, 1800, 11, 3000},
    {6, "IdFamilia", "Familia ( ** NO **)", "v_ta_familias", 4, 1800, 11, 700},
    {13, "RutaImagen", "", " ", 150, 1800, 11, 3000},
};

// The description box beside a code: index, DataField, tooltip, row.
struct Descripcion {
  // Key in TxtDesc, which is not the key of the code box: the unit is txtFields(3) but TxtDesc(2),
  // and the category is txtFields(4) but TxtDesc(0).
  int indice;
  const char* campo;
  const char* tooltip;
  // Must equal the row of the same field in kCajas, or the description lands beside another code.
  int fila;
};
constexpr Descripcion kDescripciones[] = {
    {2, "IdUnidad", "Ingrese la descripcion de la Unidad de Medida", 6},
    {0, "IdRubro", "Ingrese la descripcion del rubro", 7},
    {1, "idTipo", "Ingrese la descripcion de la Marca", 8},
    {3, "idFamilia", "", 11},
};

}  // namespace

// The order matters: FramAlta must exist before CreaDatos, which makes its controls children of
// it, and the tab order can only be set once CreaDatos has filled the control arrays. The data
// takes the left 7400 twips, the picture column starts at 7800 and the offers run across the
// bottom.
void FrmArtAlta::CreaControles() {
  setObjectName(QStringLiteral("FrmArtAlta"));
  setWindowTitle(QStringLiteral("Articulos"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The height is used to the last twip: Label4, the lowest control, starts at 9150 and is 240
  // high, which gives 9390.
  TamanoTwips(this, 11115, 9390);
  SetKeyPreview(true);
  UtilKor1 = new UtilKor(this);
  UtilKor1->setObjectName(QStringLiteral("UtilKor1"));
  UtilKor1->setGeometry(RectTwips(0, 0, 7400, 855));
  UtilKor1->SetItemHeight(600);
  UtilKor1->SetIconPx(42);
  // grey tones, the same in either byte order
  UtilKor1->SetNormalBackColor(0x2A2A2A);
  UtilKor1->SetActiveBackColor(0x3B3B3B);
  UtilKor1->SetActiveBarColor(0xCCCCCC);
  Label1 = new Label(
      QStringLiteral("Articulo inexistente...! - Opcion Alta Directa por Codigo de Barra"), this,
      QStringLiteral("Label1"));
  Label1->setGeometry(RectTwips(0, 870, 7400, 330));
  Label1->setStyleSheet(QStringLiteral("background:#404040;color:white;font-weight:bold;"));
  Label3 = new Label(QStringLiteral("Pulse ESC para cerrar esta pantalla. "), this,
                     QStringLiteral("Label3"));
  Label3->setGeometry(RectTwips(0, 1210, 7400, 240));
  FramAlta = new Frame(QString(), this, QStringLiteral("FramAlta"));
  // Ends at 1450 + 5450 = 6900, just above LblProceso at 6910. Positions in CreaDatos count from
  // this frame's corner, not from the form's.
  FramAlta->setGeometry(RectTwips(0, 1450, 7400, 5450));
  CreaDatos();
  CreaImagen();
  LblProceso = new Label(QString(), this, QStringLiteral("LblProceso"));
  LblProceso->setGeometry(RectTwips(0, 6910, 7400, 300));
  LblProceso->setFrameShape(QFrame::Box);
  // Each description follows its code, as TxtDesc(2) follows txtFields(3). The hidden boxes,
  // txtFields 6 and 13 and TxtDesc(3), are left out.
  const QList<QWidget*> orden = {
      txtFields(8),  txtFields(1), txtFields(9),  ChkFields(0),  ChkFields(1), txtFields(7),
      txtFields(10), txtFields(2), txtFields(3),  TxtDesc(2),    txtFields(4), TxtDesc(0),
      txtFields(5),  TxtDesc(1),   txtFields(12), txtFields(11), txtFields(0)};
  // Qt links one pair per call, so the pairs have to be chained from first to last; starting at 1
  // gives every call a predecessor.
  for (int i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

// Builds the boxes and captions from the tables first, then applies the exceptions by index: bold,
// numeric, tooltips, hidden. Those later steps look controls up in the arrays, so they must stay
// after the loops that load them.
void FrmArtAlta::CreaDatos() {
  for (const Caja& c : kCajas) {
    auto* t = txtFields.Load(c.indice, new TextBox(FramAlta));
    t->SetDataField(QLatin1String(c.campo));
    t->SetTag(QLatin1String(c.tag));
    t->SetMaxLength(c.maximo);
    t->setGeometry(RectTwips(c.x, Fila(c.fila), c.ancho, 300));
    if (QByteArray(c.etiqueta).isEmpty()) continue;
    auto* l = new Label(QString::fromUtf8(c.etiqueta), FramAlta);
    l->setGeometry(RectTwips(120, Fila(c.fila), 1650, 300));
    // Chooses the captions that lbRubro keeps, under its own numbering: the caption of box 4
    // becomes lbRubro(0), that of box 10 lbRubro(4).
    if (c.indice == 10 || c.indice == 0 || c.indice == 3 || c.indice == 4 || c.indice == 5 ||
        c.indice == 6 || c.indice == 11 || c.indice == 12) {
      static const QMap<int, int> kEtiquetas{{4, 0},  {5, 1},  {6, 2}, {0, 3},
                                             {10, 4}, {12, 5}, {11, 6}};
      // Index 3 passes the outer test but has no entry in the map. Without contains(), the const
      // lookup would return 0 for it and load the unit caption into the category's slot.
      if (kEtiquetas.contains(c.indice)) lbRubro.Load(kEtiquetas[c.indice], l);
    }
    // The comma joins both assignments into one statement, so both depend on the if; a semicolon
    // in its place would rename every caption.
    if (c.indice == 8) Label9 = l, l->setObjectName(QStringLiteral("Label9"));
    if (c.indice == 1) Label10 = l, l->setObjectName(QStringLiteral("Label10"));
    if (c.indice == 2) Label11 = l, l->setObjectName(QStringLiteral("Label11"));
  }
  for (int i : {1, 2}) {
    QFont f = txtFields(i)->font();
    f.setBold(true);
    txtFields(i)->setFont(f);
  }
  // The rate, the margin and the two amounts. Numerico is a dynamic property, found by its name as
  // text, so a misspelling elsewhere would fail silently.
  for (int i : {2, 7, 9, 10}) {
    txtFields(i)->setAlignment(Qt::AlignRight);
    txtFields(i)->setProperty("Numerico", true);
  }
  txtFields(11)->setToolTip(
      QStringLiteral("Este es el codigo de articulo que utiliza el proveedor"));
  txtFields(13)->setToolTip(txtFields(11)->toolTip());
  for (const Descripcion& d : kDescripciones) {
    auto* t = TxtDesc.Load(d.indice, new TextBox(FramAlta));
    t->SetDataField(QLatin1String(d.campo));
    t->SetTag(QStringLiteral("Descripcion"));
    t->setToolTip(QLatin1String(d.tooltip));
    // The code boxes end at 1800 + 700 = 2500, so 2600 leaves a gap of 100, and the right edge
    // falls at 7200, inside the frame's 7400.
    t->setGeometry(RectTwips(2600, Fila(d.fila), 4600, 300));
  }
  // The position is the key in lblDesc. The first four follow the numbering of TxtDesc (category,
  // brand, unit, family); the supplier is added as 4.
  const char* claves[] = {"IdRubro", "idTipo", "IdUnidad", "idFamilia", "CuentaProveedor"};
  for (int i = 0; i < 5; ++i) {
    auto* l = lblDesc.Load(i, new Label(QStringLiteral("..."), FramAlta));
    l->setProperty("DataField", QLatin1String(claves[i]));
    l->setProperty("Tag", i == 2   ? QStringLiteral("descripcion")
                          : i == 4 ? QStringLiteral("RazonSocial")
                                   : QStringLiteral("Descripcion"));
    // Only the supplier's name is displayed. Labels 0 to 3 stay hidden and are given no position
    // here; they still carry their DataField and Tag.
    l->setVisible(i == 4);
    l->setEnabled(i != 3 && i != 4);
  }
  lblDesc(4)->setGeometry(RectTwips(3400, Fila(9), 3800, 300));
  auto* iva = new Label(QStringLiteral("%"), FramAlta);
  // Row 2 is shared by four controls: the rate box ends at 2700, the sign takes 2750 to 2950, and
  // the check boxes start at 3100 and 4950, the last one ending at 7350.
  iva->setGeometry(RectTwips(2750, Fila(2), 200, 300));
  auto* exento = ChkFields.Load(0, new CheckBox(QStringLiteral("Exento de IVA"), FramAlta));
  exento->setProperty("DataField", QStringLiteral("Exento"));
  exento->setGeometry(RectTwips(3100, Fila(2), 1800, 300));
  auto* pesable =
      ChkFields.Load(1, new CheckBox(QStringLiteral("Producto para Balanza"), FramAlta));
  pesable->setProperty("DataField", QStringLiteral("Pesable"));
  pesable->setGeometry(RectTwips(4950, Fila(2), 2400, 300));
  // the family is not offered, the picture path is kept out of sight
  for (int i : {6, 13}) txtFields(i)->setVisible(false);
  txtFields(6)->setEnabled(false);
  TxtDesc(3)->setVisible(false);
  // Caption of the family, box 6 in kEtiquetas. The family, the article code and the picture path
  // all sit on row 11, so showing either hidden box again would cover the article code unless it
  // is moved.
  lbRubro(2)->setVisible(false);
  LblLista = new Label(QStringLiteral("LISTA:"), FramAlta, QStringLiteral("LblLista"));
  LblLista->setGeometry(RectTwips(3400, Fila(5), 3800, 300));
  QFont negrita = LblLista->font();
  negrita.setBold(true);
  LblLista->setFont(negrita);
  lblPreciosIva = new Label(QStringLiteral("El precios de Venta informado incluye IVA"), FramAlta,
                            QStringLiteral("lblPreciosIva"));
  lblPreciosIva->setGeometry(RectTwips(3400, Fila(3), 3800, 300));
  lblPreciosIva->setFrameShape(QFrame::Box);
  // Starts hidden, in the free space to the right of the cost box.
  lblPreciosIva->setVisible(false);
  CmdMaestro = new CommandButton(QStringLiteral("[F7] Obtener de Base Maestra"), FramAlta,
                                 QStringLiteral("CmdMaestro"));
  // Raised by 30 so that its 360 height is centred on the barcode box: 170 to 530 around 200 to
  // 500.
  CmdMaestro->setGeometry(RectTwips(4560, Fila(0) - 30, 2640, 360));
  Label2 = new Label(
      QStringLiteral(
          "Puede obtener los datos desde la base de codigos de barra (F7) o completar los datos y "
          "pulsar F2 para dar de alta el producto desde esta misma pantalla. El Rubro unidad y "
          "Marca pueden ser cambiados."),
      FramAlta, QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  // Starts at 4520 + 40 = 4560 and ends at 5360, within the frame's 5450; one more data row would
  // push it past the edge.
  Label2->setGeometry(RectTwips(120, Fila(12) + 40, 7100, 800));
}

// These controls are children of the form, so their positions count from its corner. The loops
// take the address of each member pointer and fill it in, which is why the tuples in one list must
// all have the same type.
void FrmArtAlta::CreaImagen() {
  PicLogo = new PictureBox(this, QStringLiteral("PicLogo"));
  PicLogo->setGeometry(RectTwips(7800, 900, 2775, 2535));
  imglogo = new PictureBox(this, QStringLiteral("imglogo"));
  // geometry() is already in pixels and is copied without another conversion. imglogo holds the
  // picture as loaded, while PicLogo on the same spot shows the fitted copy.
  imglogo->setGeometry(PicLogo->geometry());
  imglogo->setVisible(false);
  int x = 7800;
  for (auto [boton, texto, nombre] :
       {std::tuple{&CmdPegar, "PEGAR", "CmdPegar"}, std::tuple{&CmdBuscar1, "Buscar", "CmdBuscar1"},
        std::tuple{&CmdGoogle, "Google", "CmdGoogle"},
        std::tuple{&CmdQuitar1, "Quitar", "CmdQuitar1"}}) {
    *boton = new CommandButton(QLatin1String(texto), this, QLatin1String(nombre));
    (*boton)->setGeometry(RectTwips(x, 3500, 690, 330));
    // The four buttons start at 7800, 8500, 9200 and 9900, with 10 twips between them.
    x += 700;
  }
  lblMensaje = new Label(QStringLiteral("..."), this, QStringLiteral("lblMensaje"));
  lblMensaje->setGeometry(RectTwips(7800, 3900, 2775, 300));
  int y = 4300;
  for (auto [caja, texto, nombre] :
       {std::tuple{&ChkBaseMaestra, "Buscar en Base Maestra", "ChkBaseMaestra"},
        std::tuple{&ChkBuscarImagen, "Descargar imagen ", "ChkBuscarImagen"},
        std::tuple{&ChkOrdenDP, "Descripcion y precio", "ChkOrdenDP"},
        std::tuple{&ChkControlPrecios, "Modo control de precio. ", "ChkControlPrecios"},
        std::tuple{&ChkLimpiar, "&Mantener valores al grabar", "ChkLimpiar"}}) {
    *caja = new CheckBox(QLatin1String(texto), this, QLatin1String(nombre));
    (*caja)->setGeometry(RectTwips(7800, y, 3200, 300));
    // The fifth box starts at 4300 + 4 * 350 = 5700 and ends at 6000, clear of the offers at 7215.
    y += 350;
  }
  ChkControlPrecios->setToolTip(QStringLiteral("solo pide codigo de barra"));
  ChkLimpiar->SetValue(1);
  Label5 = new Label(QStringLiteral("PRECIOS DE REFERENCIA"), this, QStringLiteral("Label5"));
  Label5->setGeometry(RectTwips(90, 7215, 10935, 240));
  Label5->setStyleSheet(QStringLiteral("background:black;color:white;"));
  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The order of the columns is a contract with AddGetPriceListItem, which fills them by number,
  // and with ListView1_DblClick, which reads the address from column 5.
  ListView1->setHeaderLabels({QStringLiteral("Comencio"), QStringLiteral("Fecha"),
                              QStringLiteral("Precio"), QStringLiteral("Cantidad Disponible"),
                              QStringLiteral("Disponible"), QStringLiteral(" URL")});
  // No caption is cut at the program's font ("Cantidad Disponible" is wider than a column).
  for (int c = 0; c < ListView1->columnCount(); ++c)
    ListView1->setColumnWidth(
        c, std::max(ListView1->columnWidth(c), ListView1->header()->sectionSizeHint(c)));
  ListView1->setGeometry(RectTwips(90, 7455, 10935, 1695));
  Label4 = new Label(QStringLiteral("<Haga doble click en un item para abrir la oferta>"), this,
                     QStringLiteral("Label4"));
  Label4->setGeometry(RectTwips(90, 9150, 10935, 240));
  // Created hidden and without a position. The texts go through QLatin1String, so an accent in a
  // caption would come out garbled.
  for (auto [boton, texto, nombre, tag] :
       {std::tuple{&CmdAlta, "[F2] Grabar", "CmdAlta", ""},
        std::tuple{&CmdCancelar, "[ESC] Cancelar", "CmdCancelar", ""},
        std::tuple{&CmdConsultar, "[F5] Consultar", "CmdConsultar", "V_MA_ARTICULOS"},
        std::tuple{&Command1, "Command1", "Command1", ""}}) {
    *boton = new CommandButton(QLatin1String(texto), this, QLatin1String(nombre));
    (*boton)->setProperty("Tag", QLatin1String(tag));
    (*boton)->setVisible(false);
  }
}
