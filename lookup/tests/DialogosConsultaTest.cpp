/*
 * Opens the real list and tree dialogs over a small host window and works them with keys and
 * clicks, as an operator would. The modal dialog holds up the key press that opens it, so each of
 * these tests first starts a timer with AlMostrarse; its step finds the dialog, does its part and
 * closes it, and only then does Press return and the test read the field. The last two tests need
 * no timer: one loads the list without showing it, the other checks button positions alone.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "data/DB_Dll.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/ModConsultaLike.h"
#include "lookup/ModMascaras.h"
#include "lookup/tests/BaseConsultas.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"

using forms::testing::FormDriver;

namespace {

// A window with an article field and a family field; F5 on either opens its lookup.
class Ventana : public forms::Form {
 public:
  Ventana() {
    setObjectName(QStringLiteral("Ventana"));
    resize(400, 120);
    txtArticulo = new forms::TextBox(this, QStringLiteral("txtArticulo"));
    txtArticulo->setGeometry(10, 10, 200, 24);
    txtFamilia = new forms::TextBox(this, QStringLiteral("txtFamilia"));
    txtFamilia->setGeometry(10, 50, 200, 24);
    connect(forms::Events(txtArticulo), &forms::ControlEvents::KeyDown, this, [this](int& k, int) {
      if (k != grid::vbKeyF5) return;
      QString tabla = QStringLiteral("STK_MA_ARTICULOS"), texto = txtArticulo->Text(), elegido,
              filtro, a1, a2, a3;
      // Returns once the dialog is closed. After a cancel elegido is empty, so the next line also
      // wipes what the operator had typed.
      SubConsultaLike(tabla, texto, elegido, false, filtro, a1, a2, a3);
      txtArticulo->SetText(elegido);
      // The key code comes by reference; 0 marks F5 as used up, so the text box does nothing more
      // with it.
      k = 0;
    });
    connect(forms::Events(txtFamilia), &forms::ControlEvents::KeyDown, this, [this](int& k, int) {
      if (k != grid::vbKeyF5) return;
      Lib_ClsCons3& c = gConsulta();
      // Has to be set before ConsultaSearch, since it names the column that fills ValorDevuelto.
      // The last argument, true, asks for the tree instead of the list.
      c.CampoDevuelto = QStringLiteral("IdFAmilia");
      c.ConsultaSearch(
          QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"),
          nullptr, QString(), nullptr, nullptr, QString(), true);
      txtFamilia->SetText(c.ValorDevuelto);
      k = 0;
    });
  }
  forms::TextBox* txtArticulo;
  forms::TextBox* txtFamilia;
};

// Runs paso on the modal dialog of type D as soon as it shows; the caller keeps the timer.
template <class D>
std::unique_ptr<QTimer> AlMostrarse(std::function<void(D&)> paso) {
  // Repeats every 5 ms because the dialog may not be up at the first tick. Destroying the timer
  // ends the wait, so it must live until the key press that opens the dialog has returned.
  auto t = std::make_unique<QTimer>();
  t->setInterval(5);
  QTimer* timer = t.get();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, paso] {
    if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
      // Stopped before the step runs: the step can process events itself, and another tick would
      // start it a second time inside the first.
      timer->stop();
      paso(*d);
    }
  });
  timer->start();
  return t;
}

}  // namespace

class DialogosConsulta : public BaseConsultas {
 protected:
  void SetUp() override {
    BaseConsultas::SetUp();
    GeneraMascarasDefault(rutaMascaras());
    // Fixed here so that the article searches do not depend on the value the demo database brings.
    fijaCfg(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("SI"));
  }
};

TEST_F(DialogosConsulta, F5OpensTheListTypingNarrowsItAndEnterReturnsTheCode) {
  Ventana v;
  FormDriver host(&v);
  bool visto = false;
  auto espera = AlMostrarse<Lib_FrmCons3>([&](Lib_FrmCons3& d) {
    FormDriver lista(&d);
    // The grid has one row more than the data, its header.
    EXPECT_EQ(d.ListView1->model().Rows() - 1, long(d.Filas().size()));
    EXPECT_GT(d.Filas().size(), 3u);
    EXPECT_TRUE(d.ListView1->font().bold());
    EXPECT_EQ(d.ListView1->font().pointSize(), 10);
    lista.Type(QStringLiteral("CmbSearch(0)"), QStringLiteral("Tue"));
    EXPECT_EQ(d.Celda(d.Seleccion(), 1), QStringLiteral("Tuerca hexagonal 8 mm"));
    // Typing has moved the selection to a match; F5 now runs the search and leaves only the
    // matching row.
    lista.Press(grid::vbKeyF5);
    EXPECT_EQ(d.Filas().size(), 1u);
    lista.Screenshot(QStringLiteral("Lib_FrmCons3"));
    lista.Focus(QStringLiteral("ListView1"));
    lista.Press(grid::vbKeyDown);
    lista.Press(grid::vbKeyReturn);
    // Shows that the step really ran; without it the checks above could be skipped unnoticed.
    visto = true;
  });
  host.Focus(QStringLiteral("txtArticulo"));
  host.Press(grid::vbKeyF5);
  EXPECT_TRUE(visto);
  EXPECT_EQ(v.txtArticulo->Text(), QStringLiteral("108"));
}

TEST_F(DialogosConsulta, KeysTypedIntoTheListReachTheSearchBoxAsTyped) {
  Ventana v;
  FormDriver host(&v);
  auto espera = AlMostrarse<Lib_FrmCons3>([&](Lib_FrmCons3& d) {
    FormDriver lista(&d);
    lista.Focus(QStringLiteral("ListView1"));
    // The digit must arrive as the text 1, and F1, which has no text, must add nothing. By key
    // code keypad 1 is 97 and F1 is 112, which as characters are a and p, so passing on codes
    // would put letters in the box.
    QKeyEvent uno(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, QStringLiteral("1"));
    QApplication::sendEvent(d.ListView1, &uno);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(d.ListView1, &f1);
    EXPECT_EQ(d.CmbSearch(0)->Text(), QStringLiteral("1"));
    lista.Press(grid::vbKeyEscape);
  });
  host.Focus(QStringLiteral("txtArticulo"));
  host.Press(grid::vbKeyF5);
  EXPECT_TRUE(v.txtArticulo->Text().isEmpty());
}

TEST_F(DialogosConsulta, EscapeReturnsNothing) {
  Ventana v;
  FormDriver host(&v);
  v.txtArticulo->SetText(QStringLiteral("torn"));
  auto espera = AlMostrarse<Lib_FrmCons3>([&](Lib_FrmCons3& d) {
    FormDriver lista(&d);
    // A row is selected first, so the empty result shows that Escape discards a choice and not
    // merely that there was none.
    d.Selecciona(0);
    lista.Press(grid::vbKeyEscape);
  });
  host.Focus(QStringLiteral("txtArticulo"));
  host.Press(grid::vbKeyF5);
  EXPECT_TRUE(v.txtArticulo->Text().isEmpty());
  EXPECT_TRUE(gConsulta().ValorDevuelto.isEmpty());
}

TEST_F(DialogosConsulta, TheTreeOpensTheFamiliesAndReturnsALeaf) {
  Ventana v;
  FormDriver host(&v);
  auto espera = AlMostrarse<Lib_FrmCons3Tree>([&](Lib_FrmCons3Tree& d) {
    FormDriver arbol(&d);
    // The single top item is the root; the families all hang below it.
    EXPECT_EQ(d.TreeV->topLevelItemCount(), 1);
    EXPECT_EQ(d.TreeV->topLevelItem(0)->text(0), QStringLiteral("Consulta..."));
    arbol.Type(QStringLiteral("CmbSearch"), QStringLiteral("Queso"));
    ASSERT_NE(d.TreeV->currentItem(), nullptr);
    EXPECT_EQ(d.TreeV->currentItem()->text(0), QStringLiteral("020102 - Quesos"));
    // The item is a leaf showing code and description, but Enter brings back the code alone.
    EXPECT_EQ(d.TreeV->currentItem()->childCount(), 0);
    arbol.Screenshot(QStringLiteral("Lib_FrmCons3Tree"));
    arbol.Press(grid::vbKeyReturn);
  });
  host.Focus(QStringLiteral("txtFamilia"));
  host.Press(grid::vbKeyF5);
  EXPECT_EQ(v.txtFamilia->Text(), QStringLiteral("020102"));
  bool cancelado = false;
  // The first timer has stopped itself, so a second opening needs one of its own.
  auto otra = AlMostrarse<Lib_FrmCons3Tree>([&](Lib_FrmCons3Tree& d) {
    FormDriver arbol(&d);
    arbol.Type(QStringLiteral("CmbSearch"), QStringLiteral("Queso"));
    arbol.Click(QStringLiteral("CmdCancelar"));
    // Read inside the step, while the dialog object still exists.
    cancelado = d.Oculto();
  });
  FormDriver otraVez(&v);
  otraVez.Focus(QStringLiteral("txtFamilia"));
  otraVez.Press(grid::vbKeyF5);
  EXPECT_TRUE(cancelado);
  EXPECT_TRUE(v.txtFamilia->Text().isEmpty());
}

// A width kept in CONSULTASLEN.QDX is shown as kept, even narrower than its header; a column
// without one is widened to its header.
TEST_F(DialogosConsulta, AStoredColumnWidthIsShownAsStored) {
  // One width for two columns: the first has a stored value, the second has none and must fall
  // back on its header.
  consultas::ReescribeAnchos(carpeta(), QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("300|"));
  Lib_FrmCons3 d;
  d.sql = QStringLiteral("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS");
  d.Cargar();
  ASSERT_EQ(d.Columnas().size(), 2);
  // Widths are in twips, 15 to a pixel at 96 dpi, so 300 is only 20 pixels, less than the header
  // needs; it must still not be widened.
  EXPECT_EQ(d.ListView1->model().ColWidth(0), 300);
  EXPECT_GE(d.ListView1->model().ColWidth(1),
            d.ListView1->fontMetrics().horizontalAdvance(QStringLiteral("DESCRIPCION")) * 15);
}

// The short option choosers hide "&Nueva Busqueda": Aceptar and Cancelar never overlap, and
// Cancelar takes the right-hand place.
TEST(BotonesLista, WithoutANewSearchCancelTakesItsPlaceAndBothNarrowWhenTheyDoNotFit) {
  struct Caso {
    long marco;
    bool nueva;
    long izqAceptar, anchoAceptar, izqCancelar, anchoCancelar;
  };
  // Two buttons of 1695 need 3390 and do not fit in 3000, so each gets 847, half of it rounded
  // down. Without a new search Cancelar ends 150 before the right edge: 6000 - 150 - 1695 = 4155.
  // With one, it goes to the middle, (6000 - 1695) / 2 = 2152, leaving the right-hand place free.
  const Caso casos[] = {
      {3000, false, 100, 847, 3000 - 997, 847},
      {6000, false, 100, 1695, 6000 - 1845, 1695},
      {6000, true, 100, 1695, (6000 - 1695) / 2, 1695},
  };
  for (const Caso& c : casos) {
    const BotonesLista b = ListaConsulta::UbicaBotones(c.marco, 1695, c.nueva);
    EXPECT_EQ(b.izqAceptar, c.izqAceptar) << c.marco;
    EXPECT_EQ(b.anchoAceptar, c.anchoAceptar) << c.marco;
    EXPECT_EQ(b.izqCancelar, c.izqCancelar) << c.marco;
    EXPECT_EQ(b.anchoCancelar, c.anchoCancelar) << c.marco;
    // Aceptar must end before Cancelar begins; in the narrow frame that is 100 + 847 = 947 against
    // 2003.
    EXPECT_LE(b.izqAceptar + b.anchoAceptar, b.izqCancelar) << c.marco;
  }
}
