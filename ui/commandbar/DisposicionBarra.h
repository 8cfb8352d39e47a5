#pragma once
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>

// Layout of the command bar in twips, without any window: where each item box,
// caption tile and part goes for the bar's size, look and items.
namespace DisposicionBarra {

// Width of a text in twips, in the caption's font.
using MideTexto = std::function<double(const QString&)>;

struct Elemento {
  bool Visible = false;
  QString Tag;
  QString Caption;
};

struct Entrada {
  double ScaleWidth = 0;
  double ScaleHeight = 0;
  double ItemHeight = 520;
  double ItemGap = 0;
  double TopOffset = 10;
  double GroupGap = 0;
  QString GroupBreakAfterTag;
  bool ShowCaptions = true;
  bool SoloTitulo = false;
  bool Horizontal = false;
  bool AutoOrientacion = true;
  // Current size of the first item box (it carries over from pass to pass).
  double AnchoPrimerItem = 840;
  double AltoPrimerItem = 720;
  QVector<Elemento> Items;  // the items in use, in order
  int LoadedSlots = 18;     // highest slot index
  MideTexto AnchoTitulo;    // caption-only tiles are measured with it
};

struct Resultado {
  bool Fila = true;
  bool HayBanda = false;
  QRectF Banda;
  QVector<bool> Visible;  // per slot 0..LoadedSlots
  QVector<QRectF> Item;   // item box of each shown slot
  QVector<QRectF> Texto;  // caption tile of the caption-only look
  double AnchoPrimerItem = 840;
  double AltoPrimerItem = 720;
};

Resultado Calcula(const Entrada& e);

// Parts of an item of the icon look, placed relative to its box.
struct Partes {
  QRectF Texto;
  QRectF Barra;
  QRectF Badge;
  QRectF Icono;
  bool TextoSobreItem = false;  // the caption covers the box (no icon file)
};
Partes ColocaPartes(const QRectF& item, bool iconLoaded, double altoTira);
// Height of the caption strip under a box for a given height of the text "Ag".
double AltoTira(double altoAg);

double CaptionTileWidth(const QString& caption, const MideTexto& mide);
// One-line caption that fits the width, cut with "..." when too long.
QString FitCaption(const QString& texto, double ancho, const MideTexto& mide);

int VisibleItemCount(const QVector<Elemento>& items);

}  // namespace DisposicionBarra
