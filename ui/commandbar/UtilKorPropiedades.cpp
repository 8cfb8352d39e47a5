/*
 * Sets, announces and stores the properties of the command bar. A typical setter limits the value,
 * puts it in its field, emits PropertyChanged and then has the bar laid out, or its icons or style
 * renewed. Several property names are aliases that share one field, and an alias setter announces
 * both names. Loading from a property bag fills the fields directly, between BeginUpdate and
 * EndUpdate, so the property setters and their signals take no part. Saving writes a shared field
 * under each of its names. The enabled and visible states of the items go through one table of
 * names and tags.
 */
#include "platform/vb/AppPath.h"
#include "ui/commandbar/ModUtilKorBar.h"
#include "ui/commandbar/UtilKor.h"

void UtilKor::CambioPropiedad(const char* nombre) {
  emit PropertyChanged(QString::fromLatin1(nombre));
}

// Announces the name that was set and then the name whose field it shares, so a listener that
// follows either one hears of the change.
void UtilKor::CambioPropiedad(const char* nombre, const char* alias) {
  CambioPropiedad(nombre);
  CambioPropiedad(alias);
}

// Calls may nest: each BeginUpdate needs its own EndUpdate, and only the outermost EndUpdate can
// run a layout that was held back.
void UtilKor::BeginUpdate() { ++mUpdateLock; }

void UtilKor::EndUpdate() {
  // An EndUpdate without its BeginUpdate leaves the count at 0 instead of taking it below.
  if (mUpdateLock > 0) --mUpdateLock;
  if (mUpdateLock == 0 && mLayoutPending) {
    // Cleared before the call, so a request made while LayoutItems runs is not wiped out
    // afterwards.
    mLayoutPending = false;
    LayoutItems();
  }
}

void UtilKor::SetEnabled(bool v) {
  mBarEnabled = v;
  // A disabled bar keeps no item marked as hovered; -1 stands for none.
  if (!v) mHoverIndex = -1;
  CambioPropiedad("Enabled");
  LayoutItems();
}

void UtilKor::SetShowCaptions(bool v) {
  mShowCaptions = v;
  CambioPropiedad("ShowCaptions");
  LayoutItems();
}

// Shares mShowCaptions with SetShowCaptions and SetConTitulo, so whichever of the three is called
// last decides.
void UtilKor::SetMostrarTitulo(bool v) {
  mShowCaptions = v;
  CambioPropiedad("MostrarTitulo", "ShowCaptions");
  LayoutItems();
}

void UtilKor::SetConTitulo(bool v) {
  mShowCaptions = v;
  CambioPropiedad("ConTitulo", "ShowCaptions");
  LayoutItems();
}

void UtilKor::SetSoloTitulo(bool v) {
  mSoloTitulo = v;
  CambioPropiedad("SoloTitulo");
  LayoutItems();
}

void UtilKor::SetHorizontal(bool v) {
  mHorizontal = v;
  // An explicit orientation ends the automatic choice; if that stayed on, the shape of the bar
  // could overrule the value just set.
  mAutoOrientacion = false;
  CambioPropiedad("Horizontal");
  LayoutItems();
}

void UtilKor::SetModoHorizontal(bool v) {
  mHorizontal = v;
  mAutoOrientacion = false;
  CambioPropiedad("ModoHorizontal", "Horizontal");
  LayoutItems();
}

void UtilKor::SetAutoOrientacion(bool v) {
  mAutoOrientacion = v;
  CambioPropiedad("AutoOrientacion");
  LayoutItems();
}

void UtilKor::SetItemHeight(float v) {
  // Lower heights are raised to the minimum: 300 is stored as 480, while 600 stays 600.
  mItemHeight = v < 480 ? 480 : v;
  CambioPropiedad("ItemHeight");
  LayoutItems();
}

void UtilKor::SetItemGap(float v) {
  // A negative gap draws the items closer together, but no further than -300: -500 is stored as
  // -300. The two alias setters below keep the same limit.
  mItemGap = v < -300 ? -300 : v;
  CambioPropiedad("ItemGap");
  LayoutItems();
}

void UtilKor::SetButtonGap(float v) {
  mItemGap = v < -300 ? -300 : v;
  CambioPropiedad("ButtonGap", "ItemGap");
  LayoutItems();
}

void UtilKor::SetSeparacionBotones(float v) {
  mItemGap = v < -300 ? -300 : v;
  CambioPropiedad("SeparacionBotones", "ItemGap");
  LayoutItems();
}

void UtilKor::SetTopOffset(float v) {
  mTopOffset = v;
  CambioPropiedad("TopOffset");
  LayoutItems();
}

void UtilKor::SetTopBotones(float v) {
  mTopOffset = v;
  CambioPropiedad("TopBotones", "TopOffset");
  LayoutItems();
}

void UtilKor::SetGroupGap(float v) {
  // Unlike the gap between items, this one cannot be negative: -50 becomes 0.
  mGroupGap = v < 0 ? 0 : v;
  CambioPropiedad("GroupGap");
  LayoutItems();
}

void UtilKor::SetGroupBreakAfterTag(const QString& v) {
  // Stored trimmed and in capitals, the form the item tags have, so " grabar " becomes "GRABAR".
  mGroupBreakAfterTag = v.trimmed().toUpper();
  CambioPropiedad("GroupBreakAfterTag");
  LayoutItems();
}

void UtilKor::SetGroupBreakTag(const QString& v) {
  mGroupBreakAfterTag = v.trimmed().toUpper();
  CambioPropiedad("GroupBreakTag", "GroupBreakAfterTag");
  LayoutItems();
}

void UtilKor::SetIconSize(float v) {
  // A size of zero or less is ignored without a signal and the previous size stays.
  if (v <= 0) return;
  mIconSize = v;
  mIconPx = TwipsAPixeles(v);
  // A positive size that converts to no whole pixel falls back to 42 pixels.
  if (mIconPx <= 0) mIconPx = 42;
  CambioPropiedad("IconSize");
  LayoutItems();
}

void UtilKor::SetIconPx(int v) {
  // Here the pixels lead and the twips are worked out from them after the fallback, so both fields
  // describe one size: 0 gives 42 pixels and the twips of 42.
  mIconPx = v <= 0 ? 42 : v;
  mIconSize = PixelesATwips(mIconPx);
  CambioPropiedad("IconPx");
  LayoutItems();
}

void UtilKor::SetTamanoIcono(int v) {
  mIconPx = v <= 0 ? 42 : v;
  mIconSize = PixelesATwips(mIconPx);
  CambioPropiedad("TamanoIcono", "IconPx");
  LayoutItems();
}

void UtilKor::SetImageFolder(const QString& v) {
  // The folder is kept with its final separator, so a file name can be appended directly.
  mImageFolder = ModUtilKorBar::AgregaBarraFinal(v);
  CambioPropiedad("ImageFolder");
  RefreshIcons();
}

void UtilKor::SetDebugMode(bool v) {
  mDebugMode = v;
  CambioPropiedad("DebugMode");
}

void UtilKor::SetContextUserName(const QString& v) {
  mContextUserName = v.trimmed();
  CambioPropiedad("ContextUserName");
  // The style depends on the context, so a new user name means choosing it again.
  EstiloDesdeContextoAplica();
}

void UtilKor::SetContextDbName(const QString& v) {
  mContextDbName = v.trimmed();
  CambioPropiedad("ContextDbName");
  EstiloDesdeContextoAplica();
}

void UtilKor::SetEstiloVSCode(bool v) {
  mEstiloVSCode = v;
  CambioPropiedad("EstiloVSCode");
  // Applies the style with the captions and icon size the bar has now, and before the layout, so
  // that the layout works with the result.
  if (v) AplicarEstiloVSCode(mShowCaptions, mIconPx);
  LayoutItems();
}

void UtilKor::SetEstilo(int v) {
  ApplyColorStyle(ValidaEstilo(v));
  CambioPropiedad("Estilo");
}

// The value passed is ignored: the style is taken from the context again, and Theme is announced
// whatever was asked for.
void UtilKor::SetTheme(int) {
  EstiloDesdeContextoAplica();
  CambioPropiedad("Theme");
}

void UtilKor::SetNormalBackColor(qint32 v) {
  mNormalBackColor = v;
  // RecalculaTonos receives no colour, so the field must already hold the new one.
  RecalculaTonos();
  CambioPropiedad("NormalBackColor");
  LayoutItems();
}

void UtilKor::SetActiveBackColor(qint32 v) {
  mActiveBackColor = v;
  CambioPropiedad("ActiveBackColor");
  LayoutItems();
}

void UtilKor::SetActiveBarColor(qint32 v) {
  mActiveBarColor = v;
  CambioPropiedad("ActiveBarColor");
  LayoutItems();
}

void UtilKor::SetImpresoraCheckable(bool v) {
  mImpresoraCheckable = v;
  // Keeps the rule that an item that is not checkable is not checked either; SetImpresoraChecked
  // guards the other side of it.
  if (!v) mImpresoraChecked = false;
  CambioPropiedad("ImpresoraCheckable");
  LayoutItems();
}

void UtilKor::SetImpresoraChecked(bool v) {
  // While the item is not checkable, a request to check or uncheck it is dropped without a signal.
  if (!mImpresoraCheckable) return;
  mImpresoraChecked = v;
  CambioPropiedad("ImpresoraChecked");
  LayoutItems();
}

void UtilKor::SetCompartirCheckable(bool v) {
  mCompartirCheckable = v;
  if (!v) mCompartirChecked = false;
  CambioPropiedad("CompartirCheckable");
  LayoutItems();
}

void UtilKor::SetCompartirChecked(bool v) {
  if (!mCompartirCheckable) return;
  mCompartirChecked = v;
  CambioPropiedad("CompartirChecked");
  LayoutItems();
}

void UtilKor::EnsureDefaultItems() {
  // Loads the standard items only into an empty bar, so items already there are not replaced.
  if (mItemCount == 0) LoadDefaultItems();
}

bool UtilKor::EstadoItem(const char* tag, bool visible) {
  // An empty bar is filled first, so the tag is looked up among real items.
  EnsureDefaultItems();
  return visible ? ItemVisible(tag) : ItemEnabled(tag);
}

void UtilKor::AsignaEstadoItem(const char* tag, bool visible, bool valor, const char* nombre) {
  EnsureDefaultItems();
  if (visible)
    SetItemVisible(tag, valor);
  else
    SetItemEnabled(tag, valor);
  // The announced name joins the item name and the flag: "Nuevo" with visible true gives
  // "NuevoVisible".
  emit PropertyChanged(QString::fromLatin1(nombre) + (visible ? "Visible" : "Enabled"));
}

namespace {
// The item names of the bag, each with the tag of its item.
const QVector<QPair<const char*, const char*>>& nombresEstado() {
  // Built once, on the first call. Loading and saving both walk this table, so a name added here
  // is handled on both sides, as "NuevoEnabled" and "NuevoVisible" are.
  static const QVector<QPair<const char*, const char*>> n = {{"Nuevo", "NUEVO"},
                                                             {"Borrar", "BORRAR"},
                                                             {"Reporte", "REPORTE"},
                                                             {"Consultar", "CONSULTAR"},
                                                             {"Planilla", "PLANILLA"},
                                                             {"Cancelar", "CANCELAR"},
                                                             {"Grabar", "GRABAR"},
                                                             {"Cerrar", "CERRAR"},
                                                             {"Cliente", "CLIENTE"},
                                                             {"Pedido", "PEDIDO"},
                                                             {"Remito", "REMITO"},
                                                             {"Cajero", "CAJERO"},
                                                             {"Caja", "CAJA"},
                                                             {"UnidadNegocio", "UNIDADNEGOCIO"},
                                                             {"Importar", "IMPORTAR"},
                                                             {"ProcesarIA", "PROCESARIA"},
                                                             {"Pantalla", "PANTALLA"},
                                                             {"Impresora", "IMPRESORA"},
                                                             {"Compartir", "COMPARTIR"},
                                                             {"Ajustes", "AJUSTES"},
                                                             {"Cambiar", "CAMBIAR"},
                                                             {"Change", "CHANGE"},
                                                             {"Caus", "CAUS"}};
  return n;
}
}  // namespace

void UtilKor::UserControl_InitProperties() {
  // Gives a new bar its starting state by writing the fields directly, without signals; the
  // standard items come last, when sizes, style and flags are in place.
  EnsureCapacity(18);
  mItemHeight = 520;
  mItemGap = 0;
  mTopOffset = 10;
  mGroupGap = 0;
  mGroupBreakAfterTag.clear();
  mIconPx = 42;
  mIconSize = PixelesATwips(42);
  mShowCaptions = true;
  mSoloTitulo = false;
  mHorizontal = false;
  mAutoOrientacion = true;
  mActiveIndex = mHoverIndex = -1;
  EstiloDesdeContextoAplica();
  mImageFolder.clear();
  mDebugMode = false;
  mEstiloVSCode = false;
  mBarEnabled = true;
  mImpresoraCheckable = true;
  mImpresoraChecked = false;
  mCompartirCheckable = false;
  mCompartirChecked = false;
  LoadDefaultItems();
}

void UtilKor::UserControl_ReadProperties(const BolsaPropiedades& bag) {
  // The readers pass the default to the bag and convert what comes back, so an absent value yields
  // the default.
  auto leeB = [&](const char* n, bool d) { return bag.ReadProperty(n, d).toBool(); };
  auto leeF = [&](const char* n, double d) { return bag.ReadProperty(n, d).toDouble(); };
  auto leeS = [&](const char* n, const QString& d) { return bag.ReadProperty(n, d).toString(); };

  // Holds the layout back while the fields are only partly loaded.
  BeginUpdate();
  mBarEnabled = leeB("Enabled", true);
  mShowCaptions = leeB("ShowCaptions", true);
  mSoloTitulo = leeB("SoloTitulo", false);
  // Each alias takes the value read so far as its default, so the last name present wins:
  // ShowCaptions true and ConTitulo false give false.
  mShowCaptions = leeB("MostrarTitulo", mShowCaptions);
  mShowCaptions = leeB("ConTitulo", mShowCaptions);
  mHorizontal = leeB("Horizontal", false);
  mHorizontal = leeB("ModoHorizontal", mHorizontal);
  mAutoOrientacion = leeB("AutoOrientacion", true);
  mItemHeight = static_cast<float>(leeF("ItemHeight", 600));

  const double a = leeF("ItemGap", 30);
  // 32767 marks a name as absent. ButtonGap is preferred, then SeparacionBotones, then ItemGap,
  // where 30, also its default, counts as 0. So ItemGap 50 alone gives 50, no names at all give 0,
  // and ButtonGap -500 gives -300.
  double b = leeF("ButtonGap", 32767);
  if (b == 32767) b = leeF("SeparacionBotones", 32767);
  double gap = b != 32767 ? b : (a == 30 ? 0 : a);
  mItemGap = static_cast<float>(gap < -300 ? -300 : gap);

  // The older lookup is nested as the default: TopOffset wins, then TopBotones, then 10.
  mTopOffset = static_cast<float>(leeF("TopOffset", leeF("TopBotones", 10)));
  mGroupGap = static_cast<float>(leeF("GroupGap", 0));
  mGroupBreakAfterTag =
      leeS("GroupBreakAfterTag", leeS("GroupBreakTag", QString())).trimmed().toUpper();

  const double s = leeF("IconSize", 480);
  mIconSize = static_cast<float>(s);
  // The pixel size defaults to the converted IconSize, and TamanoIcono overrides both. The twips
  // are then recomputed from the final pixels so that the two sizes agree.
  mIconPx = bag.ReadProperty("IconPx", TwipsAPixeles(s)).toInt();
  mIconPx = bag.ReadProperty("TamanoIcono", mIconPx).toInt();
  if (mIconPx < 1) mIconPx = 42;
  mIconSize = PixelesATwips(mIconPx);

  EstiloDesdeContextoAplica();

  // The picture folder comes from the PathSistema entry of the INI file, or from the program
  // folder when that is blank: "/opt/orv" gives "/opt/orv/img_menu/".
  QString sistema =
      ModUtilKorBar::LeeIni("KM000ZT.INI", "OrvoGestion", "PathSistema", vb::AppPath()).trimmed();
  if (sistema.isEmpty()) sistema = vb::AppPath();
  mImageFolder = ModUtilKorBar::AgregaBarraFinal(sistema) + "img_menu/";

  mContextUserName = leeS("ContextUserName", QString());
  mContextDbName = leeS("ContextDbName", QString());
  mDebugMode = leeB("DebugMode", false);
  mEstiloVSCode = leeB("EstiloVSCode", false);
  mImpresoraCheckable = leeB("ImpresoraCheckable", true);
  mImpresoraChecked = leeB("ImpresoraChecked", false);
  mCompartirCheckable = leeB("CompartirCheckable", false);
  mCompartirChecked = leeB("CompartirChecked", false);
  // Needs the final caption flag and icon size, so it runs after both are read.
  if (mEstiloVSCode) AplicarEstiloVSCode(mShowCaptions, mIconPx);

  // The items must exist before the loop, because the present state of each one is the default for
  // a value the bag lacks.
  EnsureDefaultItems();
  for (const auto& [nombre, tag] : nombresEstado()) {
    const QString n = QString::fromLatin1(nombre);
    SetItemEnabled(tag, bag.ReadProperty(n + "Enabled", ItemEnabled(tag)).toBool());
    SetItemVisible(tag, bag.ReadProperty(n + "Visible", ItemVisible(tag)).toBool());
  }
  LayoutItems();
  // The lock ends only after the item states are set, so a pending layout runs once over the
  // complete state.
  EndUpdate();
  RefreshIcons();
}

void UtilKor::UserControl_WriteProperties(BolsaPropiedades& bag) const {
  bag.WriteProperty("Enabled", mBarEnabled, true);
  bag.WriteProperty("ShowCaptions", mShowCaptions, true);
  bag.WriteProperty("SoloTitulo", mSoloTitulo, false);
  bag.WriteProperty("MostrarTitulo", mShowCaptions, true);
  bag.WriteProperty("ConTitulo", mShowCaptions, true);
  bag.WriteProperty("Horizontal", mHorizontal, false);
  bag.WriteProperty("ModoHorizontal", mHorizontal, false);
  bag.WriteProperty("AutoOrientacion", mAutoOrientacion, true);
  bag.WriteProperty("ItemHeight", mItemHeight, 520.0f);
  bag.WriteProperty("ItemGap", mItemGap, 0.0f);
  // On loading, ButtonGap outranks ItemGap, so the shared gap is written under all three names
  // with one value.
  bag.WriteProperty("ButtonGap", mItemGap, 0.0f);
  bag.WriteProperty("SeparacionBotones", mItemGap, 0.0f);
  bag.WriteProperty("TopOffset", mTopOffset, 10.0f);
  bag.WriteProperty("TopBotones", mTopOffset, 10.0f);
  bag.WriteProperty("GroupGap", mGroupGap, 0.0f);
  bag.WriteProperty("GroupBreakAfterTag", mGroupBreakAfterTag, QString());
  bag.WriteProperty("GroupBreakTag", mGroupBreakAfterTag, QString());
  bag.WriteProperty("IconSize", mIconSize, 480.0f);
  bag.WriteProperty("IconPx", static_cast<qint16>(mIconPx), static_cast<qint16>(32));
  bag.WriteProperty("TamanoIcono", static_cast<qint16>(mIconPx), static_cast<qint16>(32));
  bag.WriteProperty("Estilo", static_cast<qint16>(mStyle), static_cast<qint16>(2));
  bag.WriteProperty("Theme", static_cast<qint16>(mStyle), static_cast<qint16>(2));
  bag.WriteProperty("NormalBackColor", mNormalBackColor, qint32(0x343434));
  bag.WriteProperty("ActiveBackColor", mActiveBackColor, qint32(0x404040));
  bag.WriteProperty("ActiveBarColor", mActiveBarColor, qint32(0xFFFFFF));
  bag.WriteProperty("ImageFolder", mImageFolder, QString());
  bag.WriteProperty("ContextUserName", mContextUserName, QString());
  bag.WriteProperty("ContextDbName", mContextDbName, QString());
  bag.WriteProperty("DebugMode", mDebugMode, false);
  bag.WriteProperty("EstiloVSCode", mEstiloVSCode, false);
  bag.WriteProperty("ImpresoraCheckable", mImpresoraCheckable, true);
  bag.WriteProperty("ImpresoraChecked", mImpresoraChecked, false);
  bag.WriteProperty("CompartirCheckable", mCompartirCheckable, false);
  bag.WriteProperty("CompartirChecked", mCompartirChecked, false);
  for (const auto& [nombre, tag] : nombresEstado()) {
    const QString n = QString::fromLatin1(nombre);
    bag.WriteProperty(n + "Enabled", ItemEnabled(tag));
    bag.WriteProperty(n + "Visible", ItemVisible(tag));
  }
}
