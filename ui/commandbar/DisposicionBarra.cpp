#include "ui/commandbar/DisposicionBarra.h"

#include <algorithm>

namespace DisposicionBarra {

int VisibleItemCount(const QVector<Elemento>& items) {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const Elemento& it) { return it.Visible; }));
}

double CaptionTileWidth(const QString& caption, const MideTexto& mide) {
  double w = mide ? mide(caption) : 0;
  return std::max(w + 420, 780.0);
}

QString FitCaption(const QString& texto, double ancho, const MideTexto& mide) {
  QString s = texto.trimmed();
  s.replace('\r', ' ').replace('\n', ' ');
  if (s.isEmpty()) return QString();
  if (!mide || mide(s) <= ancho) return s;
  for (qsizetype n = s.size(); n >= 1; --n) {
    QString c = s.left(n) + "...";
    if (mide(c) <= ancho) return c;
  }
  return QStringLiteral("...");
}

static void calculaSoloTitulo(const Entrada& e, Resultado& r) {
  const double g = std::max(e.ItemGap + 90, 15.0);
  double alto = e.ItemHeight / 2;
  if (alto <= 0) alto = 300;
  alto = std::clamp(alto, 255.0, 420.0);
  const double m = std::max(e.ScaleWidth - 90, 690.0);
  double x = 90, y = 45;
  for (int i = 0; i <= e.LoadedSlots; ++i) {
    if (i >= e.Items.size() || !e.Items[i].Visible) continue;
    double t = std::min(CaptionTileWidth(e.Items[i].Caption, e.AnchoTitulo), m - 90);
    if (x > 90 && x + t > m) {
      x = 90;
      y += alto + 30;
    }
    r.Visible[i] = true;
    r.Item[i] = QRectF(x, y, t, alto);
    r.Texto[i] = r.Item[i];
    if (i == 0) {
      r.AnchoPrimerItem = t;
      r.AltoPrimerItem = alto;
    }
    x += t + g;
  }
}

Resultado Calcula(const Entrada& e) {
  Resultado r;
  const int ranuras = std::max(e.LoadedSlots, 0) + 1;
  r.Visible.fill(false, ranuras);
  r.Item.fill(QRectF(), ranuras);
  r.Texto.fill(QRectF(), ranuras);
  r.AnchoPrimerItem = e.AnchoPrimerItem;
  r.AltoPrimerItem = e.AltoPrimerItem;
  if (e.SoloTitulo) {
    calculaSoloTitulo(e, r);
    return r;
  }

  const double w = e.AnchoPrimerItem > 0 ? e.AnchoPrimerItem : 540;
  const double h =
      e.ItemHeight > 0 ? e.ItemHeight : (e.AltoPrimerItem > 0 ? e.AltoPrimerItem : 480);
  r.Fila = e.AutoOrientacion ? e.ScaleWidth >= e.ScaleHeight : e.Horizontal;

  if (r.Fila && e.ScaleHeight > 975) {
    r.HayBanda = true;
    r.Banda = QRectF(QPointF(0, 975), QPointF(e.ScaleWidth, e.ScaleHeight));
  } else if (!r.Fila && e.ScaleWidth > 1020) {
    r.HayBanda = true;
    r.Banda = QRectF(QPointF(1020, 0), QPointF(e.ScaleWidth, e.ScaleHeight));
  }

  double x = 120, y = e.TopOffset + 80, paso = 0;
  if (r.Fila) {
    paso = w + 120 + e.ItemGap;
  } else if (e.ShowCaptions) {
    const int n = VisibleItemCount(e.Items);
    double s = 20;
    if (n > 1) {
      double a = (e.ScaleHeight - 60 - (e.TopOffset + 80) - n * h - n * 400) / (n - 1);
      if (a < s) s = a;
      if (s < 0) s = 0;
    }
    paso = h + 400 + s + e.ItemGap;
  } else {
    paso = h + e.ItemGap;
  }

  const QString corte = e.GroupBreakAfterTag.trimmed().toUpper();
  for (int i = 0; i <= e.LoadedSlots; ++i) {
    if (i >= e.Items.size() || !e.Items[i].Visible) continue;
    r.Visible[i] = true;
    r.Item[i] = r.Fila ? QRectF(x, e.TopOffset - 60, w, h) : QRectF(120, y, w, h);
    if (i == 0) {
      r.AnchoPrimerItem = w;
      r.AltoPrimerItem = h;
    }
    double avance = paso;
    if (e.GroupGap > 0 && !corte.isEmpty() && e.Items[i].Tag.toUpper() == corte)
      avance += e.GroupGap;
    (r.Fila ? x : y) += avance;
  }
  return r;
}

double AltoTira(double altoAg) { return std::max(altoAg + 45, 400.0); }

Partes ColocaPartes(const QRectF& item, bool iconLoaded, double altoTira) {
  Partes p;
  p.TextoSobreItem = !iconLoaded;
  p.Texto = iconLoaded
                ? QRectF(item.left(), item.top() + item.height() + 10, item.width(), altoTira)
                : item;
  p.Barra = QRectF(item.left() - 80, item.top(), 60, p.Texto.bottom() - item.top());
  p.Badge = QRectF(item.left() + item.width() - 315, item.top() + 75, 240, 225);
  p.Icono = item;
  return p;
}

}  // namespace DisposicionBarra
