/*
 * Turns the items' state into ready-made slots and paints the bar from them. LayoutItems obtains
 * the geometry, then for each visible item PaintItemState fixes colours, fonts and flags, and
 * PlaceItemParts positions the parts and fits the caption; the second needs the font size chosen
 * by the first. RepaintItem repeats those two steps for one item without moving it. paintEvent
 * mostly just draws what the slots hold, converting twips to pixels, so a state change shows only
 * after its slot has been refreshed.
 */
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/commandbar/IconosBase.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/FuentesLinux.h"

namespace {

QColor color(qint32 c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

QFont FuenteInsignia() {
  QFont f(FuenteLinux(QStringLiteral("MS Sans Serif")));
  f.setPointSizeF(8.25);
  f.setBold(false);
  f.setItalic(false);
  return f;
}

// Captions stay on one line.
QString unaLinea(QString s) { return s.replace(' ', QChar(0xA0)); }

}  // namespace

QFont UtilKor::FuenteTitulo(double size) const {
  QFont f(mFuente);
  f.setPointSizeF(size > 0 ? size : 8.25);
  f.setBold(false);
  f.setItalic(false);
  return f;
}

double UtilKor::AnchoTexto(const QString& s, double size) const {
  // The width is returned in twips, the unit of the layout, although the metrics are in pixels.
  return QFontMetricsF(FuenteTitulo(size), this).horizontalAdvance(s) * TwipsPorPixel();
}

QString UtilKor::FitCaption(int i, const QString& text, double width) const {
  // Measures with the size PaintItemState stored in the slot, because items without an icon use a
  // larger font.
  const double size = (i >= 0 && i < mRanuras.size()) ? mRanuras[i].TamanoFuente : mBaseFontSize;
  return DisposicionBarra::FitCaption(text, width,
                                      [&](const QString& s) { return AnchoTexto(s, size); });
}

bool UtilKor::HasIconAt(int i) const {
  if (i < 0 || i >= mItemCount) return false;
  // A built-in picture counts as an icon too, so this can be true while IconLoaded is false.
  return mItems[i].IconLoaded || StandardIndex(mItems[i].Tag) >= 0;
}

void UtilKor::RepaintItem(int i) {
  // A hidden item is skipped; LayoutItems prepares its slot once it becomes visible.
  if (i < 0 || i >= mItemCount || !mItems[i].Visible) return;
  PaintItemState(i);
  PlaceItemParts(i);
  update();
}

void UtilKor::LayoutItems() {
  // While updates are locked the layout is only noted as pending, so item rectangles keep their
  // old values until it runs.
  if (mUpdateLock >= 1) {
    mLayoutPending = true;
    return;
  }
  DisposicionBarra::Entrada e;
  e.ScaleWidth = width() * TwipsPorPixel();
  e.ScaleHeight = height() * TwipsPorPixel();
  e.ItemHeight = mItemHeight;
  e.ItemGap = mItemGap;
  e.TopOffset = mTopOffset;
  e.GroupGap = mGroupGap;
  e.GroupBreakAfterTag = mGroupBreakAfterTag;
  e.ShowCaptions = mShowCaptions;
  e.SoloTitulo = mSoloTitulo;
  e.Horizontal = mHorizontal;
  e.AutoOrientacion = mAutoOrientacion;
  e.AnchoPrimerItem = mAnchoPrimerItem;
  e.AltoPrimerItem = mAltoPrimerItem;
  e.LoadedSlots = mLoadedSlots;
  for (int i = 0; i < mItemCount; ++i)
    e.Items.append({mItems[i].Visible, mItems[i].Tag, mItems[i].Caption});
  // Tiles of the caption-only look use the larger caption font of an item without icon.
  const double tamTitulo = mBaseFontSize + 2;
  e.AnchoTitulo = [&](const QString& s) { return AnchoTexto(s, tamTitulo); };

  const DisposicionBarra::Resultado r = DisposicionBarra::Calcula(e);
  mHayBanda = r.HayBanda;
  mBanda = r.Banda;
  // The first item's size goes into the calculation and its result is stored again, so one layout
  // feeds the next.
  mAnchoPrimerItem = r.AnchoPrimerItem;
  mAltoPrimerItem = r.AltoPrimerItem;
  for (int i = 0; i < mRanuras.size(); ++i) {
    RanuraItem& s = mRanuras[i];
    // Flags are cleared for each slot before the test, so slots beyond the items or of hidden ones
    // draw nothing.
    s.ItemVisible = s.IconoVisible = s.TextoVisible = s.BadgeVisible = false;
    if (i >= r.Visible.size() || !r.Visible[i]) continue;
    s.Item = r.Item[i];
    PaintItemState(i);
    // PaintCaptionOnly fits the caption to this rectangle, so it has to be set before
    // PlaceItemParts. With icons shown, PlaceItemParts computes its own.
    if (mSoloTitulo) s.Texto = r.Texto[i];
    PlaceItemParts(i);
  }
  update();
}

void UtilKor::PaintItemState(int i) {
  if (i < 0 || i >= mItemCount || i >= mRanuras.size()) return;
  RanuraItem& r = mRanuras[i];
  const BarItem& it = mItems[i];
  bool activo = i == mActiveIndex;
  bool hover = i == mHoverIndex;
  const bool habilitado = it.Enabled && mBarEnabled;
  const bool conIcono = !mSoloTitulo && HasIconAt(i);
  // Checkable items show their state by the check box, so they get neither the active nor the
  // hover background.
  if (IsCheckableAt(i)) activo = hover = false;

  qint32 fondo = (activo || hover) ? EffectiveActiveColor() : EffectiveBackColor();
  // In style 5 the active item is 20 darker than the background, 102 grey instead of 122, and
  // hovering changes nothing. The disabled test comes last and overrides both, giving 116 grey.
  if (mStyle == 5 && activo)
    fondo = ShadeColor(EffectiveBackColor(), -20);
  else if (mStyle == 5 && hover)
    fondo = EffectiveBackColor();
  if (!habilitado) fondo = ShadeColor(EffectiveBackColor(), -6);
  r.ColorFondo = fondo;
  r.Dibujo = QImage();  // a new background wipes what was painted on the icon box
  r.ToolTip = it.ToolTip;

  if (mBaseFontSize <= 0) mBaseFontSize = 8.25;
  r.TamanoFuente = mBaseFontSize;
  r.Centrado = mBaseAlignment == 2;
  if (habilitado)
    r.ColorTexto = activo ? RGB(250, 250, 250) : RGB(255, 255, 255);
  else
    r.ColorTexto = mSoloTitulo ? RGB(155, 155, 155) : RGB(138, 138, 138);
  // The caption-only look also ends up here, since conIcono is false for every item in it.
  if (!conIcono) {
    r.TamanoFuente = mBaseFontSize + 2;
    r.Centrado = true;
  }

  // Counts from 1 to 99 are shown as they are, 100 becomes "99+", and 0 or less leaves the text
  // empty.
  r.TextoBadge = it.Badge > 99 ? QStringLiteral("99+")
                               : (it.Badge >= 1 ? QString::number(it.Badge) : QString());
  if (it.Attention && it.Badge > 0) {
    r.ColorBadge = it.AttentionColor;  // the font stays as the plain badge left it
  } else {
    r.ColorBadge = RGB(0, 120, 215);
    r.FuenteBadge = FuenteInsignia();
  }
  r.ColorTextoBadge = habilitado ? RGB(255, 255, 255) : RGB(120, 120, 120);
  r.Habilitado = habilitado;
  r.Borde = !conIcono;
  // Stays -1 when a file icon is loaded or only captions are shown; paintEvent takes a value of 0
  // or more as a request for the built-in picture.
  r.IconoBase = (!it.IconLoaded && !mSoloTitulo) ? StandardIndex(it.Tag) : -1;

  // Only the caption is drawn in this look, and paintEvent fills its background through
  // TextoVisible.
  if (mSoloTitulo) {
    r.ItemVisible = r.IconoVisible = false;
  } else {
    r.ItemVisible = it.Visible;
    r.IconoVisible = it.Visible && it.IconLoaded;
  }
}

void UtilKor::PlaceItemParts(int i) {
  if (i < 0 || i >= mItemCount || i >= mRanuras.size()) return;
  if (mSoloTitulo) {
    PaintCaptionOnly(i);
    return;
  }
  RanuraItem& r = mRanuras[i];
  const BarItem& it = mItems[i];
  const double altoAg = QFontMetricsF(FuenteTitulo(mBaseFontSize), this).height() * TwipsPorPixel();
  const DisposicionBarra::Partes p =
      DisposicionBarra::ColocaPartes(r.Item, it.IconLoaded, DisposicionBarra::AltoTira(altoAg));
  r.Texto = p.Texto;
  r.TextoSobreItem = p.TextoSobreItem;
  r.TextoMostrado = unaLinea(FitCaption(i, it.Caption, r.Texto.width() - 20));
  // An item without a loaded icon always keeps its caption; otherwise nothing might identify it
  // when captions are turned off.
  r.TextoVisible = it.Visible && (!it.IconLoaded || mShowCaptions);
  r.Barra = p.Barra;
  r.Badge = p.Badge;
  r.BadgeVisible = it.Visible && it.Badge > 0;
  r.Icono = p.Icono;
  // Must follow the assignment of r.Icono, since the image is scaled and centred for that box.
  if (it.IconLoaded) DibujaIconoItem(i);
}

void UtilKor::PaintCaptionOnly(int i) {
  if (i < 0 || i >= mItemCount) return;
  RanuraItem& r = mRanuras[i];
  // Texto comes from the last layout. The 30 twips taken off leave a margin, 2 pixels at 96 dpi.
  r.TextoMostrado = unaLinea(FitCaption(i, mItems[i].Caption, r.Texto.width() - 30));
  r.TextoVisible = mItems[i].Visible;
  r.TextoSobreItem = false;
  r.ItemVisible = r.IconoVisible = r.BadgeVisible = false;
}

// Parts are painted from back to front: bar and band, item box, icon, check box or dot, caption,
// badge. Moving a step could hide another, as several of them fill their rectangle first.
void UtilKor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double tpp = TwipsPorPixel();
  auto px = [tpp](const QRectF& t) {
    return QRectF(t.x() / tpp, t.y() / tpp, t.width() / tpp, t.height() / tpp);
  };
  p.fillRect(rect(), color(EffectiveBackColor()));
  if (mHayBanda) p.fillRect(px(mBanda), color(SeparatorColor()));

  const int n = std::min<int>(mItemCount, mRanuras.size());
  for (int i = 0; i < n; ++i) {
    const RanuraItem& r = mRanuras[i];
    const BarItem& it = mItems[i];
    const QColor fondo = color(r.ColorFondo);
    const QColor texto = color(r.ColorTexto);
    p.setRenderHint(QPainter::Antialiasing, false);

    if (r.ItemVisible) {
      const QRectF caja = px(r.Item);
      p.fillRect(caja, fondo);
      if (r.Borde) {
        p.setPen(color(ShadeColor(r.ColorFondo, 40)));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
        // shrunk to stay inside the box.
        p.drawRect(caja.adjusted(0, 0, -1, -1));
      }
      if (r.IconoBase >= 0 && !r.IconoVisible) {
        // Built-in picture: above the caption that covers the box.
        const double textoAlto = QFontMetricsF(FuenteTitulo(r.TamanoFuente), this).height();
        // The picture takes the height the caption leaves, between 8 pixels and mIconPx. A 60
        // pixel box with 14 pixels of text leaves 60 - 14 - 6 = 40, just under a 42 pixel icon.
        const double lado = std::max(8.0, std::min<double>(mIconPx, caja.height() - textoAlto - 6));
        const QRectF g(caja.center().x() - lado / 2, caja.top() + 3, lado, lado);
        p.setRenderHint(QPainter::Antialiasing, true);
        IconosBase::Dibuja(p, g, r.IconoBase, texto);
        p.setRenderHint(QPainter::Antialiasing, false);
      }
    }
    if (r.IconoVisible) {
      const QRectF caja = px(r.Icono);
      p.fillRect(caja, fondo);
      if (!r.Imagen.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(r.DestinoImagen.translated(caja.topLeft().toPoint())), r.Imagen);
      }
      // Drawn after the icon, so pictures painted by callers lie on top of it.
      if (!r.Dibujo.isNull()) p.drawImage(caja.topLeft(), r.Dibujo);
    }

    // Check box and attention dot, drawn on the surface that shows the icon.
    if (r.ItemVisible) {
      // Coordinates given to pt are twips from this surface's corner, not from the bar's.
      const QRectF sup = it.IconLoaded ? r.Icono : r.Item;
      auto pt = [&](double x, double y) {
        return QPointF((sup.left() + x) / tpp, (sup.top() + y) / tpp);
      };
      if (IsCheckableAt(i)) {
        // On a surface 600 twips wide the box runs from 356 to 586, leaving 14 at the right, the
        // same as at the top. On a narrow surface it starts at the left edge.
        const double x0 = std::max(sup.width() - 244, 0.0), y0 = 14;
        // Clears a slightly larger patch so that the icon doesn't show through the box.
        p.fillRect(QRectF(pt(x0 - 4, 10), pt(x0 + 234, 248)), fondo);
        p.setPen(QColor(238, 238, 238));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(pt(x0, 14), pt(x0 + 230, 244)));
        p.setRenderHint(QPainter::Antialiasing, true);
        auto linea = [&](const QColor& c, double ax, double ay, double bx, double by) {
          p.setPen(QPen(c, 1.2));
          p.drawLine(pt(x0 + ax, y0 + ay), pt(x0 + bx, y0 + by));
        };
        if (IsCheckedAt(i)) {
          const QColor sombra = color(ShadeColor(r.ColorFondo, -55));
          // The shadow goes first and the white strokes cover most of it. An unchecked box shows
          // the same tick, only faintly.
          linea(sombra, 45, 127, 85, 167);
          linea(sombra, 85, 167, 179, 61);
          linea(Qt::white, 44, 126, 84, 166);
          linea(Qt::white, 84, 166, 178, 60);
          linea(Qt::white, 46, 128, 86, 168);
          linea(Qt::white, 86, 168, 180, 62);
        } else {
          const QColor tenue = color(ShadeColor(r.ColorFondo, 34));
          linea(tenue, 44, 126, 84, 166);
          linea(tenue, 84, 166, 178, 60);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
      }
      // With a count above 0 the badge carries the attention colour instead, so dot and badge
      // don't appear together.
      if (it.Attention && it.Badge <= 0) {
        // The centre is 98 twips from the top and right, which leaves 28 beyond the radius of 70.
        // The minimum of 70 keeps the dot from crossing the left edge. The radius is converted to
        // pixels here because drawEllipse doesn't pass it through pt.
        const double cx = std::max(sup.width() - 98, 70.0), cy = 98, radio = 70 / tpp;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(color(ShadeColor(r.ColorFondo, -45)));
        p.drawEllipse(pt(cx + 10, cy + 10), radio, radio);
        p.setBrush(color(it.AttentionColor));
        p.drawEllipse(pt(cx, cy), radio, radio);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
      }
    }

    if (r.TextoVisible) {
      const QRectF caja = px(r.Texto);
      int alineado = r.Centrado ? Qt::AlignHCenter : Qt::AlignLeft;
      if (mSoloTitulo) {
        p.fillRect(caja, fondo);
        alineado |= Qt::AlignVCenter;
      } else if (r.TextoSobreItem) {
        // Under a built-in picture the caption drops to the bottom of the box, leaving the space
        // above it that the picture size allowed for.
        alineado |= r.IconoBase >= 0 ? Qt::AlignBottom : Qt::AlignVCenter;
      } else {
        p.fillRect(caja, fondo);
        alineado |= Qt::AlignTop;
      }
      p.setFont(FuenteTitulo(r.TamanoFuente));
      p.setPen(texto);
      p.drawText(caja.adjusted(1, 0, -1, -2), alineado | Qt::TextSingleLine, r.TextoMostrado);
    }
    if (r.BadgeVisible) {
      const QRectF caja = px(r.Badge);
      p.fillRect(caja, color(r.ColorBadge));
      p.setFont(r.FuenteBadge);
      p.setPen(color(r.ColorTextoBadge));
      p.drawText(caja, Qt::AlignCenter | Qt::TextSingleLine, r.TextoBadge);
    }
  }
}
