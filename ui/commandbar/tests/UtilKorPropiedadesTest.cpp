/*
 * Pins how the command bar's properties behave when they are set, saved to a property bag and
 * loaded back. Setting and loading are separate paths with different defaults and limits, so
 * several tests take the same value through both. Some properties have aliases that share one
 * value, and the load ranks them when more than one is stored. The colour style and the image
 * folder come from the environment and its INI file, not from the bag.
 */
#include <gtest/gtest.h>

#include "ui/commandbar/UtilKor.h"
#include "ui/commandbar/tests/EntornoPrueba.h"

namespace {

// Fills a bag directly, without the skipping of defaults that WriteProperty does, so a test stores
// exactly what it names. A key given twice keeps the later value.
BolsaPropiedades bolsa(std::initializer_list<std::pair<const char*, QVariant>> valores) {
  QVariantMap m;
  for (const auto& [k, v] : valores) m[k] = v;
  return BolsaPropiedades(m);
}

}  // namespace

class Propiedades : public ::testing::Test {
 protected:
  EntornoPrueba entorno;
};

// A value equal to the default passed along with it is not stored, so the reader's own default
// then decides what comes back. Names match without regard to case and are held in lower case.
TEST_F(Propiedades, BolsaConDefectos) {
  BolsaPropiedades b;
  b.WriteProperty("ItemHeight", 520.0f, 520.0f);
  b.WriteProperty("Estilo", 3, 2);
  EXPECT_FALSE(b.Contiene("itemheight"));
  EXPECT_EQ(b.ReadProperty("ESTILO", 2).toInt(), 3);
  EXPECT_EQ(b.ReadProperty("Falta", 7).toInt(), 7);
  EXPECT_TRUE(b.Valores().contains("estilo"));
}

// The untouched height equals the default used for writing, so it is left out of the bag and the
// load supplies its own 600. The setter raises 100 to 480, a lower limit the load does not apply.
TEST_F(Propiedades, AltoDeItemGuardadoYLeido) {
  UtilKor a;
  a.UserControl_InitProperties();
  BolsaPropiedades b;
  a.UserControl_WriteProperties(b);
  EXPECT_FALSE(b.Contiene("ItemHeight"));
  UtilKor c;
  c.UserControl_ReadProperties(b);
  EXPECT_EQ(c.ItemHeight(), 600);  // the two defaults differ
  c.SetItemHeight(100);
  EXPECT_EQ(c.ItemHeight(), 480);
  UtilKor d;
  d.UserControl_ReadProperties(bolsa({{"itemheight", 100}}));
  EXPECT_EQ(d.ItemHeight(), 100);  // the load takes it as stored
}

// ButtonGap wins over SeparacionBotones, and either one wins over ItemGap. A stored ItemGap of 30
// loads as 0 while 45 is kept, and -400 is raised to -300.
TEST_F(Propiedades, SeparacionAlCargar) {
  struct {
    BolsaPropiedades bag;
    float gap;
  } casos[] = {
      {bolsa({}), 0},
      {bolsa({{"ItemGap", 30}}), 0},
      {bolsa({{"ItemGap", 45}}), 45},
      {bolsa({{"ButtonGap", 12}, {"ItemGap", 45}}), 12},
      {bolsa({{"SeparacionBotones", 20}, {"ItemGap", 45}}), 20},
      {bolsa({{"ButtonGap", 5}, {"SeparacionBotones", 20}}), 5},
      {bolsa({{"SeparacionBotones", -400}}), -300},
  };
  for (const auto& c : casos) {
    UtilKor k;
    k.UserControl_ReadProperties(c.bag);
    EXPECT_EQ(k.ItemGap(), c.gap) << c.bag.Valores().size();
  }
}

TEST_F(Propiedades, LimitesAlAsignar) {
  UtilKor k;
  k.UserControl_InitProperties();
  k.SetButtonGap(-500);
  EXPECT_EQ(k.ItemGap(), -300);
  EXPECT_EQ(k.SeparacionBotones(), -300);
  k.SetGroupGap(-1);
  EXPECT_EQ(k.GroupGap(), 0);
  // A size of 0 twips is ignored, while 0 pixels further down goes back to 42. Twips and pixels
  // convert at 15 to 1: 480 gives 32, and 42 gives 630.
  k.SetIconSize(0);
  EXPECT_EQ(k.IconPx(), 42);
  k.SetIconSize(480);
  EXPECT_EQ(k.IconPx(), 32);
  k.SetIconPx(0);
  EXPECT_EQ(k.IconPx(), 42);
  EXPECT_EQ(k.IconSize(), 630);
  k.SetTamanoIcono(20);
  EXPECT_EQ(k.IconSize(), 300);
  k.SetGroupBreakTag("  grabar ");
  EXPECT_EQ(k.GroupBreakAfterTag(), "GRABAR");
  // None of these is a valid style number, and the bar ends up in style 2 for all three.
  for (int e : {0, 7, -1}) {
    k.SetEstilo(e);
    EXPECT_EQ(k.Estilo(), 2);
  }
  k.SetEstilo(3);
  EXPECT_EQ(k.NormalBackColor(), UtilKor::RGB(160, 155, 135));
  EXPECT_EQ(k.ActiveBarColor(), UtilKor::RGB(70, 70, 70));
}

// A bag without an icon size loads as 32, though a freshly initialised bar has 42. TamanoIcono
// outranks IconPx even when it is 0, and that 0 then means 42 pixels.
TEST_F(Propiedades, TamanoDeIconoAlCargar) {
  UtilKor a;
  a.UserControl_ReadProperties(bolsa({{"IconSize", 630}}));
  EXPECT_EQ(a.IconPx(), 42);
  UtilKor b;
  b.UserControl_ReadProperties(bolsa({}));
  EXPECT_EQ(b.IconPx(), 32);
  UtilKor c;
  c.UserControl_ReadProperties(bolsa({{"IconPx", 24}, {"TamanoIcono", 0}}));
  EXPECT_EQ(c.IconPx(), 42);
  EXPECT_EQ(c.IconSize(), 630);
}

// Setting Horizontal through its setter turns automatic orientation off, but loading it from a bag
// does not. MostrarTitulo overrides a stored ShowCaptions.
TEST_F(Propiedades, OrientacionYTitulos) {
  UtilKor k;
  k.UserControl_InitProperties();
  k.SetHorizontal(true);
  EXPECT_FALSE(k.AutoOrientacion());
  UtilKor c;
  c.UserControl_ReadProperties(bolsa({{"Horizontal", true}}));
  EXPECT_TRUE(c.AutoOrientacion());
  UtilKor t;
  t.UserControl_ReadProperties(
      bolsa({{"ShowCaptions", false}, {"MostrarTitulo", true}, {"GroupBreakTag", "grabar"}}));
  EXPECT_TRUE(t.ShowCaptions());
  EXPECT_EQ(t.GroupBreakAfterTag(), "GRABAR");
}

TEST_F(Propiedades, EstadosDeItems) {
  UtilKor k;
  EXPECT_EQ(k.ItemCount(), 0);
  EXPECT_TRUE(k.NuevoVisible());  // loads the standard items first
  EXPECT_EQ(k.ItemCount(), 19);
  k.SetCajaEnabled(true);
  EXPECT_FALSE(k.CajaEnabled());
  // The Consulta and consultar accessors share one state, which is stored as ConsultarEnabled.
  k.SetConsultaEnabled(false);
  EXPECT_FALSE(k.consultarEnabled());
  k.SetImpresoraCheckable(false);
  // Has no effect while the item is not checkable, so the order of these two calls matters.
  k.SetImpresoraChecked(true);
  EXPECT_FALSE(k.ImpresoraChecked());
  BolsaPropiedades b;
  k.UserControl_WriteProperties(b);
  // These reads pass the opposite of the expected value as the default, so a property missing from
  // the bag would fail the test.
  EXPECT_FALSE(b.ReadProperty("CajaEnabled", true).toBool());
  EXPECT_FALSE(b.ReadProperty("ConsultarEnabled", true).toBool());
  EXPECT_TRUE(b.ReadProperty("NuevoEnabled", false).toBool());
  EXPECT_FALSE(b.ReadProperty("PlanillaVisible", true).toBool());
  EXPECT_FALSE(b.ReadProperty("ImpresoraCheckable", true).toBool());
  UtilKor vuelta;
  vuelta.UserControl_ReadProperties(b);
  EXPECT_FALSE(vuelta.ConsultaEnabled());
  EXPECT_FALSE(vuelta.ImpresoraCheckable());
  EXPECT_TRUE(vuelta.GrabarVisible());
  EXPECT_FALSE(vuelta.PlanillaVisible());
}

TEST_F(Propiedades, CargaDeLaVentanaPrincipal) {
  // The main window's stored bar: 600 high, PLANILLA shown, four unknown tags off.
  BolsaPropiedades b = bolsa({{"ItemHeight", 600},
                              {"PlanillaVisible", true},
                              {"CajaEnabled", false},
                              {"GrabarEnabled", false}});
  UtilKor k;
  k.UserControl_ReadProperties(b);
  EXPECT_EQ(k.ItemCount(), 19);
  EXPECT_TRUE(k.PlanillaVisible());
  EXPECT_FALSE(k.GrabarEnabled());
  EXPECT_TRUE(k.NuevoEnabled());
  EXPECT_FALSE(k.ClienteVisible());
  EXPECT_EQ(k.ImageFolder(), entorno.Carpeta() + "/img_menu/");
}

// The 4 in the bag is passed over: the style comes back as 1, which is what ObtieneEstiloColor
// gives for code 0. The folder is built from PathSistema, and of the four stored values only the
// context user is taken.
TEST_F(Propiedades, LaCargaNoLeeEstiloNiColoresNiCarpeta) {
  entorno.EscribeIni("[OrvoGestion]\nPathSistema=/opt/orvo\n");
  UtilKor k;
  k.UserControl_ReadProperties(bolsa({{"Estilo", 4},
                                      {"NormalBackColor", 255},
                                      {"ImageFolder", "/otra/"},
                                      {"ContextUserName", "USR9"}}));
  EXPECT_EQ(k.Estilo(), 1);  // no style section: the suite's INI component answers 0
  EXPECT_EQ(k.NormalBackColor(), UtilKor::RGB(96, 138, 204));
  EXPECT_EQ(k.ImageFolder(), "/opt/orvo/img_menu/");
  EXPECT_EQ(k.ContextUserName(), "USR9");
}

// The codes in the INI map as in ObtieneEstiloColor: USR9's 2 gives style 3 and WINU's 4 gives
// style 5. Setting Theme or the context user looks the style up again, while ApplyColorStyle takes
// the style number itself.
TEST_F(Propiedades, ContextoYTemaBuscanElEstilo) {
  entorno.EscribeIni("[USR9Styles]\nStyles=2\n[WINUStyles]\nStyles=4\n");
  UtilKor k;
  k.UserControl_ReadProperties(bolsa({{"ContextUserName", "USR9"}}));
  EXPECT_EQ(k.Estilo(), 5);  // the environment's user decides at load, not the stored one
  k.SetTheme(1);
  EXPECT_EQ(k.Theme(), 3);  // the value given to Theme is not used: USR9 is looked up
  k.SetContextUserName(" WINU ");
  EXPECT_EQ(k.ContextUserName(), "WINU");
  EXPECT_EQ(k.Estilo(), 5);
  k.SetContextUserName("USR9");
  EXPECT_TRUE(k.setProperty("Theme", 5));  // the form styling sets it by name
  EXPECT_EQ(k.Estilo(), 3);
  EXPECT_TRUE(QMetaObject::invokeMethod(&k, "ApplyColorStyle", Q_ARG(int, 4)));
  EXPECT_EQ(k.Estilo(), 4);
}

TEST_F(Propiedades, EstiloCompacto) {
  UtilKor k;
  k.UserControl_InitProperties();
  k.SetEstilo(4);
  // The first argument picks the height, 520 for true and 600 for false, and EstiloVSCode still
  // reads true after both calls. Estilo keeps its 4, although the background is now the 52 grey of
  // this look.
  k.AplicarEstiloVSCode(true, 64);
  EXPECT_EQ(k.ItemHeight(), 520);
  EXPECT_EQ(k.IconPx(), 42);
  EXPECT_EQ(k.ItemGap(), 0);
  EXPECT_FALSE(k.Horizontal());
  EXPECT_EQ(k.Estilo(), 4);
  EXPECT_EQ(k.NormalBackColor(), UtilKor::RGB(52, 52, 52));
  k.AplicarEstiloVSCode(false, 64);
  EXPECT_EQ(k.ItemHeight(), 600);
  k.ApplyColorStyle(1);
  EXPECT_TRUE(k.EstiloVSCode());  // only the colours change
  EXPECT_EQ(k.ItemHeight(), 600);
  UtilKor c;
  c.UserControl_ReadProperties(bolsa({{"EstiloVSCode", true}, {"ShowCaptions", false}}));
  EXPECT_EQ(c.ItemHeight(), 600);
  EXPECT_EQ(c.NormalBackColor(), UtilKor::RGB(52, 52, 52));
}

TEST_F(Propiedades, AvisaAlDisenadorConAmbosNombres) {
  UtilKor k;
  QStringList nombres;
  // The gap is announced under both of its names, so a listener that knows either one hears of the
  // change. The list also fixes the order of the notices.
  QObject::connect(&k, &UtilKor::PropertyChanged, [&](const QString& n) { nombres << n; });
  k.SetButtonGap(10);
  k.SetIconSize(0);  // ignored: no notice
  k.SetGrabarEnabled(false);
  k.SetCausVisible(true);  // no such item, still told
  EXPECT_EQ(nombres, QStringList({"ButtonGap", "ItemGap", "GrabarEnabled", "CausVisible"}));
}

// Updates nest: the inner EndUpdate leaves the layout pending, and it takes the close that matches
// the first BeginUpdate to release it.
TEST_F(Propiedades, LaCargaHaceUnaSolaDisposicionDiferida) {
  UtilKor k;
  k.BeginUpdate();
  k.SetItemHeight(900);
  EXPECT_NE(k.Ranura(0).Item.height(), 900);
  k.BeginUpdate();
  k.EndUpdate();
  EXPECT_NE(k.Ranura(0).Item.height(), 900);
  k.EndUpdate();
  k.EndUpdate();  // an extra close is harmless
  // Lays the slots out with the height set earlier. A nesting count left wrong by the extra close
  // could keep this layout pending and the 900 would not show.
  k.LoadDefaultItems();
  EXPECT_EQ(k.Ranura(0).Item.height(), 900);
}
