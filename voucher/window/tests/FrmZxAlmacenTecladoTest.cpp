// A receipt typed whole by keys at the real window, as an operator does it: the type chosen,
// the header walked with Enter and Tab, the lines typed into the grid, F2; then the same number
// typed again brings it back for change, and F10 (BORRAR) annuls it. A picture at each step.
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ComprobantesContables.h"
#include "stock/ServiciosComprobante.h"
#include "ui/codelookup/BusquedaCodigo.h"

namespace {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

class ReciboPorTeclado : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
  }
  void TearDown() override {
    d_.reset();
    stock::InstalaServiciosComprobante(nullptr);
    VentanaAlmacenPrueba::TearDown();
  }
  FrmZxAlmacen& Ventana() {
    FrmZxAlmacen& v = Abre(QString());
    v.BusquedaCodigo1->DeshabilitarBCTodos = true;
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    d_ = std::make_unique<FormDriver>(&v);
    return v;
  }
  void Foto(const char* paso) { d_->Screenshot(QStringLiteral("teclado-%1").arg(paso)); }
  // The type's entry of the list chosen, then Enter: the focus leaves the list.
  void EligeTipo(FrmZxAlmacen& v, const QString& tc) {
    for (int i = 0; i < v.CmbLista->ListCount(); ++i)
      if (v.CmbLista->List(i).left(4).trimmed() == tc) {
        d_->Choose(QStringLiteral("CmbLista"), v.CmbLista->List(i));
        break;
      }
    ASSERT_EQ(v.FNTC(), tc);
    d_->Press(13);
  }
  int Filas(const QString& numero, bool anuladas) {
    return valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR' AND "
                                "IdComprobante LIKE '%%1%' AND COALESCE(Anulado, 0) = %2")
                     .arg(numero, anuladas ? QStringLiteral("1") : QStringLiteral("0")))
        .toInt();
  }

  std::unique_ptr<FormDriver> d_;
};

TEST_F(ReciboPorTeclado, TypedSavedBroughtBackAndAnnulled) {
  FrmZxAlmacen& v = Ventana();
  Foto("00-inicio");
  EligeTipo(v, QStringLiteral("IR"));
  const QString numero = v.Campo(QStringLiteral("NUMERO"));
  ASSERT_FALSE(numero.trimmed().isEmpty());
  ASSERT_EQ(d_->Focused(), QStringLiteral("txtFields(0)"));
  Foto("01-tipo");
  // Branch, number and letter as proposed; date, motive and deposit typed.
  for (int i = 0; i < 3; ++i) d_->Type(QStringLiteral("\r"));
  ASSERT_EQ(d_->Focused(), QStringLiteral("txtFields(3)"));
  d_->Type(QStringLiteral("15/03/2026"));
  d_->Type(QStringLiteral("\r"));
  d_->Type(QStringLiteral("1"));
  d_->Type(QStringLiteral("\r"));
  d_->Type(QStringLiteral("\b\b\b\b1"));
  Foto("02-cabecera");
  // The deposit accepted opens the lines; the optional supplier is passed with Enter.
  d_->Type(QStringLiteral("\r"));
  ASSERT_TRUE(v.MSFlexGrid2->isEnabled()) << "the line phase did not open";
  d_->Type(QStringLiteral("\r"));
  ASSERT_EQ(d_->Focused(), QStringLiteral("MSFlexGrid2"));
  d_->Type(QStringLiteral("101\r5\r"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("5"));
  Foto("03-lineas");

  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
  d_->Press(113);  // F2
  d_->Boxes().verify();
  ASSERT_FALSE(v.Estado().mHayError);
  EXPECT_EQ(Filas(numero, false), 1);
  Foto("04-grabado");

  // At the next start the same number typed again brings the voucher back for change.
  d_.reset();
  FrmZxAlmacen& w = Ventana();
  EligeTipo(w, QStringLiteral("IR"));
  d_->Type(QStringLiteral("\r"));
  ASSERT_EQ(d_->Focused(), QStringLiteral("txtFields(1)"));
  // The box is full and its caret at the start (no lookup, no selection): the operator
  // selects the proposed number with Shift+End and types over it.
  d_->Press(35, 1);
  d_->Type(numero + QStringLiteral("\r\r"));
  ASSERT_TRUE(w.Estado().mEsModificacion) << "the saved voucher was not brought back";
  EXPECT_EQ(w.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
  Foto("05-recuperado");

  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la baja de este registro?"));
  d_->Boxes().expectMsgBox(dialogs::vbYes,
                           QStringLiteral("¿Realmente desea anular este comprobante?"));
  d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("El Comprobante fue anulado con éxito"));
  d_->Press(121);  // F10: BORRAR
  d_->Boxes().verify();
  EXPECT_EQ(Filas(numero, false), 0);
  EXPECT_EQ(Filas(numero, true), 1);
  Foto("06-anulado");
}

}  // namespace

namespace {

// Ctrl+A in the cell editor selects what it holds, as in any box: a key with Ctrl is a
// command, not a code to look up.
TEST_F(ReciboPorTeclado, CtrlASelectsTheCellEditorsText) {
  FrmZxAlmacen& v = Abre(QString());
  v.BusquedaCodigo1->DeshabilitarBCTodos = true;
  d_ = std::make_unique<FormDriver>(&v);
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  d_->ClickCell(QStringLiteral("MSFlexGrid2"), 1, c::Articulo);
  d_->Type(QStringLiteral("1"));  // the editor opens, and the type-ahead over it
  ASSERT_TRUE(v.txtEdit2->isVisible());
  v.BusquedaCodigo2->setVisible(false);
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtEdit2")));
  v.txtEdit2->SetText(QStringLiteral("10"));
  d_->Press('A', grid::vbCtrlMask);
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtEdit2"));
  EXPECT_EQ(v.txtEdit2->selectedText(), QStringLiteral("10"));
}

}  // namespace
