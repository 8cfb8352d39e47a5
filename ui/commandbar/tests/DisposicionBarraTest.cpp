/*
 * Checks the geometry of the bar, in twips, without creating a widget. A table of cases feeds
 * Calcula with a size, items and options and compares the visible rectangles, the row flag and the
 * leftover band with values worked out by hand. Further tests cover the width carried over from
 * the first tile, the parts around one item and the fitting of captions. A fixed-width text
 * measure keeps the results independent of fonts.
 */
#include "ui/commandbar/DisposicionBarra.h"

#include <gtest/gtest.h>

#include "ui/commandbar/tests/ImprimeQt.h"

using namespace DisposicionBarra;

namespace {

// 100 twips a character: widths that a test can work out by hand.
double cienPorLetra(const QString& s) { return 100.0 * s.size(); }

QVector<Elemento> items(std::initializer_list<Elemento> l) { return QVector<Elemento>(l); }

// Builds a visible item, and h a hidden one; the order of the fields is visible, tag, caption.
Elemento v(const char* tag, const char* caption = "") { return {true, tag, caption}; }
Elemento h(const char* tag) { return {false, tag, ""}; }

struct CasoDisposicion {
  const char* nombre;
  Entrada entrada;
  // Not compared in the cases that set SoloTitulo.
  bool fila;
  QVector<QRectF> esperados;  // the shown slots, in order
  QRectF banda;               // empty: no band
};

Entrada entrada(double w, double hgt, QVector<Elemento> it) {
  Entrada e;
  e.ScaleWidth = w;
  e.ScaleHeight = hgt;
  e.Items = std::move(it);
  e.AnchoTitulo = cienPorLetra;
  return e;
}

// Works on its own copy of the input and returns it, so a case can change a few fields within the
// expression that builds it.
Entrada con(Entrada e, std::function<void(Entrada&)> f) {
  f(e);
  return e;
}

std::vector<CasoDisposicion> casos() {
  const QVector<Elemento> ocho = items({v("NUEVO"), v("BORRAR"), v("REPORTE"), v("CONSULTAR"),
                                        v("PLANILLA"), v("CANCELAR"), v("GRABAR"), v("CERRAR")});
  std::vector<CasoDisposicion> c;
  {
    QVector<QRectF> r;
    // Boxes of 840 plus 120 between them give a step of 960, so the eighth starts at 120 + 7 * 960
    // = 6840.
    for (int i = 0; i < 8; ++i) r << QRectF(120 + 960 * i, -50, 840, 600);
    c.push_back({"fila de la ventana principal",
                 con(entrada(10095, 855, ocho), [](Entrada& e) { e.ItemHeight = 600; }),
                 true,
                 r,
                 {}});
  }
  // The band begins at 975, so a height of 976 leaves a band 1 high, while the 855 of the case
  // above leaves none.
  c.push_back({"fila 976 de alto: banda desde 975",
               entrada(3000, 976, items({v("A"), v("B")})),
               true,
               {QRectF(120, -50, 840, 520), QRectF(1080, -50, 840, 520)},
               QRectF(0, 975, 3000, 1)});
  // The hidden item takes no room. The gap of -100 cuts the step from 960 to 860, so C starts at
  // 120 + 860 = 980. The break tag " c " matches C despite case and spaces, and D starts at 980 +
  // 860 + 200 = 2040.
  c.push_back({"fila con item oculto, separacion y corte de grupo",
               con(entrada(6000, 800, items({v("A"), h("B"), v("C"), v("D")})),
                   [](Entrada& e) {
                     e.ItemGap = -100;
                     e.GroupGap = 200;
                     e.GroupBreakAfterTag = " c ";
                     e.TopOffset = 100;
                   }),
               true,
               {QRectF(120, 40, 840, 520), QRectF(980, 40, 840, 520),
                QRectF(980 + 860 + 200, 40, 840, 520)},
               {}});
  // A is followed directly by C at 120 + 960 = 1080: the 200 of the group gap is not added for a
  // hidden tag.
  c.push_back({"corte de grupo en un item oculto no separa",
               con(entrada(6000, 800, items({v("A"), h("B"), v("C")})),
                   [](Entrada& e) {
                     e.GroupGap = 200;
                     e.GroupBreakAfterTag = "B";
                   }),
               true,
               {QRectF(120, -50, 840, 520), QRectF(1080, -50, 840, 520)},
               {}});
  // With equal width and height the automatic orientation chooses the row.
  c.push_back({"barra cuadrada: fila",
               entrada(900, 900, items({v("A")})),
               true,
               {QRectF(120, -50, 840, 520)},
               {}});
  c.push_back(
      {"columna con titulos",
       entrada(1500, 6000, items({v("A"), v("B"), v("C")})),
       false,
       {QRectF(120, 90, 840, 520), QRectF(120, 1030, 840, 520), QRectF(120, 1970, 840, 520)},
       QRectF(1020, 0, 480, 6000)});
  // Four items of 920 need 3680, more than the height of 2000, so the step stays 920 and the
  // column runs past the bottom edge.
  c.push_back({"columna corta: el espacio no baja de 0",
               entrada(900, 2000, items({v("A"), v("B"), v("C"), v("D")})),
               false,
               {QRectF(120, 90, 840, 520), QRectF(120, 1010, 840, 520), QRectF(120, 1930, 840, 520),
                QRectF(120, 2850, 840, 520)},
               {}});
  // Two items take 1840 of the 2000, and the space between them comes out at 10, between the
  // limits of 0 and 20 seen above.
  c.push_back({"columna con espacio justo",
               entrada(900, 2000, items({v("A"), v("B")})),
               false,
               {QRectF(120, 90, 840, 520), QRectF(120, 90 + 920 + 10, 840, 520)},
               {}});
  c.push_back({"columna de un item",
               con(entrada(700, 900, items({v("A")})), [](Entrada& e) { e.ItemHeight = 600; }),
               false,
               {QRectF(120, 90, 840, 600)},
               {}});
  // Without captions no strip is reserved: the second box starts at 90 + 520 = 610.
  c.push_back({"columna sin titulos: las cajas se tocan",
               con(entrada(3000, 4000, items({v("A"), v("B")})),
                   [](Entrada& e) {
                     e.ShowCaptions = false;
                     e.AutoOrientacion = false;
                     e.Horizontal = false;
                   }),
               false,
               {QRectF(120, 90, 840, 520), QRectF(120, 610, 840, 520)},
               QRectF(1020, 0, 1980, 4000)});
  // A tile is its text plus 420: 920, 1020 and 1220. The third would start at 1100 + 1020 + 90 =
  // 2210 and end at 3430, past the width of 2500, so it opens a new row at 45 + 260 + 30 = 335.
  c.push_back({"solo titulos: filas que se parten",
               con(entrada(2500, 3000,
                           items({v("N", "Nuevo"), v("B", "Borrar"), h("X"), v("C", "Cancelar")})),
                   [](Entrada& e) { e.SoloTitulo = true; }),
               true,
               {QRectF(90, 45, 920, 260), QRectF(1100, 45, 1020, 260), QRectF(90, 335, 1220, 260)},
               {}});
  // The usual minimum of 780 does not fit, so the tiles shrink to 600 and each gets its own row.
  // Their height stops at 420, and the rows stay 30 apart despite the negative gap.
  c.push_back({"solo titulos en 600 de ancho: limite 690, azulejos de 600",
               con(entrada(600, 3000, items({v("A", "Uno"), v("B", "Dos")})),
                   [](Entrada& e) {
                     e.SoloTitulo = true;
                     e.ItemHeight = 1000;
                     e.ItemGap = -200;
                   }),
               true,
               {QRectF(90, 45, 600, 420), QRectF(90, 495, 600, 420)},
               {}});
  c.push_back({"solo titulos: alto minimo 255",
               con(entrada(5000, 3000, items({v("A", "Uno")})),
                   [](Entrada& e) {
                     e.SoloTitulo = true;
                     e.ItemHeight = 400;
                   }),
               true,
               {QRectF(90, 45, 780, 255)},
               {}});
  // The band does not depend on the items: 1200 - 975 = 225.
  c.push_back({"sin items visibles",
               entrada(3000, 1200, items({h("A"), h("B")})),
               true,
               {},
               QRectF(0, 975, 3000, 225)});
  return c;
}

}  // namespace

TEST(DisposicionBarra, RectangulosPorOrientacionYAspecto) {
  for (const CasoDisposicion& c : casos()) {
    SCOPED_TRACE(c.nombre);
    const Resultado r = Calcula(c.entrada);
    if (!c.entrada.SoloTitulo) {
      EXPECT_EQ(r.Fila, c.fila);
    }
    QVector<QRectF> vistos;
    // Hidden slots are skipped, so the expected lists name visible items only.
    for (int i = 0; i < r.Visible.size(); ++i)
      if (r.Visible[i]) vistos << r.Item[i];
    EXPECT_EQ(vistos, c.esperados);
    EXPECT_EQ(r.HayBanda, !c.banda.isNull());
    if (r.HayBanda) {
      EXPECT_EQ(r.Banda, c.banda);
    }
    // The result covers slots 0 to LoadedSlots inclusive, however many items the case has.
    EXPECT_EQ(r.Visible.size(), c.entrada.LoadedSlots + 1);
  }
}

// "Consultar" has 9 letters, so its tile is 900 + 420 = 1320 wide. Passed back in as
// AnchoPrimerItem, that becomes the width of every box in the normal row, with a step of 1320 +
// 120 = 1440.
TEST(DisposicionBarra, ElPrimerAzulejoFijaElAnchoDeLasCajas) {
  Entrada e = entrada(5000, 800, items({v("A", "Consultar"), v("B", "X")}));
  e.SoloTitulo = true;
  Resultado r = Calcula(e);
  EXPECT_EQ(r.AnchoPrimerItem, 1320);
  e.SoloTitulo = false;
  e.AnchoPrimerItem = r.AnchoPrimerItem;
  e.AltoPrimerItem = r.AltoPrimerItem;
  r = Calcula(e);
  EXPECT_EQ(r.Item[0], QRectF(120, -50, 1320, 520));
  EXPECT_EQ(r.Item[1], QRectF(120 + 1440, -50, 1320, 520));
}

// With no item height, the height of the first item is used if there is one, here 700, and
// otherwise 480. A missing first width gives 540.
TEST(DisposicionBarra, SinAltoDeItemUsaLaCajaOLaReserva) {
  Entrada e = entrada(5000, 800, items({v("A")}));
  e.ItemHeight = 0;
  e.AnchoPrimerItem = 0;
  e.AltoPrimerItem = 0;
  EXPECT_EQ(Calcula(e).Item[0], QRectF(120, -50, 540, 480));
  e.AltoPrimerItem = 700;
  EXPECT_EQ(Calcula(e).Item[0], QRectF(120, -50, 540, 700));
}

TEST(DisposicionBarra, PartesDelItem) {
  const QRectF caja(120, -50, 840, 600);
  // The strip is the text height plus 45 but at least 400: 200 gives 400 and 500 gives 545. It
  // starts 10 below the box, at 550 + 10, so the side bar spans 600 + 10 + 400 = 1010.
  Partes con = ColocaPartes(caja, true, AltoTira(200));
  EXPECT_EQ(con.Texto, QRectF(120, 560, 840, 400));
  EXPECT_EQ(con.Barra, QRectF(40, -50, 60, 1010));
  EXPECT_EQ(con.Badge, QRectF(645, 25, 240, 225));
  EXPECT_EQ(con.Icono, caja);
  EXPECT_FALSE(con.TextoSobreItem);
  // Without a strip the text lies over the box itself and the side bar is only as tall as the box.
  Partes sin = ColocaPartes(caja, false, AltoTira(500));
  EXPECT_EQ(sin.Texto, caja);
  EXPECT_EQ(sin.Barra, QRectF(40, -50, 60, 600));
  EXPECT_TRUE(sin.TextoSobreItem);
  EXPECT_EQ(AltoTira(500), 545);
}

// The caption is trimmed first and kept whole if it fits exactly. At 899 the 9 letters miss by 1,
// and the longest form that fits is 5 letters and three dots, 800 wide. Below 400 only the dots
// remain, and each line break character becomes a space.
TEST(DisposicionBarra, FitCaption) {
  struct {
    const char* texto;
    double ancho;
    const char* esperado;
  } casos[] = {
      {"Consultar", 900, "Consultar"},
      {"  Consultar  ", 900, "Consultar"},
      {"Consultar", 899, "Consu..."},
      {"Consultar", 400, "C..."},
      {"Consultar", 399, "..."},
      {"Hola\r\nmundo", 2000, "Hola  mundo"},
      {"   ", 2000, ""},
      {"", 0, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(FitCaption(c.texto, c.ancho, cienPorLetra), c.esperado) << c.texto << c.ancho;
}

// Text plus 420, but at least 780: 3 letters give 720 and are raised, 8 give 1220. Without a
// measuring function the minimum applies.
TEST(DisposicionBarra, AnchoDeAzulejo) {
  EXPECT_EQ(CaptionTileWidth("", cienPorLetra), 780);
  EXPECT_EQ(CaptionTileWidth("abc", cienPorLetra), 780);
  EXPECT_EQ(CaptionTileWidth("abcdefgh", cienPorLetra), 1220);
  EXPECT_EQ(CaptionTileWidth("abcdefgh", {}), 780);
}
