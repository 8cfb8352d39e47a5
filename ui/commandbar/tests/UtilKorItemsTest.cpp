/*
 * Exercises the bar's item table and the events that items raise. The fixture loads the bar into a
 * host window, which sends it keys and mouse events and records what comes back in Eventos, as
 * CLICK:tag or CHECK:tag:state. Tests change items by tag, act through the host or the bar, then
 * compare the recorded list, so the order of events counts too. Others cover table growth, tag
 * lookup and exceptions thrown by the host's handlers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/vb/StepRunner.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/commandbar/tests/AnfitrionPrueba.h"
#include "ui/commandbar/tests/EntornoPrueba.h"
#include "ui/commandbar/tests/ImprimeQt.h"

// Members are built in this order, so the test environment exists before the host and outlives it.
class BarraItems : public ::testing::Test {
 protected:
  void SetUp() override { host.CargaComoVentanaPrincipal(); }
  UtilKor& bar() { return *host.Barra; }
  EntornoPrueba entorno;
  AnfitrionPrueba host;
};

TEST_F(BarraItems, ItemsEstandar) {
  bar().LoadDefaultItems();
  ASSERT_EQ(bar().ItemCount(), 19);
  const char* tags[] = {"NUEVO",    "BORRAR",    "REPORTE",       "CONSULTAR", "PLANILLA",
                        "CANCELAR", "GRABAR",    "CERRAR",        "CLIENTE",   "PEDIDO",
                        "REMITO",   "CAJERO",    "UNIDADNEGOCIO", "IMPORTAR",  "PROCESARIA",
                        "PANTALLA", "IMPRESORA", "COMPARTIR",     "AJUSTES"};
  // The first eight items start visible, except PLANILLA at 4. StandardIndex must agree with the
  // loading order.
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(bar().Item(i).Tag, tags[i]);
    EXPECT_TRUE(bar().Item(i).Enabled);
    EXPECT_EQ(bar().Item(i).Visible, i <= 7 && i != 4) << tags[i];
    EXPECT_EQ(UtilKor::StandardIndex(tags[i]), i);
  }
  EXPECT_EQ(bar().Item(11).Caption, "Caja");
  EXPECT_EQ(bar().Item(2).ToolTip, "Abrir reportes / impresiones");
  EXPECT_TRUE(bar().ItemCheckable("IMPRESORA"));
  EXPECT_FALSE(bar().ItemCheckable("COMPARTIR"));
}

// StandardIndex trims, ignores case and accepts synonyms. FindItem also trims and ignores case but
// matches the tag alone, so CAJA, a synonym of CAJERO, is not found.
TEST_F(BarraItems, SinonimosSoloParaLaPosicionEstandar) {
  struct {
    const char* texto;
    int posicion;
  } casos[] = {{"CAJA", 11},
               {" unidad de negocio ", 12},
               {"CAMBIAR", 12},
               {"change", 12},
               {"PROCESAR IA", 14},
               {"Procesar con I.A.", 14},
               {"PROCESAR CON IA", 14},
               {"FILES", -1},
               {"", -1}};
  for (const auto& c : casos) EXPECT_EQ(UtilKor::StandardIndex(c.texto), c.posicion) << c.texto;
  EXPECT_EQ(bar().FindItem("CAJA"), -1);
  EXPECT_EQ(bar().FindItem("consultar "), 3);
  EXPECT_EQ(bar().FindItem("Consultar"), 3);
  EXPECT_EQ(bar().FindItem("   "), -1);
}

TEST_F(BarraItems, AddItemActualizaElExistente) {
  EXPECT_FALSE(bar().AddItem("", "x"));
  EXPECT_FALSE(bar().AddItem("   ", "x"));
  EXPECT_EQ(bar().ItemCount(), 19);
  // Both flags are changed first to show what an update keeps: Enabled survives, while checkable
  // goes back to the argument's default.
  bar().SetItemEnabled("NUEVO", false);
  bar().SetItemCheckable("NUEVO", true);
  EXPECT_TRUE(bar().AddItem(" nuevo ", "Alta"));
  EXPECT_EQ(bar().ItemCount(), 19);
  const BarItem& it = bar().Item(0);
  // The tag takes the new spelling, trimmed, and the tooltip falls back to the caption when none
  // is given.
  EXPECT_EQ(it.Tag, "nuevo");
  EXPECT_EQ(it.Caption, "Alta");
  EXPECT_EQ(it.ToolTip, "Alta");
  EXPECT_TRUE(it.Visible);
  EXPECT_FALSE(it.Enabled);
  EXPECT_FALSE(bar().ItemCheckable("NUEVO"));
}

TEST_F(BarraItems, LasTablasCrecen) {
  // Capacity is the highest index, not a count: 18 means 19 entries. Growth doubles the entries,
  // so the new value is 2 * 18 + 1 = 37, then 2 * 37 + 1 = 75.
  EXPECT_EQ(bar().Capacity(), 18);
  bar().AddItem("EXTRA20", "x");
  EXPECT_EQ(bar().Capacity(), 37);
  EXPECT_EQ(bar().LoadedSlots(), 37);
  // Brings the count from 20 to 38, which fills indexes up to 37 exactly; the next item forces the
  // second growth.
  for (int i = 21; i <= 38; ++i) bar().AddItem(QString("E%1").arg(i), "x");
  EXPECT_EQ(bar().Capacity(), 37);
  bar().AddItem("E39", "x");
  EXPECT_EQ(bar().Capacity(), 75);
  EXPECT_EQ(bar().ItemCount(), 39);
  EXPECT_FALSE(bar().Item(39).Visible);  // spare entries stay reset
}

// Shortcuts go by tag, not by position: GRABAR answers F2 even as the third item of a short bar.
TEST_F(BarraItems, VentanaDeAltaRapida) {
  bar().ClearItems();
  bar().AddItem("CONSULTAR", "Consultar", "F5 Consultar");
  bar().AddItem("CANCELAR", "Cancelar", "ESC Cancelar");
  bar().AddItem("GRABAR", "Grabar", "F2 Grabar");
  EXPECT_EQ(bar().ItemCount(), 3);
  host.Tecla(Qt::Key_F2);
  host.Tecla(Qt::Key_Escape);
  host.Tecla(Qt::Key_F3);  // no NUEVO here
  EXPECT_EQ(host.Eventos, QStringList({"CLICK:GRABAR", "CLICK:CANCELAR"}));
}

TEST_F(BarraItems, AtajosDeTeclado) {
  struct {
    int tecla;
    const char* evento;  // "" for none
  } casos[] = {{Qt::Key_Escape, "CLICK:CANCELAR"},
               {Qt::Key_F2, "CLICK:GRABAR"},
               {Qt::Key_F3, "CLICK:NUEVO"},
               {Qt::Key_F4, "CLICK:REPORTE"},
               {Qt::Key_F5, "CLICK:CONSULTAR"},
               {Qt::Key_F6, "CLICK:PLANILLA"},
               {Qt::Key_F10, "CLICK:BORRAR"},
               {Qt::Key_F7, ""},
               {Qt::Key_Return, ""},
               {Qt::Key_A, ""}};
  for (const auto& c : casos) {
    // Clearing first lets each key be judged alone. An empty list joins to an empty string, which
    // matches the rows with no event.
    host.Eventos.clear();
    host.Tecla(c.tecla);
    EXPECT_EQ(host.Eventos.join(","), c.evento) << c.tecla;
  }
  EXPECT_EQ(bar().ActiveIndex(), -1);  // keys do not move the active mark
}

// Escape goes to CANCELAR and falls back to CERRAR when CANCELAR is hidden. Once CERRAR is
// disabled too, the second Escape does nothing, so one event remains in all.
TEST_F(BarraItems, AtajosDeItemsNoDisponibles) {
  bar().SetItemEnabled("GRABAR", false);
  host.Tecla(Qt::Key_F2);
  bar().SetItemVisible("CANCELAR", false);
  host.Tecla(Qt::Key_Escape);
  bar().SetItemEnabled("CERRAR", false);
  host.Tecla(Qt::Key_Escape);
  EXPECT_EQ(host.Eventos, QStringList({"CLICK:CERRAR"}));
}

TEST_F(BarraItems, BarraDeshabilitadaNoAtiendeTeclasNiClics) {
  // The window disables its bar while a save runs: nothing may start meanwhile.
  bar().SetEnabled(false);
  host.Tecla(Qt::Key_F2);
  host.Tecla(Qt::Key_Escape);
  host.ClicEnItem("GRABAR");
  EXPECT_TRUE(host.Eventos.isEmpty());
  bar().SetEnabled(true);
  host.Tecla(Qt::Key_F2);
  EXPECT_EQ(host.Eventos, QStringList({"CLICK:GRABAR"}));
}

TEST_F(BarraItems, ClicDelRatonLlegaConElItem) {
  for (const char* tag : {"NUEVO", "GRABAR", "PLANILLA", "CERRAR"}) {
    host.Eventos.clear();
    host.ClicEnItem(tag);
    EXPECT_EQ(host.Eventos, QStringList({QString("CLICK:") + tag}));
    // Unlike a shortcut key, a mouse click moves the active mark to the item.
    EXPECT_EQ(bar().ActiveIndex(), bar().FindItem(tag));
  }
  host.Eventos.clear();
  bar().SetItemEnabled("GRABAR", false);
  host.ClicEnItem("GRABAR");
  host.Clic(QPoint(2, 2));  // the bar's own background
  // pressed on one item, released on another: no click
  host.Raton(QEvent::MouseButtonPress, host.CentroDe(0));
  host.Raton(QEvent::MouseButtonRelease, host.CentroDe(1));
  // The right button raises nothing, even when pressed and released on the same item.
  host.Raton(QEvent::MouseButtonPress, host.CentroDe(0), Qt::RightButton);
  host.Raton(QEvent::MouseButtonRelease, host.CentroDe(0), Qt::RightButton);
  EXPECT_TRUE(host.Eventos.isEmpty());
}

TEST_F(BarraItems, ItemMarcable) {
  bar().SetItemVisible("IMPRESORA", true);
  host.ClicEnItem("IMPRESORA");
  host.ClicEnItem("IMPRESORA");
  // Each click toggles the mark and reports the new state before the click itself, so a click
  // handler runs after the change.
  EXPECT_EQ(host.Eventos, QStringList({"CHECK:IMPRESORA:1", "CLICK:IMPRESORA", "CHECK:IMPRESORA:0",
                                       "CLICK:IMPRESORA"}));
  bar().SetItemChecked("PANTALLA", true);
  EXPECT_FALSE(bar().ItemChecked("PANTALLA"));
  bar().SetItemChecked("IMPRESORA", true);
  EXPECT_TRUE(bar().ImpresoraChecked());
  // An item that stops being checkable loses its mark as well.
  bar().SetItemCheckable("IMPRESORA", false);
  EXPECT_FALSE(bar().ImpresoraChecked());
  bar().AddItem("OPCION", "Opcion", "", true);
  bar().SetItemChecked("OPCION", true);
  EXPECT_TRUE(bar().ItemChecked("opcion"));
  bar().ClearItems();
  // Asking about a tag that is gone gives false.
  EXPECT_FALSE(bar().ItemChecked("OPCION"));
}

TEST_F(BarraItems, ActivoYHover) {
  host.ClicEnItem("BORRAR");
  EXPECT_EQ(bar().ActiveIndex(), 1);
  // Disabling the active item clears the active mark; hiding it does the same further down.
  bar().SetItemEnabled("BORRAR", false);
  EXPECT_EQ(bar().ActiveIndex(), -1);
  bar().SetActive("REPORTE");
  EXPECT_EQ(bar().ActiveIndex(), 2);
  bar().SetActive("BORRAR");  // disabled: ignored
  EXPECT_EQ(bar().ActiveIndex(), 2);
  bar().SetItemVisible("REPORTE", false);
  EXPECT_EQ(bar().ActiveIndex(), -1);

  host.Mueve(host.CentroDe(0));
  EXPECT_EQ(bar().HoverIndex(), 0);
  bar().SetItemEnabled("NUEVO", false);
  EXPECT_EQ(bar().HoverIndex(), -1);
  host.Mueve(host.CentroDe(3));
  EXPECT_EQ(bar().HoverIndex(), 3);
  host.Mueve(host.CentroDe(0));  // over a disabled item
  EXPECT_EQ(bar().HoverIndex(), -1);
  host.Mueve(host.CentroDe(3));
  // Disabling the whole bar clears the hover at once, without waiting for the mouse to move.
  bar().SetEnabled(false);
  EXPECT_EQ(bar().HoverIndex(), -1);
  bar().SetEnabled(true);

  // Sets both an active and a hovered item, so that losing focus has something to clear.
  host.ClicEnItem("CONSULTAR");
  host.Mueve(host.CentroDe(3));
  QFocusEvent fuera(QEvent::FocusOut);
  // sendEvent delivers before it returns, so the result can be checked straight away.
  QApplication::sendEvent(&bar(), &fuera);
  EXPECT_EQ(bar().ActiveIndex(), -1);
  EXPECT_EQ(bar().HoverIndex(), -1);
}

TEST_F(BarraItems, InsigniaYAviso) {
  // Negative counts are stored as 0.
  bar().SetItemBadge("NUEVO", -5);
  EXPECT_EQ(bar().Item(0).Badge, 0);
  bar().SetItemAttention("NUEVO", true, UtilKor::RGB(1, 2, 3));
  // Set after the attention colour, which must keep its value.
  bar().SetItemAviso("NUEVO", true);
  EXPECT_EQ(bar().Item(0).AttentionColor, UtilKor::RGB(1, 2, 3));
  EXPECT_TRUE(bar().ItemAviso("NUEVO"));
  EXPECT_FALSE(bar().ItemAttention("NOESTA"));
  EXPECT_FALSE(bar().SetItemIcon("NUEVO", "/tmp/x.png"));
}

TEST_F(BarraItems, ElJuegoDeReportesNoDejaSusTitulosEnLosItemsEstandar) {
  bar().LoadDefaultItemsReportes();
  EXPECT_EQ(bar().ItemCount(), 5);
  EXPECT_EQ(bar().Item(0).Caption, "Pantalla");
  EXPECT_EQ(bar().Item(1).Tag, "IMPRESORA");
  // Index 5 is past the new count and held CANCELAR before, so the old entry must have been reset.
  EXPECT_FALSE(bar().Item(5).Visible);
  bar().LoadDefaultItems();
  const char* titulos[] = {"Nuevo", "Borrar", "Reporte", "Consultar", "Planilla", "Cancelar"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bar().Item(i).Caption, titulos[i]);
  EXPECT_EQ(bar().Item(0).Tag, "NUEVO");
  // Loading the report set again checks the change in the other direction.
  bar().LoadDefaultItemsReportes();
  EXPECT_EQ(bar().Item(0).Caption, "Pantalla");
}

TEST_F(BarraItems, ElManejadorDelAnfitrionNoRompeLaBarra) {
  // The worst a handler can do: change the tag it was given by reference, empty the bar in the
  // middle of the click and then throw.
  host.AlClick = [this](QString& tag) {
    tag = "OTRO";
    bar().ClearItems();  // a host may reload the bar from inside its handler
    throw std::runtime_error("fallo del anfitrion");
  };
  // This click comes through Qt's event delivery, so the bar has to catch the exception before it
  // gets there.
  host.ClicEnItem("GRABAR");
  host.AlClick = nullptr;
  EXPECT_EQ(host.Eventos, QStringList({"CLICK:GRABAR"}));
  EXPECT_EQ(bar().ItemCount(), 0);
}

// "Cerrar Sistema" answered inside a host's handler ends the program: the bar keeps other
// faults of the host to itself, never that one.
TEST_F(BarraItems, ElFinDelProgramaAtraviesaLaBarra) {
  struct Caso {
    const char* nombre;
    std::function<void()> dispara;
  };
  const Caso casos[] = {
      // Straight to the item: an exception may not cross Qt's event delivery.
      {"clic", [this] { bar().ClickItem(bar().FindItem("GRABAR")); }},
      {"tecla F2", [this] { bar().KeyAnalisis(113); }},
      {"Esc cae en CERRAR",
       [this] {
         // With CANCELAR hidden, Escape falls through to CERRAR. Hiding it again on the second run
         // of the same case changes nothing.
         bar().SetItemVisible("CANCELAR", false);
         bar().KeyAnalisis(27);
       }},
  };
  for (const Caso& c : casos) {
    // Reloading gives each case the standard items, whatever the one before it hid.
    bar().LoadDefaultItems();
    host.AlClick = [](QString&) { throw vb::EndOfProgram{}; };
    EXPECT_THROW(c.dispara(), vb::EndOfProgram) << c.nombre;
    // The same action runs again with an ordinary exception, which must stay inside the bar. The
    // pair shows that the type of exception decides, not the route taken.
    host.AlClick = [](QString&) { throw std::runtime_error("fallo"); };
    EXPECT_NO_THROW(c.dispara()) << c.nombre;
  }
  host.AlClick = nullptr;

  // The check handler too; the click that follows it is not raised then.
  bar().SetItemVisible("IMPRESORA", true);
  QStringList vistos;
  // The lambda keeps a reference to vistos, so the connection is cut by hand before that list goes
  // out of scope.
  auto conexion = QObject::connect(&bar(), &UtilKor::CheckClick, [&](QString tag, bool) {
    vistos << tag;
    throw vb::EndOfProgram{};
  });
  host.Eventos.clear();
  EXPECT_THROW(bar().ClickItem(bar().FindItem("IMPRESORA")), vb::EndOfProgram);
  QObject::disconnect(conexion);
  // The check comes before the click, so an exception there leaves the click unraised.
  EXPECT_EQ(vistos, QStringList({"IMPRESORA"}));
  EXPECT_FALSE(host.Eventos.contains("CLICK:IMPRESORA"));
}

TEST_F(BarraItems, MuestraDeEstiloCompacto) {
  bar().LoadVSCodeSample();
  ASSERT_EQ(bar().ItemCount(), 6);
  EXPECT_EQ(bar().Item(2).Caption, "Source");
  EXPECT_EQ(bar().Item(5).ToolTip, "Asistente");
  EXPECT_FALSE(bar().HasIconAt(0));  // not a standard tag: no built-in picture
  EXPECT_EQ(bar().Ranura(0).IconoBase, -1);
}

TEST_F(BarraItems, LaBarraLlenaRechazaItemsNuevosSinCambiarNada) {
  // Count and indexes are 16-bit: after 19455 the next growth (38911) does not fit.
  bar().LoadIconsFromFolder(entorno.Carpeta());  // an empty folder: no icon file to look for
  // Must be paired with the EndUpdate at the end of the test.
  bar().BeginUpdate();
  int n = bar().ItemCount();
  // Fills the table to its last entry. Ten doublings of 19 entries give 19456, so the highest
  // index is 19455. The next growth would reach 38911, above the 16-bit limit of 32767.
  while (bar().Capacity() < 19455 || n <= bar().Capacity())
    ASSERT_TRUE(bar().AddItem(QString("X%1").arg(n++), "x"));
  ASSERT_EQ(bar().ItemCount(), 19456);
  // A refused item must leave the count, the capacity and the lookup as they were.
  EXPECT_FALSE(bar().AddItem("SOBRA", "x"));
  EXPECT_EQ(bar().ItemCount(), 19456);
  EXPECT_EQ(bar().Capacity(), 19455);
  EXPECT_EQ(bar().FindItem("SOBRA"), -1);
  EXPECT_TRUE(bar().AddItem("nuevo", "Alta"));  // updating an item still works
  EXPECT_EQ(bar().Item(0).Caption, "Alta");
  bar().EndUpdate();
}

TEST_F(BarraItems, FindItemConAcentosYPrefijos) {
  ASSERT_TRUE(bar().AddItem("Añadir", "Añadir"));
  // Upper and lower case must match for Ñ as well as for plain letters, and the whole tag is
  // compared: one letter less or more finds nothing. The new item follows the 19 standard ones,
  // hence index 19.
  struct {
    const char* texto;
    int indice;
  } casos[] = {{"añadir", 19}, {" AÑADIR ", 19}, {"AÑADI", -1}, {"AÑADIRX", -1},
               {"NUEV", -1},   {"NUEVOS", -1},   {"nuevo", 0}};
  for (const auto& c : casos) EXPECT_EQ(bar().FindItem(c.texto), c.indice) << c.texto;
}
