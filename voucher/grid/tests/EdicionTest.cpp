#include "data/Dll_Controles.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "voucher/grid/BarraInfoStock.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/grid/EdicionGrilla.h"
#include "voucher/grid/tests/BaseGrilla.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vgrid;
using forms::testing::FormDriver;

namespace {

// The validation of the voucher window, as far as the editing sees it.
struct ValidacionFalsa : ServiciosEdicion {
  void CampoValida(forms::TextBox& e) override {
    validadas << e.DataField() + "=" + e.Text();
    error = rechazadas.contains(e.Text());
    if (!error && e.DataField() == "IdArticulo" && grilla) {
      grilla->SetTextMatrix(grilla->Row(), 1, "Articulo " + e.Text());
      grilla->SetTextMatrix(grilla->Row(), 5, "UN");
    }
  }
  bool HayError() const override { return error; }
  void CeldaConfirmada(bool cambiada) override { confirmadas << cambiada; }
  bool LectorCodigoBarra() const override { return lector; }
  bool ModoAnulaParte() const override { return anulaParte; }
  QStringList validadas, rechazadas;
  QList<bool> confirmadas;
  bool error = false, lector = false, anulaParte = false;
  grid::FlexGrid* grilla = nullptr;
};

struct FrmLineas : forms::Form {
  grid::FlexGridView* MSFlexGrid2 = new grid::FlexGridView(this);
  forms::TextBox* TxtEdit2 = new forms::TextBox(this, "TxtEdit2");
  forms::TextBox* txtOtro = new forms::TextBox(this, "txtOtro");
  BarraInfoStock* barra = new BarraInfoStock(this);
  grid::FlexGrid& g = MSFlexGrid2->model();
  EdicionGrilla* edicion;

  explicit FrmLineas(ValidacionFalsa* v) {
    resize(900, 360);
    MSFlexGrid2->setObjectName("MSFlexGrid2");
    MSFlexGrid2->setGeometry(10, 10, 880, 280);
    txtOtro->setGeometry(10, 330, 100, 22);
    barra->setGeometry(10, 296, 880, 26);
    TxtEdit2->hide();
    DisponeGrillaLineas(g, MedidaFormulario(this), "AJ", "STOCK", AjustesDisposicion{});
    v->grilla = &g;
    edicion = new EdicionGrilla(MSFlexGrid2, TxtEdit2, v, barra, this);
  }
};

class Edicion : public BaseGrilla {
 protected:
  ValidacionFalsa v_;
};

TEST_F(Edicion, LinesAreTypedWithEnterMovingAsTheClerkExpects) {
  FrmLineas f(&v_);
  FormDriver d(&f);
  d.ClickCell("MSFlexGrid2", 1, 0);
  d.Type("A1");
  EXPECT_EQ(d.Focused(), "TxtEdit2");
  EXPECT_EQ(f.TxtEdit2->DataField(), "IdArticulo");
  d.Type("\r");
  EXPECT_EQ(v_.validadas, QStringList{"IdArticulo=A1"});  // once, not again on leaving
  EXPECT_EQ(f.g.TextMatrix(1, 0), "A1");
  EXPECT_EQ(f.g.Col(), 8);
  EXPECT_FALSE(f.TxtEdit2->isVisible());
  d.Type("3\r");
  EXPECT_EQ(f.g.TextMatrix(1, 8), "3");
  EXPECT_EQ(f.g.Rows(), 3);  // a new line at the end
  EXPECT_EQ(f.g.Row(), 2);
  EXPECT_EQ(f.g.Col(), 0);

  // No quantity before an article; no description typed by hand.
  f.g.SetCol(8);
  d.Type("5");
  EXPECT_FALSE(f.TxtEdit2->isVisible());
  f.g.SetCol(1);
  d.Type("x");
  EXPECT_FALSE(f.TxtEdit2->isVisible());

  // A refused code keeps the editor open with what was typed.
  v_.rechazadas << "ZZ";
  f.g.SetCol(0);
  d.Type("ZZ\r");
  EXPECT_TRUE(f.TxtEdit2->isVisible());
  EXPECT_EQ(f.TxtEdit2->Text(), "ZZ");
  EXPECT_EQ(f.g.Row(), 2);
  d.Type("\b\bB2\r");
  EXPECT_EQ(f.g.TextMatrix(2, 0), "B2");

  // Enter on the quantity of a middle line goes to the next line's code.
  f.g.SetCurrentCell(1, 8);
  d.Press(grid::vbKeyReturn);  // opens the editor with the cell's text
  EXPECT_EQ(f.TxtEdit2->Text(), "3");
  EXPECT_EQ(f.TxtEdit2->SelStart(), 1);
  d.Type("\r");
  EXPECT_EQ(f.g.Row(), 2);
  EXPECT_EQ(f.g.Col(), 0);
  EXPECT_EQ(f.g.Rows(), 3);
  d.Screenshot("grilla_lineas");
}

// The window hears of every cell the editor writes, and whether its text is other than the
// cell held: a cell opened and left as it was changes nothing of its line.
TEST_F(Edicion, EachWrittenCellSaysWhetherItChanged) {
  FrmLineas f(&v_);
  FormDriver d(&f);
  d.ClickCell("MSFlexGrid2", 1, 0);
  d.Type("A1\r3\r");
  EXPECT_EQ(v_.confirmadas, (QList<bool>{true, true}));
  v_.confirmadas.clear();
  for (const char* tecleado : {"\r", "\b4\r"}) {
    f.g.SetCurrentCell(1, 8);
    f.edicion->DblClick();  // the editor opens on the cell's text
    d.Type(tecleado);
  }
  EXPECT_EQ(v_.confirmadas, (QList<bool>{false, true}));
  EXPECT_EQ(f.g.TextMatrix(1, 8), "4");
}

TEST_F(Edicion, TheReaderModeAndTheDecimalKey) {
  v_.lector = true;
  FrmLineas f(&v_);
  FormDriver d(&f);
  d.ClickCell("MSFlexGrid2", 1, 0);
  d.Type("A1\r");
  EXPECT_EQ(f.g.Row(), 2);  // scanned: a new line at once
  EXPECT_EQ(f.g.Col(), 0);
  f.g.SetTextMatrix(2, 22, "-1");  // an article with serials stays on its quantity
  d.Type("S1\r");
  EXPECT_EQ(f.g.Row(), 2);
  EXPECT_EQ(f.g.Col(), 8);
  const QString sep = gControles().SeparadorDecimal();
  d.Type("1.5,2");
  EXPECT_EQ(f.TxtEdit2->Text(), "1" + sep + "52");
  // Leaving the quantity of a lot article with the mouse does not validate it.
  f.g.SetTextMatrix(2, 23, "-1");
  const int antes = int(v_.validadas.size());
  d.Focus("txtOtro");
  EXPECT_EQ(int(v_.validadas.size()), antes);
}

TEST_F(Edicion, DeleteInsertUpAndDownOnTheGrid) {
  FrmLineas f(&v_);
  FormDriver d(&f);
  f.g.SetRows(4);
  for (long r = 1; r <= 3; ++r) f.g.SetTextMatrix(r, 0, QString("L%1").arg(r));
  d.ClickCell("MSFlexGrid2", 1, 0);
  d.Press(grid::vbKeyDelete);
  EXPECT_EQ(f.g.Rows(), 4);
  EXPECT_EQ(f.g.TextMatrix(1, 0), "");
  f.g.SetRow(3);
  d.Press(grid::vbKeyDelete);
  EXPECT_EQ(f.g.Rows(), 3);
  f.g.SetTextMatrix(1, 0, "L1");
  f.g.SetRow(2);
  d.Press(grid::vbKeyInsert);
  EXPECT_EQ(f.g.TextMatrix(2, 0), "");
  EXPECT_EQ(f.g.TextMatrix(3, 0), "L2");
  // Down on the last line adds nothing; Up on the first stays.
  f.g.SetCurrentCell(3, 0);
  d.Press(grid::vbKeyReturn);
  d.Type("\b\bL9");
  f.edicion->EditorKeyDown(grid::vbKeyDown);
  EXPECT_EQ(f.g.Rows(), 4);
  EXPECT_EQ(f.g.Row(), 3);
  EXPECT_EQ(f.g.TextMatrix(3, 0), "L9");
  f.g.SetCurrentCell(1, 0);
  d.Press(grid::vbKeyReturn);
  f.edicion->EditorKeyDown(grid::vbKeyUp);
  EXPECT_EQ(f.g.Row(), 1);
  // Esc hides the editor without writing.
  d.Press(grid::vbKeyReturn);
  d.Type("\b\bQQ");
  f.edicion->EditorKeyDown(grid::vbKeyEscape);
  EXPECT_FALSE(f.TxtEdit2->isVisible());
  EXPECT_EQ(f.g.TextMatrix(1, 0), "L1");
}

TEST_F(Edicion, TheAnnulmentModeLocksCodeUnitAndWarehouse) {
  v_.anulaParte = true;
  FrmLineas f(&v_);
  FormDriver d(&f);
  f.g.SetTextMatrix(1, 0, "A1");
  f.g.SetColWidth(6, 900);  // a layout that shows the warehouse
  for (long c : {0L, 5L, 6L}) {
    d.ClickCell("MSFlexGrid2", 1, c);
    d.Type("7");
    EXPECT_FALSE(f.TxtEdit2->isVisible()) << c;
  }
  d.ClickCell("MSFlexGrid2", 1, 8);
  d.Type("7");
  EXPECT_TRUE(f.TxtEdit2->isVisible());
}

TEST_F(Edicion, TheInformationBarFollowsTheCurrentLine) {
  FrmLineas f(&v_);
  FormDriver d(&f);
  f.g.SetRows(3);
  f.g.SetTextMatrix(2, 63, "Caja x 12");
  f.g.SetTextMatrix(2, 62, "ACME");
  f.g.SetTextMatrix(2, 34, "12");
  f.g.SetTextMatrix(2, 5, "CJ");
  f.g.SetTextMatrix(2, 44, "UN");
  f.g.SetTextMatrix(2, 10, "12");
  f.g.SetTextMatrix(2, 77, "24");
  f.g.SetTextMatrix(2, 74, "5");
  f.g.SetTextMatrix(2, 75, "10");
  d.ClickCell("MSFlexGrid2", 2, 0);
  EXPECT_EQ(d.Text("lblStockInfo(0)"), "Caja x 12");
  EXPECT_EQ(d.Text("lblStockInfo(1)"), "ACME");
  EXPECT_EQ(d.Text("lblStockInfo(2)"), " Stock:  12 CJ");
  EXPECT_EQ(d.Text("lblStockInfo(3)"),
            "(Equiv. 24 UN) Stock Minimo/Maximo = 5/10 Supera el Maximo = 10");
  d.Screenshot("grilla_barra_stock");
}

QStringList Paneles(const FrmLineas& f) {
  QStringList r;
  for (int i = 0; i < 4; ++i) r << f.barra->lblStockInfo(i)->text();
  return r << f.TxtEdit2->Text() << f.TxtEdit2->DataField() << f.TxtEdit2->Tag()
           << QString::number(f.TxtEdit2->MaxLength());
}

// Held, the panels end as the same moves and writes leave them unheld, and show nothing
// meanwhile.
TEST_F(Edicion, HeldPanelsCatchUpOnceAsIfFollowedLineByLine) {
  const InfoStock dicho{"Pres", "Marca", " Stock:  7 UN", "dicho"};
  const std::function<void(FrmLineas&)> recorridos[] = {
      [&](FrmLineas& f) {  // the last cell entered wins, its cells as they were then
        f.g.SetCurrentCell(1, 0);
        f.barra->Muestra(dicho);
        f.g.SetCurrentCell(2, 8);
        f.g.SetTextMatrix(2, 34, "99");
        f.g.SetTextMatrix(2, 63, "Otra");
      },
      [&](FrmLineas& f) {  // what is said after the last move wins
        f.g.SetCurrentCell(2, 0);
        f.g.SetCurrentCell(1, 8);
        f.barra->Muestra(dicho);
        f.g.SetTextMatrix(1, 34, "3");
      },
  };
  for (const auto& recorre : recorridos) {
    ValidacionFalsa v2;
    FrmLineas suelto(&v_), retenido(&v2);
    for (FrmLineas* f : {&suelto, &retenido}) {
      f->g.SetRows(3);
      f->g.SetTextMatrix(2, 63, "Caja x 12");
      f->g.SetTextMatrix(2, 34, "12");
      f->g.SetTextMatrix(2, 5, "CJ");
      f->g.SetTextMatrix(2, 44, "UN");
      f->g.SetTextMatrix(2, 10, "12");
      f->g.SetTextMatrix(2, 77, "24");
      f->TxtEdit2->SetText("zz");
    }
    recorre(suelto);
    const QStringList antes = Paneles(retenido);
    {
      const EdicionGrilla::Retencion retencion(retenido.edicion);
      {
        const EdicionGrilla::Retencion anidada(retenido.edicion);
        recorre(retenido);
      }
      EXPECT_EQ(Paneles(retenido), antes);
    }
    EXPECT_EQ(Paneles(retenido), Paneles(suelto));
    EXPECT_NE(Paneles(retenido), antes);
  }
}

}  // namespace
