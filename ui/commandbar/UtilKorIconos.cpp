/*
 * Finds each item's picture files, decides whether the item shows a file or a built-in picture,
 * and prepares the scaled image that painting copies to the screen. RefreshIcons drives it: file
 * names are derived from the tag, CargaIconoItem sets the item's icon state, and the closing
 * LayoutItems leads to DibujaIconoItem, which decodes and scales. Callers can also paint over an
 * icon with DibujaImagenEscalada, on a separate surface kept in the item's slot. Slot geometry is
 * in twips and images are in pixels, so the conversion functions here sit between the two.
 */
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "platform/vb/AppPath.h"
#include "ui/commandbar/ModUtilKorBar.h"
#include "ui/commandbar/UtilKor.h"

// The threshold is warning, so the debug lines of RegistraDebug stay silent until logging rules
// enable this category.
Q_LOGGING_CATEGORY(lcUtilKorIconos, "orvolan.commandbar.iconos", QtWarningMsg)

namespace {

bool existeCarpeta(const QString& ruta) { return !ruta.isEmpty() && QFileInfo(ruta).isDir(); }

// A sub-folder matched without regard to case, with its separator; "" when absent.
QString subcarpeta(const QString& base, const QString& relativa) {
  QString actual = base;
  // Each level is listed and compared by hand because a file system may distinguish case. If
  // several names differ only in case, the last one listed wins.
  for (const QString& parte : relativa.split('/')) {
    QDir dir(actual);
    if (!dir.exists()) return QString();
    QString hallada;
    for (const QString& n : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (n.compare(parte, Qt::CaseInsensitive) == 0) hallada = n;
    if (hallada.isEmpty()) return QString();
    actual = ModUtilKorBar::AgregaBarraFinal(dir.filePath(hallada));
  }
  return actual;
}

// The first of img_menu, imagenes/img_menu and images/img_menu under a folder, else the folder.
QString buscaEn(const QString& base) {
  if (base.isEmpty()) return QString();
  for (const char* rel : {"img_menu", "imagenes/img_menu", "images/img_menu"}) {
    QString s = subcarpeta(base, rel);
    if (!s.isEmpty()) return s;
  }
  return existeCarpeta(base) ? base : QString();
}

QImage leeImagen(const QString& ruta) {
  QImageReader lector(ruta);
  // The content decides the format, so a JPEG named .png can still be read. A file that can't be
  // decoded gives a null image, which callers must test for.
  lector.setDecideFormatFromContent(true);
  return lector.read();
}

}  // namespace

double UtilKor::TwipsPorPixel() {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  // An inch has 1440 twips: 96 dpi gives 15 twips per pixel and 144 dpi gives 10. Without a screen
  // 96 dpi is assumed, and the result is above zero in every case, so it can be divided by.
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

float UtilKor::PixelesATwips(int pixels) { return static_cast<float>(pixels * TwipsPorPixel()); }

int UtilKor::TwipsAPixeles(double twips) {
  const double tpp = TwipsPorPixel();
  if (tpp <= 0) return 0;
  // In the default rounding mode halves go to the even number: at 15 twips per pixel, 22.5 twips
  // give 2 pixels and 37.5 also give 2.
  return static_cast<int>(std::nearbyint(twips / tpp));
}

QRect UtilKor::DestinoIcono(QSize imagen, QSize caja, QSize objetivo) {
  const int iw = imagen.width(), ih = imagen.height();
  if (iw <= 0 || ih <= 0) return QRect();
  // A target side below 1 means the whole side of the box.
  int tw = objetivo.width() < 1 ? caja.width() : objetivo.width();
  int th = objetivo.height() < 1 ? caja.height() : objetivo.height();
  int dw = iw, dh = ih;
  // Images are only ever shrunk, keeping their proportions. A 64x32 image with a 42x42 target gets
  // the factor 42/64 and becomes 42x21; in a 50x42 box it lands at (4, 10). A 32x64 image would be
  // 84 high by the width factor, so the height factor takes over and gives 21x42.
  if (tw < iw || th < ih) {
    double t = static_cast<double>(tw) / iw;
    if (ih * t > th) t = static_cast<double>(th) / ih;
    dw = static_cast<int>(std::lround(iw * t));
    dh = static_cast<int>(std::lround(ih * t));
  }
  // A very thin image could round to 0: 1000x1 shrunk to a width of 42 has a height of 0.042.
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  // An image larger than the box starts at its left or top edge instead of at a negative offset.
  const int x = std::max((caja.width() - dw) / 2, 0);
  const int y = std::max((caja.height() - dh) / 2, 0);
  return QRect(x, y, dw, dh);
}

QString UtilKor::ObtieneCarpetaImagenes() const {
  // A folder set through LoadIconsFromFolder wins as long as it exists.
  QString pref = ModUtilKorBar::AgregaBarraFinal(mImageFolder);
  if (existeCarpeta(pref)) return pref;
  // The folder of the module that holds the bar (the executable: it is linked in), then the
  // program folder, which ORVOLAN_DIR may move.
  QString m = buscaEn(ModUtilKorBar::AgregaBarraFinal(QCoreApplication::applicationDirPath()));
  if (!m.isEmpty()) return m;
  const QString a = ModUtilKorBar::AgregaBarraFinal(vb::AppPath());
  QString s = buscaEn(a);
  if (!s.isEmpty()) return s;
  // The last resort isn't checked for existence, so the result may name a folder that isn't there.
  return a + "img_menu/";
}

// Builds a new folder object on every call; loops should share one through the other overload, as
// RefreshIcons does.
QString UtilKor::BuscaPngItem(const QString& folder, const QString& tag) {
  ModUtilKorBar::ArchivosCarpeta archivos(folder);
  return BuscaPngItem(archivos, tag);
}

QString UtilKor::BuscaPngEstado(const QString& folder, const QString& tag, const QString& state) {
  ModUtilKorBar::ArchivosCarpeta archivos(folder);
  return BuscaPngEstado(archivos, tag, state);
}

QString UtilKor::BuscaPngItem(ModUtilKorBar::ArchivosCarpeta& archivos, const QString& tag) {
  if (tag.isEmpty()) return QString();
  return archivos.Resuelve(tag + ".png");
}

QString UtilKor::BuscaPngEstado(ModUtilKorBar::ArchivosCarpeta& archivos, const QString& tag,
                                const QString& state) {
  if (tag.isEmpty() || state.isEmpty()) return QString();
  return archivos.Resuelve(tag + "_" + state.toLower() + ".png");
}

void UtilKor::DerivaArchivosIcono(int i, ModUtilKorBar::ArchivosCarpeta& archivos) {
  if (i < 0 || i >= mItemCount) return;
  BarItem& it = mItems[i];
  // Tags are looked up in upper case and states in lower case: tag "Abrir" asks for ABRIR.png,
  // ABRIR_over.png and ABRIR_dis.png.
  const QString tag = it.Tag.toUpper();
  it.IconFile = BuscaPngItem(archivos, tag);
  it.IconFileOver = BuscaPngEstado(archivos, tag, "over");
  it.IconFileDis = BuscaPngEstado(archivos, tag, "dis");
}

// The icon folder is read once for all the items' files.
void UtilKor::RefreshIcons() {
  ModUtilKorBar::ArchivosCarpeta archivos(ObtieneCarpetaImagenes());
  for (int i = 0; i < mItemCount; ++i) {
    // CargaIconoItem reads the IconFile set here, so the order of the two calls matters.
    DerivaArchivosIcono(i, archivos);
    CargaIconoItem(i);
  }
  LayoutItems();
}

void UtilKor::LoadIconsFromFolder(const QString& zFolder) {
  mImageFolder = ModUtilKorBar::AgregaBarraFinal(zFolder);
  RefreshIcons();
}

void UtilKor::RegistraDebug(const QString& linea) const {
  qCDebug(lcUtilKorIconos).noquote() << linea;
}

void UtilKor::CargaIconoItem(int i) {
  if (i < 0 || i >= mItemCount) return;
  BarItem& it = mItems[i];
  it.DrawnIconFile.clear();
  // Packed colours made from byte channels aren't negative, so -1 can't be mistaken for a drawn
  // state.
  it.DrawnIconState = -1;
  const QString s = it.IconFile.trimmed();
  if (s.isEmpty()) {
    it.IconLoaded = false;
    RestauraIconoBase(i);
    RegistraDebug("Tag=" + it.Tag + " sin PNG. Se usa icono base.");
    return;
  }
  if (!QFileInfo(s).isFile()) {
    it.IconLoaded = false;
    RestauraIconoBase(i);
    RegistraDebug("Tag=" + it.Tag + " PNG inexistente: " + s + " | Se usa icono base.");
    return;
  }
  // A PNG is only marked as loaded; DibujaIconoItem decodes it later, in the variant that suits
  // the item's state. Since IconPicture is left empty, a PNG that can't be decoded has no
  // substitute image there. Other formats are decoded at once and kept as that substitute.
  if (s.endsWith(".png", Qt::CaseInsensitive)) {
    it.IconLoaded = true;
    it.IconPicture = QImage();
    mRanuras[i].IconoBase = -1;
    RegistraDebug("Tag=" + it.Tag + " PNG cargado: " + s);
    return;
  }
  QImage imagen = leeImagen(s);
  if (imagen.isNull()) {
    it.IconLoaded = false;
    RestauraIconoBase(i);
    RegistraDebug("Tag=" + it.Tag + " ERROR al cargar PNG: " + s + " | Se usa icono base.");
    return;
  }
  it.IconPicture = imagen;
  it.IconLoaded = true;
  mRanuras[i].IconoBase = -1;
  RegistraDebug("Tag=" + it.Tag + " cargado: " + s);
}

void UtilKor::RestauraIconoBase(int i) {
  if (i < 0 || i >= mRanuras.size()) return;
  mItems[i].IconPicture = QImage();
  mRanuras[i].Imagen = QImage();
  // Only a standard tag has a built-in picture; any other item shows its caption alone.
  mRanuras[i].IconoBase = StandardIndex(mItems[i].Tag);
}

// Doesn't check the index, so the caller must. Active and hovered items share the "over" file, and
// an item without a file for its state uses the plain one.
QString UtilKor::ArchivoIconoEstado(int i) const {
  const BarItem& it = mItems[i];
  const bool e = it.Enabled && mBarEnabled;
  if (!e && !it.IconFileDis.isEmpty()) return it.IconFileDis;
  if (e && !it.IconFileOver.isEmpty() && (i == mActiveIndex || i == mHoverIndex))
    return it.IconFileOver;
  return it.IconFile;
}

void UtilKor::DibujaIconoItem(int i) {
  if (i < 0 || i >= mItemCount || !mItems[i].IconLoaded) return;
  BarItem& it = mItems[i];
  RanuraItem& r = mRanuras[i];
  QString f = ArchivoIconoEstado(i);
  if (f.isEmpty()) f = it.IconFile;
  if (f.isEmpty()) return;
  QImage imagen = leeImagen(f);
  if (imagen.isNull()) imagen = it.IconPicture;
  if (imagen.isNull()) return;  // the icon box keeps what it shows
  // Relies on r.Icono being placed already, which PlaceItemParts does just before calling.
  const QSize caja(TwipsAPixeles(r.Icono.width()), TwipsAPixeles(r.Icono.height()));
  const int objetivo = TwipsAPixeles(PixelesATwips(mIconPx));
  r.DestinoImagen = DestinoIcono(imagen.size(), caja, QSize(objetivo, objetivo));
  // Redrawing the icon discards whatever DibujaImagenEscalada had painted over it.
  r.Dibujo = QImage();
  r.Imagen = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                 .scaled(r.DestinoImagen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  it.DrawnIconFile = f;
  it.DrawnIconState = (it.Enabled && mBarEnabled) ? RGB(255, 255, 255) : RGB(105, 105, 105);
}

// The pointer leads into the item's slot and shouldn't be kept. Successive drawings add up on the
// same surface until the box changes size, which starts a new transparent one.
QImage* UtilKor::SuperficieIcono(int index) {
  if (index < 0 || index >= mRanuras.size()) return nullptr;
  RanuraItem& r = mRanuras[index];
  const QSize caja(TwipsAPixeles(r.Icono.width()), TwipsAPixeles(r.Icono.height()));
  if (caja.isEmpty()) return nullptr;
  if (r.Dibujo.size() != caja) {
    r.Dibujo = QImage(caja, QImage::Format_ARGB32_Premultiplied);
    r.Dibujo.fill(Qt::transparent);
  }
  return &r.Dibujo;
}

void UtilKor::DibujaImagenEscalada(int index, const QImage& bitmap, double x, double y,
                                   double width, double height) {
  if (bitmap.isNull()) return;
  const QRect destino(TwipsAPixeles(x), TwipsAPixeles(y), TwipsAPixeles(width),
                      TwipsAPixeles(height));
  // Sizes are rounded to pixels first, so a 7 twip width becomes 0 at 96 dpi and draws nothing.
  if (destino.width() <= 0 || destino.height() <= 0) return;
  QImage* sup = SuperficieIcono(index);
  if (!sup) return;
  // Stretched in one smooth pass, as a halftone copy would, rather than sampled by the painter.
  const QImage escalada =
      bitmap.scaled(destino.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter p(sup);
  p.drawImage(destino.topLeft(), escalada);
  p.end();
  update();
}

void UtilKor::DibujaImagenEscalada(int index, const QPicture& picture, double x, double y,
                                   double width, double height) {
  const QRect origen = picture.isNull() ? QRect() : picture.boundingRect();
  if (origen.isEmpty() || width <= 0 || height <= 0) return;
  QImage* sup = SuperficieIcono(index);
  if (!sup) return;
  const double tpp = TwipsPorPixel();
  QPainter p(sup);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The transformations apply to the picture in reverse order: its bounding corner moves to the
  // origin, it is scaled to the requested size, then shifted to x, y. Unlike the bitmap version,
  // nothing is rounded to whole pixels.
  p.translate(x / tpp, y / tpp);
  p.scale(width / tpp / origen.width(), height / tpp / origen.height());
  p.translate(-origen.topLeft());
  p.drawPicture(0, 0, picture);
  p.end();
  update();
}
