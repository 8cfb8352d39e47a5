/*
 * Checks the colours, captions and badges the command bar works out for its items, by reading the
 * computed slots back instead of looking at painted output. Two tests call the colour helpers
 * directly with tables of inputs. The rest share a fixture that builds a bar in a test
 * environment, change it through its setters or a click, and compare the slot that r() looks up by
 * tag. The bar keeps its state between table rows, so a loop over one bar has to set or undo what
 * the previous row left behind.
 */
#include <gtest/gtest.h>

#include "ui/commandbar/UtilKor.h"
#include "ui/commandbar/tests/EntornoPrueba.h"
#include "ui/commandbar/tests/ImprimeQt.h"
#include "ui/common/FuentesLinux.h"

using C = qint32;

// The amount is added to red, green and blue separately, and each result is held within 0 to 255.
// So 250, 5, 128 plus 10 gives 255, 15, 138, and a channel of 3 minus 6 gives 0 without disturbing
// its neighbour.
TEST(ColoresBarra, ShadeColor) {
  struct {
    C color;
    int cantidad;
    C esperado;
  } casos[] = {
      {UtilKor::RGB(10, 20, 30), 28, UtilKor::RGB(38, 48, 58)},
      {UtilKor::RGB(250, 5, 128), 10, UtilKor::RGB(255, 15, 138)},
      {UtilKor::RGB(3, 200, 255), -6, UtilKor::RGB(0, 194, 249)},
      {UtilKor::RGB(255, 255, 255), 1, UtilKor::RGB(255, 255, 255)},
      {UtilKor::RGB(122, 122, 122), -20, UtilKor::RGB(102, 102, 102)},
      {0, -45, 0},
  };
  for (const auto& c : casos)
    EXPECT_EQ(UtilKor::ShadeColor(c.color, c.cantidad), c.esperado) << c.color << " " << c.cantidad;
}

// Grey 204 is still dark and 205 is light, which pins the limit. Yellow averages only 170 yet
// counts as light, so a plain mean of the channels would not pass.
TEST(ColoresBarra, IsLightColor) {
  struct {
    C color;
    bool claro;
  } casos[] = {
      {UtilKor::RGB(255, 255, 255), true},  {UtilKor::RGB(204, 204, 204), false},
      {UtilKor::RGB(205, 205, 205), true},  {UtilKor::RGB(255, 255, 0), true},
      {UtilKor::RGB(0, 0, 255), false},     {UtilKor::RGB(96, 138, 204), false},
      {UtilKor::RGB(160, 155, 135), false}, {0, false},
  };
  for (const auto& c : casos) EXPECT_EQ(UtilKor::IsLightColor(c.color), c.claro) << c.color;
}

class PinturaItems : public ::testing::Test {
 protected:
  void SetUp() override {
    bar.resize(UtilKor::TwipsAPixeles(10095), UtilKor::TwipsAPixeles(855));
    bar.UserControl_InitProperties();
  }
  const RanuraItem& r(const char* tag) { return bar.Ranura(bar.FindItem(tag)); }
  // Declared before bar, so the test environment is in place when the bar is constructed and
  // outlives it.
  EntornoPrueba entorno;
  UtilKor bar;
};

// The disabled fill is the style's normal fill shaded by -6: 42 gives 36 in style 2, and 160, 155,
// 135 gives 154, 149, 129 in style 3.
TEST_F(PinturaItems, ColoresDeEstado) {
  struct Caso {
    int estilo;
    bool soloTitulo;
    const char* estado;  // normal, activo, hover, deshabilitado
    C fondo;
    C texto;
  } casos[] = {
      {2, false, "normal", UtilKor::RGB(42, 42, 42), UtilKor::RGB(255, 255, 255)},
      {2, false, "activo", UtilKor::RGB(42, 42, 42), UtilKor::RGB(250, 250, 250)},
      {2, false, "hover", UtilKor::RGB(42, 42, 42), UtilKor::RGB(255, 255, 255)},
      {2, false, "deshabilitado", UtilKor::RGB(36, 36, 36), UtilKor::RGB(138, 138, 138)},
      {5, false, "activo", UtilKor::RGB(102, 102, 102), UtilKor::RGB(250, 250, 250)},
      {5, false, "hover", UtilKor::RGB(122, 122, 122), UtilKor::RGB(255, 255, 255)},
      {1, true, "normal", UtilKor::RGB(96, 138, 204), UtilKor::RGB(255, 255, 255)},
      {1, true, "activo", UtilKor::RGB(20, 78, 170), UtilKor::RGB(250, 250, 250)},
      {3, true, "hover", UtilKor::RGB(130, 125, 105), UtilKor::RGB(255, 255, 255)},
      {3, true, "deshabilitado", UtilKor::RGB(154, 149, 129), UtilKor::RGB(155, 155, 155)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.estado) + " estilo " + std::to_string(c.estilo) +
                 (c.soloTitulo ? " solo titulo" : ""));
    bar.SetSoloTitulo(c.soloTitulo);
    bar.SetEstilo(c.estilo);
    // Also switches GRABAR back on after a disabled row, before the click or hover that follows.
    bar.SetItemEnabled("GRABAR", std::string(c.estado) != "deshabilitado");
    if (std::string(c.estado) == "activo") bar.ClickItem(bar.FindItem("GRABAR"));
    if (std::string(c.estado) == "hover") bar.SetHoverIndex(bar.FindItem("GRABAR"));
    EXPECT_EQ(r("GRABAR").ColorFondo, c.fondo);
    EXPECT_EQ(r("GRABAR").ColorTexto, c.texto);
    // Takes the hover and the active mark off GRABAR; otherwise a later row would start with this
    // row's state.
    bar.SetHoverIndex(-1);
    bar.SetActive("NUEVO");
  }
}

// The light 240 background is not used here: style 4's own 135, 133, 150 replaces it. The
// separator is that colour plus 28 on each channel, which gives 163, 161, 178.
TEST_F(PinturaItems, FondoClaroEnSoloTituloUsaLosColoresDelEstilo) {
  bar.SetEstilo(4);
  bar.SetSoloTitulo(true);
  bar.SetNormalBackColor(UtilKor::RGB(240, 240, 240));
  EXPECT_EQ(bar.EffectiveBackColor(), UtilKor::RGB(135, 133, 150));
  EXPECT_EQ(r("NUEVO").ColorFondo, UtilKor::RGB(135, 133, 150));
  bar.SetActive("NUEVO");
  EXPECT_EQ(r("NUEVO").ColorFondo, UtilKor::RGB(105, 103, 125));
  EXPECT_EQ(bar.SeparatorColor(), UtilKor::RGB(163, 161, 178));
}

TEST_F(PinturaItems, BarraDeshabilitadaPintaTodoDeshabilitado) {
  bar.SetEnabled(false);
  for (const char* tag : {"NUEVO", "GRABAR", "CERRAR"}) {
    EXPECT_EQ(r(tag).ColorFondo, UtilKor::ShadeColor(bar.NormalBackColor(), -6)) << tag;
    EXPECT_FALSE(r(tag).Habilitado);
  }
}

// The click does make the item the active one, but its fill stays that of an inactive item, so
// ActiveIndex alone does not tell how an item is drawn.
TEST_F(PinturaItems, ItemMarcableNuncaSeVeActivo) {
  bar.SetSoloTitulo(true);
  bar.SetItemVisible("IMPRESORA", true);
  bar.ClickItem(bar.FindItem("IMPRESORA"));
  EXPECT_EQ(bar.ActiveIndex(), bar.FindItem("IMPRESORA"));
  EXPECT_EQ(r("IMPRESORA").ColorFondo, bar.EffectiveBackColor());
}

// 99 is shown in full and 100 becomes 99+, while 0 hides the badge. Attention turns the badge red
// only together with a count: 1 gives 220, 64, 64, but 0 keeps the blue.
TEST_F(PinturaItems, Insignias) {
  struct {
    int badge;
    bool aviso;
    const char* texto;
    bool visible;
    C color;
  } casos[] = {{100, false, "99+", true, UtilKor::RGB(0, 120, 215)},
               {99, false, "99", true, UtilKor::RGB(0, 120, 215)},
               {1, true, "1", true, UtilKor::RGB(220, 64, 64)},
               {0, true, "", false, UtilKor::RGB(0, 120, 215)},
               {0, false, "", false, UtilKor::RGB(0, 120, 215)}};
  for (const auto& c : casos) {
    bar.SetItemBadge("NUEVO", c.badge);
    bar.SetItemAttention("NUEVO", c.aviso);
    EXPECT_EQ(r("NUEVO").TextoBadge, c.texto) << c.badge;
    EXPECT_EQ(r("NUEVO").BadgeVisible, c.visible) << c.badge;
    EXPECT_EQ(r("NUEVO").ColorBadge, c.color) << c.badge;
    // Its own small font, not the caption's.
    EXPECT_EQ(r("NUEVO").FuenteBadge.family(), FuenteLinux("MS Sans Serif")) << c.badge;
    EXPECT_DOUBLE_EQ(r("NUEVO").FuenteBadge.pointSizeF(), 8.25) << c.badge;
  }
  // Copied by value, since r() returns a reference into the bar. The badge's top right corner sits
  // 75 in from the item's right edge and 75 below its top.
  const QRectF caja = r("NUEVO").Item;
  bar.SetItemBadge("NUEVO", 3);
  EXPECT_EQ(r("NUEVO").Badge.topRight(), caja.topRight() + QPointF(-75, 75));
}

TEST_F(PinturaItems, TituloSobreLaCajaSinIcono) {
  bar.AddItem("OTRO", "Ot ro");
  // Both references are taken after AddItem, so they show the bar with the new item in it. The
  // space inside the added caption comes back as a non-breaking one, which keeps the title from
  // wrapping there.
  const RanuraItem& estandar = r("NUEVO");
  const RanuraItem& otro = r("OTRO");
  EXPECT_TRUE(estandar.TextoSobreItem);
  EXPECT_EQ(estandar.Texto, estandar.Item);
  EXPECT_EQ(estandar.IconoBase, 0);
  EXPECT_FALSE(estandar.Borde);
  EXPECT_DOUBLE_EQ(estandar.TamanoFuente, 8.25);
  EXPECT_EQ(otro.IconoBase, -1);
  EXPECT_TRUE(otro.Borde);
  EXPECT_DOUBLE_EQ(otro.TamanoFuente, 10.25);
  EXPECT_EQ(otro.TextoMostrado, QString("Ot") + QChar(0xA0) + "ro");
  EXPECT_EQ(estandar.ToolTip, "Crear nuevo");
}

// The last argument is the width available. Text that fits is only trimmed, longer text is cut and
// ends in three dots, and a width of 1 still gives the dots, so the result can be wider than asked
// for.
TEST_F(PinturaItems, FitCaptionEnLaFuenteDelTitulo) {
  const int i = bar.FindItem("NUEVO");
  const QString largo = "Un titulo bastante mas largo que su caja";
  const QString corto = bar.FitCaption(i, largo, 600);
  EXPECT_TRUE(corto.endsWith("..."));
  EXPECT_LT(corto.size(), largo.size());
  EXPECT_EQ(bar.FitCaption(i, " Nuevo ", 5000), "Nuevo");
  EXPECT_EQ(bar.FitCaption(i, "Nuevo", 1), "...");
}
