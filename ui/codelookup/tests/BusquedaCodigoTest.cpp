// The lookup laid over a host's text box, driven as a user would: typing, arrows, Enter,
// Esc, the calendar and a direct addition, on a real embedded database.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>

#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "ui/codelookup/ActivaBusquedaCodigo.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/codelookup/tests/BaseBusqueda.h"
#include "ui/common/EstiloFormulario.h"

namespace {

// A voucher header with two code fields and a date, hosting the lookup as the stock voucher
// window does.
class Anfitrion : public forms::Form {
 public:
  // Wires the two halves of the lookup's contract. A key released in a field passes the connection
  // string and the text to the lookup and calls ActivaBusquedaCodigo; CodigoSeleccionado brings
  // the chosen code back to the field that asked for it. The handlers reach BusquedaCodigo1
  // through this when an event arrives, so it can be created after the fields.
  explicit Anfitrion(const QString& cadena) : cadena_(cadena) {
    setObjectName(QStringLiteral("FrmAnfitrion"));
    resize(520, 330);
    setWindowTitle(QStringLiteral("Comprobante de stock"));
    auto* marco = new forms::Frame(QStringLiteral("Encabezado"), this, QStringLiteral("Frame1"));
    marco->setGeometry(10, 10, 500, 110);
    // The Tag is the name given to the catalogue: two tables searched as lists and FECHA, which
    // shows the calendar.
    const char* tags[] = {"V_TA_MotivoStock", "V_TA_Deposito", "FECHA"};
    const char* rotulos[] = {"Motivo", "Depósito", "Fecha"};
    for (int i = 0; i < 3; ++i) {
      auto* l = new forms::Label(QString::fromUtf8(rotulos[i]), marco, QStringLiteral("Label1"));
      l->setGeometry(10, 20 + 28 * i, 70, 22);
      auto* t = new forms::TextBox(marco, QStringLiteral("txtFields"));
      // The three boxes share one name and differ by Index; the tests address them as
      // "txtFields(0)" to "txtFields(2)".
      t->setProperty("Index", i);
      t->setProperty("orvArrayMember", true);
      t->SetTag(QString::fromLatin1(tags[i]));
      t->setGeometry(90, 20 + 28 * i, i == 2 ? 100 : 150, 22);
      campos[i] = t;
      // KeyDown comes before the key changes the box, so CodigoAnt keeps the text as it was before
      // the key.
      connect(forms::Events(t), &forms::ControlEvents::KeyDown, this,
              [this, t](int&, int) { BusquedaCodigo1->CodigoAnt = t->Text(); });
      connect(forms::Events(t), &forms::ControlEvents::KeyUp, this, [this, t](int& k, int) {
        // Remembers which field the answer belongs to, since one lookup serves all three.
        actual_ = t;
        BusquedaCodigo1->SetgConnString(cadena_);
        BusquedaCodigo1->Buscar = t->Text();
        ActivaBusquedaCodigo(BusquedaCodigo1, t, k, QStringLiteral("0"));
      });
    }
    BusquedaCodigo1 = new BusquedaCodigo(this, QStringLiteral("BusquedaCodigo1"));
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoSeleccionado, this, [this] {
      // Counted before the check on the field, so the tests see each report of the lookup,
      // including the empty one of Esc.
      ++elegidos;
      if (!actual_) return;
      // Codes are stored padded on the left: "   5" reaches the field as "5".
      actual_->SetText(BusquedaCodigo1->codigo.trimmed());
      actual_->setFocus();
      BusquedaCodigo1->hide();
    });
  }
  BusquedaCodigo* BusquedaCodigo1 = nullptr;
  forms::TextBox* campos[3] = {};
  int elegidos = 0;

 private:
  QString cadena_;
  forms::TextBox* actual_ = nullptr;
};

class BusquedaCodigoEnCampo : public BaseBusqueda {
 protected:
  void SetUp() override {
    BaseBusqueda::SetUp();
    // Seven motives with codes 1 to 7, chosen to cover mixed capitals, shared words and a literal
    // "%". The task row belongs to ADMIN, the user BaseBusqueda logs in, and lets him add motives
    // directly.
    sql(QStringLiteral(
        "INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION) VALUES ('   1','AJUSTE "
        "POSITIVO'), "
        "('   2','AJUSTE NEGATIVO'), ('   3','Rotura'), ('   4','Vencimiento'), "
        "('   5','Ajuste por inventario'), ('   6','Descuento 100%'), ('   7','100 unidades');"
        "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'D010301')"));
    host_ = std::make_unique<Anfitrion>(cadena_);
    driver_ = std::make_unique<forms::testing::FormDriver>(host_.get());
  }
  // Undone in reverse order: the driver works on the form it was given, and the form's lookup uses
  // the database that the base class cleans up.
  void TearDown() override {
    driver_.reset();
    host_.reset();
    BaseBusqueda::TearDown();
  }
  QStringList lineas() const {
    QStringList out;
    // A line of the list holds more than the description, so its first 30 characters are taken and
    // trimmed.
    for (int i = 0; i < lista()->count(); ++i) out << lista()->item(i)->text().left(30).trimmed();
    return out;
  }
  QListWidget* lista() const { return host_->BusquedaCodigo1->LstBusqueda; }
  std::unique_ptr<Anfitrion> host_;
  std::unique_ptr<forms::testing::FormDriver> driver_;
};

TEST_F(BusquedaCodigoEnCampo, TipearListaEnOrdenYEnterEnUnaLineaDevuelveSuCodigo) {
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("aj"));
  ASSERT_TRUE(host_->BusquedaCodigo1->isVisible());
  // The order ignores capitals: "por" falls between "NEGATIVO" and "POSITIVO". Ordered by
  // character codes, the line in small letters would come last.
  EXPECT_EQ(lineas(), QStringList({"AJUSTE NEGATIVO", "Ajuste por inventario", "AJUSTE POSITIVO"}));
  EXPECT_EQ(driver_->Text(QStringLiteral("TxtBusqueda")), QStringLiteral("aj"));
  driver_->Screenshot(QStringLiteral("busqueda-codigo-lista"));
  driver_->Press(40);  // Down: the list, first line
  driver_->Press(40);
  EXPECT_EQ(driver_->Text(QStringLiteral("TxtBusqueda")), QStringLiteral("Ajuste por inventario"));
  EXPECT_EQ(lista()->count(), 3);  // the line written into the box searched nothing
  driver_->Type(QStringLiteral("\r"));
  EXPECT_FALSE(host_->BusquedaCodigo1->isVisible());
  // The second Down reached the second line, "Ajuste por inventario", whose code is 5.
  EXPECT_EQ(host_->campos[0]->Text(), QStringLiteral("5"));
}

TEST_F(BusquedaCodigoEnCampo, PalabrasEnOrdenYComodinesDelUsuarioLiterales) {
  // The blank becomes "%", so the pattern is "%aj%pos%" and, of the three adjustments, only the
  // positive one has "pos" after "aj".
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("aj pos"));
  EXPECT_EQ(lineas(), QStringList({"AJUSTE POSITIVO"}));
  driver_->Press(27);
  // Searched as "%100[%]%", this finds "Descuento 100%" and leaves out "100 unidades", which an
  // unescaped "%" would also match.
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("100%"));
  EXPECT_EQ(lineas(), QStringList({"Descuento 100%"}));
}

TEST_F(BusquedaCodigoEnCampo, EnterConTextoDevuelveLoTipeadoYEscUnaVezVacio) {
  // With no line chosen, Enter returns the typed text itself. It counts as one selection, and the
  // next one counted is that of Esc.
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("7\r"));
  EXPECT_EQ(host_->campos[0]->Text(), QStringLiteral("7"));
  EXPECT_EQ(host_->elegidos, 1);
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("x"));
  ASSERT_TRUE(host_->BusquedaCodigo1->isVisible());
  driver_->Press(27);
  EXPECT_FALSE(host_->BusquedaCodigo1->isVisible());
  EXPECT_EQ(host_->campos[0]->Text(), QString());
  EXPECT_EQ(host_->elegidos, 2);  // Esc reports the empty code once
}

TEST_F(BusquedaCodigoEnCampo, UnaAltaDirectaApareceEnLaBusquedaSiguiente) {
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("Merma natural"));
  EXPECT_TRUE(lineas().isEmpty());
  EXPECT_TRUE(host_->BusquedaCodigo1->imgMas->isVisible());
  // The answer has to be registered before the key that raises the question; 6 is the Yes of a
  // message box.
  driver_->Boxes().expectMsgBox(6, QStringLiteral("Desea dar de alta un registro nuevo?"));
  driver_->Type(QStringLiteral("\r"));
  // The seeded codes end at 7, so the new row gets 8; the field shows it trimmed while the table
  // keeps "   8".
  EXPECT_EQ(host_->campos[0]->Text(), QStringLiteral("8"));
  EXPECT_EQ(filas(QStringLiteral(
                "SELECT RTRIM(DESCRIPCION) FROM V_TA_MOTIVOSTOCK WHERE IDMOTIVOSTOCK = '   8'")),
            QStringLiteral("Merma natural"));
  // Empties the field first, so that the new search is for "merma" alone and not for text added to
  // the code 8.
  host_->campos[0]->SetText(QString());
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("merma"));
  EXPECT_EQ(lineas(), QStringList({"Merma natural"}));
}

// The plus button is pressed although the list already has the motive. The notice appears, the
// seven rows stay as they were and the lookup remains open for another choice.
TEST_F(BusquedaCodigoEnCampo, UnaDescripcionRepetidaSeAvisaYNoSeGraba) {
  driver_->Type(QStringLiteral("txtFields(0)"), QStringLiteral("Rotura"));
  driver_->Boxes().expectMsgBox(1, QStringLiteral("ya existe"));
  host_->BusquedaCodigo1->imgMas->Click();
  EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_MOTIVOSTOCK")), QStringLiteral("7"));
  EXPECT_TRUE(host_->BusquedaCodigo1->isVisible());
}

TEST_F(BusquedaCodigoEnCampo, ElCalendarioDevuelveLaFechaDiaPrimero) {
  driver_->Type(QStringLiteral("txtFields(2)"), QStringLiteral("1"));
  BusquedaCodigo* b = host_->BusquedaCodigo1;
  ASSERT_TRUE(b->isVisible());
  EXPECT_TRUE(b->Calendar->isVisible());
  EXPECT_FALSE(b->LstBusqueda->isVisible());
  driver_->Choose(QStringLiteral("CmbAño"), QStringLiteral("2024"));
  driver_->Choose(QStringLiteral("CmbMes"), QStringLiteral("Marzo"));
  // The columns start on Sunday: index 0 would be a Sunday, so a Friday the 1st falls on index 5.
  EXPECT_EQ(b->OptDia[5]->text(), QStringLiteral("1"));  // 1 March 2024 is a Friday
  // Index 9 is four days after index 5, the 5th of March. The day comes back with two digits and
  // the month without a leading zero.
  driver_->DblClick(QStringLiteral("OptDia(9)"));
  EXPECT_EQ(host_->campos[2]->Text(), QStringLiteral("05/3/2024"));
}

TEST_F(BusquedaCodigoEnCampo, ElCalendarioSeArmaConLaPrimeraFechaYConElEstiloDelFormulario) {
  // Styled before any search, while the lookup is hidden and its calendar does not exist, which is
  // the case the checks below depend on.
  AplicaEstiloFormulario(host_.get(), true);
  BusquedaCodigo* b = host_->BusquedaCodigo1;
  driver_->Type(QStringLiteral("txtFields(1)"), QStringLiteral("a"));
  ASSERT_TRUE(b->isVisible());
  EXPECT_EQ(b->Calendar, nullptr);  // a list: no calendar yet
  // The search box shows in the style's font, bold, though it was styled while hidden.
  EXPECT_EQ(b->TxtBusqueda->font().family(), b->LstBusqueda->font().family());
  EXPECT_EQ(b->TxtBusqueda->font().pointSizeF(), b->LstBusqueda->font().pointSizeF());
  EXPECT_TRUE(b->TxtBusqueda->font().bold());
  // and black on white, not in the theme's colours
  EXPECT_EQ(b->TxtBusqueda->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(b->TxtBusqueda->palette().color(QPalette::Text), QColor(Qt::black));
  driver_->Press(27);
  // The first date search builds the calendar, after the form was styled, so its controls have to
  // receive the style at that moment.
  driver_->Type(QStringLiteral("txtFields(2)"), QStringLiteral("1"));
  ASSERT_NE(b->Calendar, nullptr);
  EXPECT_TRUE(b->Calendar->isVisible());
  // The day buttons took the font the form's other controls took when it was styled.
  const QFont estilo = b->LstBusqueda->font();
  EXPECT_EQ(b->OptDia[0]->font().family(), estilo.family());
  EXPECT_EQ(b->OptDia[0]->font().pointSizeF(), estilo.pointSizeF());
  EXPECT_TRUE(b->OptDia[0]->font().bold());
  // The month box does follow the theme's input colour, unlike the search box.
  EXPECT_EQ(b->CmbMes->palette().color(QPalette::Base), PaletaDeTema(TemaActual()).fondoEntrada);
}

TEST_F(BusquedaCodigoEnCampo, UnaFechaTipeadaMueveElCalendario) {
  BusquedaCodigo* b = host_->BusquedaCodigo1;
  // Nine characters set by program, then the caret placed after the ninth, so that the one typed
  // key completes the date "15/08/2023".
  host_->campos[2]->SetText(QStringLiteral("15/08/202"));
  driver_->Focus(QStringLiteral("txtFields(2)"));
  host_->campos[2]->SetSelStart(9);
  driver_->Type(QStringLiteral("3"));
  ASSERT_TRUE(b->Calendar->isVisible());
  EXPECT_EQ(b->CmbMes->Text(), QStringLiteral("Agosto"));
  EXPECT_EQ(b->CmbAño->Text(), QStringLiteral("2023"));
  // IndCaption gives the position of the button whose caption is 15, since a day's index depends
  // on the weekday its month starts on.
  EXPECT_TRUE(b->OptDia[size_t(b->IndCaption(QStringLiteral("15")))]->isChecked());
  driver_->Type(QStringLiteral("\r"));
  EXPECT_EQ(host_->campos[2]->Text(), QStringLiteral("15/08/2023"));
}

TEST_F(BusquedaCodigoEnCampo, TeclasQueNoBuscanYTablasSinBusqueda) {
  driver_->Focus(QStringLiteral("txtFields(0)"));
  // The arrows left, up and right, then Enter and Tab: keys that leave a field or move within it
  // must not open the lookup.
  for (int k : {37, 38, 39, 13, 9}) driver_->Press(k);
  EXPECT_FALSE(host_->BusquedaCodigo1->isVisible());
  // No rule of the catalogue accepts ZONA, by name or by prefix, so the definition is not
  // available. The Tag must come out of the attempt unchanged.
  host_->campos[1]->SetTag(QStringLiteral("ZONA"));
  driver_->Type(QStringLiteral("txtFields(1)"), QStringLiteral("a"));
  EXPECT_FALSE(host_->BusquedaCodigo1->isVisible());
  EXPECT_EQ(host_->campos[1]->Tag(), QStringLiteral("ZONA"));
}

TEST_F(BusquedaCodigoEnCampo, SeColocaSobreElCampoConElDesplazamientoDelMarco) {
  driver_->Type(QStringLiteral("txtFields(1)"), QStringLiteral("a"));
  BusquedaCodigo* b = host_->BusquedaCodigo1;
  ASSERT_TRUE(b->isVisible());
  // mapTo adds the frame's offset: the second field is at (90, 48) inside a frame at (10, 10), so
  // the lookup goes to x 100 and y 57.
  const QPoint campo = host_->campos[1]->mapTo(host_.get(), QPoint(0, 0));
  EXPECT_EQ(b->x(), campo.x());
  EXPECT_EQ(b->y(), campo.y() - 1);  // 20 twips above
  // Twips at 15 to the pixel: 3900 are 260 pixels. The height is ten times that of the field, 220
  // for one of 22.
  EXPECT_EQ(b->width(), 3900 / 15);
  EXPECT_EQ(b->height(), host_->campos[1]->height() * 10);
}

TEST_F(BusquedaCodigoEnCampo, LaBusquedaDeArticulosSeApagaConSuAjuste) {
  sql(
      QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', "
                     "'DeshabilitaBusquedaCodigoArt', 'si')"));
  BusquedaCodigo b;
  b.SetgConnString(cadena_);
  EXPECT_FALSE(b.BusquedaDisponible(QStringLiteral("V_MA_ARTICULOS")));
  // The setting switches off the article lookup alone: the general flag stays false, and
  // MA_ARTICULOS remains available because the catalogue sets esArticulos just for V_MA_ARTICULOS.
  EXPECT_TRUE(b.DeshabilitarBCArticulos);
  EXPECT_FALSE(b.DeshabilitarBCTodos);
  EXPECT_TRUE(b.BusquedaDisponible(QStringLiteral("MA_ARTICULOS")));
  // A key that is not in the configuration reads as one blank, not as an empty text.
  EXPECT_EQ(b.sp_Cfg(QStringLiteral("NoExiste")), QStringLiteral(" "));
}

TEST_F(BusquedaCodigoEnCampo, CienLineasComoMaximoYElCodigoLargoVuelveEntero) {
  QStringList filas;
  // 120 articles, 20 above kFilasBusqueda, so the search for "artic" meets the limit.
  for (int i = 1; i <= 120; ++i)
    filas << QStringLiteral("('%1','Articulo %2', 0)")
                 .arg(QString::number(i).rightJustified(25, u' '))
                 .arg(i);
  filas << QStringLiteral("('ABCDEFGHIJKLMNOPQRST', 'Especial', 0)");
  sql(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Suspendido) VALUES ") +
      filas.join(u','));
  BusquedaCodigo b;
  b.SetgConnString(cadena_);
  ASSERT_TRUE(b.BusquedaDisponible(QStringLiteral("V_MA_ARTICULOS")));
  b.TxtBusqueda->SetText(QStringLiteral("artic"));
  EXPECT_EQ(b.LstBusqueda->count(), 100);
  b.TxtBusqueda->SetText(QStringLiteral("articulo 11"));  // a capped result is asked again
  // Articles 11 and 110 to 119 contain "11" after the word: eleven rows.
  EXPECT_EQ(b.LstBusqueda->count(), 11);
  b.TxtBusqueda->SetText(QStringLiteral("articulo 119"));
  EXPECT_EQ(b.LstBusqueda->count(), 1);
  b.TxtBusqueda->SetText(QStringLiteral("especial"));
  ASSERT_EQ(b.LstBusqueda->count(), 1);
  b.LstBusqueda->setCurrentRow(0);
  b.ObtieneCodigo(false);
  EXPECT_EQ(b.codigo, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));  // not only its last 15
}

// Five frames between the box and the form: the offsets of the four nearest count.
TEST_F(BusquedaCodigoEnCampo, F5ColocaConLosCuatroMarcosMasCercanos) {
  forms::Form forma;
  forma.resize(600, 400);
  QWidget* padre = &forma;
  // Each frame is the parent of the next, with x offsets from 10 on the outside to 14 on the
  // inside and a y offset of 5 in each.
  for (int i = 0; i < 5; ++i) {
    auto* f = new forms::Frame(QString(), padre, QStringLiteral("Marco"));
    f->setGeometry(10 + i, 5, 500 - 20 * i, 300 - 20 * i);
    padre = f;
  }
  auto* caja = new forms::TextBox(padre, QStringLiteral("Caja"));
  caja->setGeometry(30, 45, 120, 21);
  caja->SetTag(QStringLiteral("Vt_TA_Cpte"));
  auto* b = new BusquedaCodigo(&forma, QStringLiteral("BusquedaCodigo2"));
  b->SetgConnString(cadena_);
  forms::testing::FormDriver driver(&forma);
  // F5 is key 116 and opens the lookup without any text being typed.
  int f5 = 116;
  ActivaBusquedaCodigo(b, caja, f5, QStringLiteral("0"));
  ASSERT_TRUE(b->isVisible());
  // The lookup searches V_TA_Cpte for a box tagged "Vt_TA_Cpte", and the Tag itself is not
  // rewritten.
  EXPECT_EQ(b->Tabla(), QStringLiteral("V_TA_Cpte"));
  EXPECT_EQ(caja->Tag(), QStringLiteral("Vt_TA_Cpte"));
  EXPECT_EQ(b->x(), 30 + 14 + 13 + 12 + 11);  // not the outermost frame's 10
  // Four offsets of 5, less the pixel that places the lookup slightly above the box: 45 + 20 - 1 =
  // 64.
  EXPECT_EQ(b->y(), 45 + 4 * 5 - 1);
  b->move(0, 0);
  ActivaBusquedaCodigo(b, caja, f5, QStringLiteral("1"));  // F5 places it again
  // With "1" as the last argument the frames' offsets are not added, and the box's own x of 30 is
  // used.
  EXPECT_EQ(b->x(), 30);
}

TEST_F(BusquedaCodigoEnCampo, UnaCadenaSinBaseDeDatosMuestraElErrorYNoBusca) {
  BusquedaCodigo b;
  b.SetgConnString(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;"));
  driver_->Boxes().expectMsgBox(3, QStringLiteral("Ha ocurrido el Siguiente Error ("));
  // The definition comes from the name without any database, so the lookup counts as available
  // even though the connection failed. Typing afterwards has to leave the list empty.
  EXPECT_TRUE(b.BusquedaDisponible(QStringLiteral("V_TA_MotivoStock")));
  EXPECT_FALSE(b.ConexionAbierta());
  b.TxtBusqueda->SetText(QStringLiteral("aj"));
  EXPECT_EQ(b.LstBusqueda->count(), 0);
}

TEST_F(BusquedaCodigoEnCampo, LaFechaSeTipeaEnLaMascara) {
  // The first digit goes to the field and opens the calendar; the keys typed after it go to the
  // search box.
  driver_->Type(QStringLiteral("txtFields(2)"), QStringLiteral("1"));
  ASSERT_TRUE(host_->BusquedaCodigo1->Calendar->isVisible());
  // The mask drops the "x" and supplies the slashes: "1" followed by "5x082023" reads 15/08/2023.
  driver_->Type(QStringLiteral("5x082023"));
  EXPECT_EQ(driver_->Text(QStringLiteral("TxtBusqueda")), QStringLiteral("15/08/2023"));
  EXPECT_EQ(host_->BusquedaCodigo1->CmbMes->Text(), QStringLiteral("Agosto"));
  driver_->Type(QStringLiteral("\r"));
  EXPECT_EQ(host_->campos[2]->Text(), QStringLiteral("15/08/2023"));
}

}  // namespace

namespace {

// A click in the search box leaves the caret where it was and drops the selection.
TEST(BusquedaCodigoRaton, UnClicEnLaCajaDejaElCursorYQuitaLaSeleccion) {
  BusquedaCodigo b(nullptr, QStringLiteral("BusquedaCodigo1"));
  b.show();
  b.TxtBusqueda->SetText(QStringLiteral("TORNILLO"));
  // Selects four characters from position 2, which leaves the caret at 6, well away from the point
  // clicked.
  b.TxtBusqueda->setSelection(2, 4);
  const int antes = b.TxtBusqueda->cursorPosition();
  // Sent straight to the box at its left edge, where a plain text box would move the caret to the
  // nearest character.
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(b.TxtBusqueda, &clic);
  EXPECT_FALSE(b.TxtBusqueda->hasSelectedText());
  EXPECT_EQ(b.TxtBusqueda->cursorPosition(), antes);
}

}  // namespace
