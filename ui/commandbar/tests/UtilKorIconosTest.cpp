/*
 * Covers the bar's icons from file lookup to the pixels drawn. The free-standing tests check the
 * static helpers for fitting, unit conversion and file names. IconosDeCarpeta loads a folder of
 * PNG files and follows which one is drawn as items change state, and where the caption goes.
 * DibujoEscalado draws bitmaps and vector pictures straight into the first slot and reads back its
 * image.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include "ui/commandbar/UtilKor.h"
#include "ui/commandbar/tests/EntornoPrueba.h"
#include "ui/commandbar/tests/ImprimeQt.h"

namespace {

// ASSERT_TRUE returns from this helper alone; the calling test carries on, though it is marked as
// failed.
void png(const QString& ruta, int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  ASSERT_TRUE(img.save(ruta, "PNG"));
}

}  // namespace

TEST(IconosBarra, DestinoIcono) {
  // The image shrinks to fit objetivo, keeping its shape, and is centred in caja. 256x128 becomes
  // 42x21 at x (56 - 42) / 2 = 7 and y 9, from 9.5 cut down. Small images are not enlarged, an
  // objetivo of 0 means the box is the limit, no side falls below 1 and no offset below 0. An
  // image with no width gives an empty rectangle.
  struct {
    QSize imagen, caja, objetivo;
    QRect destino;
  } casos[] = {
      {{256, 128}, {56, 40}, {42, 42}, {7, 9, 42, 21}},
      {{16, 16}, {56, 40}, {42, 42}, {20, 12, 16, 16}},
      {{100, 300}, {56, 40}, {42, 42}, {21, 0, 14, 42}},
      {{80, 80}, {56, 40}, {0, 0}, {8, 0, 40, 40}},
      {{1000, 1}, {56, 40}, {42, 42}, {7, 19, 42, 1}},
      {{0, 10}, {56, 40}, {42, 42}, {}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(UtilKor::DestinoIcono(c.imagen, c.caja, c.objetivo), c.destino) << c.imagen.width();
}

// With 15 twips to a pixel, 22.5 twips is 1.5 pixels and 37.5 is 2.5. Rounding half up would give
// 3 for the second.
TEST(IconosBarra, PixelesYTwips) {
  EXPECT_EQ(UtilKor::TwipsPorPixel(), 15);
  EXPECT_EQ(UtilKor::PixelesATwips(42), 630);
  EXPECT_EQ(UtilKor::TwipsAPixeles(480), 32);
  EXPECT_EQ(UtilKor::TwipsAPixeles(22.5), 2);  // half to even
  EXPECT_EQ(UtilKor::TwipsAPixeles(37.5), 2);
}

class IconosDeCarpeta : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = entorno.Carpeta() + "/iconos";
    QDir().mkpath(carpeta);
    png(carpeta + "/nuevo.png", 256, 128, Qt::red);  // matched in any case
    png(carpeta + "/NUEVO_over.png", 20, 20, Qt::blue);
    png(carpeta + "/BORRAR_dis.png", 20, 20, Qt::green);
    png(carpeta + "/GRABAR.png", 16, 16, Qt::yellow);
    png(carpeta + "/GRABAR_dis.png", 16, 16, Qt::gray);
    bar.resize(UtilKor::TwipsAPixeles(10095), UtilKor::TwipsAPixeles(855));
    bar.UserControl_InitProperties();
    bar.SetItemHeight(600);
    // The files must be on disk by now, since the lookup happens when the folder is loaded.
    bar.LoadIconsFromFolder(carpeta);  // no separator at the end
  }
  EntornoPrueba entorno;
  QString carpeta;
  UtilKor bar;
};

TEST_F(IconosDeCarpeta, ArchivosPorEstado) {
  EXPECT_EQ(bar.ImageFolder(), carpeta + "/");
  EXPECT_EQ(bar.ObtieneCarpetaImagenes(), carpeta + "/");
  // Held by reference, so the later checks see the drawn file change with hover and disabling.
  const BarItem& nuevo = bar.Item(0);
  EXPECT_TRUE(nuevo.IconLoaded);
  EXPECT_EQ(nuevo.IconFile, carpeta + "/nuevo.png");
  EXPECT_EQ(nuevo.IconFileOver, carpeta + "/NUEVO_over.png");
  EXPECT_EQ(nuevo.IconFileDis, "");
  EXPECT_EQ(nuevo.DrawnIconFile, carpeta + "/nuevo.png");
  EXPECT_EQ(bar.Ranura(0).DestinoImagen.size(), QSize(42, 21));
  EXPECT_EQ(bar.Ranura(0).IconoBase, -1);

  bar.SetHoverIndex(0);
  EXPECT_EQ(nuevo.DrawnIconFile, carpeta + "/NUEVO_over.png");
  bar.SetHoverIndex(-1);
  bar.SetItemEnabled("NUEVO", false);  // no disabled file: the normal one
  EXPECT_EQ(nuevo.DrawnIconFile, carpeta + "/nuevo.png");
  EXPECT_EQ(nuevo.DrawnIconState, UtilKor::RGB(105, 105, 105));

  const BarItem& grabar = bar.Item(bar.FindItem("GRABAR"));
  // GRABAR itself stays enabled, yet disabling the whole bar must switch it to its disabled file.
  bar.SetEnabled(false);
  EXPECT_EQ(grabar.DrawnIconFile, carpeta + "/GRABAR_dis.png");
  EXPECT_EQ(bar.Ranura(bar.FindItem("GRABAR")).DestinoImagen.size(), QSize(16, 16));

  // Only a disabled file: the built-in picture, the other files unused.
  const BarItem& borrar = bar.Item(1);
  EXPECT_FALSE(borrar.IconLoaded);
  EXPECT_EQ(bar.Ranura(1).IconoBase, 1);
}

TEST_F(IconosDeCarpeta, PartesConIcono) {
  const RanuraItem& r = bar.Ranura(0);
  EXPECT_TRUE(r.IconoVisible);
  EXPECT_EQ(r.Icono, r.Item);
  EXPECT_FALSE(r.TextoSobreItem);
  // bottom() of a QRectF is top plus height, so the gap is exactly 10 twips.
  EXPECT_EQ(r.Texto.top(), r.Item.bottom() + 10);
  // A click on the caption under the box is a click on the item.
  const double tpp = UtilKor::TwipsPorPixel();
  // RanuraEn takes pixels. The point lies 60 twips, or 4 pixels, below the top of the caption.
  const QPoint bajoLaCaja(int(r.Texto.center().x() / tpp), int((r.Texto.top() + 60) / tpp));
  EXPECT_EQ(bar.RanuraEn(bajoLaCaja), 0);
  bar.SetShowCaptions(false);
  EXPECT_FALSE(bar.Ranura(0).TextoVisible);
  // A hidden caption must also stop taking clicks.
  EXPECT_EQ(bar.RanuraEn(bajoLaCaja), -1);
  EXPECT_TRUE(bar.Ranura(1).TextoVisible);  // without an icon file the caption stays
}

TEST_F(IconosDeCarpeta, CambiarLaCarpetaRecargaLosIconos) {
  bar.SetImageFolder(entorno.Carpeta() + "/noexiste");
  EXPECT_FALSE(bar.Item(0).IconLoaded);
  EXPECT_EQ(bar.Ranura(0).IconoBase, 0);
  bar.SetImageFolder(carpeta);
  EXPECT_TRUE(bar.Item(0).IconLoaded);
  // The tag exists already, so this updates the item, which must still have its icon afterwards.
  bar.AddItem("GRABAR", "Guardar");
  EXPECT_TRUE(bar.Item(bar.FindItem("GRABAR")).IconLoaded);
}

TEST(IconosBarra, ArchivosPorNombre) {
  EntornoPrueba entorno;
  png(entorno.Carpeta() + "/CONSULTAR.PNG", 4, 4, Qt::red);
  EXPECT_EQ(UtilKor::BuscaPngItem(entorno.Carpeta(), "CONSULTAR"),
            entorno.Carpeta() + "/CONSULTAR.PNG");
  EXPECT_EQ(UtilKor::BuscaPngItem(entorno.Carpeta(), "NUEVO"), "");
  EXPECT_EQ(UtilKor::BuscaPngItem("", "CONSULTAR"), "");
  // An empty state must find nothing, or the normal file would pass for a state file.
  EXPECT_EQ(UtilKor::BuscaPngEstado(entorno.Carpeta(), "CONSULTAR", ""), "");
}

class DibujoEscalado : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.resize(UtilKor::TwipsAPixeles(10095), UtilKor::TwipsAPixeles(855));
    bar.UserControl_InitProperties();
    bar.SetItemHeight(600);
    // A failed assertion in SetUp keeps the test body from running, so the pixel positions below
    // can rely on this size.
    ASSERT_EQ(bar.Ranura(0).Icono.size(), QSizeF(840, 600));  // 56 x 40 pixels
  }
  // Fetched anew on each call, so a check made after a repaint sees the slot's current image.
  const QImage& dibujo() const { return bar.Ranura(0).Dibujo; }
  bool pintado(int x, int y) const { return qAlpha(dibujo().pixel(x, y)) == 255; }
  EntornoPrueba entorno;
  UtilKor bar;
};

TEST_F(DibujoEscalado, MapaDeBitsEstiradoSuaveEnPixeles) {
  QImage negroBlanco(2, 1, QImage::Format_RGB32);
  negroBlanco.setPixel(0, 0, qRgb(0, 0, 0));
  negroBlanco.setPixel(1, 0, qRgb(255, 255, 255));
  // The target covers x 10 to 29 and y 5 to 14; the points checked as unpainted lie one pixel
  // outside it.
  bar.DibujaImagenEscalada(0, negroBlanco, 150, 75, 300, 150);  // (10, 5), 20 x 10 pixels
  ASSERT_EQ(dibujo().size(), QSize(56, 40));
  EXPECT_TRUE(pintado(10, 5));
  EXPECT_TRUE(pintado(29, 14));
  for (QPoint fuera : {QPoint(9, 5), QPoint(30, 5), QPoint(10, 4), QPoint(10, 15)})
    EXPECT_FALSE(pintado(fuera.x(), fuera.y())) << fuera.x() << "," << fuera.y();
  EXPECT_LT(qRed(dibujo().pixel(10, 5)), 40);
  EXPECT_GT(qRed(dibujo().pixel(29, 14)), 215);
  const int medio = qRed(dibujo().pixel(20, 9));  // blended, not the nearest of the two
  EXPECT_GT(medio, 60);
  EXPECT_LT(medio, 195);

  bar.SetItemBadge("NUEVO", 2);  // a repaint sets the box's background and wipes it
  EXPECT_TRUE(dibujo().isNull());
}

TEST_F(DibujoEscalado, OtraImagenEnSuLugarYTamano) {
  QPicture dibujoVectorial;
  {
    // The painter must be destroyed before the picture is used, because that is what ends the
    // recording; hence the inner block.
    QPainter p(&dibujoVectorial);
    p.fillRect(QRect(0, 0, 10, 10), Qt::blue);
  }
  bar.DibujaImagenEscalada(0, dibujoVectorial, 300, 150, 300, 300);  // (20, 10), 20 x 20 pixels
  ASSERT_FALSE(dibujo().isNull());
  // The target covers x 20 to 39 and y 10 to 29, and both samples lie one pixel in from opposite
  // corners.
  EXPECT_EQ(dibujo().pixel(21, 11), qRgb(0, 0, 255));
  EXPECT_EQ(dibujo().pixel(38, 28), qRgb(0, 0, 255));
  for (QPoint fuera : {QPoint(19, 11), QPoint(41, 11), QPoint(21, 31)})
    EXPECT_FALSE(pintado(fuera.x(), fuera.y())) << fuera.x() << "," << fuera.y();
}

TEST_F(DibujoEscalado, NadaQueDibujar) {
  QImage rojo(4, 4, QImage::Format_RGB32);
  rojo.fill(Qt::red);
  QPicture vacio;
  // 7 twips is 0.47 pixels and rounds to 0. Bad indexes must be ignored, leaving slot 0 without an
  // image.
  struct {
    const char* caso;
    int indice;
    QImage imagen;
    double ancho, alto;
  } casos[] = {
      {"imagen vacia", 0, QImage(), 300, 300}, {"ancho 0", 0, rojo, 0, 300},
      {"alto negativo", 0, rojo, 300, -15},    {"menos de medio pixel", 0, rojo, 7, 300},
      {"ranura negativa", -1, rojo, 300, 300}, {"ranura inexistente", 999, rojo, 300, 300}};
  for (const auto& c : casos) {
    bar.DibujaImagenEscalada(c.indice, c.imagen, 0, 0, c.ancho, c.alto);
    EXPECT_TRUE(dibujo().isNull()) << c.caso;
  }
  bar.DibujaImagenEscalada(0, vacio, 0, 0, 300, 300);
  EXPECT_TRUE(dibujo().isNull()) << "dibujo vacio";
}
