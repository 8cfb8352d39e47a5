/*
 * Spreads one line's quantity over size-colour-sex variants and hands the result back through
 * public members. Form_Load decodes the bar-separated lists into grid rows, with the variant text
 * in column 0 and its quantity in column 1. The combos and txtCantidad add rows, and the cell
 * editor changes or removes them. Until the user accepts, the grid is the working copy, and Total
 * compares it with CantidadPedida. Aceptar encodes the rows back into the lists, while Cancelar
 * restores the texts that Form_Load saved, so Form_Load has to run before either of them.
 */
#include "articles/dialogs/FrmTalle.h"

#include "articles/dialogs/Geometria.h"
#include "articles/dialogs/ListasVariantes.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "stock/LiteralStock.h"
#include "ui/common/EstiloFormulario.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/grid/EditorCelda.h"

using namespace forms;

namespace {

const QString kSinDefinir = QStringLiteral("SIN DEFINIR");

// The first row of a one-column query; false when there is none.
bool PrimeraFila(const QString& sql, QString& valor) {
  // When the query gives no row, valor is left untouched, so a caller that ignores the result
  // keeps what it had put there.
  ado::RecordsetPtr rs = stock::Consulta(sql);
  if (rs->EOF()) return false;
  valor = gUtiles().ObtieneValorCampo(rs->Fields(0));
  return true;
}

}  // namespace

FrmTalle::FrmTalle(QWidget* parent) : Form(parent) {
  Construye();
  Conecta();
}

grid::FlexGrid& FrmTalle::g() const { return MSFlexGrid1->model(); }

// The grid and txtEdit are created before editor_, which takes both, and InicializaGrilla comes
// last because it works on the grid's model.
void FrmTalle::Construye() {
  setObjectName(QStringLiteral("FrmTalle"));
  setWindowTitle(QStringLiteral("Información de los Talles, Colores, Sexos"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  TamanoTwips(this, 6345, 2310);
  SetKeyPreview(true);
  Frame1 = new Frame(QString(), this, QStringLiteral("Frame1"));
  Frame1->setGeometry(RectTwips(0, 0, 3525, 1755));
  const struct {
    int indice, top;
    const char* texto;
  } etiquetas[] = {{4, 240, "Talle"}, {0, 600, "Color"}, {1, 960, "Sexo"}, {2, 1350, "Cantidad"}};
  // The index is the slot in Label5 as well as the label's Index. The table fills slots 4, 0, 1
  // and 2, so slot 3 stays null and a loop over the array must check for it.
  for (const auto& e : etiquetas) {
    Label5[e.indice] = new Label(QString::fromUtf8(e.texto), Frame1, QStringLiteral("Label5"));
    Label5[e.indice]->SetIndex(e.indice);
    Label5[e.indice]->setGeometry(RectTwips(120, e.top, 1000, 255));
  }
  dpdTalle = new ComboBox(Frame1, QStringLiteral("dpdTalle"));
  dpdTalle->setGeometry(RectTwips(1200, 225, 2040, 315));
  dpdColor = new ComboBox(Frame1, QStringLiteral("dpdColor"));
  dpdColor->setGeometry(RectTwips(1200, 600, 2040, 315));
  dpdSexo = new ComboBox(Frame1, QStringLiteral("dpdSexo"));
  dpdSexo->setGeometry(RectTwips(1200, 975, 1740, 315));
  // The first letter is the data: AgregaVariante stores only that letter, and AsignarDatos finds
  // the article's default by it. A new entry needs an initial of its own.
  for (const char* s : {"H - HOMBRE", "M - MUJER", "U - UNISEX"})
    dpdSexo->AddItem(QString::fromLatin1(s));
  txtCantidad = new TextBox(Frame1, QStringLiteral("txtCantidad"));
  txtCantidad->setGeometry(RectTwips(1200, 1350, 465, 300));
  txtCantidad->setProperty("Numerico", true);
  txtCantidad->setToolTip(QStringLiteral(
      "El sistema propone la cantidad segun lo pedido en el formulario y las cantidades "
      "informadas en la grilla"));
  MSFlexGrid1 = new grid::FlexGridView(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setGeometry(RectTwips(3600, 75, 2715, 1710));
  txtEdit = new TextBox(this, QStringLiteral("txtEdit"));
  txtEdit->SetBackColor(grid::RGB(255, 255, 224));
  editor_ = new vgrid::EditorCelda(MSFlexGrid1, txtEdit, vgrid::FocoEditor::ConVentanaVisible,
                                   vgrid::EscrituraEditor::AlDejarLaCelda);
  CmdAceptar = new CommandButton(QStringLiteral("&Aceptar"), this, QStringLiteral("CmdAceptar"));
  CmdAceptar->setGeometry(RectTwips(1991, 1950, 1095, 255));
  CmdAceptar->setToolTip(QStringLiteral("(F2) Graba la grilla"));
  CmdCancelar = new CommandButton(QStringLiteral("&Cancelar"), this, QStringLiteral("CmdCancelar"));
  CmdCancelar->setGeometry(RectTwips(3139, 1950, 1215, 255));
  CmdCancelar->setToolTip(QStringLiteral("(ESC) Borra la grilla"));
  InicializaGrilla();
}

// Setting KeyCode or KeyAscii to 0 in these handlers marks the key as used, so it has no further
// effect in the control that had the focus.
void FrmTalle::Conecta() {
  connect(this, &Form::KeyDown, this, [this](int& KeyCode, int) {
    if (KeyCode == grid::vbKeyF2)
      KeyCode = 0, Aceptar();
    else if (KeyCode == grid::vbKeyEscape)
      KeyCode = 0, Cancelar();
  });
  connect(CmdAceptar, &CommandButton::Click, this, &FrmTalle::Aceptar);
  connect(CmdCancelar, &CommandButton::Click, this, &FrmTalle::Cancelar);
  // Enter walks from size to colour to sex to quantity; Enter in the quantity then adds the
  // variant and starts the next round.
  const std::pair<QWidget*, QWidget*> cadena[] = {
      {dpdTalle, dpdColor}, {dpdColor, dpdSexo}, {dpdSexo, txtCantidad}};
  for (const auto& [desde, hacia] : cadena) {
    // A plain copy, because a lambda can't capture a structured binding before C++20.
    QWidget* siguiente = hacia;
    connect(Events(desde), &ControlEvents::KeyPress, this, [this, siguiente](int& KeyAscii) {
      if (KeyAscii != grid::vbKeyReturn) return;
      KeyAscii = 0;
      SetFocusTo(siguiente);
    });
  }
  connect(Events(txtCantidad), &ControlEvents::GotFocus, this,
          [this] { txtCantidad->selectAll(); });
  connect(Events(txtCantidad), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == grid::vbKeyReturn) {
      KeyAscii = 0;
      AgregaVariante();
      return;
    }
    // The filter works on c, and whatever it leaves there is written back as the key.
    QChar c(KeyAscii);
    gControles().FiltraTecla(txtCantidad, c);
    KeyAscii = c.unicode();
  });
  connect(MSFlexGrid1, &grid::FlexGridView::KeyPress, this, [this](int& KeyAscii) {
    // The key is copied before it is cleared, since MsflexGridEdt needs the typed character to
    // open the editor with it.
    const int tecla = KeyAscii;
    KeyAscii = 0;
    MsflexGridEdt(tecla);
  });
  // 32 is the space character, so a double click acts like pressing the space bar on the cell.
  connect(MSFlexGrid1, &grid::FlexGridView::DblClick, this, [this] { MsflexGridEdt(32); });
  connect(MSFlexGrid1, &grid::FlexGridView::KeyDown, this,
          [this](int& KeyCode, int) { MsflexKey(KeyCode); });
  connect(Events(txtEdit), &ControlEvents::KeyPress, this, [this](int& KeyAscii) {
    QChar c(KeyAscii);
    gControles().FiltraTecla(txtEdit, c);
    KeyAscii = c.unicode();
  });
  connect(editor_, &vgrid::EditorCelda::TeclaSalida, this, [this](int KeyCode, int Shift) {
    // Escape skips the check because the typed text is about to be dropped. With any other key an
    // invalid quantity stops here, before EditKeyCode can leave the cell.
    if (KeyCode != grid::vbKeyEscape && !CampoValida(txtEdit, true)) return;
    EditKeyCode(KeyCode, Shift);
    // The edit may have changed the total or removed a row, so the remaining quantity is worked
    // out again.
    ProponeCantidad();
  });
}

void FrmTalle::Form_Load() {
  gUtiles().AjustaFormulario(this, false);
  AsignaIconoFormulario(this);
  // The received texts are saved before AsignarDatos, which trims the members in place; BorraDatos
  // needs them exactly as they came.
  listaRecibida_ = TalleColorSexo;
  cantidadesRecibidas_ = Cantidades;
  // Only Aceptar sets this to true, so a dialog reused after an earlier acceptance doesn't start
  // out as accepted.
  Aceptado = false;
  InicializaGrilla();
  AsignarDatos();
  ProponeCantidad();
}

int FrmTalle::Mostrar() {
  Form_Load();
  return ShowModal();
}

// Leaves the heading and one blank row, which AgregaEnGrilla fills first. Column 0 is fixed and
// holds the variant text; only column 1 takes typed quantities.
void FrmTalle::InicializaGrilla() {
  g().SetCols(2);
  g().SetRows(2);
  g().SetFixedRows(1);
  g().SetFixedCols(1);
  g().Clear();
  g().SetTextMatrix(0, 1, QStringLiteral("Cantidad"));
  g().SetColWidth(0, AnchoTextoTwips(this, QStringLiteral("XXXXXXXXXXXXX")));
  g().SetColWidth(1, AnchoTextoTwips(this, QStringLiteral("CantidadX")));
}

// Fills a combo from a comma-separated setting. "S,M,L" splits into S, M, L and a closing empty
// element, which the loop leaves out, so the combo gets three entries. The combo ends up with at
// least one entry, and AsignarDatos relies on that when it selects index 0.
void FrmTalle::CargaHabilitados(const QString& clave, QStringList& arreglo, ComboBox* combo) {
  QString valor;
  // A missing row is taken as no value: the dialog still opens, with "SIN DEFINIR".
  PrimeraFila(QStringLiteral("SELECT valor from ta_configuracion where clave='") + clave +
                  QLatin1Char('\''),
              valor);
  DivideCadena(valor, QStringLiteral(","), arreglo);
  combo->Clear();
  for (qsizetype i = 0; i + 1 < arreglo.size(); ++i) combo->AddItem(arreglo[i]);
  if (combo->ListCount() == 0) {
    arreglo << kSinDefinir;
    combo->AddItem(kSinDefinir);
  }
}

// Loads the combos first, then the line's variants, then the article's defaults. The early return
// for an article that is not found or has no size flag leaves each combo on its first entry.
void FrmTalle::AsignarDatos() {
  CargaHabilitados(QStringLiteral("TallesHabilitados"), talles_, dpdTalle);
  CargaHabilitados(QStringLiteral("ColoresHabilitados"), colores_, dpdColor);
  for (ComboBox* c : {dpdTalle, dpdColor, dpdSexo}) c->SetListIndex(0);
  if (!TalleColorSexo.isEmpty()) {
    TalleColorSexo = TalleColorSexo.trimmed();
    Cantidades = Cantidades.trimmed();
    QStringList talles, colores, sexos, cantidades;
    ExtraeTalles_colores_sexo(TalleColorSexo, QStringLiteral("-"), talles, colores, sexos);
    // Drops the outer bars, so "|2|1|" becomes "2|1" and splits into 2 and 1. The text was trimmed
    // above because a surrounding space would be cut off in place of a bar.
    QString resto = Cantidades.mid(1, Cantidades.size() - 2);
    DivideCadena(resto, QStringLiteral("|"), cantidades);
    // Variants no longer enabled stay: they are part of the line and its quantity.
    for (qsizetype i = 0; i + 1 < talles.size(); ++i) {
      // Sizes, colours, sexes and quantities are paired by position. value(i) gives an empty text
      // past the end of a list, so a variant with no quantity still gets its row and counts as 0.
      if (talles[i].isEmpty()) continue;
      AgregaEnGrilla(talles[i], colores.value(i), sexos.value(i), cantidades.value(i));
    }
  }
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT UsaTalle,TalleDefault,ColorDefault,SexoDefault from v_ma_articulos "
                     "where idarticulo=") +
      gDB().SQLValue(stock::Codigo(eIdArticulo, 25), QStringLiteral("'")));
  if (rs->EOF() || !stock::Bandera(gUtiles().ObtieneValorCampo(rs->Fields(0)))) return;
  for (ComboBox* c : {dpdTalle, dpdColor, dpdSexo}) c->SetListIndex(0);
  SeleccionaDefault(dpdTalle, gUtiles().ObtieneValorCampo(rs->Fields(1)));
  SeleccionaDefault(dpdColor, gUtiles().ObtieneValorCampo(rs->Fields(2)));
  // The default has to be a single letter: "h" becomes "H" and selects "H - HOMBRE", while a
  // longer text such as "HOMBRE" matches nothing and leaves the first entry.
  const QString sexo = gUtiles().ObtieneValorCampo(rs->Fields(3)).trimmed().toUpper();
  for (int i = 0; i < dpdSexo->ListCount(); ++i)
    if (sexo.size() == 1 && dpdSexo->List(i).startsWith(sexo)) dpdSexo->SetListIndex(i);
}

// Ignores case, so "rojo" selects "ROJO". An empty default, or one that is not among the enabled
// values, leaves the current selection alone.
void FrmTalle::SeleccionaDefault(ComboBox* combo, const QString& valor) {
  for (int i = 0; i < combo->ListCount(); ++i)
    if (!valor.isEmpty() && combo->List(i).compare(valor, Qt::CaseInsensitive) == 0) {
      combo->SetListIndex(i);
      return;
    }
}

// Stays in Currency so that Aceptar compares like with like. Its row test must match the one in
// TomarDatos, or the line's quantity would differ from the sum of the written list.
vb::Currency FrmTalle::Total() const {
  vb::Currency total;
  for (long r = 1; r < g().Rows(); ++r) {
    if (g().TextMatrix(r, 0).trimmed().isEmpty()) continue;
    const vb::Currency c = LeeCantidad(g().TextMatrix(r, 1));
    // Only what goes into the lists counts, so the line's quantity is their sum.
    if (c > vb::Currency()) total += c;
  }
  return total;
}

double FrmTalle::CantidadEnGrilla() const { return Total().toDouble(); }

// With 10 asked for and 7 in the grid it proposes 3. With 12 in the grid CantidadRestante becomes
// -2 but the box shows "0", and Enter on that 0 moves on to the accept button.
void FrmTalle::ProponeCantidad() {
  const vb::Currency restante = vb::Currency::fromDouble(CantidadPedida) - Total();
  CantidadRestante = restante.toDouble();
  txtCantidad->SetText(restante >= vb::Currency() ? TextoCantidad(restante) : QStringLiteral("0"));
}

void FrmTalle::AgregaVariante() {
  // A zero, negative or unreadable quantity is taken as the end of the entry: nothing is added and
  // the focus goes to the accept button.
  if (LeeCantidad(txtCantidad->Text()) <= vb::Currency()) {
    SetFocusTo(CmdAceptar);
    return;
  }
  AgregaEnGrilla(dpdTalle->Text().trimmed(), dpdColor->Text().trimmed(), dpdSexo->Text().left(1),
                 txtCantidad->Text());
  // Has to come before the focus is moved, because it refreshes the CantidadRestante that decides
  // between another variant and the accept button.
  ProponeCantidad();
  SetFocusTo(CantidadRestante > 0 ? static_cast<QWidget*>(dpdTalle) : CmdAceptar);
}

// Keeps one row per variant. If "M-ROJO-H" is already there with 2 and 3 more arrive, its row
// becomes 5. This also merges repeated variants in the received list.
void FrmTalle::AgregaEnGrilla(const QString& talle, const QString& color, const QString& sexo,
                              const QString& cantidad) {
  const QString variante = talle + QLatin1Char('-') + color + QLatin1Char('-') + sexo;
  long fila = 0;
  if (ExisteEnGrid(variante, -1, fila)) {
    g().SetTextMatrix(fila, 1,
                      TextoCantidad(LeeCantidad(g().TextMatrix(fila, 1)) + LeeCantidad(cantidad)));
    return;
  }
  // The grid starts with one blank row, which is used before any row is appended; otherwise the
  // first variant would land in row 2.
  if (g().Rows() == 2 && g().TextMatrix(1, 0).isEmpty()) {
    fila = 1;
  } else {
    fila = g().Rows();
    g().SetRows(fila + 1);
  }
  g().SetTextMatrix(fila, 0, variante);
  g().SetTextMatrix(fila, 1, cantidad);
}

// Compares trimmed texts without regard to case. filaIgnorada leaves one row out of the search,
// and -1 leaves out none. filaHallada is written only when the result is true.
bool FrmTalle::ExisteEnGrid(const QString& variante, long filaIgnorada, long& filaHallada) const {
  for (long r = 1; r < g().Rows(); ++r) {
    if (r == filaIgnorada) continue;
    if (g().TextMatrix(r, 0).trimmed().compare(variante.trimmed(), Qt::CaseInsensitive) == 0) {
      filaHallada = r;
      return true;
    }
  }
  return false;
}

// Builds both lists in one pass over the same rows, so the nth quantity belongs to the nth
// variant. Rows with 2 and 1 give "|M-ROJO-H|L-AZUL-M|" and "|2|1|". When no row qualifies both
// texts are empty, without a lone bar.
void FrmTalle::TomarDatos() {
  QString lista, cantidades;
  for (long r = 1; r < g().Rows(); ++r) {
    const QString variante = g().TextMatrix(r, 0).trimmed();
    const vb::Currency c = LeeCantidad(g().TextMatrix(r, 1));
    if (variante.isEmpty() || c <= vb::Currency()) continue;
    lista += QLatin1Char('|') + variante;
    cantidades += QLatin1Char('|') + TextoCantidad(c);
  }
  if (!lista.isEmpty()) lista += QLatin1Char('|');
  if (!cantidades.isEmpty()) cantidades += QLatin1Char('|');
  TalleColorSexo = lista;
  Cantidades = cantidades;
}

// CantidadPedida needs no restoring, because ConfirmaDiferencia changes it only on the way to an
// acceptance.
void FrmTalle::BorraDatos() {
  Talle.clear();
  Color.clear();
  Sexo.clear();
  // The line keeps what it had: the caller writes these back unchanged.
  TalleColorSexo = listaRecibida_;
  Cantidades = cantidadesRecibidas_;
}

// Without permission to change the quantity it only shows both figures and refuses. With
// permission it asks, and No is the default button, so a hasty Enter keeps the dialog open. A Yes
// makes the grid's total the new CantidadPedida: 10 asked for and 12 entered gives 12.
bool FrmTalle::ConfirmaDiferencia(vb::Currency total, const QString& motivo) {
  if (!ePermiteModificarCantidades) {
    dialogs::MsgBox(motivo + vb::vbCrLf + QStringLiteral("Ajuste la Cantidades Informadas !") +
                        vb::vbCrLf + QStringLiteral("Cantidad Pedida= ") +
                        TextoCantidad(CantidadPedida) + vb::vbCrLf +
                        QStringLiteral("Cantidad Informada= ") + TextoCantidad(total),
                    dialogs::vbExclamation);
    return false;
  }
  if (dialogs::MsgBox(
          motivo + vb::vbCrLf + QStringLiteral("Desea modificar las cantidades del formulario?"),
          dialogs::vbYesNo + dialogs::vbQuestion + dialogs::vbDefaultButton2) != dialogs::vbYes)
    return false;
  CantidadPedida = total.toDouble();
  return true;
}

void FrmTalle::Aceptar() {
  // Must run before Total, which reads the grid's cells and not the text box where an edit may
  // still be open.
  editor_->Confirma();
  const vb::Currency total = Total();
  // A copy taken before the questions, so both comparisons use the quantity originally asked for
  // even after ConfirmaDiferencia has replaced CantidadPedida. At most one of the two questions is
  // put.
  const vb::Currency pedida = vb::Currency::fromDouble(CantidadPedida);
  if (total > pedida &&
      !ConfirmaDiferencia(total,
                          QStringLiteral("Las Cantidades informadas superan a las pedidas en el "
                                         "formulario.")))
    return;
  if (total < pedida &&
      !ConfirmaDiferencia(total, QStringLiteral("Las Cantidades informadas son inferiores a las "
                                                "pedidas en el formulario.")))
    return;
  TomarDatos();
  Aceptado = true;
  // The form is hidden, not destroyed, so the caller can still read the members after Mostrar
  // returns.
  Hide();
}

void FrmTalle::Cancelar() {
  editor_->Descarta();
  BorraDatos();
  Aceptado = false;
  Hide();
}

// Only a quantity next to a variant can be edited; a number typed on a blank row would belong to
// nothing and be left out of the total.
bool FrmTalle::ColEdit(long col, long row) const {
  return col == 1 && row >= 1 && row < g().Rows() && !g().TextMatrix(row, 0).isEmpty();
}

// The DataField set here is how CampoValida knows which rule applies, so it must be set for the
// current column before the editor opens.
void FrmTalle::TextPropiedades(long col) {
  txtEdit->SetMaxLength(25);
  txtEdit->setProperty("Numerico", col == 1);
  if (col == 0) {
    txtEdit->SetDataField(QStringLiteral("TalleColorSexo"));
    txtEdit->SetMaxLength(40);
  } else if (col == 1) {
    txtEdit->SetDataField(QStringLiteral("Cantidad"));
    txtEdit->SetMaxLength(11);
  } else {
    txtEdit->SetDataField(QString());
  }
}

void FrmTalle::MsflexGridEdt(int KeyAscii) {
  TextPropiedades(g().Col());
  if (ColEdit(g().Col(), g().Row())) {
    editor_->Abre(KeyAscii);
    return;
  }
  // From here on the cursor is on a cell that can't be edited. Stopping at a blank row keeps
  // repeated keys from piling up empty rows at the end.
  if (g().Row() < 1 || g().TextMatrix(g().Row(), 0).isEmpty()) return;
  // On the last row the first key adds a blank row and the next one moves down to it. Total and
  // TomarDatos skip blank rows, so it does no harm to the result.
  if (g().Row() == g().Rows() - 1) {
    g().SetRows(g().Rows() + 1);
  } else {
    g().SetRow(g().Row() + 1);
  }
}

// Row 1 is blanked instead of removed, so the grid keeps at least one row under the heading. The
// heading, row 0, is left alone.
void FrmTalle::QuitaFila(long fila) {
  if (fila > 1) {
    g().RemoveItem(fila);
  } else if (fila == 1) {
    BlanqueaFila(1, 0);
  }
}

void FrmTalle::MsflexKey(int KeyCode) {
  if (KeyCode == grid::vbKeyDelete) QuitaFila(g().Row());
  TextPropiedades(g().Col());
  txtEdit->SetText(txtEdit->Text().trimmed());
}

void FrmTalle::BlanqueaFila(long row, long primeraCol) {
  for (long c = primeraCol; c < g().Cols(); ++c) g().SetTextMatrix(row, c, QString());
}

bool FrmTalle::CampoValida(TextBox* editor, bool) {
  if (editor->DataField() != QLatin1String("Cantidad")) return true;
  // Empty text passes and, like 0, makes EditKeyCode remove the row. IsNumeric is needed because
  // LeeCantidad reads just the leading number and would take "3x" as 3.
  const QString t = editor->Text().trimmed();
  if (t.isEmpty() || (vb::IsNumeric(t) && LeeCantidad(t) >= vb::Currency())) return true;
  dialogs::MsgBox(QStringLiteral("La cantidad informada no es válida: ingrese un número mayor "
                                 "que cero, o cero para quitar la línea."),
                  dialogs::vbCritical, QStringLiteral("Aviso al operador..."));
  editor->SetText(QString());
  return false;
}

void FrmTalle::EditKeyCode(int KeyCode, int) {
  if (KeyCode == grid::vbKeyEscape) {
    editor_->Cancela();
    editor_->BajaSiHaceFalta();
    return;
  }
  // Read while txtEdit still holds the typed text, before the editor gives control back to the
  // grid.
  const bool quitar = LeeCantidad(txtEdit->Text()) == vb::Currency();
  editor_->VuelveALaGrilla();
  if (quitar) QuitaFila(g().Row());
  // Enter stays on the row. The arrow keys below check their limits against the row count after a
  // possible removal, so they can't step outside the grid.
  if (KeyCode == grid::vbKeyReturn) return;
  if (KeyCode == grid::vbKeyUp && g().Row() > 1) g().SetRow(g().Row() - 1);
  if (KeyCode == grid::vbKeyDown && g().Row() < g().Rows() - 1) {
    g().SetRow(g().Row() + 1);
    g().SetCol(0);
  }
  editor_->BajaSiHaceFalta();
}
