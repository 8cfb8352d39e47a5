// The detail, the stock by warehouse, the similar articles, the catalogue, the quantity
// panel and the events of the trees and the list.

#include "articles/query/FrmConsArticulos.h"

#include "articles/query/ArbolesArticulos.h"
#include "articles/query/Carrito.h"
#include "articles/query/DetalleArticulo.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/vb/Conversion.h"
#include "services/Rt_ImgThumbs.h"
#include "session/ModConfiguracion.h"
#include "session/ModLanzador.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace forms;

namespace {

// Connects the window's controls to their actions and fills the panels that depend on the chosen
// article. A click in a tree loads the article list; a row chosen there goes through
// muestraArticuloDeLista, which fills the detail, the stock by warehouse and the similar articles.
// A double click or Enter, in the list or the similar grid, opens the shared quantity panel.
// TxtOculto carries the code of the article found to AbrePrograma, and TxtSimilarTmp tells which
// source opened the quantity panel. The controls must exist before conectaEventos runs.
QString codigoSeleccionado(QTreeWidget* lista) {
  QTreeWidgetItem* item = lista->currentItem();
  return item ? item->text(0) : QString();
}

// The leading number of a text with "." as its decimal point (0 when none).
double valorInicial(const QString& t) { return vb::Val(t); }

QString escrito(double v) { return vb::CStr(v); }

}  // namespace

// Run it once: a second run would connect the lambdas again, and one press of "+" would then add
// 2.
void FrmConsArticulos::conectaEventos() {
  connect(this, &Form::KeyDown, this, &FrmConsArticulos::FormKeyDown);
  connect(CmdCancelar, &CommandButton::Click, this, &FrmConsArticulos::CmdCancelar_Click);
  connect(CmdAceptaCierra, &CommandButton::Click, this, &FrmConsArticulos::CmdAceptaCierra_Click);
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) {
    vb::IgnoreErrors([&] {
      // The node's key, kept in UserRole, packs category, type and supplier together. If splitting
      // it or loading fails, the rest of the block is skipped and the focus stays where it was.
      const consulta::RubroTipoProveedor r =
          consulta::ExtraeRubroTipoProveedor(n->data(0, Qt::UserRole).toString());
      cargarArticulos(r.Rubro, r.Tipo, QString(), r.Proveedor, {}, false, false);
      TreeView1->scrollToItem(n);
      SetFocusTo(ListView1);
    });
  });
  // The "(Todos)" root always stays open.
  connect(TreeView1, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* n) {
    // The root is known by its key "D|", not by its caption, so the caption can change but the key
    // cannot.
    if (n->data(0, Qt::UserRole).toString().compare(QLatin1String("D|"), Qt::CaseInsensitive) == 0)
      n->setExpanded(true);
  });
  connect(TreeView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) {
    // The first character of a family key is a prefix: "X012" loads family "012".
    cargarArticulos(QString(), QString(), n->data(0, Qt::UserRole).toString().mid(1), QString(), {},
                    false, false);
    TreeView2->scrollToItem(n);
  });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { Encolumnar(5); });
  connect(ListView1, &QTreeWidget::itemClicked, this, &FrmConsArticulos::muestraArticuloDeLista);
  // A row reached with the keys shows its article as a click does (a click shows it on release).
  connect(ListView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* actual, QTreeWidgetItem* anterior) {
            // There is no current row when the list is emptied. With a mouse button down,
            // itemClicked follows on release, so going on here would read the article twice.
            if (!actual || actual == anterior || QApplication::mouseButtons() != Qt::NoButton)
              return;
            vb::IgnoreErrors([&] { muestraArticuloDeLista(actual); });
          });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Errors are swallowed around the detail alone, so the quantity panel opens even when the
    // article could not be read.
    vb::IgnoreErrors([&] { MuestraDatosArticulo(item->text(0)); });
    MuestraCantidad(false);
  });
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, &FrmConsArticulos::ColumnClick);
  connect(Events(ListView1), &ControlEvents::KeyDown, this,
          [this](int& KeyCode, int Shift) { ListView1_KeyDown(KeyCode, Shift); });
  connect(Events(ListView1), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    // 13 is the Enter key.
    if (KeyAscii == 13) MuestraCantidad(false);
  });
  // The trailing empty row holds no article to take.
  const auto tomaSimilar = [this] {
    // Shared by double click and Enter. CargaArticulosSimilares leaves a blank row after the last
    // article, so an empty code in column 1 means there is nothing to take.
    grid::FlexGrid& g = MSFlexGrid1->model();
    if (g.TextMatrix(g.Row(), 1).trimmed().isEmpty()) return;
    MuestraCantidad(true);
  };
  connect(MSFlexGrid1, &grid::FlexGridView::DblClick, this, tomaSimilar);
  connect(MSFlexGrid1, &grid::FlexGridView::KeyPress, this, [tomaSimilar](int& KeyAscii) {
    if (KeyAscii == 13) tomaSimilar();
  });
  connect(CmdFichaStock, &CommandButton::Click, this, [this] { AbrePrograma(true); });
  connect(CmdMaestroart, &CommandButton::Click, this, [this] { AbrePrograma(false); });
  connect(chkImagenes, &CheckBox::Click, this, &FrmConsArticulos::Form_Resize);
  // A text without a leading number counts as 0, so an empty box becomes 1 and "3" becomes 4.
  connect(cmdCatAgregar, &CommandButton::Click, this,
          [this] { txtCatcantidad->SetText(escrito(valorInicial(txtCatcantidad->Text()) + 1)); });
  connect(cmdCatQuitar, &CommandButton::Click, this, [this] {
    const double v = valorInicial(txtCatcantidad->Text());
    // Steps down only while the result is not negative: 1 becomes 0, while 0 and 0.5 stay as they
    // are.
    if (v > 0 && v - 1 >= 0) txtCatcantidad->SetText(escrito(v - 1));
  });
  connect(cmdCatAdd, &CommandButton::Click, this, [this] {
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    QFont negrita = item->font(0);
    negrita.setBold(true);
    // Marks the whole row as chosen and writes the quantity in the column found by its heading.
    // Columns may be moved freely, but renaming that heading stops the quantity from showing.
    for (int c = 0; c < ListView1->columnCount(); ++c) {
      item->setFont(c, negrita);
      item->setForeground(c, QColor(0x00, 0x00, 0x80));
      if (ListView1->headerItem()->text(c).trimmed().compare(QLatin1String("Cantidad seleccionada"),
                                                             Qt::CaseInsensitive) == 0)
        item->setText(c, txtCatcantidad->Text().trimmed());
    }
    Insertar(item->text(0), true);
  });
  connect(cmdDescargar, &CommandButton::Click, this, &FrmConsArticulos::cmdDescargar_Click);
  connect(cmdAsignarImagenes, &CommandButton::Click, this,
          &FrmConsArticulos::cmdAsignarImagenes_Click);
}

// The item must not be null: itemClicked supplies a real one and the currentItemChanged handler
// filters the empty case.
void FrmConsArticulos::muestraArticuloDeLista(QTreeWidgetItem* item) {
  const QString codigo = item->text(0);
  MuestraDatosArticulo(codigo);
  CargaArticulosSimilares(codigo);
  LblSimilares->SetCaption(QStringLiteral("Articulos Similares a ") + codigo +
                           QStringLiteral(" | ") + item->text(1));
}

// Clears the notes, captions and TxtOculto before reading, so an article that is missing or fails
// to load does not show the previous one's data.
void FrmConsArticulos::MuestraDatosArticulo(const QString& codigo) {
  txtCatcantidad->SetText(QStringLiteral("1"));
  TxtNotas->clear();
  for (Label* l : {lblDatos, lblMasDatos, lblMasdatos2}) l->SetCaption(QString());
  TxtOculto->SetText(QString());
  // Purchases win when EsCompras and EsStock are both set.
  const consulta::ModoUnidad modo = EsCompras ? consulta::ModoUnidad::Compras
                                    : EsStock ? consulta::ModoUnidad::Stock
                                              : consulta::ModoUnidad::Otro;
  const bool catalogo = chkImagenes->Value() == 1;
  // A step that fails is passed over without a word: the detail shows what could be read.
  consulta::DetalleArticulo d;
  // The detail honours a picture folder given as an absolute path, where the thumbnails
  // are filed; the list always looks under the program folder.
  vb::IgnoreErrors([&] {
    // The assignment happens only if the call returns; after an exception d keeps its initial
    // state.
    d = consulta::MuestraDatosArticulo(codigo, modo, catalogo,
                                       CompletaRutaAplicacion(CarpetaImagenes));
  });
  if (!d.encontrado) {
    PctImagen->SetPicture(QImage());
    PctImagenCat->SetPicture(QImage());
  } else {
    TxtOculto->SetText(d.codigo);
    PictureBox* caja = catalogo ? PctImagenCat : PctImagen;
    // Both boxes are emptied although only one is filled, since the mode may have changed since
    // the last article and the other box would keep an old picture.
    PctImagen->SetPicture(QImage());
    PctImagenCat->SetPicture(QImage());
    if (!d.imagen.isEmpty()) {
      caja->setVisible(true);
      caja->SetPicture(QImage(d.imagen));  // a thumbnail that cannot be read leaves it empty
    }
    LblDescripcion->SetCaption(d.descripcion);
    TxtUnidad->SetText(d.unidad);
    TxtNotas->setPlainText(d.notas);
    lblDatos->SetCaption(d.datos);
    lblMasDatos->SetCaption(d.masDatos);
    lblMasdatos2->SetCaption(d.masDatos2);
  }
  // Runs for a code that was not found too, and in its own guard, so a failure in the stock leaves
  // the detail already shown in place.
  vb::IgnoreErrors([&] { CargarDepositosGrid(gUtiles().FormateaCodigo(codigo, 25)); });
}

// The last row is always a blank one: each warehouse is written there and a new row is added after
// it. With two warehouses the count goes from 2 to 4: the heading, two filled rows and a blank.
void FrmConsArticulos::CargarDepositosGrid(const QString& IdArticulo) {
  grid::FlexGrid& g = MSFlexGrid3->model();
  g.Clear();
  g.SetCols(3);
  // Going back to two rows drops those of the previous article, and comes before the fixed row
  // because a FlexGrid needs at least one row that is not fixed.
  g.SetRows(2);
  g.SetFixedRows(1);
  g.SetTextMatrix(0, 1, QStringLiteral("Deposito"));
  g.SetTextMatrix(0, 2, QStringLiteral("Stock"));
  // Width 0 hides the first column, so the data starts in column 1.
  g.SetColWidth(0, 0);
  g.SetColWidth(1, 3000);
  g.SetColWidth(2, 1000);
  g.SetColAlignment(1, grid::flexAlignLeftCenter);
  g.SetColAlignment(2, grid::flexAlignRightTop);
  for (const consulta::StockDeposito& s : consulta::CargarDepositos(IdArticulo, cptes())) {
    const long f = g.Rows() - 1;
    g.SetTextMatrix(f, 1, s.deposito);
    g.SetTextMatrix(f, 2, s.stock);
    g.SetRows(g.Rows() + 1);
  }
}

void FrmConsArticulos::InicializaGridSimilares() {
  grid::FlexGrid& g = MSFlexGrid1->model();
  g.Clear();
  g.SetRows(2);
  g.SetCols(5);
  g.SetFixedRows(1);
  // The positions are relied on elsewhere: tomaSimilar reads the code from column 1 and
  // MuestraCantidad the description from column 2. Titles and widths are matched by position.
  const char* titulos[] = {"", "IdArticulo", "Descripción", "Precio", "Stock"};
  const long anchos[] = {100, 1500, 5500, 1000, 1000};
  for (int c = 0; c < 5; ++c) {
    g.SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    g.SetColWidth(c, anchos[c]);
  }
}

// An empty code only lowers the flag and leaves the grid alone. A code with no similar articles
// leaves the grid with its headings and one blank row.
void FrmConsArticulos::CargaArticulosSimilares(const QString& IdArticulo) {
  if (IdArticulo.isEmpty()) {
    TieneSimilares = false;
    return;
  }
  InicializaGridSimilares();
  // The price list is looked up by its data field "LISTA", the box creaPrecios loads in slot 7, so
  // the list typed there applies to these prices.
  const std::vector<consulta::ArticuloSimilar> similares =
      consulta::CargaArticulosSimilares(IdArticulo, jPrecio, RecargoCondicionVenta,
                                        txtFields.ByDataField(QStringLiteral("LISTA"))->Text());
  if (similares.empty()) {
    TieneSimilares = false;
    return;
  }
  // Raised before Form_Resize, so that the layout runs with the flag already true.
  TieneSimilares = true;
  Form_Resize();
  grid::FlexGrid& g = MSFlexGrid1->model();
  for (const consulta::ArticuloSimilar& a : similares) {
    const long f = g.Rows() - 1;
    // Moves the current row along with the filling. After two articles the grid has 4 rows and row
    // 2 is current, so Enter takes the last article and not the blank row.
    g.SetRow(f);
    g.SetTextMatrix(f, 1, a.codigo);
    g.SetTextMatrix(f, 2, a.descripcion);
    g.SetTextMatrix(f, 3, a.precio);
    g.SetTextMatrix(f, 4, a.stock);
    g.SetRows(g.Rows() + 1);
  }
}

void FrmConsArticulos::MuestraCantidad(bool Similares) {
  // A second double click or Enter while the panel is open must not reset the quantity being
  // typed.
  if (FrmCantidad->isVisible()) return;
  TxtCantidad->SetText(QStringLiteral("1"));
  TxtSimilarTmp->SetText(Similares ? QStringLiteral("1") : QString());
  // From the list nothing is written here: the caption is the one MuestraDatosArticulo set for the
  // article.
  if (Similares)
    LblDescripcion->SetCaption(MSFlexGrid1->model().TextMatrix(MSFlexGrid1->model().Row(), 2));
  FrmCantidad->setVisible(true);
  FrmCantidad->raise();
  SetFocusTo(TxtCantidad);
  // Selects the whole "1", so the first digit typed replaces it.
  TxtCantidad->SetSelStart(0);
  TxtCantidad->SetSelLength(int(TxtCantidad->Text().size()));
}

// Prefers the code of the article in the detail and falls back on the current row of the list. The
// message appears only when the detail has no code and the list is empty; with rows but no current
// one, the parameter ends at its equals sign.
void FrmConsArticulos::AbrePrograma(bool fichaStock) {
  QString codigo = TxtOculto->Text().trimmed();
  if (codigo.isEmpty()) {
    if (ListView1->topLevelItemCount() == 0) {
      dialogs::MsgBox(QStringLiteral("Cargue los articulos para continuar"), dialogs::vbCritical,
                      QStringLiteral("Aviso al Operador"));
      return;
    }
    codigo = codigoSeleccionado(ListView1).trimmed();
  }
  const QString programa = Cfg(fichaStock ? QStringLiteral("PROGRAMA_FICHA_STOCK")
                                          : QStringLiteral("PROGRAMA_MAESTRO_ARTICULOS"))
                               .trimmed();
  // A program name in the settings replaces the built-in one; a setting that is empty or only
  // blanks keeps the built-in name, which depends on fichaStock.
  QString destino = QStringLiteral("SHELL:") +
                    (programa.isEmpty() ? (fichaStock ? QStringLiteral("orvolan-ficha-stock")
                                                      : QStringLiteral("orvolan-articulos"))
                                        : programa);
  QString parametro =
      (fichaStock ? QStringLiteral("@IDARTICULO=") : QStringLiteral("@IdArticulo=")) + codigo;
  qint64 id = 0;
  MenuExes(destino, parametro, id);
}
