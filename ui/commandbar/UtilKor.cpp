/*
 * Keeps the bar's items and turns mouse and key input into host signals. Items and slots are
 * parallel arrays joined by index: an item holds tag and state, its slot holds the places and
 * looks shown on screen. Public calls find an item by tag, change it, then repaint it alone or lay
 * out the whole bar when places may shift. The mouse goes from a point to a slot and on to
 * ClickItem, while keys go through KeyAnalisis straight to the click signal. Indexes of the
 * active, hovered and pressed item use -1 for none.
 */
#include "ui/commandbar/UtilKor.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <tuple>

#include "platform/vb/StepRunner.h"
#include "ui/commandbar/ModUtilKorBar.h"
#include "ui/common/FuentesLinux.h"

namespace {

struct ItemEstandar {
  const char* Tag;
  const char* Caption;
  const char* ToolTip;
  bool Visible;
  // Must be written in upper case, because StandardIndex upper-cases only the tag it is given.
  QVector<const char*> Sinonimos;
};

// The order matters: a row's position becomes the item's index in a standard load, and
// LoadDefaultItemsReportes picks rows by number and passes those numbers on as IconoBase. A row
// inserted in the middle shifts them all; the 19 rows fill indexes 0 to 18, the capacity the
// constructor asks for.
const QVector<ItemEstandar>& tablaEstandar() {
  static const QVector<ItemEstandar> tabla = {
      {"NUEVO", "Nuevo", "Crear nuevo", true, {}},
      {"BORRAR", "Borrar", "Borrar actual", true, {}},
      {"REPORTE", "Reporte", "Abrir reportes / impresiones", true, {}},
      {"CONSULTAR", "Consultar", "Consultar", true, {}},
      {"PLANILLA", "Planilla", "Abrir planilla", false, {}},
      {"CANCELAR", "Cancelar", "Cancelar edicion en curso", true, {}},
      {"GRABAR", "Grabar", "Grabar cambios", true, {}},
      {"CERRAR", "Cerrar", "Cerrar formulario", true, {}},
      {"CLIENTE", "Cliente", "Seleccionar cliente", false, {}},
      {"PEDIDO", "Pedido", "Facturar desde pedido", false, {}},
      {"REMITO", "Remito", "Facturar desde remito", false, {}},
      {"CAJERO", "Caja", "Opciones de caja", false, {"CAJA"}},
      {"UNIDADNEGOCIO",
       "Unidad de Negocio",
       "Unidad de negocio",
       false,
       {"UNIDAD DE NEGOCIO", "CAMBIAR", "CHANGE"}},
      {"IMPORTAR", "Importar", "Importar datos", false, {}},
      {"PROCESARIA",
       "Procesar con I.A.",
       "Procesar con inteligencia artificial",
       false,
       {"PROCESAR IA", "PROCESAR CON IA", "PROCESAR CON I.A."}},
      {"PANTALLA", "Pantalla", "Enviar a pantalla", false, {}},
      {"IMPRESORA", "Impresora", "Imprimir", false, {}},
      {"COMPARTIR", "Compartir", "Compartir", false, {}},
      {"AJUSTES", "Ajustes", "Ajustes", false, {}},
  };
  return tabla;
}

// The tag upper-cased equals t (already upper-cased). ASCII is compared in place, so
// that a scan over a long bar does not upper-case every tag.
bool mismoTag(const QString& tag, const QString& t) {
  // The lengths are not compared first because full case mapping can change them: "ß" upper-cases
  // to "SS", so tags of different length may still match.
  const qsizetype n = std::min(tag.size(), t.size());
  const QChar* pa = tag.constData();
  const QChar* pb = t.constData();
  for (qsizetype k = 0; k < n; ++k) {
    char16_t a = pa[k].unicode();
    const char16_t b = pb[k].unicode();
    // From the first non-ASCII character on either side the whole strings are compared again, not
    // just the rest.
    if (a >= 0x80 || b >= 0x80) return tag.toUpper() == t;  // full case mapping
    if (a >= 'a' && a <= 'z') a -= 'a' - 'A';
    if (a != b) return false;
  }
  // Both were ASCII so far, and upper-casing ASCII keeps the length.
  return tag.size() == t.size();
}

}  // namespace

UtilKor::UtilKor(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events arrive only while a button is held and hovering would not show.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // Tells Qt not to clear the background before painting, so the paint code has to cover the whole
  // widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(TwipsAPixeles(9585), TwipsAPixeles(4830));
  EnsureCapacity(18);
  LoadItemControls(mCapacity);
  ApplyItemFont();
  LayoutItems();
}

UtilKor::~UtilKor() = default;

// Position in the standard table by tag or synonym, -1 when unknown: " caja " gives 11, the row of
// CAJERO. FindItem knows no synonyms and looks only at the items loaded.
int UtilKor::StandardIndex(const QString& tag) {
  const QString t = tag.trimmed().toUpper();
  const auto& tabla = tablaEstandar();
  for (int i = 0; i < tabla.size(); ++i) {
    if (t == QLatin1String(tabla[i].Tag)) return i;
    for (const char* s : tabla[i].Sinonimos)
      if (t == QLatin1String(s)) return i;
  }
  return -1;
}

// A blank tag finds nothing, so callers get -1 and do nothing. The stored tag is not trimmed here,
// which relies on AddItem having stored it trimmed.
int UtilKor::FindItem(const QString& BTag) const {
  const QString t = BTag.trimmed().toUpper();
  if (t.isEmpty()) return -1;
  for (int i = 0; i < mItemCount; ++i)
    if (mismoTag(mItems[i].Tag, t)) return i;
  return -1;
}

// Item count, indexes and capacity are 16-bit: the arrays never hold more items than that.
constexpr int kMaxItems = 32767;

// Here n is the highest index needed, not a count, and mCapacity is likewise the last valid index,
// so the arrays hold one element more. False means the limit would be passed; the arrays are then
// untouched.
bool UtilKor::EnsureCapacity(int n) {
  if (n < 0) return true;
  if (mCapacity == 0) {
    const int c = n >= 19 ? n : 18;
    if (c + 1 > kMaxItems) return false;
    mItems.resize(c + 1);
    mCapacity = c;
    LoadItemControls(c);
    for (int i = 0; i <= c; ++i) ResetItem(i);
    return true;
  }
  if (mCapacity >= n) return true;
  // Growing by 2c + 1 doubles the number of elements: 18 becomes 37, that is 19 elements become
  // 38. Asking for index 80 goes 18, 37, 75, 151.
  int c = mCapacity;
  while (c < n) c = 2 * c + 1;
  if (c + 1 > kMaxItems) return false;  // 19455 is the last step that fits
  const int antes = mCapacity;
  mItems.resize(c + 1);
  mCapacity = c;
  LoadItemControls(c);
  // Starts after the old last index, so the items already in the bar keep their state.
  for (int i = antes + 1; i <= c; ++i) ResetItem(i);
  return true;
}

// Hides the parts of all slots, old ones included, so a layout has to follow before they show
// again. The free text of existing slots survives, and a request below the loaded number changes
// nothing.
void UtilKor::LoadItemControls(int n) {
  if (n < 0) n = 18;
  if (n < mLoadedSlots) return;
  mRanuras.resize(n + 1);
  for (RanuraItem& r : mRanuras) {
    r.ItemVisible = r.IconoVisible = r.TextoVisible = r.BadgeVisible = false;
  }
  if (mBaseFontSize <= 0) mBaseFontSize = 8.25;  // the caption labels' design font
  if (mBaseAlignment == 0) mBaseAlignment = 2;   // centred
  mLoadedSlots = n;
}

void UtilKor::ResetItem(int i) {
  if (i < 0 || i >= mItems.size()) return;
  mItems[i] = BarItem();
}

void UtilKor::ClearItems() {
  // Runs to the capacity, not the count, so no old state waits in an element that a later item
  // takes over. Slots keep their text, which AddDefaultItem reads.
  for (int i = 0; i <= mCapacity; ++i) ResetItem(i);
  mItemCount = 0;
  mActiveIndex = -1;
  mHoverIndex = -1;
  LayoutItems();
}

// Adds an item or, when the tag is already there, updates it in place: it becomes visible again
// but keeps its enabled state, badge and attention. The default bCheckable also applies to an
// update, so adding an existing item again without it removes its check.
bool UtilKor::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip,
                      bool bCheckable) {
  const QString tag = BTag.trimmed();
  if (tag.isEmpty()) return false;
  int i = FindItem(tag);
  const bool nuevo = i < 0;
  if (nuevo) {
    // The count before the increment is the new item's index: with 19 items, index 19 is asked for
    // and the capacity grows to 37.
    if (!EnsureCapacity(mItemCount)) return false;  // the bar is full: nothing changes
    i = mItemCount++;
  }
  // Taken only after EnsureCapacity, since growing the array may move its elements and leave an
  // earlier reference dangling.
  BarItem& it = mItems[i];
  it.Tag = tag;
  it.Caption = BCaption;
  it.ToolTip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
  it.Visible = true;
  if (nuevo) it.Enabled = true;
  ModUtilKorBar::ArchivosCarpeta archivos(ObtieneCarpetaImagenes());
  DerivaArchivosIcono(i, archivos);
  CargaIconoItem(i);
  LayoutItems();
  SetItemCheckableAt(i, bCheckable);  // the item FindItem(tag) gives
  return true;
}

void UtilKor::AddDefaultItem(const QString& tag, const QString& caption, const QString& tooltip,
                             bool visible) {
  EnsureCapacity(mItemCount);
  const int i = mItemCount++;
  BarItem& it = mItems[i];
  // Text already in the slot wins over the caption given, yet the slot then stores the caption
  // given. With "Alta" in the slot and "Nuevo" passed, this load shows "Alta" and the next one
  // "Nuevo".
  const QString textoRanura = mRanuras[i].TextoRanura.trimmed();
  it.Tag = tag;
  it.Caption = textoRanura.isEmpty() ? caption : textoRanura;
  it.ToolTip = tooltip;
  it.Visible = visible;
  it.Enabled = true;
  it.Badge = 0;
  mRanuras[i].TextoRanura = caption;
}

void UtilKor::LoadDefaultItems() {
  ClearItems();
  for (const ItemEstandar& e : tablaEstandar())
    AddDefaultItem(QString::fromLatin1(e.Tag), QString::fromUtf8(e.Caption),
                   QString::fromUtf8(e.ToolTip), e.Visible);
  mActiveIndex = -1;
  LayoutItems();
}

// Fills the first five items directly, relying on the capacity the constructor set up. The table's
// own visible flag is ignored, so PANTALLA shows here although a standard load hides it.
void UtilKor::LoadDefaultItemsReportes() {
  // PANTALLA, IMPRESORA, CONSULTAR, COMPARTIR and CERRAR, as the standard table has them.
  static const int posiciones[5] = {15, 16, 3, 17, 7};
  for (int i = 0; i <= mCapacity; ++i) ResetItem(i);
  for (int i = 0; i < 5; ++i) {
    const ItemEstandar& e = tablaEstandar()[posiciones[i]];
    BarItem& it = mItems[i];
    it.Tag = QString::fromLatin1(e.Tag);
    it.Caption = QString::fromUtf8(e.Caption);
    it.ToolTip = QString::fromUtf8(e.ToolTip);
    it.Visible = true;
    it.Enabled = true;
    it.Badge = 0;
    // The slot's text is left alone: a later standard load would show these captions.
    mRanuras[i].IconoBase = posiciones[i];
  }
  mItemCount = 5;
  mActiveIndex = -1;
  mHoverIndex = -1;
  LayoutItems();
}

void UtilKor::LoadVSCodeSample() {
  ClearItems();
  AddItem("FILES", "Files", "Explorador");
  AddItem("SEARCH", "Search", "Busqueda");
  AddItem("GIT", "Source", "Control de codigo");
  AddItem("RUN", "Run", "Run y debug");
  AddItem("EXT", "Ext", "Extensiones");
  AddItem("AI", "AI", "Asistente");
}

bool UtilKor::SetItemIcon(const QString&, const QString&) { return false; }

void UtilKor::SetItemBadge(const QString& BTag, qint32 nCount) {
  const int i = FindItem(BTag);
  if (i < 0) return;
  // A negative count is stored as 0.
  mItems[i].Badge = nCount < 0 ? 0 : nCount;
  RepaintItem(i);
}

void UtilKor::SetItemAttention(const QString& BTag, bool bAttention, qint32 nColor) {
  const int i = FindItem(BTag);
  if (i < 0) return;
  mItems[i].Attention = bAttention;
  // The value -1 means "keep the colour the item has", so switching attention off and on need not
  // repeat it.
  if (nColor != -1) mItems[i].AttentionColor = nColor;
  RepaintItem(i);
}

bool UtilKor::ItemAttention(const QString& BTag) const {
  const int i = FindItem(BTag);
  return i >= 0 && mItems[i].Attention;
}

void UtilKor::SetItemAviso(const QString& BTag, bool bAviso, qint32 nColor) {
  SetItemAttention(BTag, bAviso, nColor);
}

bool UtilKor::ItemAviso(const QString& BTag) const { return ItemAttention(BTag); }

void UtilKor::SetItemVisible(const QString& BTag, bool bVisible) {
  const int i = FindItem(BTag);
  if (i < 0 || mItems[i].Visible == bVisible) return;
  mItems[i].Visible = bVisible;
  // A hidden item cannot stay active. The whole bar is laid out, not one item repainted, because
  // the others may move.
  if (!bVisible && mActiveIndex == i) mActiveIndex = -1;
  LayoutItems();
}

bool UtilKor::ItemVisible(const QString& BTag) const {
  const int i = FindItem(BTag);
  return i >= 0 && mItems[i].Visible;
}

void UtilKor::SetItemEnabled(const QString& BTag, bool bEnabled) {
  const int i = FindItem(BTag);
  if (i < 0 || mItems[i].Enabled == bEnabled) return;
  mItems[i].Enabled = bEnabled;
  // Active and hover marks are dropped before the repaint, so the item is not drawn with a mark it
  // no longer has.
  if (!bEnabled) {
    if (mActiveIndex == i) mActiveIndex = -1;
    if (mHoverIndex == i) mHoverIndex = -1;
  }
  RepaintItem(i);
}

bool UtilKor::ItemEnabled(const QString& BTag) const {
  const int i = FindItem(BTag);
  return i >= 0 && mItems[i].Enabled;
}

// An unknown, hidden or disabled item leaves the previous active one in place. No signal is sent
// to the host.
void UtilKor::SetActive(const QString& BTag) {
  const int i = FindItem(BTag);
  if (!IsItemAvailableAt(i)) return;
  mActiveIndex = i;
  LayoutItems();
}

// Returns references, not values, so a caller can write the flags through it; a const bar gives
// const references. The return type is deduced, so this definition has to stay above its callers.
template <class Barra>
auto UtilKor::EstadoMarca(Barra& barra, int i) {
  // Tags are stored trimmed; painting asks this for every item, so no upper-cased copy.
  const QString& tag = barra.mItems[i].Tag;
  if (mismoTag(tag, QStringLiteral("IMPRESORA")))
    return std::tie(barra.mImpresoraCheckable, barra.mImpresoraChecked);
  if (mismoTag(tag, QStringLiteral("COMPARTIR")))
    return std::tie(barra.mCompartirCheckable, barra.mCompartirChecked);
  return std::tie(barra.mItems[i].Checkable, barra.mItems[i].Checked);
}

bool UtilKor::IsCheckableAt(int i) const {
  return i >= 0 && i < mItemCount && std::get<0>(EstadoMarca(*this, i));
}

bool UtilKor::IsCheckedAt(int i) const {
  return i >= 0 && i < mItemCount && std::get<1>(EstadoMarca(*this, i));
}

void UtilKor::SetCheckedAt(int i, bool checked) {
  if (i < 0 || i >= mItemCount) return;
  std::get<1>(EstadoMarca(*this, i)) = checked;
}

void UtilKor::SetItemCheckable(const QString& BTag, bool bCheckable) {
  SetItemCheckableAt(FindItem(BTag), bCheckable);
}

void UtilKor::SetItemCheckableAt(int i, bool bCheckable) {
  if (i < 0 || i >= mItemCount) return;
  // The names bind to references inside the tuple, so the assignments below reach the stored
  // flags.
  auto [marcable, marcado] = EstadoMarca(*this, i);
  marcable = bCheckable;
  // An item that stops being checkable also loses its check, so no mark is left that the user
  // could not clear.
  if (!bCheckable) marcado = false;
  RepaintItem(i);
}

bool UtilKor::ItemCheckable(const QString& BTag) const { return IsCheckableAt(FindItem(BTag)); }

// Ignored for an item that is not checkable. Unlike a click, it sends no CheckClick.
void UtilKor::SetItemChecked(const QString& BTag, bool bChecked) {
  const int i = FindItem(BTag);
  if (!IsCheckableAt(i)) return;
  SetCheckedAt(i, bChecked);
  RepaintItem(i);
}

bool UtilKor::ItemChecked(const QString& BTag) const { return IsCheckedAt(FindItem(BTag)); }

void UtilKor::ActualizarBotones() {
  ApplyItemFont();
  RefreshIcons();
  LayoutItems();
}

bool UtilKor::IsItemAvailableAt(int i) const {
  return i >= 0 && i < mItemCount && mItems[i].Visible && mItems[i].Enabled;
}

bool UtilKor::IsItemAvailable(const QString& tag) const { return IsItemAvailableAt(FindItem(tag)); }

int UtilKor::CodigoTecla(int qtKey) {
  if (qtKey == Qt::Key_Escape) return 27;
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return 13;
  // Function keys are consecutive in both numberings: F2 gives 112 + 1 = 113, which KeyAnalisis
  // takes as GRABAR, and F10 gives 121, BORRAR.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return 112 + (qtKey - Qt::Key_F1);
  // Qt numbers digits and capital letters by their ASCII code, so they pass unchanged: Key_A is
  // 65.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;
  return 0;
}

// Sends click for a shortcut's item if it is visible and enabled. Unlike ClickItem it neither
// moves the active mark nor toggles a check.
void UtilKor::KeyAnalisis(int KeyCode) {
  // A disabled bar is busy (a save runs): its shortcuts wait like its clicks do.
  if (!mBarEnabled) return;
  QString tag;
  switch (KeyCode) {
    case 27:
      tag = "CANCELAR";
      break;
    case 113:
      tag = "GRABAR";
      break;
    case 114:
      tag = "NUEVO";
      break;
    case 115:
      tag = "REPORTE";
      break;
    case 116:
      tag = "CONSULTAR";
      break;
    case 117:
      tag = "PLANILLA";
      break;
    case 121:
      tag = "BORRAR";
      break;
    default:
      return;
  }
  // Escape falls back to CERRAR when CANCELAR is missing, hidden or disabled; other keys do
  // nothing in that case.
  if (!IsItemAvailable(tag)) {
    if (tag != "CANCELAR" || !IsItemAvailable("CERRAR")) return;
    tag = "CERRAR";
  }
  // The signal takes a modifiable reference, so the handler gets a local copy; what it writes
  // there is not read back.
  QString t = tag.toUpper();
  // The host's failure does not stop the bar; the end of the program passes.
  vb::IgnoreErrors([&] { emit click(t); });
}

// For a checkable item the new state is stored before CheckClick goes out, so a handler that asks
// ItemChecked sees it. The plain click follows in either case.
void UtilKor::ClickItem(int i) {
  if (!mBarEnabled || !IsItemAvailableAt(i)) return;
  const QString t = mItems[i].Tag.toUpper();
  if (IsCheckableAt(i)) {
    const bool nuevo = !IsCheckedAt(i);
    SetCheckedAt(i, nuevo);
    vb::IgnoreErrors([&] { emit CheckClick(t, nuevo); });
  }
  const int anterior = mActiveIndex;
  mActiveIndex = i;
  if (anterior != i) RepaintItem(anterior);
  RepaintItem(i);
  QString tag = t;
  // An error of the host's handler is cleared: the click always completes.
  vb::IgnoreErrors([&] { emit click(tag); });
}

void UtilKor::SetHoverIndex(int i) {
  if (!mBarEnabled || i < -1 || i >= mItemCount) i = -1;
  // Mouse moves inside the same item end here without a repaint.
  if (i == mHoverIndex) return;
  const int anterior = mHoverIndex;
  mHoverIndex = i;
  RepaintItem(anterior);
  RepaintItem(i);
}

// Slots are stored in twips, so the point is converted first: at 15 twips per pixel, x = 10 is
// tested as 150. The scan runs backwards, so where slots overlap the later one wins. Disabled
// items are found too; callers filter them.
int UtilKor::RanuraEn(const QPoint& p) const {
  const double tpp = TwipsPorPixel();
  const QPointF t(p.x() * tpp, p.y() * tpp);
  for (int i = std::min<int>(mItemCount, mRanuras.size()) - 1; i >= 0; --i) {
    const RanuraItem& r = mRanuras[i];
    if ((r.BadgeVisible && r.Badge.contains(t)) || (r.TextoVisible && r.Texto.contains(t)) ||
        (r.IconoVisible && r.Icono.contains(t)) || (r.ItemVisible && r.Item.contains(t)))
      return i;
  }
  return -1;
}

void UtilKor::mouseMoveEvent(QMouseEvent* event) {
  const int i = RanuraEn(event->position().toPoint());
  SetHoverIndex(IsItemAvailableAt(i) ? i : -1);
  QWidget::mouseMoveEvent(event);
}

void UtilKor::mousePressEvent(QMouseEvent* event) {
  mPressedIndex = event->button() == Qt::LeftButton ? RanuraEn(event->position().toPoint()) : -1;
  QWidget::mousePressEvent(event);
}

void UtilKor::mouseReleaseEvent(QMouseEvent* event) {
  const int i = RanuraEn(event->position().toPoint());
  const int pulsada = mPressedIndex;
  // Releasing whichever button forgets the press, and it is forgotten before the click runs host
  // code. A click needs press and release on the same slot, so dragging off an item cancels it.
  mPressedIndex = -1;
  if (event->button() == Qt::LeftButton && i >= 0 && i == pulsada) ClickItem(i);
  QWidget::mouseReleaseEvent(event);
}

void UtilKor::leaveEvent(QEvent* event) {
  SetHoverIndex(-1);
  QWidget::leaveEvent(event);
}

// The active mark lasts only while the bar has the focus, so a dialog opened by a click handler
// clears it.
void UtilKor::focusOutEvent(QFocusEvent* event) {
  mHoverIndex = -1;
  mActiveIndex = -1;
  LayoutItems();
  QWidget::focusOutEvent(event);
}

void UtilKor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutItems();
}

bool UtilKor::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* ayuda = static_cast<QHelpEvent*>(event);
    const int i = RanuraEn(ayuda->pos());
    if (i >= 0 && !mRanuras[i].ToolTip.isEmpty())
      QToolTip::showText(ayuda->globalPos(), mRanuras[i].ToolTip, this);
    else
      QToolTip::hideText();
    // Also handled when there is no text to show, so QWidget's own tooltip handling does not run.
    return true;
  }
  return QWidget::event(event);
}

void UtilKor::ApplyItemFont() {
  // The section joins user and database: "ana" and "ventas" give "ANA_VENTASFont". A key that is
  // present but blank also ends in Segoe UI, through the test below.
  const QString seccion = ModUtilKorBar::ObtieneUsuarioContexto().toUpper() + "_" +
                          ModUtilKorBar::ObtieneBaseContexto().toUpper() + "Font";
  QString f = ModUtilKorBar::LeeIni("KM000ZT.INI", seccion, "Font", "Segoe UI").trimmed();
  // The Windows name stands for the installed font that shares its metrics.
  mFuente = FuenteLinux(f.isEmpty() ? QStringLiteral("Segoe UI") : f);
}
