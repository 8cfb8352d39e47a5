/*
 * Draws the command bar into an image and compares its pixels with the rectangles and colours that
 * Ranura reports for each item. One parameterised test goes through several looks; two single
 * tests cover icon files and caption text. Layout comes in twips and the picture in pixels, so
 * pixeles converts rectangles and color unpacks the bar's colours. Each test finishes setting up
 * the bar before taking the picture, then saves it as a PNG for viewing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "platform/testing/TestSupport.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/commandbar/tests/EntornoPrueba.h"

namespace {

// Red sits in the low byte: 41215, which is 255 + 160 * 256, gives (255, 160, 0).
QColor color(qint32 c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }

// Rounds outwards, so a partly covered pixel counts as inside. At 15 twips per pixel, x 20 with
// width 30 runs from 1.33 to 3.33 and gives pixels 1 to 3.
QRect pixeles(const QRectF& t) {
  const double tpp = UtilKor::TwipsPorPixel();
  return QRectF(t.x() / tpp, t.y() / tpp, t.width() / tpp, t.height() / tpp).toAlignedRect();
}

// Pixels of a rectangle (clipped to the image) that differ from a colour.
int tinta(const QImage& img, const QRect& r, QColor fondo) {
  int n = 0;
  // pixelColor needs coordinates inside the image. With no overlap the rectangle is null, its
  // bottom lies above its top, and the count stays 0.
  const QRect c = r.intersected(img.rect());
  for (int y = c.top(); y <= c.bottom(); ++y)
    for (int x = c.left(); x <= c.right(); ++x)
      if (img.pixelColor(x, y).rgb() != fondo.rgb()) ++n;
  return n;
}

struct Aspecto {
  const char* nombre;
  int estilo;
  bool soloTitulo;
  bool compacto;
  QSize tamanoTwips;
};

class CapturaBarra : public ::testing::TestWithParam<Aspecto> {};

}  // namespace

TEST_P(CapturaBarra, DibujaLosItemsDondeDiceLaDisposicion) {
  EntornoPrueba entorno;
  const Aspecto& a = GetParam();
  UtilKor bar;
  bar.resize(UtilKor::TwipsAPixeles(a.tamanoTwips.width()),
             UtilKor::TwipsAPixeles(a.tamanoTwips.height()));
  BolsaPropiedades bag;
  bag.WriteProperty("ItemHeight", 600.0f);
  bar.UserControl_ReadProperties(bag);
  bar.SetPlanillaVisible(true);
  bar.SetEstilo(a.estilo);
  if (a.compacto) bar.AplicarEstiloVSCode(true, 42);
  bar.SetSoloTitulo(a.soloTitulo);
  bar.SetItemEnabled("BORRAR", false);  // a different background shows where its box is
  bar.SetItemBadge("REPORTE", 7);
  bar.SetItemAttention("CONSULTAR", true);
  bar.SetItemVisible("IMPRESORA", true);
  bar.SetItemChecked("IMPRESORA", true);
  bar.SetActive("GRABAR");

  // RGB32 has no transparency, so the rgb() values below can be compared exactly.
  const QImage img = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), bar.size());
  const QString archivo =
      testing_support::outputDir("commandbar") + "/UtilKor_" + a.nombre + ".png";
  EXPECT_TRUE(img.save(archivo));

  const QColor fondoBarra = color(bar.EffectiveBackColor());
  QRegion ocupado;
  for (int i = 0; i < bar.ItemCount(); ++i) {
    const RanuraItem& r = bar.Ranura(i);
    const bool mostrado = r.ItemVisible || r.TextoVisible;
    EXPECT_EQ(mostrado, bar.Item(i).Visible) << bar.Item(i).Tag.toStdString();
    if (!mostrado) continue;
    const QRect caja = pixeles(a.soloTitulo ? r.Texto : r.Item);
    ocupado += caja;
    if (r.TextoVisible) ocupado += pixeles(r.Texto);
    if (r.BadgeVisible) ocupado += pixeles(r.Badge);
    if (caja.intersected(img.rect()).isEmpty()) continue;  // laid out past the edge
    EXPECT_GT(tinta(img, caja, color(r.ColorFondo)), 0) << "nothing drawn on " << i;
    // Background colour at a corner of the box, away from the caption and the marks.
    const QPoint esquina(caja.left() + 1, std::max(caja.top(), 0) + caja.height() / 2);
    // The sample lies one pixel in from the left edge, where a border could cover the background,
    // so bordered items are left out.
    if (!r.Borde) {
      EXPECT_EQ(img.pixelColor(esquina).rgb(), color(r.ColorFondo).rgb())
          << bar.Item(i).Tag.toStdString();
    }
  }
  const int iBorrar = bar.FindItem("BORRAR");
  EXPECT_NE(bar.Ranura(iBorrar).ColorFondo, bar.EffectiveBackColor());
  // Nothing is drawn outside the items but the separator band.
  QRegion libre = QRegion(img.rect()) - ocupado;
  // A hidden separator stays in libre, so painting it by mistake would count as ink outside.
  if (bar.SeparadorVisible()) libre -= pixeles(bar.Separador());
  int fuera = 0;
  // The rectangles of a QRegion do not overlap, so no pixel is counted twice.
  for (const QRect& r : libre) fuera += tinta(img, r, fondoBarra);
  EXPECT_EQ(fuera, 0);
}

// nombre names both the test and its PNG, so it must be unique and hold just letters, digits and
// underscores. 10095 by 855 twips is 673 by 57 pixels; the compact case is a column of 100 by 600.
INSTANTIATE_TEST_SUITE_P(
    Estilos, CapturaBarra,
    ::testing::Values(Aspecto{"estilo1", 1, false, false, {10095, 855}},
                      Aspecto{"estilo2", 2, false, false, {10095, 855}},
                      Aspecto{"estilo3", 3, false, false, {10095, 855}},
                      Aspecto{"estilo4", 4, false, false, {10095, 855}},
                      Aspecto{"estilo5", 5, false, false, {10095, 855}},
                      Aspecto{"columna_compacta", 2, false, true, {1500, 9000}},
                      Aspecto{"solo_titulos", 3, true, false, {6000, 1400}}),
    [](const ::testing::TestParamInfo<Aspecto>& info) { return std::string(info.param.nombre); });

TEST(CapturaBarraIconos, DibujaLosIconosDeArchivo) {
  EntornoPrueba entorno;
  const QString carpeta = entorno.Carpeta() + "/img_menu";
  QDir().mkpath(carpeta);
  // A round icon with a transparent border: the alpha must blend over the item's colour.
  QImage icono(64, 64, QImage::Format_ARGB32);
  icono.fill(Qt::transparent);
  // A disc of radius 24 around (32, 32): the centre is orange, while corner (0, 0) stays
  // transparent for the second colour check.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x - 32) * (x - 32) + (y - 32) * (y - 32) < 24 * 24)
        icono.setPixelColor(x, y, QColor(255, 160, 0));
  // The file must exist before the bar reads its properties. The bar is given no folder and has to
  // find img_menu itself.
  ASSERT_TRUE(icono.save(carpeta + "/GRABAR.png"));

  UtilKor bar;
  bar.resize(UtilKor::TwipsAPixeles(10095), UtilKor::TwipsAPixeles(1400));
  bar.UserControl_ReadProperties(BolsaPropiedades());
  bar.SetEstilo(2);
  const int i = bar.FindItem("GRABAR");
  ASSERT_TRUE(bar.Item(i).IconLoaded);
  const QImage img = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
  img.save(testing_support::outputDir("commandbar") + "/UtilKor_iconos.png");
  const RanuraItem& r = bar.Ranura(i);
  // DestinoImagen is in pixels from the corner of Icono, so both are added to reach a point of the
  // picture.
  const QPoint centro = pixeles(r.Icono).topLeft() + r.DestinoImagen.center();
  EXPECT_EQ(img.pixelColor(centro).rgb(), QColor(255, 160, 0).rgb());
  EXPECT_EQ(img.pixelColor(pixeles(r.Icono).topLeft() + r.DestinoImagen.topLeft()).rgb(),
            color(r.ColorFondo).rgb());
}

// The captions are laid out in twips for the Windows font; with its metric-compatible
// stand-in the standard captions fit whole, as they do on the original.
TEST(CapturaBarraFuente, LosTitulosEstandarCabenEnteros) {
  EntornoPrueba entorno;
  UtilKor bar;
  bar.resize(UtilKor::TwipsAPixeles(10095), UtilKor::TwipsAPixeles(855));
  BolsaPropiedades bag;
  bag.WriteProperty("ItemHeight", 600.0f);
  bar.UserControl_ReadProperties(bag);
  bar.SetEstilo(2);
  for (const char* tag : {"PLANILLA", "IMPRESORA", "PANTALLA", "COMPARTIR"})
    bar.SetItemVisible(tag, true);
  const QImage img = bar.grab().toImage();
  img.save(testing_support::outputDir("commandbar") + "/UtilKor_titulos.png");
  for (int i = 0; i < bar.ItemCount(); ++i) {
    if (!bar.Item(i).Visible) continue;
    QString esperado = bar.Item(i).Caption;
    // The bar shows spaces as no-break spaces (U+00A0), so the expected caption needs the same
    // change. A shortened caption would then fail the comparison.
    esperado.replace(' ', QChar(0xA0));
    EXPECT_EQ(bar.Ranura(i).TextoMostrado.toStdString(), esperado.toStdString())
        << bar.Item(i).Tag.toStdString();
  }
  const int i = bar.FindItem("IMPRESORA");
  EXPECT_EQ(bar.Ranura(i).TextoMostrado, "Impresora");
  EXPECT_TRUE(bar.Ranura(i).TextoVisible);
}
