/*
 * Works out the bar's colours from a style number between 1 and 5, and reads that number from an
 * INI file or from the user and database context. Colours are packed integers, which shading and
 * brightness tests split into channels first. ApplyColorStyle copies a table row into the bar's
 * colour fields, refreshes the derived tone and lays the items out again. Painting takes its
 * backgrounds from the Effective functions, which may replace a light colour. The INI readers
 * return 0 when they find no readable number, whereas ValidaEstilo turns a bad number into 2.
 */
#include "ui/commandbar/ModUtilKorBar.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/EstiloColorBarra.h"

namespace {
struct ColoresEstilo {
  qint32 Normal, Activo, Barra;
};
const ColoresEstilo& coloresDe(int estilo) {
  static const ColoresEstilo tabla[5] = {
      {UtilKor::RGB(96, 138, 204), UtilKor::RGB(20, 78, 170), UtilKor::RGB(170, 205, 245)},
      {UtilKor::RGB(42, 42, 42), UtilKor::RGB(59, 59, 59), UtilKor::RGB(204, 204, 204)},
      {UtilKor::RGB(160, 155, 135), UtilKor::RGB(130, 125, 105), UtilKor::RGB(70, 70, 70)},
      {UtilKor::RGB(135, 133, 150), UtilKor::RGB(105, 103, 125), UtilKor::RGB(35, 75, 150)},
      {UtilKor::RGB(122, 122, 122), UtilKor::RGB(88, 88, 88), UtilKor::RGB(212, 212, 212)}};
  // Styles count from 1 and the array from 0. ValidaEstilo keeps the index inside the table: style
  // 5 reads index 4, while 0 or 9 becomes style 2 and reads index 1.
  return tabla[UtilKor::ValidaEstilo(estilo) - 1];
}
}  // namespace

// Red is the lowest byte, so RGB(0, 1, 0) is 256. Channels aren't clamped here: one above 255
// would carry into the next, hence the ClampByte calls in ShadeColor.
qint32 UtilKor::RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }

int UtilKor::ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

qint32 UtilKor::ShadeColor(qint32 color, int amount) {
  const int r = color & 255, g = (color / 256) & 255, b = (color / 65536) & 255;
  return RGB(ClampByte(r + amount), ClampByte(g + amount), ClampByte(b + amount));
}

bool UtilKor::IsLightColor(qint32 color) {
  // The weights add up to 1000, so a grey keeps its own value: grey 204 isn't light, grey 205 is.
  const int r = color & 255, g = (color / 256) & 255, b = (color / 65536) & 255;
  return (299 * r + 587 * g + 114 * b) / 1000 > 204;
}

int UtilKor::ValidaEstilo(int n) { return (n >= 1 && n <= 5) ? n : 2; }

qint32 UtilKor::TitleBackColorDe(int style) { return coloresDe(style).Normal; }
qint32 UtilKor::TitleActiveColorDe(int style) { return coloresDe(style).Activo; }

qint32 UtilKor::EffectiveBackColor() const {
  // Captions are painted white or nearly so on enabled items and would be hard to read on a light
  // background.
  if (mSoloTitulo && IsLightColor(mNormalBackColor)) return TitleBackColor();
  return mNormalBackColor;
}

qint32 UtilKor::EffectiveActiveColor() const {
  // With icons shown, an active item gets the same background as the rest; PaintItemState darkens
  // it only for style 5.
  if (!mSoloTitulo) return mNormalBackColor;
  if (IsLightColor(mNormalBackColor) || IsLightColor(mActiveBackColor)) return TitleActiveColor();
  return mActiveBackColor;
}

qint32 UtilKor::SeparatorColor() const { return ShadeColor(EffectiveBackColor(), 28); }

void UtilKor::ApplyColorStyle(int nStyle) {
  mStyle = ValidaEstilo(nStyle);
  const ColoresEstilo& c = coloresDe(mStyle);
  mNormalBackColor = c.Normal;
  mActiveBackColor = c.Activo;
  mActiveBarColor = c.Barra;
  // Both calls depend on the colour fields set above, so they must come after them.
  RecalculaTonos();
  LayoutItems();
}

void UtilKor::RecalculaTonos() { mTonoDerivado = ShadeColor(mNormalBackColor, -16); }

void UtilKor::AplicaColoresVSCode() {
  mNormalBackColor = RGB(52, 52, 52);
  mActiveBackColor = RGB(74, 74, 74);
  mActiveBarColor = RGB(255, 255, 255);
}

void UtilKor::AplicarEstiloVSCode(bool MostrarTitulos, int) {
  // The compact look always uses 42-pixel icons, whatever size is asked for.
  mEstiloVSCode = true;
  mHorizontal = false;
  mShowCaptions = MostrarTitulos;
  mIconPx = 42;
  // The same size in twips, 630 at 96 dpi; it has to change together with mIconPx.
  mIconSize = PixelesATwips(42);
  mItemHeight = mShowCaptions ? 520 : 600;
  mItemGap = 0;
  AplicaColoresVSCode();
  LayoutItems();
}

int UtilKor::EstiloDesdeContexto() const {
  return ValidaEstilo(ModUtilKorBar::ObtieneEstiloBarra(mContextUserName, mContextDbName));
}

void UtilKor::EstiloDesdeContextoAplica() {
  mStyle = EstiloDesdeContexto();
  ApplyColorStyle(mStyle);
}

int UtilKor::TemaAEstilo(int codigo) { return ObtieneEstiloColor(codigo); }

namespace {

bool existeArchivoBarra(const QString& archivo) {
  return !ModUtilKorBar::ResuelveArchivo(ModUtilKorBar::ObtieneRutaIni(archivo)).isEmpty();
}

QString leeValor(const QString& archivo, const QString& seccion, const QString& clave) {
  return ModUtilKorBar::LeeIni(archivo, seccion, clave, QString()).trimmed();
}

}  // namespace

int UtilKor::LeeEstiloBarraIni(const QString& archivo) {
  if (!existeArchivoBarra(archivo)) return 0;
  // Estilo is consulted only when Theme is blank. Theme=9 with Estilo=3 gives 0, not 3.
  QString v = leeValor(archivo, "UtilKorBar", "Theme");
  if (v.isEmpty()) v = leeValor(archivo, "UtilKorBar", "Estilo");
  int n = 0;
  if (v.isEmpty() || !ModUtilKorBar::LeeEnteroCorto(v, n)) return 0;
  return (n >= 1 && n <= 5) ? n : 0;
}

int UtilKor::LeeEstiloUsuarioIni(const QString& archivo) {
  if (!existeArchivoBarra(archivo)) return 0;
  const QString user = ModUtilKorBar::ObtieneUsuarioContexto().toUpper();
  const QString db = ModUtilKorBar::ObtieneBaseContexto().toUpper();
  // User "ana" on database "ventas" looks in ANA_VENTASStyles, then in VENTAS_VENTASStyles, and
  // last at the general Skin entry. The first value that isn't blank decides, even if it turns out
  // not to be a number.
  QString v = leeValor(archivo, user + "_" + db + "Styles", "Styles");
  if (v.isEmpty()) v = leeValor(archivo, db + "_" + db + "Styles", "Styles");
  if (v.isEmpty()) v = leeValor(archivo, "UtilKorBar", "Skin");
  int n = 0;
  if (v.isEmpty() || !ModUtilKorBar::LeeEnteroCorto(v, n)) return 0;
  // The number is a theme code here, so it is converted rather than checked against 1 to 5.
  return TemaAEstilo(n);
}
