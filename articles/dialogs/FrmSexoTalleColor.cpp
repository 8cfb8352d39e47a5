/*
 * Splits the quantity of one article among its variants, the codes that begin with the article's
 * code and a bar. PideVariantesLinea sets the members and calls Mostrar, which fills the grid
 * before the modal loop; Aceptar compares the typed total with the original quantity, and the
 * lines are then read back from the grid. The grid is the only store of the typed quantities, so
 * it must stay intact until LineasElegidas has run, while pAceptar and pCantCero carry the
 * outcome. armarGrid lays out a different table, sizes by colours, in the same grid. The remaining
 * functions look up colour and size settings or tell whether an article has variants.
 */
#include "articles/dialogs/FrmSexoTalleColor.h"

#include "articles/dialogs/Geometria.h"
#include "articles/dialogs/ListasVariantes.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Strings.h"
#include "stock/LiteralStock.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"  // Dll_Display.h needs the whole class
#include "ui/common/UtilArchivos.h"
#include "voucher/grid/EditorCelda.h"

using namespace forms;

namespace {

// Pure red, with red in the low byte as in VB colours. It also serves as a mark: the double-click
// handler recognises a suspended variant by this back colour.
constexpr qint64 kRojo = 255;

QString Campo(ado::Recordset& rs, const char* nombre) {
  return gUtiles().ObtieneValorCampo(rs.Fields(QString::fromLatin1(nombre))).trimmed();
}

}  // namespace

// In a LIKE pattern a wildcard inside brackets stands for itself, so A_1% becomes A[_]1[%] and
// matches only that text. A closing bracket on its own has no special meaning and is left alone.
QString EscapaLike(const QString& texto) {
  QString r;
  for (QChar c : texto) {
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
      r += QLatin1Char('[') + c + QLatin1Char(']');
    else
      r += c;
  }
  return r;
}

// Conecta hooks the signals of controls and of the editor that Construye creates, so the order
// cannot be swapped.
FrmSexoTalleColor::FrmSexoTalleColor(QWidget* parent) : Form(parent) {
  Construye();
  Conecta();
}

grid::FlexGrid& FrmSexoTalleColor::g() const { return MSFlexGrid1->model(); }

void FrmSexoTalleColor::Construye() {
  setObjectName(QStringLiteral("FrmSexoTalleColor"));
  setWindowTitle(QStringLiteral("Detalle de producto sexo/talle/color"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  TamanoTwips(this, 8865, 6615);
  // Lets the form see F2 and Ctrl+Break while the focus is in the grid or the cell editor.
  SetKeyPreview(true);
  MSFlexGrid1 = new grid::FlexGridView(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setGeometry(RectTwips(45, 45, 8775, 5730));
  txtEdit = new TextBox(this, QStringLiteral("txtEdit"));
  txtEdit->SetBackColor(0xD0FFFF);
  editor_ = new vgrid::EditorCelda(MSFlexGrid1, txtEdit, vgrid::FocoEditor::ConVentanaVisible,
                                   vgrid::EscrituraEditor::AlDejarLaCelda);
  lbldetalle = new Label(QStringLiteral("Articulo:"), this, QStringLiteral("lbldetalle"));
  lbldetalle->setGeometry(RectTwips(45, 5820, 8775, 285));
  lbldetalle->setAutoFillBackground(true);
  lbldetalle->setStyleSheet(QStringLiteral("background-color: black; color: lime;"));
  cmdAceptar = new CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("cmdAceptar"));
  cmdAceptar->setGeometry(RectTwips(5700, 6165, 1500, 375));
  cmdCancelar = new CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("cmdCancelar"));
  cmdCancelar->setGeometry(RectTwips(7290, 6165, 1500, 375));
  InicializaGrid();
}

void FrmSexoTalleColor::Conecta() {
  connect(this, &Form::KeyDown, this, [this](int& KeyCode, int Shift) {
    if (KeyCode == grid::vbKeyF2) KeyCode = 0, Aceptar();
    // Ctrl+Break
    else if (KeyCode == 3 || (KeyCode == 19 && (Shift & grid::vbCtrlMask)))
      KeyCode = 0, Cancelar();
  });
  connect(cmdAceptar, &CommandButton::Click, this, &FrmSexoTalleColor::Aceptar);
  connect(cmdCancelar, &CommandButton::Click, this, &FrmSexoTalleColor::Cancelar);
  connect(MSFlexGrid1, &grid::FlexGridView::KeyPress, this, [this](int& KeyAscii) {
    const int tecla = KeyAscii;
    KeyAscii = 0;
    if (g().Col() == cCantidad) MsflexGridEdt(tecla);
  });
  connect(MSFlexGrid1, &grid::FlexGridView::DblClick, this, [this] {
    // A double click does not open the editor on a suspended variant, nor, by the next test, on
    // the blank row that closes the list.
    if (g().Col() != cCantidad || g().CellBackColor() == kRojo) return;
    if (g().TextMatrix(g().Row(), cCodigo).isEmpty()) return;
    // 32 is the space character, passed as the key that opens the editor because a double click
    // has none of its own.
    MsflexGridEdt(32);
  });
  connect(&g(), &grid::FlexGrid::EnterCell, this, [this] {
    lbldetalle->SetCaption(QStringLiteral("Articulo: ") + g().TextMatrix(g().Row(), cDescripcion));
  });
  // Comma and point both become the configured decimal separator, and a second one is dropped.
  // With a comma configured, typing 12.5 gives 12,5 and a further point does nothing.
  connect(Events(txtEdit), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != ',' && KeyAscii != '.') return;
    const QString separador = gControles().SeparadorDecimal();
    KeyAscii = txtEdit->Text().contains(separador) ? 0 : separador.at(0).unicode();
  });
  connect(editor_, &vgrid::EditorCelda::TeclaSalida, this, &FrmSexoTalleColor::EditKeyCode);
}

void FrmSexoTalleColor::Form_Load() {
  gUtiles().AjustaFormulario(this);
  // Lowered before anything is shown, so a dialog that closes without passing through Aceptar
  // counts as cancelled.
  pAceptar = pCantCero = false;
  // A fault while filling ends the filling: the dialog opens with the rows read so far.
  vb::IgnoreErrors([this] { generar(); });
  if (g().Rows() > 1) g().SetCurrentCell(1, cCantidad);
}

int FrmSexoTalleColor::Mostrar() {
  Form_Load();
  return ShowModal();
}

// Puts the focus on the grid at the first variant's quantity, so that typing can start there at
// once.
void FrmSexoTalleColor::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  MSFlexGrid1->setFocus();
  if (g().Rows() > 1) g().SetCurrentCell(1, cCantidad);
}

void FrmSexoTalleColor::generar() {
  InicializaGrid();
  cargarArticulos();
  gDisplay().CartelCerrar();
}

// Besides the heading there is one blank row: AgregaVariante relies on the last row being free.
// Code and description are one twip wide, in effect hidden, though their cells are still read; the
// description appears in the label below the grid as the current cell changes.
void FrmSexoTalleColor::InicializaGrid() {
  g().Clear();
  g().SetCols(8);
  g().SetRows(2);
  g().SetFixedRows(1);
  g().SetFixedCols(1);
  const char* titulos[] = {"", "Codigo", "Descripcion", "S/L", "T/M", "Color", "Cantidad", "Stock"};
  const long anchos[] = {0, 1, 1, 400, 1200, 1600, 900, 900};
  for (int c = 0; c < 8; ++c) {
    g().SetTextMatrix(0, c, QString::fromLatin1(titulos[c]));
    g().SetColWidth(c, anchos[c]);
  }
}

// Only the suffix can bring wildcards, since the article is escaped: AB_1 with the suffix |% gives
// the pattern AB[_]1|%. That suffix leaves out the article's own row, which a plain % would
// include.
QString FrmSexoTalleColor::CondicionBase(const QString& sufijo) const {
  return QStringLiteral("idarticulo LIKE ") +
         stock::Texto(EscapaLike(pArticulo.trimmed()) + sufijo);
}

void FrmSexoTalleColor::cargarArticulos() {
  ado::RecordsetPtr rs =
      stock::Consulta(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") +
                      CondicionBase(QStringLiteral("|%")) + QStringLiteral(" ORDER BY idarticulo"));
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString codigo = Campo(*rs, "idarticulo");
    bool repetido = false;
    // Compares the code with every row already in the grid, ignoring case, so the first of two
    // equal codes wins. The blank last row cannot match, as each code read here contains a bar.
    for (long r = 1; r < g().Rows(); ++r)
      repetido = repetido ||
                 g().TextMatrix(r, cCodigo).trimmed().compare(codigo, Qt::CaseInsensitive) == 0;
    if (repetido) continue;
    AgregaVariante(codigo, Campo(*rs, "Descripcion"), Campo(*rs, "TalleDefault"),
                   Campo(*rs, "ColorDefault"), ValorBooleano(Campo(*rs, "suspendido"), false));
  }
}

void FrmSexoTalleColor::AgregaVariante(const QString& codigo, const QString& descripcion,
                                       const QString& talle, const QString& color,
                                       bool suspendido) {
  const long fila = g().Rows() - 1;
  // The letter is the code's sex or side segment, so that a size "M" is not read as one.
  const QString segmento =
      codigo.mid(pArticulo.trimmed().size() + 1).section(QLatin1Char('|'), 0, 0);
  // With AB1 as the article, AB1|M|L|ROJO leaves M|L|ROJO after the bar, and its first segment, M,
  // is the letter shown. A segment that is none of the five letters leaves the cell empty.
  QString letra;
  for (const char* l : {"D", "I", "H", "M", "U"})
    if (segmento.compare(QLatin1String(l), Qt::CaseInsensitive) == 0)
      letra = QString::fromLatin1(l);
  g().SetTextMatrix(fila, cCodigo, codigo);
  g().SetTextMatrix(fila, cDescripcion, descripcion);
  g().SetTextMatrix(fila, cSexo, letra);
  g().SetTextMatrix(fila, cTalle, talle);
  g().SetTextMatrix(fila, cColor, color);
  g().SetTextMatrix(fila, cCantidad, QString());
  g().SetTextMatrix(fila, cStock, TextoCantidad(obtnerStock(codigo)));
  if (suspendido) PintaFila(fila, kRojo);
  // Adds the next blank row: after the first variant goes into row 1 there are three rows, and row
  // 2 awaits the next one.
  g().SetRows(fila + 2);
}

// The back colour is set on the current cell only, so the selection walks along the row and is
// then put back where it was.
void FrmSexoTalleColor::PintaFila(long fila, qint64 color) {
  const long fil = g().Row(), col = g().Col();
  for (long c = cCodigo; c <= cStock; ++c) {
    g().SetCurrentCell(fila, c);
    g().SetCellBackColor(color);
  }
  g().SetCurrentCell(fil, col);
}

// Article and warehouse are brought to 25 and 4 characters for the comparison. Because of the
// GROUP BY, an article with no stock rows gives no row at all instead of a null sum, and that case
// returns 0.
double FrmSexoTalleColor::obtnerStock(const QString& codigo) {
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT SUM(STOCK) AS Stock FROM STK_MA_ARTICULOS WHERE IDARTICULO = ") +
      stock::Texto(stock::Codigo(codigo, 25)) + QStringLiteral(" AND deposito = ") +
      stock::Texto(stock::Codigo(DepositoBuscado, 4)) + QStringLiteral(" GROUP BY idarticulo"));
  if (rs->EOF()) return 0;
  return stock::Moneda(gUtiles().ObtieneValorCampo(rs->Fields(0))).toDouble();
}

// Enter moves down before the editor opens, so editing starts in the row below; on the last row it
// opens in place.
void FrmSexoTalleColor::MsflexGridEdt(int KeyAscii) {
  if (KeyAscii == grid::vbKeyReturn && g().Col() == cCantidad && g().Row() < g().Rows() - 1)
    g().SetCurrentCell(g().Row() + 1, cCantidad);
  editor_->Abre(KeyAscii);
}

void FrmSexoTalleColor::EditKeyCode(int KeyCode, int) {
  const long ultima = g().Rows() - 1;
  switch (KeyCode) {
    case grid::vbKeyReturn:
    case grid::vbKeyDown:
      // The editor hands back to the grid before the current cell moves, so that the quantity
      // stays with the row it was typed in.
      editor_->VuelveALaGrilla();
      if (g().Col() == cCantidad && g().Row() < ultima)
        g().SetCurrentCell(g().Row() + 1, cCantidad);
      break;
    case grid::vbKeyEscape:
      editor_->Cancela();
      break;
    case grid::vbKeyUp:
      editor_->Sube();
      break;
    default:
      break;
  }
  editor_->BajaSiHaceFalta();
}

// Adds the same lines the caller will receive: quantities of 3, 0 and 2 give 5.
vb::Currency FrmSexoTalleColor::Total() const {
  vb::Currency total;
  for (const LineaVariante& l : LineasElegidas()) total += l.cantidad;
  return total;
}

// Starts below the heading and keeps quantities above zero only, so untouched variants and the
// blank last row drop out. It reads the grid on each call and keeps no copy.
QList<LineaVariante> FrmSexoTalleColor::LineasElegidas() const {
  QList<LineaVariante> lineas;
  for (long r = 1; r < g().Rows(); ++r) {
    const vb::Currency c = gUtiles().ConvierteMoneda(g().TextMatrix(r, cCantidad));
    if (c > vb::Currency()) lineas.append({g().TextMatrix(r, cCodigo).trimmed(), c});
  }
  return lineas;
}

// Confirms the open edit first, so that a quantity still in the editor counts. With an original of
// 10, a total of 10 is accepted at once, 7 asks and a No leaves the dialog open, and 0 warns and
// raises pCantCero. If the original is 0 as well, the two are equal and pCantCero stays false.
void FrmSexoTalleColor::Aceptar() {
  editor_->Confirma();
  pCantCero = false;
  // Only the quantities that become lines count, so the lines add up to the total checked.
  const vb::Currency total = Total();
  const vb::Currency original = vb::Currency::fromDouble(pCantOriginal);
  if (total != original) {
    if (total != vb::Currency()) {
      if (dialogs::MsgBox(
              QStringLiteral(
                  "La cantidad informada es distinta a la cantidad original. ¿Continuar?") +
                  vb::vbCrLf + QStringLiteral("Cantidad Original : ") + TextoCantidad(original) +
                  QStringLiteral(" | Cantidad Ingresada : ") + TextoCantidad(total),
              dialogs::vbYesNo + dialogs::vbInformation, QStringLiteral("Aviso")) != dialogs::vbYes)
        return;
    } else {
      dialogs::MsgBox(QStringLiteral("La cantidad informada es 0. Se ajustaran las cantidades"),
                      dialogs::vbInformation, QStringLiteral("Aviso"));
      pCantCero = true;
    }
  }
  pAceptar = true;
  Hide();
}

// With both flags down, PideVariantesLinea returns an empty list and reports no zero quantity.
void FrmSexoTalleColor::Cancelar() {
  editor_->Descarta();
  pCantCero = pAceptar = false;
  Hide();
}

// Lays the grid out as a table with the sizes across the first row and the colours down the first
// column, both taken from the distinct values of the matching articles. The variant rows are lost,
// so LineasElegidas has nothing valid to read afterwards.
void FrmSexoTalleColor::armarGrid() {
  InicializaGrid();
  // Wipes the variant headings InicializaGrid has just written, since the sizes take their place
  // in the first row.
  g().Clear();
  g().SetRowHeightMin(300);
  g().SetWordWrap(true);
  g().SetColWidth(0, 1500);
  ado::RecordsetPtr talles = stock::Consulta(
      QStringLiteral("SELECT TalleDefault FROM V_MA_ARTICULOS WHERE ") +
      CondicionBase(QStringLiteral("%")) +
      QStringLiteral(" AND TalleDefault IS NOT NULL GROUP BY TalleDefault ORDER BY TalleDefault"));
  QStringList listaTalles;
  for (; !talles->EOF(); talles->MoveNext()) listaTalles << Campo(*talles, "TalleDefault");
  if (!listaTalles.isEmpty()) {
    // One column for the colour names, one for each size and a spare at the end: three sizes make
    // five columns, with the sizes in 1 to 3.
    g().SetCols(listaTalles.size() + 2);
    g().SetRows(2);
    for (qsizetype i = 0; i < listaTalles.size(); ++i) {
      g().SetTextMatrix(0, long(i) + 1, listaTalles[i]);
      g().SetColWidth(long(i) + 1, 1000);
    }
  }
  ado::RecordsetPtr colores = stock::Consulta(
      QStringLiteral("SELECT ColorDefault FROM V_MA_ARTICULOS WHERE ") +
      CondicionBase(QStringLiteral("%")) +
      QStringLiteral(" AND ColorDefault IS NOT NULL GROUP BY ColorDefault ORDER BY ColorDefault"));
  QStringList listaColores;
  for (; !colores->EOF(); colores->MoveNext()) listaColores << Campo(*colores, "ColorDefault");
  if (listaColores.isEmpty()) return;
  // The heading, one row for each colour and two blank rows: two colours make five rows, with the
  // colours in 1 and 2.
  g().SetRows(listaColores.size() + 3);
  for (qsizetype i = 0; i < listaColores.size(); ++i) {
    const long fila = long(i) + 1;
    g().SetTextMatrix(fila, 0, listaColores[i]);
    ado::RecordsetPtr cfg = stock::Consulta(
        QStringLiteral("SELECT ValorAux FROM ta_configuracion WHERE clave LIKE 'COLOR[_]ART[_]%' "
                       "AND VALOR = ") +
        stock::Texto(listaColores[i]));
    // A colour without a setting keeps its name in the first column and the default background.
    if (cfg->EOF()) continue;
    const vb::Currency color = stock::Moneda(gUtiles().ObtieneValorCampo(cfg->Fields(0)));
    // These two values also leave the cell unpainted.
    if (color == vb::Currency() || color == vb::Currency(986895)) continue;
    const long fil = g().Row(), col = g().Col();
    g().SetCurrentCell(fila, 0);
    g().SetCellBackColor(qint64(color.toDouble()));
    g().SetCurrentCell(fil, col);
  }
}

namespace {

// The value of the first setting whose key begins with prefijo and whose description is the
// code in its stored form.
QString ValorPorCodigo(const QString& prefijo, const QString& codigo) {
  // The prefixes passed in contain underscores, which LIKE would take as any character, so they
  // are escaped. The code is padded on the left to 25 characters to match DESCRIPCION.
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT valor FROM TA_CONFIGURACION WHERE CLAVE LIKE ") +
      stock::Texto(EscapaLike(prefijo) + QStringLiteral("%")) +
      QStringLiteral(" AND DESCRIPCION = ") + stock::Texto(gUtiles().RellenaIzquierda(codigo, 25)));
  return rs->EOF() ? QString() : gUtiles().ObtieneValorCampo(rs->Fields(0)).trimmed();
}

}  // namespace

// The colour is everything from the fourth segment on, bars included: AB1|H|M|ROJO|A looks up
// ROJO|A. A code with fewer than four segments gives the empty text without a query.
QString FrmSexoTalleColor::obtenerColor(const QString& Articulo) {
  const QStringList partes = Articulo.split(QLatin1Char('|'));
  return partes.size() < 4 ? QString()
                           : ValorPorCodigo(QStringLiteral("COLOR_ART_"),
                                            partes.mid(3).join(QLatin1Char('|')).trimmed());
}

// Looks up the third segment, M in AB1|H|M|ROJO. Like obtenerColor it wants at least four
// segments, so AB1|H|M gives the empty text.
QString FrmSexoTalleColor::obtenerTalle(const QString& Articulo) {
  const QStringList partes = Articulo.split(QLatin1Char('|'));
  return partes.size() < 4 ? QString()
                           : ValorPorCodigo(QStringLiteral("TALLE_ART_"), partes[2].trimmed());
}

// One matching row is enough, hence the TOP 1. A variant whose size is null or blank does not
// count here, although the dialog would list it.
bool TieneVariantes(const QString& articulo) {
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT TOP 1 idarticulo FROM V_MA_ARTICULOS WHERE idarticulo LIKE ") +
      stock::Texto(EscapaLike(articulo.trimmed()) + QStringLiteral("|%")) +
      QStringLiteral(" AND LTRIM(RTRIM(ISNULL(TalleDefault, ''))) <> ''"));
  return !rs->EOF();
}

// An empty list can mean a cancel or an accepted total of zero; cantidadCero tells the two apart
// when the original quantity was not zero. The pointer may be null if the caller does not need
// that.
QList<LineaVariante> PideVariantesLinea(const QString& articulo, const QString& deposito,
                                        double cantidad, bool* cantidadCero) {
  FrmSexoTalleColor frm;
  frm.pArticulo = articulo;
  frm.DepositoBuscado = deposito.trimmed();
  frm.pCantOriginal = cantidad;
  frm.Mostrar();
  if (cantidadCero) *cantidadCero = frm.pAceptar && frm.pCantCero;
  return frm.pAceptar ? frm.LineasElegidas() : QList<LineaVariante>();
}
