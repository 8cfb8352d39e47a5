#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "ui/commandbar/UtilKor.h"
#include "ui/commandbar/tests/EntornoPrueba.h"
#include "ui/commandbar/tests/ImprimeQt.h"

namespace {

void png(const QString& ruta, int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(c);
  ASSERT_TRUE(img.save(ruta, "PNG"));
}

}  // namespace

TEST(IconosBarra, DestinoIcono) {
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
    bar.LoadIconsFromFolder(carpeta);  // no separator at the end
  }
  EntornoPrueba entorno;
  QString carpeta;
  UtilKor bar;
};

TEST_F(IconosDeCarpeta, ArchivosPorEstado) {
  EXPECT_EQ(bar.ImageFolder(), carpeta + "/");
  EXPECT_EQ(bar.ObtieneCarpetaImagenes(), carpeta + "/");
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
  EXPECT_EQ(r.Texto.top(), r.Item.bottom() + 10);
  // A click on the caption under the box is a click on the item.
  const double tpp = UtilKor::TwipsPorPixel();
  const QPoint bajoLaCaja(int(r.Texto.center().x() / tpp), int((r.Texto.top() + 60) / tpp));
  EXPECT_EQ(bar.RanuraEn(bajoLaCaja), 0);
  bar.SetShowCaptions(false);
  EXPECT_FALSE(bar.Ranura(0).TextoVisible);
  EXPECT_EQ(bar.RanuraEn(bajoLaCaja), -1);
  EXPECT_TRUE(bar.Ranura(1).TextoVisible);  // without an icon file the caption stays
}

TEST_F(IconosDeCarpeta, CambiarLaCarpetaRecargaLosIconos) {
  bar.SetImageFolder(entorno.Carpeta() + "/noexiste");
  EXPECT_FALSE(bar.Item(0).IconLoaded);
  EXPECT_EQ(bar.Ranura(0).IconoBase, 0);
  bar.SetImageFolder(carpeta);
  EXPECT_TRUE(bar.Item(0).IconLoaded);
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
  EXPECT_EQ(UtilKor::BuscaPngEstado(entorno.Carpeta(), "CONSULTAR", ""), "");
}
