/*
 * Starts, fills, lays out and closes the article query window. Form_Load prepares the window in
 * numbered steps. Searches then meet in cargarArticulos, which hands the request and a snapshot of
 * the window's state (entorno) to lista_; muestraLista rebuilds the visible rows from
 * lista_.Filas(), so the widget holds no data of its own that must outlive a query. Layout is
 * computed in twips by diseno_ and only then applied to the widgets. The ways out shown here end
 * in cierra, which either hides and deletes the window or ends the whole program, depending on
 * DesdeForm.
 */
#include "articles/query/FrmConsArticulos.h"

#include "articles/dialogs/Geometria.h"
#include "articles/query/AbreConsulta.h"
#include "articles/query/ArbolesArticulos.h"
#include "articles/query/Carrito.h"
#include "articles/query/ParesRubroTipo.h"
#include "articles/query/PasoConsulta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "session/BarraEstado.h"
#include "session/ModConfiguracion.h"
#include "session/ModInicio.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/EstiloFormulario.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/MedidaTexto.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

using namespace forms;

namespace {

constexpr int kShiftAlone = 1;
// The focus keys ride on Alt, as access keys do, so capitals can still be typed.
constexpr int kAltAlone = 4;

// Past this many rubro and brand pairs one pass over the articles' index costs less than
// seeking each pair.
constexpr int kMaxParesPorSaltos = 300;

// Fields are looked up by name on each row, and a column the query does not return yields a null
// QVariant instead of an error. A closed recordset (State 0) gives no rows.
std::vector<consulta::FilaRubro> filasRubros(const ado::RecordsetPtr& rs) {
  std::vector<consulta::FilaRubro> filas;
  const auto campo = [&](const char* n) {
    const int i = rs->Fields().indexOf(QLatin1String(n));
    return i < 0 ? QVariant() : rs->Fields(i).Value();
  };
  while (rs->State() != 0 && !rs->EOF()) {
    filas.push_back({campo("idRubro"), campo("DescrRubros"), campo("idTipo"), campo("DescrTipo"),
                     campo("Proveedor"), campo("razon_social")});
    rs->MoveNext();
  }
  return filas;
}

// A parent has to come before its children in nodos: a node whose parent key is not yet known
// becomes a top-level item. The key travels in UserRole of column 0, so the text shown can differ
// from it.
void agregaNodos(QTreeWidget* t, const std::vector<consulta::NodoArbol>& nodos) {
  QHash<QString, QTreeWidgetItem*> porClave;
  for (const consulta::NodoArbol& n : nodos) {
    QTreeWidgetItem* padre = porClave.value(n.padre);
    auto* item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(t);
    item->setText(0, n.texto);
    item->setData(0, Qt::UserRole, n.clave);
    porClave.insert(n.clave, item);
  }
  if (t->topLevelItemCount() > 0) t->topLevelItem(0)->setExpanded(true);
}

}  // namespace

// The controls must exist before the conecta methods attach to them. The resize before
// creaControles is harmless to Form_Resize, which reads the controls, because Qt holds back the
// resize event of a hidden widget until it is shown.
FrmConsArticulos::FrmConsArticulos(QWidget* parent) : Form(parent) {
  setObjectName(QStringLiteral("FrmConsArticulos"));
  setWindowTitle(QStringLiteral("Consulta de Articulos"));
  setWindowFlags(Qt::Window);
  // Closing must not delete the window by itself: cierra decides whether it is deleted or the
  // program ends.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(grid::PixelsOf(12720), grid::PixelsOf(7770));
  SetKeyPreview(true);
  creaControles();
  conectaEventos();
  conectaCampos();
  conectaSeleccion();
}

// Defined here and not in the header, where ClsCmnCptes is only forward declared: the unique_ptr
// needs the complete type to destroy it.
FrmConsArticulos::~FrmConsArticulos() = default;

// Created at the first use and kept for the life of the window.
ClsCmnCptes& FrmConsArticulos::cptes() {
  if (!cptes_) cptes_ = std::make_unique<ClsCmnCptes>();
  return *cptes_;
}

// A step that fails goes to the handler at the end, which shows the error and returns the user's
// answer to the runner. The order counts: the trees and headings are filled before the styling,
// and the focus is placed last.
void FrmConsArticulos::Form_Load() {
  vb::RunSteps(
      1, 16,
      [this](int& paso) {
        switch (paso) {
          case 1:
            // With none of the three origin flags set, no caller has declared itself, so the
            // connection is checked here.
            if (!EsVentas && !EsCompras && !EsStock) {
              QString linea, cadena;
              VerificaConexion(false, linea, cadena, 3);
            }
            break;
          case 2:
            InicializaBarraEstado(*sbStatusBar, QString());
            break;
          case 3:
            // The title tells the row cap in force. A blank gTopDefault shows 1000, the same
            // fallback that entorno puts into the query, so both places must change together.
            setWindowTitle(
                windowTitle() + QStringLiteral(" (Se muestran hasta ") +
                (gTopDefault.trimmed().isEmpty() ? QStringLiteral("1000") : gTopDefault) +
                QStringLiteral(" registros)"));
            break;
          case 4:
            gUtiles().AjustaFormulario(this, false);
            break;
          case 5:
            CargarRubros();
            break;
          case 6:
            CargarFamilias();
            break;
          case 7:
            // Puts the column headings in place through muestraLista before any search has run.
            Encolumnar(1);
            break;
          case 8:
            AplicaEstiloFormulario(this, true, -1);
            break;
          case 9:
            // The default is stored first and then read back, so CarpetaImagenes is filled on the
            // first run too.
            if (Cfg(QStringLiteral("RutaImagenes")).trimmed().isEmpty())
              GrabaDfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
            CarpetaImagenes = Cfg(QStringLiteral("RutaImagenes")).trimmed();
            break;
          case 10:
            SSTab1->SetTab(0);
            break;
          case 11:
            InicializaGrids();
            break;
          case 12:
            SSTab2->SetTab(0), SSTab1->SetTab(0);
            break;
          case 13:
            Inicializa();
            break;
          case 14:
            // Searches begin in Contiene mode, since modo() looks only at OptSearch(1).
            OptSearch(0)->SetValue(false), OptSearch(1)->SetValue(true);
            break;
          case 15:
            AjustaColumnasLista();
            break;
          case 16:
            // Comes last because Inicializa, in step 13, may give the focus to the list.
            if (pBuscarPorCodigoDeBarra) SetFocusTo(TxtBarCode);
            break;
        }
      },
      [](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("Form_Load")));
      });
}

void FrmConsArticulos::Inicializa() {
  vb::IgnoreErrors([this] {
    TxtOculto->SetText(QString());
    // The focus moves only when the window is already shown; during a load before showing, the
    // list is left alone.
    if (isVisible()) ListView1->setFocus();
  });
}

// These are the same three boxes that repeat the last query when they lose the focus (see
// conectaCampos).
void FrmConsArticulos::Validar() {
  for (int i : {7, 3, 8}) CampoValida(txtFields(i));
}

// Trees ------------------------------------------------------------------------------------

void FrmConsArticulos::CargarRubros() {
  // Cleared outside the guarded step, so a failed load leaves an empty tree and not the old one.
  TreeView1->clear();
  consulta::Paso("CargarRubros", [this] {
    std::optional<std::vector<consulta::FilaRubro>> filas;
    // Only the embedded database, and only outside purchase lists, tries the pair by pair reading.
    // No value in filas means that way was not taken or gave up, and the SQL query runs; an empty
    // vector is a valid answer and is not asked again.
    if (!pListasCompras && gDB().gCnn->embedded())
      filas = consulta::FilasRubrosPorSaltos(kMaxParesPorSaltos);
    if (!filas)
      filas = filasRubros(consulta::AbreConsulta(consulta::SqlArbolRubros(pListasCompras)));
    agregaNodos(TreeView1, consulta::ArmaArbolRubros(*filas, pListasCompras));
  });
}

void FrmConsArticulos::CargarFamilias() {
  TreeView2->clear();
  consulta::Paso("ArmarTreeVAutomatico", [this] {
    ado::RecordsetPtr rs =
        consulta::AbreConsulta(QStringLiteral("SELECT * FROM v_ta_familias ORDER BY IDFAMILIA"));
    std::vector<consulta::FilaFamilia> filas;
    while (rs->State() != 0 && !rs->EOF()) {
      // Read by position: the view's first two columns must stay where they are, because SELECT *
      // follows the view's own order.
      filas.push_back({rs->Fields(0).Value(), rs->Fields(1).Value()});
      rs->MoveNext();
    }
    agregaNodos(TreeView2, consulta::ArmaArbolFamilias(filas));
  });
}

// The list ---------------------------------------------------------------------------------

consulta::ModoBusqueda FrmConsArticulos::modo() const {
  return OptSearch(1)->Value() ? consulta::ModoBusqueda::Contiene
                               : consulta::ModoBusqueda::ComienzaCon;
}

QString FrmConsArticulos::carpetaCompleta() const {
  // The setting may use backslashes and lack the last separator. With the program in C:/App,
  // "Imagenes\ImagenesWeb\" becomes "C:/App/Imagenes/ImagenesWeb/". cleanPath drops the trailing
  // slash, so it is added again for callers that append a name directly. An empty setting gives
  // the program folder itself.
  QString c = Cfg(QStringLiteral("RUTAIMAGENES")).trimmed();
  c.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
  // The list always looks under the program folder, whatever the setting holds.
  return QDir::cleanPath(vb::AppPath() + QLatin1Char('/') + c) + QLatin1Char('/');
}

// Built anew for each query, so a repeated query picks up the price list, class and surcharge of
// that moment. carrito points at the live grid model and is not a copy: it must not be kept beyond
// the window.
consulta::EntornoLista FrmConsArticulos::entorno() const {
  consulta::EntornoLista e;
  e.contexto.esCompras = EsCompras;
  e.contexto.esVentas = EsVentas;
  e.contexto.pListasCompras = pListasCompras;
  e.contexto.top = gTopDefault.trimmed().isEmpty() ? QStringLiteral("1000") : gTopDefault.trimmed();
  e.contexto.lista = txtFields.ByDataField(QStringLiteral("LISTA"))->Text();
  e.clase = txtFields.ByDataField(QStringLiteral("CLASE"))->Text();
  e.recargo = RecargoCondicionVenta;
  e.catalogo = chkImagenes->Value() == 1;
  e.carrito = &MSFlexGrid2->model();
  e.carpetaMiniaturas = carpetaCompleta() + QStringLiteral("thumbs3/");
  return e;
}

// Common path of the searches. With RepetirUltimaConsulta it does nothing if there is no earlier
// query to repeat, and a class with no price field ends the call with the old list still shown.
void FrmConsArticulos::cargarArticulos(QString Rubro, QString Tipo, QString Familia,
                                       QString Proveedor, const consulta::Condicion& Where,
                                       bool Busqueda, bool RepetirUltimaConsulta) {
  SSTab2->SetTab(0);
  if (RepetirUltimaConsulta && lista_.UltimaConsulta().vacia()) return;
  if (consulta::CampoPrecio(txtFields.ByDataField(QStringLiteral("CLASE"))->Text()).isEmpty()) {
    // Leaving the class box asks for nothing: Enter in it, or the next search, says so.
    if (!RepetirUltimaConsulta)
      dialogs::MsgBox(QStringLiteral("Clase de Precio incorrecta!"), dialogs::vbOKOnly);
    return;
  }
  consulta::PedidoArticulos p{Rubro, Tipo, Familia, Proveedor, Where, Busqueda};
  lista_.cargarArticulos(p, RepetirUltimaConsulta, entorno());
  // The price name belongs to the query just made, so it is copied to the public output after the
  // load.
  jPrecio = lista_.jPrecio();
  muestraLista();
  // The detail follows the new list: its first article, or nothing when none was found.
  vb::IgnoreErrors([&] {
    // Taken after muestraLista has sorted, so this is the first row as displayed, which need not
    // be the first one the query returned.
    if (QTreeWidgetItem* primero = ListView1->topLevelItem(0)) {
      {
        const QSignalBlocker una(ListView1);  // shown once, below
        ListView1->setCurrentItem(primero);
      }
      muestraArticuloDeLista(primero);
    } else {
      MuestraDatosArticulo(QString());
    }
  });
  // The wait notice had the focus: it goes back to this window, not to none.
  if (isVisible()) activateWindow();
}

void FrmConsArticulos::Encolumnar(int Tipo) {
  lista_.Encolumnar(Tipo);
  muestraLista();
}

// Rebuilds the whole widget from lista_, keeping the user's sort. The headings come first because
// the loop over columnCount() below depends on them.
void FrmConsArticulos::muestraLista() {
  ListView1->clear();
  ListView1->setHeaderLabels(
      consulta::EncabezadosLista(txtFields.ByDataField(QStringLiteral("CLASE"))->Text()));
  const QString miniaturas = carpetaCompleta() + QStringLiteral("thumbs3/");
  // The rows go in at once: added one by one to a shown list, each would lay the list out.
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(lista_.Filas().size()));
  for (const consulta::FilaLista& f : lista_.Filas()) {
    auto* item = new QTreeWidgetItem(f.columnas);
    items << item;
    // The article code goes with the item, so a row still leads to its article after any sort.
    item->setData(0, Qt::UserRole, f.codigo);
    // f.imagen only tells whether there is a picture; the thumbnail's file is named after the
    // article code.
    if (!f.imagen.isEmpty())
      item->setIcon(0, QIcon(miniaturas + f.codigo + QStringLiteral(".bmp")));
    // Rows already in the selection stand out in bold, and in navy from the second column on; the
    // first column keeps its colour.
    if (f.enBorrador) {
      QFont negrita = item->font(0);
      negrita.setBold(true);
      for (int c = 0; c < ListView1->columnCount(); ++c) {
        item->setFont(c, negrita);
        if (c > 0) item->setForeground(c, QColor(0x00, 0x00, 0x80));
      }
    }
    for (int c : {3, 10}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The items have no owner until this call, which passes them to the list.
  ListView1->addTopLevelItems(items);
  // The new rows arrive in query order, so the sort chosen by the last heading click is applied
  // again.
  if (ordenado_)
    ListView1->sortItems(columnaOrden_,
                         ordenDescendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  AjustaColumnasLista();
}

// Each column gets its share of the tab's width, then is raised to what it must show. On a tab 800
// pixels wide a share of 0.05 gives 40; if the caption needs 62, the column gets 62. A share of 0
// stays 0 and keeps the column hidden, which is why both raises test w first.
void FrmConsArticulos::AjustaColumnasLista() {
  const int ancho = SSTab2->width();
  // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, hence the view
  // through the base class.
  const auto* vista = static_cast<const QAbstractItemView*>(ListView1);
  for (int c = 0; c < 11 && c < ListView1->columnCount(); ++c) {
    int w = int(ancho * consulta::kAnchosLista[c]);
    // The shares were made for the Windows font: a column is never narrower than its caption,
    // nor the price, quantity or stock than its widest number ("8712..." reads as another
    // price); the list scrolls sideways instead.
    if (w > 0) w = std::max(w, ListView1->header()->sectionSizeHint(c));
    if (w > 0 && (c == 3 || c == 8 || c == 10)) w = std::max(w, vista->sizeHintForColumn(c));
    ListView1->setColumnWidth(c, w);
  }
}

// The direction turns at each click, whichever column is clicked, so the first click sorts
// descending. The three fields are kept for muestraLista to repeat the sort on the next list.
void FrmConsArticulos::ColumnClick(int columna) {
  ordenado_ = true;
  columnaOrden_ = columna;
  ordenDescendente_ = !ordenDescendente_;
  ListView1->sortItems(columna, ordenDescendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Typing on the list starts a quick search: a letter or a digit from 1 to 9 without modifiers
// becomes the first character of the search box. Key 77, for instance, puts "M" there.
void FrmConsArticulos::ListView1_KeyDown(int KeyCode, int Shift) {
  if (Shift != 0 || gControles().EsTeclaAvance(KeyCode)) return;
  if (!((KeyCode >= 65 && KeyCode <= 90) || (KeyCode >= 49 && KeyCode <= 57))) return;
  TxtBusqueda->SetText(QString(QChar(KeyCode)));
  SetFocusTo(TxtBusqueda);
  // On getting the focus the box selects its whole text; moving the caret behind the first
  // character keeps the next key from replacing it.
  TxtBusqueda->SetSelStart(1);
}

// Layout -----------------------------------------------------------------------------------

void FrmConsArticulos::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  Form_Resize();
}

// The size goes in as twips and the resulting boxes stay in diseno_. The columns are adjusted last
// because their widths are shares of SSTab2, which aplicaDiseno has just resized.
void FrmConsArticulos::Form_Resize() {
  diseno_.Form_Resize(float(grid::TwipsOf(width())), float(grid::TwipsOf(height())), TieneSimilares,
                      chkImagenes->Value() == 1);
  aplicaDiseno();
  AjustaColumnasLista();
}

void FrmConsArticulos::aplicaDiseno() {
  const consulta::DisenoConsulta& d = diseno_;
  // The design's boxes are in twips, relative to each control's own parent; they become pixels
  // only here.
  const auto pon = [](QWidget* w, const consulta::Caja& c) {
    w->setGeometry(RectTwips(int(c.Left), int(c.Top), int(c.Width), int(c.Height)));
  };
  pon(cmdDescargar, d.cmdDescargar);
  pon(CmdAceptaCierra, d.CmdAceptaCierra);
  pon(CmdConsultar, d.cmdConsultar);
  pon(CmdExpExcel, d.CmdExpExcel);
  pon(CmdCancelar, d.cmdCancelar);
  pon(cmdAsignarImagenes, d.cmdAsignarImagenes);
  pon(chkImagenes, d.chkImagenes);
  chkImagenes->raise();  // it sits on the tabs' row: under the tabs it could not be ticked
  pon(FrmBC, d.FrmBC);
  pon(FrmBuscar, d.FrmBuscar);
  pon(SSTab1, d.SSTab1);
  pon(TreeView1, d.TreeView1);
  pon(TreeView2, d.TreeView2);
  pon(FrmFiltros, d.FrmFiltros);
  pon(SSTab2, d.SSTab2);
  pon(ListView1, d.ListView1);
  pon(frmImgCatalogo, d.frmImgCatalogo);
  frmImgCatalogo->setVisible(d.frmImgCatalogo.Visible);
  pon(PctImagenCat, d.PctImagenCat);
  pon(cmdCatAgregar, d.cmdCatAgregar);
  pon(cmdCatQuitar, d.cmdCatQuitar);
  pon(txtCatcantidad, d.txtCatcantidad);
  pon(cmdCatAdd, d.cmdCatAdd);
  pon(MSFlexGrid2, d.MSFlexGrid2);
  pon(LblSimilares, d.LblSimilares);
  pon(MSFlexGrid1, d.MSFlexGrid1);
  LblSimilares->setVisible(d.LblSimilares.Visible);
  MSFlexGrid1->setVisible(d.MSFlexGrid1.Visible);
  pon(FrmDetalle, d.FrmDetalle);
  pon(TxtNotas, d.TxtNotas);
  pon(MSFlexGrid3, d.MSFlexGrid3);
  pon(CmdFichaStock, d.CmdFichaStock);
  pon(CmdMaestroart, d.CmdMaestroart);
  // The three data columns share the frame's width beside the picture: at a wide window a
  // supplier's name is not cut.
  const QRect primera = RectTwips(2280, 2100, 2500, 735);
  // A step is a third of what remains right of the picture, less a margin of a tenth of the left
  // offset, and never under 2520 twips. With a left offset of 152 pixels and a frame of 900, (900
  // - 152 - 15) / 3 = 244: the labels start at 152, 396 and 640, each 242 wide.
  const int paso = std::max(RectTwips(0, 0, 2520, 0).width(),
                            (FrmDetalle->width() - primera.left() - primera.left() / 10) / 3);
  Label* datos[] = {lblDatos, lblMasDatos, lblMasdatos2};
  for (int i = 0; i < 3; ++i)
    datos[i]->setGeometry(primera.left() + i * paso, primera.top(), paso - 2, primera.height());
  // The status bar is docked at the bottom.
  const int alto = sbStatusBar->sizeHint().height();
  sbStatusBar->setGeometry(0, height() - alto, width(), alto);
}

// Keys and closing -------------------------------------------------------------------------

void FrmConsArticulos::FormKeyDown(int& KeyCode, int Shift) {
  if (KeyCode == grid::vbKeyF5 && Shift != kShiftAlone) return CmdConsultar_Click();
  if (KeyCode == grid::vbKeyF2 && Shift != kShiftAlone) return CmdAceptaCierra_Click();
  if (Shift != kAltAlone) return;
  static const struct {
    int tecla;
    const char* campo;
  } atajos[] = {{'D', "DescripcionArticulo"}, {'A', "Codigo"},
                {'R', "DescripcionRubro"},    {'M', "DescripcionTipo"},
                {'F', "DescripcionFamilia"},  {'N', "NombreProveedor"},
                {'P', "CodigoArtProveedor"}};
  for (const auto& a : atajos)
    if (KeyCode == a.tecla) {
      if (TextBox* caja = txtFields.ByDataField(QLatin1String(a.campo))) SetFocusTo(caja);
      KeyCode = 0;  // the letter is a shortcut here, not text for the box
      return;
    }
}

// The outputs are emptied before closing, so an opener that reads them finds no article.
void FrmConsArticulos::CmdCancelar_Click() {
  pIdArticulo.clear();
  pDescripcion.clear();
  cierra();
}

// The search mode is saved per user before anything is closed.
void FrmConsArticulos::CmdAceptaCierra_Click() {
  GrabaDfg(gDB().gUsuario + QStringLiteral("_Contiene"),
           OptSearch(1)->Value() ? QStringLiteral("SI") : QStringLiteral("NO"));
  if (DesdeForm) {
    // The callback is optional, and calling an empty std::function throws. It gets the grid by
    // reference, so the opener must take the lines during the call: cierra then schedules this
    // window for deletion.
    if (DevuelveBorrador) DevuelveBorrador(MSFlexGrid2->model());
  } else {
    pIdArticulo.clear();
    pDescripcion.clear();
  }
  cierra();
}

// A close asked for by the window system is refused once and sent through cierra, so it follows
// the same path as the buttons. When cerrando_ is already set, the event is let through, which
// keeps the two from calling each other without end.
void FrmConsArticulos::closeEvent(QCloseEvent* e) {
  if (!cerrando_) {
    e->ignore();
    cierra();
    return;
  }
  Form::closeEvent(e);
}

void FrmConsArticulos::cierra() {
  if (cerrando_) return;
  cerrando_ = true;
  vb::IgnoreErrors([this] {
    if (DesdeForm) {
      hide();
      // Deferred because this runs inside a handler of the window's own controls, which must
      // return before they are destroyed.
      deleteLater();  // the next opening builds a fresh window
      return;
    }
    // Standing alone, this window is the program: closing it ends the session and then asks the
    // event loop to stop with code 0.
    gUtiles().FinalizaFormulario(this, QString());
    FinalizaSesion();
    QCoreApplication::exit(0);
  });
}
