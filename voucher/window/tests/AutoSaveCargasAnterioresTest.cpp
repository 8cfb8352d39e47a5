/*
 * Tests the replacement of the voucher on screen by an archived auto-save entry. The fixture
 * stands in for the file dialog and for the field validation, and produces an archive through the
 * real GrabaAutosave and ArchivaAutosave. Each attempt scripts its message boxes first, sets what
 * the selector will answer, and then calls InsertaDesdeCargasAnteriores. One test follows a load
 * that is accepted but loses a line; the other goes through four ways of ending without a load,
 * after which the window must be unchanged.
 */
#include "voucher/window/tests/AutoSavePrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/vb/RuntimeError.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/ValidacionCampos.h"
#include "voucher/window/CargasAnteriores.h"

#include <QDir>
#include <QFileInfo>

namespace {

using autosave_prueba::LlenaEntrada;
using autosave_prueba::MismaEntrada;
using vwin::testing::VentanaPrueba;
namespace col = stock::col;

// Keeps the arguments it was called with for later checks and answers with elegido; while a test
// has not set elegido, it plays a cancelled dialog.
class SelectorPrueba : public vwin::SelectorCargas {
 public:
  QString EligeArchivo(const QString& t, const QString& c, const QString& f) override {
    // Counted before the possible error, so a failing dialog counts as opened too.
    ++veces;
    titulo = t, carpeta = c, filtro = f;
    // The text of this error is expected again after "Detalle:" in the box shown to the operator.
    if (falla) vb::Raise(76, QStringLiteral("No se encontró la ruta de acceso"));
    return elegido;
  }
  QString elegido, titulo, carpeta, filtro;
  bool falla = false;
  int veces = 0;
};

// Refuses the article BORRADO and marks each line it accepts.
class ValidacionPrueba : public ValidacionCampos {
 public:
  explicit ValidacionPrueba(grid::FlexGrid& g) : g_(g) {}
  bool CampoValida(const QString& campo, const QString& texto, bool silencioso) override {
    // A load must be validated silently: refused articles are reported together in one box at the
    // end, not one by one.
    EXPECT_TRUE(silencioso);
    if (campo == QLatin1String("IdArticulo")) {
      if (texto == QLatin1String("BORRADO")) return false;
      // Marks the grid's current row, so the caller has to move the grid to the line under
      // validation first; otherwise the mark lands on another line and the checks on Descripcion
      // fail.
      g_.SetTextMatrix(g_.Row(), col::Descripcion, QStringLiteral("validado ") + texto);
    }
    return true;
  }
  grid::FlexGrid& g_;
};

class CargasAnteriores : public autosave_prueba::AutoSavePrueba {
 protected:
  void SetUp() override {
    AutoSavePrueba::SetUp();
    selector_ = std::make_shared<SelectorPrueba>();
    // The fixture keeps its own pointer to the installed selector, to set its answer and read what
    // it was asked.
    vwin::InstalaSelectorCargas(selector_);
  }
  void TearDown() override {
    // Uninstalled here so that later tests do not get this fixture's selector.
    vwin::InstalaSelectorCargas(nullptr);
    AutoSavePrueba::TearDown();
  }
  // Answers the question; Yes goes on to the dialog.
  void pregunta(int respuesta) {
    cajas_->expectMsgBox(respuesta, QStringLiteral("¿Querés continuar?"),
                         QStringLiteral("Recuperar carga guardada"));
  }
  // An entry of three lines, archived as a saved voucher is.
  QString archivaTresLineas() {
    // A window of its own, so that preparing the archive leaves the voucher on screen, v_,
    // untouched.
    VentanaPrueba v;
    LlenaEntrada(v, 5);
    // Variant 5 fills 4 + 5 % 2 = 5 rows; cutting to 4 leaves the caption and three lines. Their
    // other cells keep the awkward texts of LlenaEntrada.
    v.grilla->SetRows(4);
    const char* articulos[] = {"101", "BORRADO", "108"};
    for (int r = 1; r <= 3; ++r) {
      v.grilla->SetTextMatrix(r, col::Articulo, QString::fromLatin1(articulos[r - 1]));
      v.grilla->SetTextMatrix(r, col::Cantidad, QString::number(r));
    }
    guardada_ = v.Campos();
    vwin::GrabaAutosave(v, true);
    vwin::ArchivaAutosave(QStringLiteral("IR_0001-00000007A_"));
    const QStringList asv = QDir(carpeta()).entryList({QStringLiteral("*.asv")});
    EXPECT_EQ(asv.size(), 1);
    return asv.isEmpty() ? QString() : carpeta() + asv[0];
  }

  std::shared_ptr<SelectorPrueba> selector_;
  QStringList guardada_;
  VentanaPrueba v_;
  // Must stay declared after v_: members are built in declaration order, and this one takes a
  // reference to v_'s grid.
  ValidacionPrueba validacion_{*v_.grilla};
};

TEST_F(CargasAnteriores, ChosenLoadReplacesTheVoucherAndItsLinesAreValidatedAgain) {
  // Set before archiving, since the pattern checked below must match the archive's file name; the
  // blank becomes an underscore there, "Empresa_Norte_".
  gDB().gDBName = QStringLiteral("Empresa Norte");
  const QString archivo = archivaTresLineas();
  LlenaEntrada(v_, 1);
  // More rows than the load has, so lines left over from the old voucher would show in the row
  // count.
  v_.grilla->SetRows(11);  // a voucher of ten lines on screen
  const QStringList numero = v_.Campos().mid(0, 3);
  selector_->elegido = archivo;
  pregunta(dialogs::vbYes);
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("quitaron del comprobante:\r\nBORRADO"),
                       QStringLiteral("Recuperar carga guardada"));
  EXPECT_TRUE(vwin::InsertaDesdeCargasAnteriores(v_, validacion_));

  EXPECT_EQ(selector_->titulo, QStringLiteral("Seleccionar carga guardada"));
  EXPECT_EQ(selector_->carpeta, carpeta());
  const QString patron =
      QStringLiteral("*Empresa_Norte_") + NombreEjecutable() + QStringLiteral("*.asv");
  EXPECT_TRUE(selector_->filtro.startsWith(QStringLiteral("Cargas de este sistema (") +
                                           NombreEjecutable() + ")|" + patron + "|"));
  // Ties the two sides together: the name given by the archiving has to be found by the filter the
  // dialog offers.
  EXPECT_TRUE(QDir::match(patron, QFileInfo(archivo).fileName()));
  using Opcion = QPair<QString, QString>;
  // The filter is a flat list of descriptions and patterns separated by "|", which OpcionesFiltro
  // splits into pairs.
  EXPECT_EQ(vwin::OpcionesFiltro(selector_->filtro),
            (QList<Opcion>{
                {QStringLiteral("Cargas de este sistema (") + NombreEjecutable() + ')', patron},
                {QStringLiteral("Todas las cargas (*.asv)"), QStringLiteral("*.asv")},
                {QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("*.*")}}));

  // The voucher on screen keeps its number; the rest of the header is the load's.
  EXPECT_EQ(v_.Campos().mid(0, 3), numero);
  EXPECT_EQ(v_.Campos().mid(3), guardada_.mid(3));
  // Four rows were loaded, and one was removed: the caption and two lines remain.
  ASSERT_EQ(v_.grilla->Rows(), 3);  // BORRADO's line taken out
  EXPECT_EQ(v_.grilla->TextMatrix(1, col::Descripcion), QStringLiteral("validado 101"));
  EXPECT_EQ(v_.grilla->TextMatrix(2, col::Articulo), QStringLiteral("108"));
  // Article 108 moved up from row 3 to row 2 and kept its own quantity, 3, so the whole line moved
  // and not just the article.
  EXPECT_EQ(v_.grilla->TextMatrix(2, col::Cantidad), QStringLiteral("3"));
  // The line after the removed one was validated as well: taking out a row must not make the loop
  // skip its successor.
  EXPECT_EQ(v_.grilla->TextMatrix(2, col::Descripcion), QStringLiteral("validado 108"));
}

TEST_F(CargasAnteriores, NoCancelDamageAndErrorsLeaveTheVoucherAsItWas) {
  const QString danada = dir_.filePath("danada.asv");
  // The grid record has the word "tres" where a number belongs, which the refusal reports as
  // invalid quantities.
  escribe(danada, "CAB|x\r\nGRID|tres|120|2\r\n");
  LlenaEntrada(v_, 1);
  // A second window with the same contents serves as the reference; it is compared once, after all
  // the attempts, so a change made by an earlier one would still show.
  VentanaPrueba antes;
  LlenaEntrada(antes, 1);

  pregunta(dialogs::vbNo);  // No: no dialog
  EXPECT_FALSE(vwin::InsertaDesdeCargasAnteriores(v_, validacion_));
  EXPECT_EQ(selector_->veces, 0);

  pregunta(dialogs::vbYes);  // the dialog cancelled: nothing said
  EXPECT_FALSE(vwin::InsertaDesdeCargasAnteriores(v_, validacion_));
  EXPECT_EQ(selector_->veces, 1);

  selector_->elegido = danada;  // a damaged load: refused with its reason
  pregunta(dialogs::vbYes);
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("cantidades válidas"),
                       QStringLiteral("Recuperar carga"));
  EXPECT_FALSE(vwin::InsertaDesdeCargasAnteriores(v_, validacion_));

  // Takes precedence over elegido, which still names the damaged file, because the selector raises
  // before it returns.
  selector_->falla = true;  // the dialog fails
  pregunta(dialogs::vbYes);
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudo seleccionar la carga guardada.\r\nDetalle: No "
                                      "se encontró la ruta de acceso"),
                       QStringLiteral("Recuperar carga"));
  EXPECT_FALSE(vwin::InsertaDesdeCargasAnteriores(v_, validacion_));
  cajas_->verify();
  EXPECT_TRUE(MismaEntrada(v_, antes));
}

}  // namespace
