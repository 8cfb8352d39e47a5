/*
 * Drives the brand panel in a real form with simulated keys, from typing a brand, a supplier code
 * and a quantity to the line added to the grid. The panel talks to its window through a double
 * that passes validation on to the real ValidadorCampos and records the panel's state at each
 * call. Panel, validator and tests share one grid, so its rows show whether an article was added,
 * refused or added twice. The double needs its panel pointer set before it can record anything but
 * false.
 */
#include "voucher/entry/PanelMarca.h"

#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/entry/tests/VentanaPrueba.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace col = stock::col;

namespace {

// The window's validation, noting whether the panel said it was adding at each call.
class Ventana : public VentanaMarca, public ValidacionCampos {
 public:
  // Keeps references to the grid and the validator, which must outlive it.
  Ventana(stock::Grilla& g, ValidacionCampos& real) : g_(g), real_(real) {}
  stock::Grilla& Grilla() override { return g_; }
  ValidacionCampos& Validacion() override { return *this; }
  void PonControlActivo(QWidget* c) override { activo = c ? c->objectName() : QString(); }
  void HabilitaConsulta(bool on) override { consulta = on; }
  bool CampoValida(const QString& campo, const QString& texto, bool silencioso) override {
    agregando << (panel && panel->AgregandoDesdeMarca());
    return real_.CampoValida(campo, texto, silencioso);
  }
  // Null until SetUp has built the panel, because the panel's constructor needs this object first;
  // CampoValida checks for that.
  PanelMarca* panel = nullptr;
  QString activo;
  bool consulta = false;
  QList<bool> agregando;

 private:
  stock::Grilla& g_;
  ValidacionCampos& real_;
};

// Builds a form with the panel and one extra text box, Otra, which gives the focus somewhere to go
// outside the panel.
class PanelMarcaTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // Both colours differ from white, so a box painted as active can be told from one restored to
    // 0xFFFFFF.
    gColorFondo = 0x00FFFF;
    gColorLetra = 0x0000FF;
    // Brand Colorar with supplier code CO-1 leads to this article in the tests below.
    articulo(QStringLiteral("                      901"), QStringLiteral("Esmalte sintético"),
             QStringLiteral("   1"),
             QStringLiteral("IdTipo = '   4', CodigoArtProveedor = 'CO-1'"));
    ventana_.tipo = QStringLiteral("IR");
    grilla_.SetCurrentCell(1, 0);
    form_ = std::make_unique<forms::Form>();
    form_->resize(900, 300);
    auto* l = new QVBoxLayout(form_.get());
    panel_ = new PanelMarca(marca_, form_.get(), form_.get());
    otra_ = new forms::TextBox(form_.get(), QStringLiteral("Otra"));
    l->addWidget(panel_);
    l->addWidget(otra_);
    marca_.panel = panel_;
    panel_->chkMarca_Click(1);
    d_ = std::make_unique<forms::testing::FormDriver>(form_.get());
  }
  void TearDown() override {
    // The driver works on the form, so it goes first. Deleting the form deletes the panel and
    // Otra, its children, while the marca_ they refer to still exists.
    d_.reset();
    form_.reset();
    BaseEntrada::TearDown();
  }
  QString lineas() const {
    QStringList r;
    for (long f = 1; f < grilla_.Rows(); ++f)
      r << grilla_.TextMatrix(f, col::Articulo) + QLatin1Char('=') +
               grilla_.TextMatrix(f, col::Cantidad);
    return r.join(QLatin1Char(' '));
  }
  // Brand, supplier code and quantity typed as a user does, each closed with Enter.
  void completa(const QString& marca, const QString& codigo, const QString& cantidad) {
    d_->Type(QStringLiteral("TxtMarca_Nombre"), marca);
    d_->Press(13);
    d_->Type(QStringLiteral("TxtMarca_CodArtProv"), codigo);
    d_->Press(13);
    // Enter is not pressed here, so each test decides how the quantity box is left: with Enter or
    // by moving the focus.
    d_->Type(QStringLiteral("TxtMarca_Cantidad"), cantidad);
  }

  // The order of these members matters: validador_ is built on ventana_, and marca_ on validador_.
  VentanaPrueba ventana_{grilla_};
  ValidadorCampos validador_{ventana_};
  Ventana marca_{grilla_, validador_};
  std::unique_ptr<forms::Form> form_;
  PanelMarca* panel_ = nullptr;
  forms::TextBox* otra_ = nullptr;
  std::unique_ptr<forms::testing::FormDriver> d_;
};

TEST_F(PanelMarcaTest, LaMarcaElegidaEnLaListaYSuCodigoAgreganLaLinea) {
  auto* lista = d_->As<QListWidget>(QStringLiteral("ListBuscaTextual"));
  ASSERT_NE(lista, nullptr);
  // The list stays closed after two characters and opens with the third, "Col", which leaves a
  // single brand.
  d_->Type(QStringLiteral("TxtMarca_Nombre"), QStringLiteral("Co"));
  EXPECT_FALSE(lista->isVisible()) << "the second character still searches with one";
  EXPECT_EQ(marca_.activo, QStringLiteral("TxtMarca_Nombre"));
  EXPECT_TRUE(marca_.consulta);
  EXPECT_EQ(panel_->TxtMarca_Nombre->BackColor(), gColorFondo);
  d_->Type(QStringLiteral("l"));
  ASSERT_TRUE(lista->isVisible());
  ASSERT_EQ(lista->count(), 1);
  // The item's text is 225 characters long, yet choosing it must put just "Colorar" in the box.
  EXPECT_EQ(lista->item(0)->text().size(), 225);
  // Key 40 is the down arrow, which moves from the box into the list; 13 is Enter, which takes the
  // brand and goes on to the supplier code.
  d_->Press(40);
  EXPECT_EQ(d_->Focused(), QStringLiteral("ListBuscaTextual"));
  d_->Press(13);
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_Nombre")), QStringLiteral("Colorar"));
  EXPECT_EQ(d_->Focused(), QStringLiteral("TxtMarca_CodArtProv"));
  EXPECT_FALSE(lista->isVisible());
  EXPECT_EQ(panel_->TxtMarca_Nombre->BackColor(), 0xFFFFFF);

  d_->Type(QStringLiteral("  CO-1"));  // the stored code has no leading blanks
  d_->Press(13);
  EXPECT_EQ(d_->Focused(), QStringLiteral("TxtMarca_Cantidad"));
  EXPECT_FALSE(marca_.consulta);
  d_->Type(QStringLiteral("3"));
  d_->Press(13);
  EXPECT_EQ(lineas(), QStringLiteral("901=3 ="));
  EXPECT_EQ(grilla_.TextMatrix(1, col::Descripcion), QStringLiteral("Esmalte sintético"));
  // Two validations were made, both while the panel declared it was adding; the flag must be off
  // again once the line is in.
  EXPECT_EQ(marca_.agregando, (QList<bool>{true, true})) << "article and quantity";
  EXPECT_FALSE(panel_->AgregandoDesdeMarca());
  EXPECT_EQ(d_->Focused(), QStringLiteral("TxtMarca_Nombre"));
  for (const char* caja : {"TxtMarca_Nombre", "TxtMarca_CodArtProv", "TxtMarca_Cantidad"})
    EXPECT_EQ(d_->Text(QLatin1String(caja)), QString()) << caja;

  // the next article goes into the empty last line
  completa(QStringLiteral("Acme Herramientas"), QStringLiteral("AC-TP750"), QStringLiteral("2"));
  d_->Press(13);
  EXPECT_EQ(lineas(), QStringLiteral("901=3 102=2 ="));
}

TEST_F(PanelMarcaTest, SinArticuloAvisaYSinDatosNoHaceNada) {
  // With the boxes still empty the button's handler returns false, and no notice is scripted for
  // it.
  EXPECT_FALSE(panel_->CmdAceptarMarca_Click());
  // A brand without a code, a code that belongs to another brand, and a code without a brand: each
  // gives the notice and leaves the grid with its one empty row.
  const char* casos[][2] = {{"Colorar", ""}, {"Acme Herramientas", "CO-1"}, {"", "CO-1"}};
  for (const auto& c : casos) {
    panel_->TxtMarca_Nombre->SetText(QLatin1String(c[0]));
    panel_->TxtMarca_CodArtProv->SetText(QLatin1String(c[1]));
    panel_->TxtMarca_Cantidad->SetText(QStringLiteral("1"));
    d_->Boxes().expectMsgBox(1, QStringLiteral("No existe el articulo, verifique los datos "
                                               "ingresados"));
    d_->Click(QStringLiteral("CmdAceptarMarca"));
    EXPECT_EQ(lineas(), QStringLiteral("=")) << c[0] << "/" << c[1];
  }
  d_->Boxes().verify();
}

TEST_F(PanelMarcaTest, UnaCantidadRechazadaQuedaParaCorregirYAgregaUnaSolaLinea) {
  completa(QStringLiteral("Colorar"), QStringLiteral("CO-1"), QStringLiteral("-2"));
  d_->Boxes().expectMsgBox(1, QStringLiteral("La cantidad debe ser mayor a cero"));
  d_->Press(13);
  d_->Boxes().verify();
  // The article had been accepted before the quantity was refused, so its row must be empty again;
  // otherwise correcting -2 to 2 would leave 901 twice.
  EXPECT_EQ(lineas(), QStringLiteral("=")) << "no line without its quantity";
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_Nombre")), QStringLiteral("Colorar"));
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_CodArtProv")), QStringLiteral("CO-1"));
  panel_->TxtMarca_Cantidad->SetText(QStringLiteral("2"));
  d_->Press(13);
  // Enter also takes the focus away from the quantity box, and leaving that box adds too; a single
  // 901=2 shows that the two together add one line.
  EXPECT_EQ(lineas(), QStringLiteral("901=2 ="));
  // leaving the quantity box another way adds as well, once
  completa(QStringLiteral("Colorar"), QStringLiteral("CO-1"), QStringLiteral("4"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("Otra")));
  EXPECT_EQ(lineas(), QStringLiteral("901=2 901=4 ="));
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_Cantidad")), QString());
}

TEST_F(PanelMarcaTest, ElPanelSigueLaLineaActualMientrasSeMuestra) {
  panel_->FilaActual(QStringLiteral("102"));
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_Nombre")), QStringLiteral("Acme Herramientas"));
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_CodArtProv")), QStringLiteral("AC-TP750"));
  EXPECT_EQ(panel_->LblDescArticulo->Caption(), QStringLiteral("Taladro percutor 750 W"));
  panel_->chkMarca_Click(0);
  EXPECT_FALSE(panel_->isVisible());
  // While hidden the panel ignores the change of row, so it still shows the brand of 102 and not
  // that of 901.
  panel_->FilaActual(QStringLiteral("901"));
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_Nombre")), QStringLiteral("Acme Herramientas"))
      << "hidden, it keeps what it held";
  panel_->chkMarca_Click(1);
  // An article that is not found empties the panel. The brand and the description are joined so
  // that one comparison proves both are blank.
  panel_->FilaActual(QStringLiteral("999"));
  EXPECT_EQ(d_->Text(QStringLiteral("TxtMarca_Nombre")) + panel_->LblDescArticulo->Caption(),
            QString());
}

}  // namespace
