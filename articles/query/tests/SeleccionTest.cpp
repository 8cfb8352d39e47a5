// The selection of the article query window: picking, the cell editor, the field validation,
// the hand-over to a voucher line grid, drafts and purchase requests on the demo database.

#include "articles/query/Borradores.h"
#include "articles/query/ConsultaArticulosVentana.h"
#include "articles/query/FrmConsArticulos.h"
#include "articles/query/SolicitudCompra.h"

#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "lookup/tests/PresentadorPrueba.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/ObtieneBorrador.h"
#include "voucher/entry/tests/VentanaPrueba.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using forms::testing::FormDriver;
namespace col = stock::col;

namespace {

// Opens the query window for a draft over an empty voucher grid. The callback given to
// AbreBorrador is the way out of the window: it runs ObtieneBorrador, which copies the selection
// into voucher_ and checks it through validador_. Most tests stay inside the window and look at
// the selection grid, the boxes or the database. Only the picking test goes as far as the voucher.
class SeleccionTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    // These are session globals that outlive a test, so they get known values before the window
    // opens.
    gTopDefault.clear();
    gAsignaLoteAutomaticoIng = false;
    fijaCfg(QStringLiteral("DepositoDefault"), QStringLiteral("1"));
    // The voucher grid gets the same 120 columns as the selection grid, since both are addressed
    // with the col indexes. One row is the fixed header, so voucher lines start at 1.
    voucher_.SetCols(120);
    voucher_.SetRows(2);
    voucher_.SetFixedRows(1);
    ventana_.tipo = QStringLiteral("IR");
    InstalaConsultaArticulos();
    ConsultaArticulosInstalada().AbreBorrador(
        [this](stock::Grilla& carrito) { ObtieneBorrador(voucher_, validador_, carrito, false); });
    f = ConsultaArticulosAbierta();
    ASSERT_NE(f, nullptr);
    d = std::make_unique<FormDriver>(f);
    // The selection grid is worked on tab 1, so it is brought to the front for the tests that type
    // into it. The picking test goes back to tab 0 for the list.
    f->SSTab2->SetTab(1);
  }
  void TearDown() override {
    d.reset();
    // F2 closes the window from inside, so there may be none left to delete here.
    if (ConsultaArticulosAbierta()) delete ConsultaArticulosAbierta();
    InstalaConsultaArticulosBorrador(nullptr);
    BaseDatosPrueba::TearDown();
  }

  grid::FlexGrid& sel() { return f->MSFlexGrid2->model(); }
  QString celda(long r, long c) { return sel().TextMatrix(r, c); }
  // Codes, units and quantities of the selection lines, "code/unit/quantity".
  QStringList lineas() {
    QStringList r;
    // Starts after the header and skips lines without a code, such as the empty one kept at the
    // end. Units are stored right-aligned, "   2" for instance, so they are trimmed for the
    // comparison.
    for (long i = 1; i < sel().Rows(); ++i)
      if (!celda(i, 0).isEmpty())
        r << celda(i, 0) + QLatin1Char('/') + celda(i, 5).trimmed() + QLatin1Char('/') +
                 celda(i, 8);
    return r;
  }
  // Types into the grid's cell r, c and confirms with Enter.
  void tipea(long r, long c, const QString& texto) {
    // The cell is chosen before the keys arrive, because typing opens the editor on the current
    // cell.
    sel().SetCurrentCell(r, c);
    d->Focus(QStringLiteral("MSFlexGrid2"));
    d->Type(texto);
    d->Press(grid::vbKeyReturn);
  }
  // Adds articles below the lines already there. Each code goes into the last row, which therefore
  // has to be empty on entry, and a new empty row follows once it is filled. For {"101", "4"} on a
  // fresh grid, row 1 becomes 101 with quantity 4 and row 2 is the new empty one.
  void selecciona(std::initializer_list<std::pair<const char*, const char*>> articulos) {
    for (const auto& [codigo, cantidad] : articulos) {
      long r = sel().Rows() - 1;
      tipea(r, 0, QLatin1String(codigo));
      // Enter on the code has moved on to the quantity, so the editor text is emptied and the
      // quantity is written straight into the grid. Values such as "0" or "-3" thus arrive without
      // going through the editor's keys, and they replace the 1 that a typed code brings.
      f->txtEdit2->SetText(QString());
      sel().SetTextMatrix(r, 8, QLatin1String(cantidad));
      sel().SetCurrentCell(r, 0);
      if (!celda(sel().Rows() - 1, 0).isEmpty()) sel().SetRows(sel().Rows() + 1);
    }
  }

  // The order of these three matters: ventana_ is built on voucher_ and validador_ on ventana_,
  // and members are constructed in the order they are declared.
  stock::Grilla voucher_;
  VentanaPrueba ventana_{voucher_};
  ValidadorCampos validador_{ventana_};
  FrmConsArticulos* f = nullptr;
  std::unique_ptr<FormDriver> d;
};

TEST_F(SeleccionTest, PickedArticlesReachTheVoucherGridValidatedWithTheirFullQuantity) {
  EXPECT_EQ(sel().Cols(), 120);
  EXPECT_EQ(sel().Rows(), 2);
  f->SSTab2->SetTab(0);
  f->cargarArticulos({}, {}, {}, {}, {}, false, false);
  ASSERT_GE(f->ListView1->topLevelItemCount(), 2);
  // This item belongs to the current load. It is used to see that picking turns the row bold at
  // once, and it is not touched after the list is loaded again.
  QTreeWidgetItem* taladro = f->ListView1->findItems(QStringLiteral("102"), Qt::MatchExactly)[0];
  f->ListView1->setCurrentItem(taladro);
  // Showing the detail makes 102 the current article, and the quantity panel opened next works on
  // it.
  f->MuestraDatosArticulo(QStringLiteral("102"));
  f->MuestraCantidad(false);
  ASSERT_TRUE(f->FrmCantidad->isVisible());
  // Seven whole digits and three decimals, to show that the quantity reaches the voucher without
  // rounding, grouping or exponent.
  d->Type(QStringLiteral("TxtCantidad"), QStringLiteral("1234567,891"));
  d->Click(QStringLiteral("CmdAceptarCantidad"));
  EXPECT_FALSE(f->FrmCantidad->isVisible());
  EXPECT_EQ(sel().Rows(), 3) << "header, the article, one empty line";
  EXPECT_EQ(celda(1, 0), QStringLiteral("102"));
  EXPECT_EQ(celda(1, 1), QStringLiteral("Taladro percutor 750 W"));
  EXPECT_EQ(celda(1, 5), f->TxtUnidad->Text()) << "the unit of the panel";
  EXPECT_EQ(celda(1, 8), QStringLiteral("1234567,891"));
  // Flags are kept in the Visual Basic form: -1 for True and 0 for False.
  EXPECT_EQ(celda(1, col::PideSerie), QStringLiteral("-1"));
  EXPECT_EQ(celda(1, col::PideLote), QStringLiteral("0"));
  EXPECT_TRUE(taladro->font(0).bold());
  EXPECT_TRUE(f->ExisteEnBorrador(QStringLiteral(" 102 ")));
  EXPECT_FALSE(f->ExisteEnBorrador(QStringLiteral("101")));

  // The same article again is a second line; a blank quantity adds nothing.
  f->MuestraCantidad(false);
  d->Type(QStringLiteral("TxtCantidad"), QStringLiteral("2"));
  d->Click(QStringLiteral("CmdAceptarCantidad"));
  f->MuestraCantidad(false);
  d->Type(QStringLiteral("TxtCantidad"), QStringLiteral("  "));
  d->Click(QStringLiteral("CmdAceptarCantidad"));
  EXPECT_EQ(lineas(), (QStringList{"102/1/1234567,891", "102/1/2"}));
  // A new list marks what the draft holds: bold, navy past the code; numbers to the right.
  f->cargarArticulos({}, {}, {}, {}, {}, false, false);
  // The items are looked up again because the list has just been refilled. value(0) gives a null
  // pointer when nothing matches, so the assertion below can stop the test.
  const auto fila = [&](const char* codigo) {
    return f->ListView1->findItems(QLatin1String(codigo), Qt::MatchExactly).value(0);
  };
  ASSERT_TRUE(fila("102") && fila("101"));
  EXPECT_TRUE(fila("102")->font(0).bold() && fila("102")->font(10).bold());
  EXPECT_EQ(fila("102")->foreground(1).color(), QColor(0x00, 0x00, 0x80));
  EXPECT_FALSE(fila("101")->font(0).bold());
  for (int c : {3, 10})
    EXPECT_EQ(fila("101")->textAlignment(c), int(Qt::AlignRight | Qt::AlignVCenter));
  f->SSTab2->SetTab(1);
  d->Screenshot(QStringLiteral("consulta-articulos-seleccion"));
  // A code nobody has, typed straight into a cell, is refused in the voucher and said so.
  sel().SetTextMatrix(3, 0, QStringLiteral("999"));
  sel().SetTextMatrix(3, 8, QStringLiteral("1"));
  d->Boxes().expectMsgBox(1, QStringLiteral("El Código Informado no es Correcto"));
  // F2 runs the hand-over and closes the window. The refused line does not hold back the others:
  // both lines of 102 arrive, and voucher row 3 stays empty.
  d->Press(grid::vbKeyF2);
  EXPECT_EQ(ConsultaArticulosAbierta(), nullptr);
  EXPECT_EQ(voucher_.TextMatrix(1, col::Articulo), QStringLiteral("102"));
  EXPECT_EQ(voucher_.TextMatrix(1, col::Descripcion), QStringLiteral("Taladro percutor 750 W"));
  EXPECT_EQ(voucher_.TextMatrix(1, col::Cantidad), QStringLiteral("1234567,891"));
  EXPECT_EQ(voucher_.TextMatrix(2, col::Articulo), QStringLiteral("102"));
  EXPECT_EQ(voucher_.TextMatrix(2, col::Cantidad), QStringLiteral("2"));
  EXPECT_TRUE(voucher_.TextMatrix(3, col::Articulo).isEmpty());
  // The window is gone, so its pointer is dropped.
  f = nullptr;
}

TEST_F(SeleccionTest, TypedCodesFillTheLineAndTheEditorMovesAsTheKeysSay) {
  // A barcode becomes the article's code; Enter jumps to the quantity.
  tipea(1, 0, QStringLiteral("7790001000103"));
  EXPECT_EQ(celda(1, 0), QStringLiteral("103"));
  EXPECT_EQ(celda(1, 1), QStringLiteral("Pintura látex interior 4 L"));
  EXPECT_EQ(celda(1, 5), QStringLiteral("4"));
  EXPECT_EQ(celda(1, 6), QStringLiteral("   1")) << "the default deposit";
  EXPECT_EQ(celda(1, 8), QStringLiteral("1"));
  EXPECT_EQ(celda(1, 62), QStringLiteral("Colorar"));
  EXPECT_EQ(celda(1, 78), QStringLiteral("CL-LAT4"));
  EXPECT_EQ(sel().Col(), 8);
  // Point and comma become the decimal separator, once.
  d->Type(QStringLiteral("3.5,"));
  EXPECT_EQ(f->txtEdit2->Text(), QStringLiteral("3,5"));
  d->Press(grid::vbKeyReturn);
  EXPECT_EQ(celda(1, 8), QStringLiteral("3,5"));
  EXPECT_EQ(sel().Row(), 2) << "Enter on the quantity of the last line adds one";
  EXPECT_EQ(sel().Col(), 0);
  // A quantity before an asterisk; retyping keeps a quantity already there.
  tipea(2, 0, QStringLiteral("2*108"));
  EXPECT_EQ(celda(2, 0), QStringLiteral("108"));
  EXPECT_EQ(celda(2, 8), QStringLiteral("2"));
  // Enter on a code leaves the editor open on the quantity, so Escape closes it before another
  // cell is typed into.
  d->Press(grid::vbKeyEscape);
  // A newly typed code brings quantity 1 only where none was given, so the 3,5 entered before
  // stays.
  tipea(1, 0, QStringLiteral("103"));
  EXPECT_EQ(celda(1, 8), QStringLiteral("3,5"));
  d->Press(grid::vbKeyEscape);
  // Escape drops what was typed.
  sel().SetCurrentCell(1, 8);
  d->Focus(QStringLiteral("MSFlexGrid2"));
  d->Type(QStringLiteral("9"));
  EXPECT_EQ(f->txtEdit2->Text(), QStringLiteral("9"));
  d->Press(grid::vbKeyEscape);
  EXPECT_EQ(celda(1, 8), QStringLiteral("3,5"));
  EXPECT_FALSE(f->txtEdit2->isVisible());
  // Opening the editor refreshes the line's stock: all deposits when it names none.
  tipea(2, 0, QStringLiteral("101"));
  d->Press(grid::vbKeyEscape);
  // Column 6 is the deposit. Left empty, it makes the stock in column 34 a total: 2000 + 500 =
  // 2500.
  sel().SetTextMatrix(2, 6, QString());
  sel().SetCurrentCell(2, 8);
  // 32 is the code of the space character, used here to open the editor without typing a value.
  f->MsflexGridEdt(32);
  EXPECT_EQ(celda(2, 34), QStringLiteral("2500")) << "2000 in one deposit, 500 in another";
  d->Press(grid::vbKeyEscape);
  // Columns that refuse the editor, and the quantity of a line without article.
  for (long c : {1L, 14L, 17L, 18L, 43L}) {
    sel().SetCurrentCell(1, c);
    f->MsflexGridEdt(32);
    EXPECT_FALSE(f->txtEdit2->isVisible()) << c;
  }
  // Row 3 has to exist before it can be made current. It has no article, so its quantity cannot be
  // edited.
  sel().SetRows(4);
  sel().SetCurrentCell(3, 8);
  f->MsflexGridEdt(32);
  EXPECT_FALSE(f->txtEdit2->isVisible());
  // Unknown and suspended codes: one message each, the editor stays open.
  d->Boxes().expectMsgBox(1, QStringLiteral("El Código Informado no es Correcto"),
                          QStringLiteral("Aviso al operador..."));
  tipea(3, 0, QStringLiteral("ZZZ"));
  EXPECT_TRUE(f->HayError);
  EXPECT_TRUE(f->txtEdit2->isVisible());
  // The refused code keeps the editor open, so it is closed before the next case.
  d->Press(grid::vbKeyEscape);
  ejecuta(
      QStringLiteral("UPDATE V_MA_ARTICULOS SET Suspendido = 1 WHERE IDARTICULO = "
                     "'                      105'"));
  d->Boxes().expectMsgBox(1, QStringLiteral("El Artículo fue dado de baja!!!"));
  // The suspended code stays in its cell, but the rest of the line is not filled, as the empty
  // description shows.
  tipea(3, 0, QStringLiteral("105"));
  EXPECT_EQ(celda(3, 0), QStringLiteral("105"));
  EXPECT_TRUE(celda(3, 1).isEmpty());
}

TEST_F(SeleccionTest, HeaderBoxesAreValidatedByTheirField) {
  ejecuta(
      QStringLiteral("UPDATE V_TA_CPRA_VTA SET porcrecargo = 5 WHERE IDCOND_CPRA_VTA = '   2'"));
  // One row for each value typed into a header box. As the messages show, box 7 is the price list,
  // 3 the price class and 8 the sale condition, while 9 holds the draft name. An empty list is
  // accepted, and for the class 0 and 8 pass while 9 and the fraction 2,5 do not.
  struct Caso {
    int caja;
    const char* texto;
    bool acepta;
    const char* mensaje;
  } casos[] = {{7, "1", true, ""},
               {7, "", true, ""},
               {7, "9", false, "Codigo de Lista inexistente!!!"},
               {3, "8", true, ""},
               {3, "0", true, ""},
               {3, "9", false, "Clase de Precio incorrecta!"},
               {3, "2,5", false, "Clase de Precio incorrecta!"},
               {8, "2", true, ""},
               {8, "7", false, "Condicion de Venta inexistente!!!"},
               {9, "no existe", true, ""}};
  for (const Caso& c : casos) {
    f->txtFields(c.caja)->SetText(QLatin1String(c.texto));
    // A box is expected for refused values only, and it has to be queued before CampoValida raises
    // it.
    if (!c.acepta) d->Boxes().expectMsgBox(1, QLatin1String(c.mensaje));
    EXPECT_EQ(f->CampoValida(f->txtFields(c.caja)), c.acepta) << c.caja << " " << c.texto;
    // The flag must follow the latest check: the class "8" comes right after the refused list "9"
    // and has to clear it.
    EXPECT_EQ(f->HayError, !c.acepta);
    if (c.caja == 7 && QLatin1String(c.texto) == QLatin1String("1")) {
      EXPECT_EQ(f->LblDescLPrecios->Caption(), QStringLiteral("Lista minorista"));
    }
    if (c.caja == 8 && c.acepta) {
      EXPECT_EQ(f->LblDescCondicionVenta->Caption(),
                QStringLiteral("Cuenta corriente 30 días (Recargo: 5)"));
    }
  }
  // Condition 2, whose caption shows a surcharge of 5, is followed by the refused 7, and the
  // surcharge ends at zero.
  EXPECT_EQ(f->RecargoCondicionVenta, vb::Currency());
  EXPECT_EQ(sel().Rows(), 2) << "an unknown draft name loads nothing";
}

TEST_F(SeleccionTest, EmptyingAsksAndAlwaysClearsTheDraftBoxes) {
  selecciona({{"101", "4"}});
  f->txtFields(9)->SetText(QStringLiteral("Obra"));
  f->txtFields(10)->SetText(QStringLiteral("Notas"));
  // The first argument is the answer given to the box: 7 is No and 6 is Yes. No keeps the lines,
  // but the name and the notes are emptied all the same.
  d->Boxes().expectMsgBox(7, QStringLiteral("Esta seguro de vaciar"),
                          QStringLiteral("Aviso al Operador!!!"));
  d->Click(QStringLiteral("CmdVaciar"));
  EXPECT_EQ(lineas(), QStringList{"101/1/4"});
  EXPECT_TRUE(f->txtFields(9)->Text().isEmpty());
  EXPECT_TRUE(f->txtFields(10)->Text().isEmpty());
  d->Boxes().expectMsgBox(6, QStringLiteral("Esta seguro de vaciar"));
  d->Click(QStringLiteral("CmdVaciar"));
  EXPECT_TRUE(lineas().isEmpty());
  // An emptied selection is the header and one blank line, as when the window opens.
  EXPECT_EQ(sel().Rows(), 2);
}

TEST_F(SeleccionTest, ADraftComesBackAsSavedAndIsReplacedOnlyWhenTheUserSaysSo) {
  // The codes are out of order and one quantity is negative, so sorting or filtering on the way to
  // the database and back would show up in the comparison with guardadas.
  selecciona({{"108", "2,5"}, {"101", "-3"}, {"103", "1"}});
  const QStringList guardadas = lineas();
  // The name is stored without the outer blanks, while its quotes and the apostrophe in the notes
  // are stored as typed.
  f->txtFields(9)->SetText(QStringLiteral("  Obra 'Norte' "));
  f->txtFields(10)->SetText(QStringLiteral("Pedido de O'Brien"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  EXPECT_FALSE(f->HayError);
  EXPECT_EQ(valor(QStringLiteral("SELECT nombre FROM V_CPTES_MODELO_CAB WHERE IdCpteModelo = 1"))
                .toString(),
            QStringLiteral("Obra 'Norte'"));
  EXPECT_EQ(valor(QStringLiteral("SELECT DETALLE FROM V_CPTES_MODELO_CAB")).toString(),
            QStringLiteral("Pedido de O'Brien"));
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_CPTES_MODELO_DET")).toInt(), 3);

  d->Boxes().expectMsgBox(6, QStringLiteral("Esta seguro de vaciar"));
  d->Click(QStringLiteral("CmdVaciar"));
  f->txtFields(9)->SetText(QStringLiteral("Obra 'Norte'"));
  // Validating the name box is what loads the draft: a known name brings its lines and notes into
  // the emptied selection.
  EXPECT_TRUE(f->CampoValida(f->txtFields(9)));
  EXPECT_EQ(lineas(), guardadas) << "order and sign kept";
  EXPECT_EQ(celda(1, 1), QStringLiteral("Tuerca hexagonal 8 mm"));
  EXPECT_EQ(sel().Rows(), 4) << "no empty line after a loaded draft";
  EXPECT_EQ(f->txtFields(10)->Text(), QStringLiteral("Pedido de O'Brien"));

  // Saving over it asks; No keeps the stored lines, Yes replaces them under the same number.
  sel().SetTextMatrix(3, 0, QString());
  // The answer No comes first and the stored count stays at 3. After Yes it falls to 2 under
  // number 1, and there is still a single header.
  d->Boxes().expectMsgBox(7, QStringLiteral("Ya existe un borrador con el nombre"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_CPTES_MODELO_DET")).toInt(), 3);
  d->Boxes().expectMsgBox(6, QStringLiteral("Ya existe un borrador con el nombre"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_CPTES_MODELO_DET WHERE IdCpteModelo = 1"))
                .toInt(),
            2);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_CPTES_MODELO_CAB")).toInt(), 1);

  // A new name is a new number; "null" is a name like any other.
  f->txtFields(9)->SetText(QStringLiteral("null"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  EXPECT_EQ(valor(QStringLiteral("SELECT nombre FROM V_CPTES_MODELO_CAB WHERE IdCpteModelo = 2"))
                .toString(),
            QStringLiteral("null"));
  // No name, nothing written.
  f->txtFields(9)->SetText(QStringLiteral("   "));
  // A name of blanks counts as no name, so the number of headers stays at 2.
  d->Boxes().expectMsgBox(1, QStringLiteral("Debe asignarle un nombre para poder grabar"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_CPTES_MODELO_CAB")).toInt(), 2);
}

TEST_F(SeleccionTest, AFailedDraftSaveLeavesNothingAndListsItsErrors) {
  selecciona({{"101", "1"}});
  // The unit is written into the model directly, so it is the save that fails and not the cell
  // editor.
  sel().SetTextMatrix(1, 5, QStringLiteral("UNIDAD"));  // longer than a unit code
  f->txtFields(9)->SetText(QStringLiteral("Roto"));
  d->Boxes().expectMsgBox(1, QStringLiteral("8152"), QStringLiteral("Aviso al Operador!"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  EXPECT_TRUE(f->HayError);
  // A draft is stored whole or not at all: the bad line takes the header with it. The row in
  // AUX_ERR is still there after the draft has been undone.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_CPTES_MODELO_CAB")).toInt(), 0);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), 1);
}

TEST_F(SeleccionTest, NumbersAnotherWorkstationTookMeanwhileAreTakenAgain) {
  // The other workstation stores its draft and its request under the numbers just taken here.
  consulta::InstalaAntesDeGrabarBorrador([this](int nro) {
    if (nro == 1)
      ejecuta(
          QStringLiteral("INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre) VALUES (1, "
                         "'Ajeno')"));
  });
  consulta::InstalaAntesDeGrabarSolicitud([this](const QString& nro) {
    if (nro == QLatin1String("000100000001X"))
      ejecuta(
          QStringLiteral("INSERT INTO SOLICITUDCPRA (NROSOLICITUD, Modo) VALUES "
                         "('000100000001X', 'Otra')"));
  });
  selecciona({{"101", "1"}});
  f->txtFields(9)->SetText(QStringLiteral("Mio"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  EXPECT_FALSE(f->HayError);
  // The user sees no error. The own draft moved on to 2 with its line, and the foreign one keeps
  // 1.
  EXPECT_EQ(consulta::NumeroBorrador(QStringLiteral("Mio")), 2);
  EXPECT_EQ(consulta::NumeroBorrador(QStringLiteral("Ajeno")), 1);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_CPTES_MODELO_DET WHERE IdCpteModelo = 2"))
                .toInt(),
            1);
  // The request behaves in the same way: 000100000001X is occupied by the hook, so the message and
  // the stored line carry 000100000002X.
  d->Boxes().expectMsgBox(1, QStringLiteral("000100000002X"));
  d->Click(QStringLiteral("CmdSolicitudCpra"));
  EXPECT_EQ(valor(QStringLiteral("SELECT NROSOLICITUD FROM SOLICITUDCPRADET")).toString(),
            QStringLiteral("000100000002X"));
  // Both hooks are installed outside the fixture and hold a pointer to it, so they are removed
  // before it is destroyed.
  consulta::InstalaAntesDeGrabarBorrador(nullptr);
  consulta::InstalaAntesDeGrabarSolicitud(nullptr);
}

TEST_F(SeleccionTest, ADraftChosenInTheLookupComesBeforeTheLinesAlreadySelected) {
  selecciona({{"105", "2"}});
  f->txtFields(9)->SetText(QStringLiteral("Base"));
  d->Click(QStringLiteral("CmdGuardaBorrador"));
  // The draft was stored with quantity 2. Changing only the line on the screen to 1,25 makes the
  // stored copy and the selected one distinguishable in the results below.
  sel().SetTextMatrix(1, 8, QStringLiteral("1,25"));
  selecciona({{"106", "3"}});
  // F5 on the name box: the lookup lists the drafts and its first one is chosen.
  auto presentador = std::make_shared<PresentadorPrueba>();
  Lib_ClsCons3::setPresentador(presentador);
  f->txtFields(9)->SetText(QString());
  d->Focus(QStringLiteral("txtFields(9)"));
  d->Press(grid::vbKeyF5);
  EXPECT_EQ(f->txtFields(9)->Text(), QStringLiteral("Base"));
  EXPECT_EQ(lineas(), (QStringList{"105/1/2", "105/1/1,25", "106/2/3"}));
  // A second choice keeps all of those, and a lookup that loads nothing adds nothing.
  d->Focus(QStringLiteral("txtFields(9)"));
  d->Press(grid::vbKeyF5);
  // Loaded lines go in front and equal articles are not merged, so choosing the same draft twice
  // gives 105 with quantity 2 twice.
  EXPECT_EQ(lineas(), (QStringList{"105/1/2", "105/1/2", "105/1/1,25", "106/2/3"}));
  // The lookup is now cancelled instead of answered, and the four lines must stay as they are.
  presentador->lista = [](ListaConsulta& l) { l.Cancelar(); };
  d->Focus(QStringLiteral("txtFields(9)"));
  d->Press(grid::vbKeyF5);
  EXPECT_EQ(lineas().size(), 4);
  // The presenter is set for the whole class and not for this window, so it is taken out again at
  // the end.
  Lib_ClsCons3::setPresentador(nullptr);
}

TEST_F(SeleccionTest, APurchaseRequestStoresHeaderAndPositiveLinesTogether) {
  // The logged-in user is written to the lines of the request, where the query below reads it
  // back.
  gUsuarioLogeado = QStringLiteral("compras");
  // Only quantities above zero are requested, so 102 with 0 and 103 with -1 are to be left out.
  selecciona({{"101", "2,5"}, {"102", "0"}, {"103", "-1"}, {"108", "4"}});
  f->txtFields(10)->SetText(QStringLiteral("Para O'Higgins"));
  d->Boxes().expectMsgBox(1, QStringLiteral("Se ha generado la Solicitud de Compra nro: "
                                            "000100000001X\r\n-Puede realizar"));
  d->Click(QStringLiteral("CmdSolicitudCpra"));
  EXPECT_EQ(valor(QStringLiteral("SELECT COMENTARIO FROM SOLICITUDCPRA")).toString(),
            QStringLiteral("Para O'Higgins"));
  EXPECT_EQ(valor(QStringLiteral("SELECT Modo FROM SOLICITUDCPRA")).toString(),
            QStringLiteral("Desde Ventas"));
  // In SQLite date() gives NULL for text it cannot read as a date, so a day written in regional
  // form would not be counted.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDCPRA WHERE "
                                 "date(FECHACARGA) IS NOT NULL AND FECHACOMPROMETIDO IS NOT NULL"))
                .toInt(),
            1)
      << "dates stored as dates, not as regional text";
  // Folds the lines into one text of code, sequence, quantity and user. The sequence is the
  // position in the selection and not a fresh count: 108 was the fourth line and keeps 4, although
  // it is the second one stored. The quantity 2,5 is stored as the number 2.5.
  EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(trim(IDARTICULO) || '@' || SECUENCIA || '@' "
                                 "|| CANTIDAD || '@' || USUARIO, ';') FROM SOLICITUDCPRADET"))
                .toString(),
            QStringLiteral("101@1@2.5@compras;108@4@4@compras"));
  // The selection is still there after the first request, so a second click makes another one
  // under the next number.
  d->Boxes().expectMsgBox(1, QStringLiteral("000100000002X"));
  d->Click(QStringLiteral("CmdSolicitudCpra"));
  // Nothing with a positive quantity: no request at all.
  d->Boxes().expectMsgBox(6, QStringLiteral("Esta seguro de vaciar"));
  d->Click(QStringLiteral("CmdVaciar"));
  selecciona({{"102", "0"}});
  d->Boxes().expectMsgBox(1, QStringLiteral("No hay artículos con cantidad mayor a cero"));
  d->Click(QStringLiteral("CmdSolicitudCpra"));
  // The refused attempt has written no header: the two earlier requests are all there is.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDCPRA")).toInt(), 2);
}

// F5 on a cell of the selection whose column names a table (the unit), reached by moving
// within the grid, looks up that table and puts the chosen key into the cell, also when the
// cell editor was not open.
TEST_F(SeleccionTest, F5OnTheUnitCellPutsTheChosenUnitIntoIt) {
  selecciona({{"105", "2"}});
  ASSERT_EQ(lineas(), QStringList{"105/1/2"});
  auto presentador = std::make_shared<PresentadorPrueba>();
  // Searches the offered rows for the one that mentions Kilogramo and chooses it by its index, so
  // the test does not depend on their order. Without such a row the lookup is cancelled and the
  // cell check below fails.
  presentador->lista = [](ListaConsulta& l) {
    for (int i = 0; i < int(l.Filas().size()); ++i)
      if (l.Filas()[size_t(i)].celdas.join(QLatin1Char('|')).contains(QStringLiteral("Kilogramo")))
        return PresentadorPrueba::Elige(l, i);
    l.Cancelar();
  };
  Lib_ClsCons3::setPresentador(presentador);
  // The cell is only made current, with no key typed, so the editor is still closed when F5
  // arrives.
  sel().SetCurrentCell(1, col::Unidad);
  d->Focus(QStringLiteral("MSFlexGrid2"));
  d->Press(grid::vbKeyF5);
  // Removed before the checks, because a failed assertion leaves the test at once and the
  // presenter would stay installed.
  Lib_ClsCons3::setPresentador(nullptr);
  // Exactly one query may have run, and the assertion also guards the access to its first element
  // below.
  ASSERT_EQ(presentador->sentencias.size(), 1);
  EXPECT_TRUE(presentador->sentencias[0].contains(QStringLiteral("V_TA_UNIDAD")))
      << presentador->sentencias[0].toStdString();
  // The chosen key is put in right-aligned to four characters, "   2", in place of the unit 1 the
  // line had before.
  EXPECT_EQ(celda(1, col::Unidad), QStringLiteral("   2"));
  EXPECT_FALSE(f->txtEdit2->isVisible());
  EXPECT_EQ(celda(1, 0), QStringLiteral("105")) << "the line keeps its article";
}

}  // namespace
