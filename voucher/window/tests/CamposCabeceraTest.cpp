// The header boxes and the lookup command on a small form with just those controls, over a
// stand-in window whose field validation refuses "99", on the demo database. Lookup dialogs
// answer through the lookup engine's presenter; the date picker is answered on screen.

#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/ModMascaras.h"
#include "lookup/tests/PresentadorPrueba.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "session/ModSesion.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "voucher/grid/Comprobantes.h"
#include "voucher/window/CamposCabecera.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace vwin;
using vwin::testing::VentanaPrueba;

// The lookup tables of the header boxes, by index.
const char* const kTags[13] = {
    "",          "", "", "Fecha", "V_TA_MotivoStock", "V_TA_Deposito", "V_TA_Deposito", "",
    "V_TA_Cpte", "", "", "",      "vt_proveedores"};

class FormularioCampos : public forms::Form {
 public:
  // Box i takes the field name and the lookup table at the same position of the two lists, so the
  // index ties them together. Box 5, for example, validates as IdDeposito and looks up
  // V_TA_Deposito. Moving an entry in one list only would pair a box with another field's table.
  explicit FormularioCampos(VentanaPrueba& v) : txtFields(QStringLiteral("txtFields")) {
    setObjectName(QStringLiteral("FrmZxAlmacen"));
    resize(700, 520);
    SetKeyPreview(true);
    // Reparenting puts the bar on this form, but the window still hands it out through Barra().
    // TearDown has to detach it again before the form goes.
    v.Barra().setParent(this);
    v.Barra().setGeometry(0, 0, 700, 57);
    auto* marco = new forms::Frame(QString(), this, QStringLiteral("FrmEnc"));
    marco->setGeometry(0, 60, 340, 450);
    const QStringList& campos = VentanaPrueba::CamposCabecera();
    for (int i = 0; i < 13; ++i) {
      auto* t = txtFields.Load(i, new forms::TextBox(marco));
      t->SetDataField(campos[i]);
      t->SetTag(QString::fromLatin1(kTags[i]));
      // One box every 32 pixels: the last, i = 12, starts at 394 and ends at 418, inside the
      // frame's height of 450. Clicks and focus need boxes that do not overlap.
      t->setGeometry(10, 10 + 32 * i, 150, 24);
    }
    txtEdit2 = new forms::TextBox(this, QStringLiteral("txtEdit2"));
    txtEdit2->SetTag(QStringLiteral("v_ma_articulos"));
    txtEdit2->setGeometry(360, 80, 120, 24);
    TxtMarca_Nombre = new forms::TextBox(this, QStringLiteral("TxtMarca_Nombre"));
    TxtMarca_Nombre->SetTag(QStringLiteral("Marca"));
    TxtMarca_Nombre->setGeometry(360, 120, 120, 24);
    TxtMarca_CodArtProv = new forms::TextBox(this, QStringLiteral("TxtMarca_CodArtProv"));
    TxtMarca_CodArtProv->SetTag(QStringLiteral("ArticuloMarca"));
    TxtMarca_CodArtProv->setGeometry(360, 150, 120, 24);
    LblDescArticulo = new forms::Label(QString(), this, QStringLiteral("LblDescArticulo"));
    LblDescArticulo->setGeometry(360, 180, 300, 24);
    ChkStockDeposito = new forms::CheckBox(QStringLiteral("Stock del deposito actual"), this,
                                           QStringLiteral("ChkStockDeposito"));
    ChkStockDeposito->setGeometry(360, 210, 200, 24);
    BusquedaCodigo1 = new BusquedaCodigo(this, QStringLiteral("BusquedaCodigo1"));
    BusquedaCodigo2 = new BusquedaCodigo(this, QStringLiteral("BusquedaCodigo2"));
    // Both drop-downs start hidden because an open one changes which keys TeclaParaBarra lets
    // through to the bar.
    BusquedaCodigo1->setVisible(false);
    BusquedaCodigo2->setVisible(false);
  }
  // The order is the whole contract here: the text boxes share one type and so do the two
  // drop-downs, so a swapped pair would still compile. BusquedaCodigo1 goes with the header boxes
  // and BusquedaCodigo2 with the cell editor txtEdit2. The pointers are good only while the form
  // lives.
  ControlesCabecera Controles() {
    return {&txtFields,          BusquedaCodigo1, txtEdit2,        TxtMarca_Nombre,
            TxtMarca_CodArtProv, BusquedaCodigo2, LblDescArticulo, ChkStockDeposito};
  }

  forms::ControlArray<forms::TextBox> txtFields;
  forms::TextBox *txtEdit2, *TxtMarca_Nombre, *TxtMarca_CodArtProv;
  forms::Label* LblDescArticulo;
  forms::CheckBox* ChkStockDeposito;
  BusquedaCodigo *BusquedaCodigo1, *BusquedaCodigo2;
};

class Campos : public BaseDatosPrueba {
 protected:
  // The order matters: the database and the session globals come first, then the lookup masks and
  // the presenter, then the form, and CamposCabecera last because it takes pointers to the form's
  // controls.
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    gUsuarioLogeado = QStringLiteral("ADMIN");
    gColorFondo = 0x00C0FFFF;
    gColorLetra = 0x00800000;
    Lib_ClsCons3::Libera();
    // The lookup masks as the program writes them at start-up.
    gConsulta().gRutaMascaraConsultas = dir_.filePath(QStringLiteral("consultas.qdx"));
    gConsulta().gUsarMascarasConsultas = true;
    GeneraMascarasDefault(gConsulta().gRutaMascaraConsultas);
    // The fixture keeps its own handle on the shared presenter, so a test can change the answer or
    // read the queries after it has been installed.
    p_ = std::make_shared<PresentadorPrueba>();
    Lib_ClsCons3::setPresentador(p_);
    // Stands in for the window's field validation. The value is logged before it is judged, so
    // refused ones appear in validados_ too. Only the exact text "99" is an error: "199" passes.
    v_.campoValida = [this](forms::TextBox& caja) {
      validados_ << caja.DataField() + QLatin1Char('=') + caja.Text();
      v_.estado.mHayError = caja.Text() == QLatin1String("99");
    };
    v_.Barra().SetConsultaVisible(true);
    f_ = std::make_unique<FormularioCampos>(v_);
    c_ = std::make_unique<CamposCabecera>(v_, f_->Controles());
    // The window's key preview and its CONSULTAR command.
    QObject::connect(f_.get(), &forms::Form::KeyDown, [this](int& k, int) {
      // TeclaParaBarra may hold a key back, and it may also copy text into the active box first,
      // so it has to run before the bar sees the key.
      if (c_->TeclaParaBarra(k)) v_.Barra().KeyAnalisis(k);
    });
    QObject::connect(&v_.Barra(), &UtilKor::click, [this](QString& tag) {
      if (tag == QLatin1String("CONSULTAR")) c_->cmdConsultar();
    });
    // These three handlers log the key codes that reach the boxes. A lookup that confirms its
    // choice shows up as code 13, Enter, for example "txtEdit2:13".
    QObject::connect(forms::Events(f_->txtEdit2), &forms::ControlEvents::KeyDown,
                     [this](int& k, int) { enters_ << QStringLiteral("txtEdit2:%1").arg(k); });
    QObject::connect(forms::Events(f_->TxtMarca_Nombre), &forms::ControlEvents::KeyDown,
                     [this](int& k, int) { enters_ << QStringLiteral("Marca:%1").arg(k); });
    QObject::connect(forms::Events(f_->TxtMarca_CodArtProv), &forms::ControlEvents::KeyDown,
                     [this](int& k, int) { enters_ << QStringLiteral("CodArtProv:%1").arg(k); });
    d_ = std::make_unique<forms::testing::FormDriver>(f_.get());
    // The tests start from a control that is not a header box.
    f_->ChkStockDeposito->setFocus();
    // Lets the pending focus events run now, so they do not mix with the first step of a test.
    QApplication::processEvents();
  }
  // Takes things down in the reverse order of their use: the driver and CamposCabecera both refer
  // to the form, so they go before it.
  void TearDown() override {
    d_.reset();
    c_.reset();
    // A Qt widget deletes its children. Without this the form would take the window's bar with it,
    // and v_ would be left with a dead one.
    v_.Barra().setParent(nullptr);
    f_.reset();
    Lib_ClsCons3::setPresentador(nullptr);
    Lib_ClsCons3::Libera();
    gUsuarioLogeado.clear();
    BaseDatosPrueba::TearDown();
  }
  forms::TextBox* caja(int i) const { return f_->txtFields(i); }
  // The next list lookup chooses the row holding texto; an empty text cancels it.
  void elige(const QString& texto) {
    // The text is captured by copy because the answer runs later, when a lookup opens. It stays in
    // force until the next call to elige. The first row whose joined cells contain the text wins,
    // whatever the case, so the text should single out one row.
    p_->lista = [texto](ListaConsulta& l) {
      for (int i = 0; !texto.isEmpty() && i < int(l.Filas().size()); ++i)
        if (l.Filas()[i].celdas.join(u'|').contains(texto, Qt::CaseInsensitive))
          return PresentadorPrueba::Elige(l, i);
      // Also reached when no row holds the text, so a misspelt choice looks to the test like a
      // cancelled lookup.
      l.Cancelar();
    };
  }
  // F5 pressed and released in the lookup it opens, as a user does: the key-up does not
  // come back to the window.
  void f5() {
    // The key goes to whichever widget has the focus, so a test must focus a box before calling
    // this.
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &abajo);
    QApplication::processEvents();
  }
  // A failed ASSERT in here leaves only this helper; the calling test is marked as failed but goes
  // on.
  void clicDerecho(int i) {
    ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(%1)").arg(i)));
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), caja(i)->mapToGlobal(QPointF(5, 5)),
                  Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(caja(i), &e);
  }

  VentanaPrueba v_;
  std::shared_ptr<PresentadorPrueba> p_;
  std::unique_ptr<FormularioCampos> f_;
  std::unique_ptr<CamposCabecera> c_;
  std::unique_ptr<forms::testing::FormDriver> d_;
  // Validations as "DataField=text" and keys as "box:code", both in the order they happened.
  QStringList validados_, enters_;
};

TEST_F(Campos, FocusColoursTheBoxAndOffersTheLookupOnlyWhereThereIsOne) {
  // The trailing blank is there on purpose: on focus the selection covers "12" and not the blank.
  caja(5)->SetText(QStringLiteral("12 "));
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(5)")));
  EXPECT_EQ(caja(5)->BackColor(), gColorFondo);
  EXPECT_EQ(caja(5)->ForeColor(), gColorLetra);
  EXPECT_TRUE(v_.Barra().ConsultaEnabled());
  EXPECT_EQ(caja(5)->SelText(), QStringLiteral("12"));
  EXPECT_EQ(v_.estado.mIndiceCampo, 5);
  EXPECT_EQ(c_->ControlActivo(), caja(5));

  caja(1)->SetText(QStringLiteral("00000012"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(1)")));
  // Losing the focus puts back black on white, whichever session colours were used on entry.
  EXPECT_EQ(caja(5)->BackColor(), 0xFFFFFF);
  EXPECT_EQ(caja(5)->ForeColor(), 0);
  EXPECT_FALSE(v_.Barra().ConsultaEnabled());
  EXPECT_TRUE(caja(1)->SelText().isEmpty());  // no lookup: the selection is left alone
  EXPECT_EQ(v_.estado.mIndiceCampo, 1);

  // The cell editor and the brand boxes are served by the lookup once they had the focus.
  ASSERT_TRUE(d_->Focus(QStringLiteral("TxtMarca_Nombre")));
  EXPECT_EQ(c_->ControlActivo(), f_->TxtMarca_Nombre);
}

// Enter in box 4 validates "3" and moves to box 5. There "99" is refused and the focus stays, but
// a refused value does not trap the user: a click elsewhere still leaves.
TEST_F(Campos, EnterValidatesOnceAndMovesOnARefusedValueKeepsTheFocus) {
  d_->Type(QStringLiteral("txtFields(4)"), QStringLiteral("3\r"));
  EXPECT_EQ(validados_, QStringList{QStringLiteral("IdMotivoStock=3")});
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(5)"));

  d_->Type(QStringLiteral("99\r"));
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(5)"));
  // Leaving it now does not validate it again; the refused value leaves all the same.
  d_->Click(QStringLiteral("txtFields(7)"));
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(7)"));
  // Two entries and not three: the click after the refused Enter did not validate "99" a second
  // time.
  EXPECT_EQ(validados_,
            (QStringList{QStringLiteral("IdMotivoStock=3"), QStringLiteral("IdDeposito=99")}));
}

// Guards the memory of "Enter has just validated this box". It must hold for that box and that
// moment only, or NUMERO, left with the mouse, and SUCURSAL, edited again afterwards, would escape
// validation.
TEST_F(Campos, LeavingWithTheMouseValidatesAlsoAfterEnterInAnotherBox) {
  d_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("1\r"));
  d_->Type(QStringLiteral("12"));             // into NUMERO, where Enter moved
  d_->Click(QStringLiteral("txtFields(0)"));  // back to the box Enter validated
  EXPECT_EQ(validados_, (QStringList{QStringLiteral("SUCURSAL=1"), QStringLiteral("NUMERO=12")}));
  d_->Type(QStringLiteral("99"));
  d_->Click(QStringLiteral("txtFields(7)"));
  EXPECT_EQ(validados_.last(), QStringLiteral("SUCURSAL=199"));
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(7)"));
}

TEST_F(Campos, TypedCharactersAreFilteredExceptInObservations) {
  const struct {
    const char* dataField;
    bool numerico;
    const char* tecleado;
    const char* queda;
  } casos[] = {
      {"NUMERO", true, "12a3", "123"},
      {"NUMERO", true, "1.5", "1,5"},
      {"NUMERO", false, "a.b", "a.b"},
      {"Observaciones", true, "a.b", "a.b"},  // "OBS" keeps what is typed
  };
  for (const auto& c : casos) {
    forms::TextBox* t = caja(1);
    // One box plays all the cases, so its field name and its Numerico property are set before
    // typing. The filter depends on both: "1.5" becomes "1,5" in a numeric NUMERO, while "a.b" is
    // kept when the field is not numeric or is Observaciones.
    t->SetDataField(QLatin1String(c.dataField));
    t->setProperty("Numerico", c.numerico);
    t->SetText(QString());
    d_->Type(QStringLiteral("txtFields(1)"), QLatin1String(c.tecleado));
    EXPECT_EQ(t->Text(), QLatin1String(c.queda)) << c.dataField << " " << c.tecleado;
  }
}

// A choice made by lookup counts like a typed value followed by Enter: the code is written,
// validated once, and the focus moves to the next box.
TEST_F(Campos, F5AndTheRightClickLookUpTheBoxTableAndConfirmTheChoice) {
  elige(QStringLiteral("Norte"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(5)")));
  f5();
  EXPECT_EQ(caja(5)->Text(), QStringLiteral("2"));
  EXPECT_EQ(validados_, QStringList{QStringLiteral("IdDeposito=2")});
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(6)"));

  elige(QStringLiteral("Consumo interno"));
  clicDerecho(4);
  EXPECT_EQ(caja(4)->Text(), QStringLiteral("3"));
  EXPECT_EQ(validados_.last(), QStringLiteral("IdMotivoStock=3"));

  // Closed without a choice: nothing written, nothing validated.
  elige(QString());
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(5)")));
  // Cleared after the focus change, because leaving the previous box may validate it and that
  // entry is not part of this check.
  validados_.clear();
  f5();
  EXPECT_EQ(caja(5)->Text(), QStringLiteral("2"));
  EXPECT_TRUE(validados_.isEmpty());

  // A box without a lookup: the bar does not offer it and a right click does nothing.
  const int listas = int(p_->sentencias.size());
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(1)")));
  validados_.clear();
  f5();
  clicDerecho(1);
  // The number of queries has not grown, so neither F5 nor the right click opened a lookup.
  EXPECT_EQ(p_->sentencias.size(), listas);
  EXPECT_TRUE(validados_.isEmpty());
}

TEST_F(Campos, TheDatePickerIsHandedTheDateItChoseLastTime) {
  QStringList propuestas;
  const auto contesta = [&](const QDate& fecha) {
    // The picker is modal and F5 does not return until it closes, so the answer is queued
    // beforehand and runs inside the dialog's own event loop. The date is copied because the
    // parameter is gone by then.
    QTimer::singleShot(10, [&, fecha] {
      auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialogo, nullptr);
      auto* calendario = dialogo->findChild<QCalendarWidget*>();
      propuestas << calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
      // An invalid QDate stands for the user cancelling.
      if (fecha.isValid()) {
        calendario->setSelectedDate(fecha);
        dialogo->accept();
      } else {
        dialogo->reject();
      }
    });
  };
  // The window is active again once the picker closed, as the desktop does it.
  const auto reactiva = [this] {
    f_->activateWindow();
    QApplication::processEvents();
  };
  contesta(QDate(2026, 3, 15));
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(3)")));
  f5();
  EXPECT_EQ(caja(3)->Text(), QStringLiteral("15/03/2026"));
  EXPECT_EQ(validados_, QStringList{QStringLiteral("FECHA=15/03/2026")});
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(4)"));
  reactiva();

  caja(3)->SetText(QStringLiteral("01/01/2027"));
  contesta(QDate());  // cancelled: the box keeps its date
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(3)")));
  f5();
  EXPECT_EQ(caja(3)->Text(), QStringLiteral("01/01/2027"));
  // Still only the first choice: cancelling the second picker validated nothing.
  EXPECT_EQ(validados_.filter(QStringLiteral("FECHA")).size(), 1);
  ASSERT_EQ(propuestas.size(), 2);
  // The second picker opened on the date chosen the first time, not on the 01/01/2027 that the box
  // held.
  EXPECT_EQ(propuestas[1], QStringLiteral("15/03/2026"));
}

TEST_F(Campos, TheGridArticleLookupKeepsToTheHeaderDepositAndEmptiesTheEditorOnCancel) {
  caja(5)->SetText(QStringLiteral("1"));
  f_->ChkStockDeposito->SetValue(1);
  f_->txtEdit2->SetText(QStringLiteral("tor"));
  // Names the control the lookup serves without moving the real focus there.
  c_->PonControlActivo(f_->txtEdit2);
  elige(QStringLiteral("101"));
  c_->cmdConsultar();
  ASSERT_FALSE(p_->sentencias.isEmpty());
  // Deposit "1" from box 5 is padded on the left to four characters for the comparison, and
  // articles with no deposit are let in as well.
  EXPECT_TRUE(p_->sentencias.last().contains(
      QStringLiteral("(Deposito = '   1' OR Deposito = '' OR Deposito IS NULL)")))
      << p_->sentencias.last().toStdString();
  EXPECT_EQ(f_->txtEdit2->Text(), QStringLiteral("101"));
  EXPECT_TRUE(f_->txtEdit2->isVisible());
  EXPECT_EQ(enters_, QStringList{QStringLiteral("txtEdit2:13")});

  elige(QString());
  c_->cmdConsultar();
  // Unlike a header box, which keeps its value on cancel, the cell editor is emptied. No Enter
  // follows, so enters_ stays at one.
  EXPECT_TRUE(f_->txtEdit2->Text().isEmpty());
  EXPECT_EQ(enters_.size(), 1);
}

TEST_F(Campos, TheBrandPanelLookupsFillTheirBoxesAndConfirmThem) {
  elige(QStringLiteral("Acme"));
  c_->PonControlActivo(f_->TxtMarca_Nombre);
  c_->cmdConsultar();
  EXPECT_EQ(f_->TxtMarca_Nombre->Text(), QStringLiteral("Acme Herramientas"));
  EXPECT_EQ(enters_, QStringList{QStringLiteral("Marca:13")});

  elige(QString());  // no brand chosen: the typed one stays
  f_->TxtMarca_Nombre->SetText(QStringLiteral("Acme"));
  c_->cmdConsultar();
  EXPECT_EQ(f_->TxtMarca_Nombre->Text(), QStringLiteral("Acme"));

  // The article is taken from the demo data and not written into the test. Its id is trimmed for
  // the search, as the later query also strips leading blanks.
  const QVariant articulo =
      valor(QStringLiteral("SELECT IDARTICULO FROM STK_MA_ARTICULOS WHERE DescMarca = 'Acme "
                           "Herramientas' AND CodigoArtProveedor IS NOT NULL ORDER BY IDARTICULO"));
  ASSERT_TRUE(articulo.isValid()) << "the demo has an Acme article with a supplier code";
  const QString codigo = articulo.toString().trimmed();
  f_->TxtMarca_Nombre->SetText(QStringLiteral("Acme Herramientas"));
  elige(codigo);
  c_->PonControlActivo(f_->TxtMarca_CodArtProv);
  c_->cmdConsultar();
  // The brand in the first box narrows the article lookup of the second.
  EXPECT_TRUE(p_->sentencias.last().contains(QStringLiteral("DescMarca = 'Acme Herramientas'")))
      << p_->sentencias.last().toStdString();
  // The box receives the supplier's code of the chosen article, not the article id used to pick
  // the row.
  EXPECT_EQ(f_->TxtMarca_CodArtProv->Text(),
            valor(QStringLiteral("SELECT CodigoArtProveedor FROM V_MA_ARTICULOS WHERE "
                                 "LTRIM(IDARTICULO) = '%1'")
                      .arg(codigo))
                .toString());
  EXPECT_FALSE(f_->LblDescArticulo->Caption().isEmpty());
  EXPECT_EQ(enters_.last(), QStringLiteral("CodArtProv:13"));
}

// Covers both ways out of the drop-down: a choice, which ends as Enter does with the code "3" in
// the box, and the loss of focus, which only closes it.
TEST_F(Campos, ACodeChosenInTheDropDownIsTrimmedValidatedAndTheDropDownCloses) {
  d_->Type(QStringLiteral("txtFields(4)"), QStringLiteral("consumo"));
  ASSERT_TRUE(f_->BusquedaCodigo1->isVisible());
  ASSERT_EQ(f_->BusquedaCodigo1->LstBusqueda->count(), 1);
  d_->Press(40);  // down into the list
  d_->Type(QStringLiteral("\r"));
  EXPECT_FALSE(f_->BusquedaCodigo1->isVisible());
  EXPECT_EQ(caja(4)->Text(), QStringLiteral("3"));
  EXPECT_EQ(validados_, QStringList{QStringLiteral("IdMotivoStock=3")});
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(5)"));

  // Leaving the drop-down for another control closes it and gives the box its focus back.
  d_->Type(QStringLiteral("txtFields(4)"), QStringLiteral("x"));
  ASSERT_TRUE(f_->BusquedaCodigo1->isVisible());
  // The focus is asked for on another box but ends up back on box 4, the one the drop-down was
  // serving.
  f_->TxtMarca_Nombre->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(f_->BusquedaCodigo1->isVisible());
  EXPECT_EQ(d_->Focused(), QStringLiteral("txtFields(4)"));
}

// The voucher picker answering with a number and complement, or cancelled (empty number).
class SelectorPrueba : public vgrid::SelectorComprobantes {
 public:
  // The list of types is held by reference, so it must outlive the picker. The test uninstalls the
  // picker before its list goes.
  SelectorPrueba(QStringList& tipos, QString numero, QString complemento)
      : tipos_(tipos), numero_(std::move(numero)), complemento_(std::move(complemento)) {}
  // Answers through the reference parameters at once, with no dialog. The type asked for is logged
  // even when the answer is a cancel.
  void Muestra(const QString& TC, const QString&, QString& NroComprobante, QString& IdComplemento,
               QString&) override {
    tipos_ << TC;
    NroComprobante = numero_;
    IdComplemento = complemento_;
  }

 private:
  QStringList& tipos_;
  QString numero_, complemento_;
};

TEST_F(Campos, AVoucherLookupFillsTheNumberBoxes) {
  v_.AgregaTipo(QStringLiteral("RM"), QStringLiteral("REMITO"));
  // Box 1 has no lookup of its own; this tag turns it into a voucher lookup for the test.
  caja(1)->SetTag(QStringLiteral("COMPROBANTES"));
  c_->PonControlActivo(caja(1));
  QStringList tipos;
  const struct {
    const char *numero, *complemento, *sucursal, *letra;
    bool valida;
  } casos[] = {
      {"000100000012X", "1", "0001", "X", true},  // a stored voucher: brought up
      {"000200000034A", "0", "0002", "A", false},
      {"", "", "0002", "A", false},  // cancelled: the boxes keep their number
  };
  // The number is split by position: "000100000012X" gives branch 0001, number 00000012 and letter
  // X. Complement "1" leads to one validation and "0" to none. The rounds depend on each other,
  // since the cancelled third expects the values left by the second.
  for (const auto& c : casos) {
    vgrid::InstalaSelectorComprobantes(std::make_unique<SelectorPrueba>(
        tipos, QLatin1String(c.numero), QLatin1String(c.complemento)));
    validados_.clear();
    c_->cmdConsultar();
    EXPECT_EQ(caja(0)->Text(), QLatin1String(c.sucursal)) << c.numero;
    EXPECT_EQ(caja(2)->Text(), QLatin1String(c.letra)) << c.numero;
    EXPECT_EQ(validados_.size(), c.valida ? 1 : 0) << c.numero;
  }
  // The installed picker still refers to the local list of types, so it is removed before the test
  // ends.
  vgrid::InstalaSelectorComprobantes(nullptr);
  EXPECT_EQ(caja(1)->Text(), QStringLiteral("00000034"));
  EXPECT_EQ(validados_.size(), 0);
  EXPECT_EQ(tipos, QStringList(3, QStringLiteral("RM")));
}

TEST_F(Campos, WithADropDownOpenOnlyF5GoesOnWithTheTextOfTheOpenOne) {
  // The two drop-downs get different texts so that the result shows which one was read: the
  // visible second, not the hidden first.
  f_->BusquedaCodigo1->TextoIngresado = QStringLiteral("cabecera");
  f_->BusquedaCodigo2->TextoIngresado = QStringLiteral("torn");
  f_->BusquedaCodigo2->setVisible(true);
  c_->PonControlActivo(f_->txtEdit2);
  // 113 is F2. It is held back while a drop-down is open, and the editor is not touched.
  EXPECT_FALSE(c_->TeclaParaBarra(113));
  EXPECT_TRUE(f_->txtEdit2->Text().isEmpty());
  // 116 is F5. The text typed so far moves into the active box before the key goes on, so the
  // lookup can start from it.
  EXPECT_TRUE(c_->TeclaParaBarra(116));
  EXPECT_EQ(f_->txtEdit2->Text(), QStringLiteral("torn"));
  f_->BusquedaCodigo2->setVisible(false);
  EXPECT_TRUE(c_->TeclaParaBarra(113));  // nothing open: every key goes to the bar
}

}  // namespace
