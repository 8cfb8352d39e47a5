// The voucher picker opened from the window's voucher-number lookup.
#include "voucher/window/tests/JornadaPrueba.h"

#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "voucher/picker/FrmConsComprobantes.h"
#include "voucher/picker/SelectorFrmConsComprobantes.h"

#include <QApplication>
#include <QTimer>

namespace {

class SelectorVentana : public VentanaAlmacenPrueba {};

TEST_F(SelectorVentana, TheNumberLookupPicksAStoredVoucherThroughThePicker) {
  // The three rows differ in FECHA, Nombre and IMPORTE so that listing, search and sort each give
  // a distinct result.
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, Nombre, IMPORTE) VALUES "
                     "('RM', '000100000010A', '20260110', 'Almacén Doña Rosa', 100), "
                     "('RM', '000200000011B', '20260111', 'Kiosco Central', 9), "
                     "('RM', '000100000012A', '20260112', 'Kiosco Norte', 30)"));
  vpick::InstalaSelectorFrmConsComprobantes();
  vwin::FrmZxAlmacen& v = Abre(QString());
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("RM")));
  forms::TextBox* numero = v.txtFields(1);
  // Tag and focus are set before the lookup because cmdConsultar takes no argument to say which
  // field it serves.
  numero->SetTag(QStringLiteral("COMPROBANTES"));
  forms::testing::FormDriver d(&v);
  ASSERT_TRUE(d.Focus(QStringLiteral("txtFields(1)")));

  QStringList listados, buscados, ordenados;
  QTimer espera;
  // The picker is modal, so cmdConsultar does not return until it closes. This zero-interval timer
  // fires inside the picker's event loop and does the user's part, returning at once until the
  // picker is the active modal widget. It stops itself first, so driving the form cannot start the
  // steps again.
  QObject::connect(&espera, &QTimer::timeout, &espera, [&] {
    auto* f = qobject_cast<FrmConsComprobantes*>(QApplication::activeModalWidget());
    if (!f) return;
    espera.stop();
    // Row 0 holds the headings, so the data is read from row 1.
    const auto columna = [f](long c) {
      QStringList r;
      for (long i = 1; i < f->ListView1->model().Rows(); ++i)
        r << f->ListView1->model().TextMatrix(i, c);
      return r;
    };
    forms::testing::FormDriver p(f);
    listados = columna(1);
    p.Type(QStringLiteral("TxtNombre"), QStringLiteral("kiosco\r\r"));
    p.Click(QStringLiteral("CmdBuscar"));
    buscados = columna(1);
    p.ClickCell(QStringLiteral("ListView1"), 0, 5);  // by amount, as numbers: 30 above 9
    ordenados = columna(5);
    // After the sort row 1 is the 30 voucher and row 2 the 9 one, so this picks 000200000011B.
    p.ClickCell(QStringLiteral("ListView1"), 2, 1);
    p.Click(QStringLiteral("CmdAceptar"));
  });
  espera.start(0);
  v.cmdConsultar();
  vgrid::InstalaSelectorComprobantes(nullptr);

  // Latest FECHA first, from 20260112 back to 20260110, which is not the order of the numbers.
  EXPECT_EQ(listados, (QStringList{QStringLiteral("000100000012A"), QStringLiteral("000200000011B"),
                                   QStringLiteral("000100000010A")}));
  EXPECT_EQ(buscados,
            (QStringList{QStringLiteral("000100000012A"), QStringLiteral("000200000011B")}));
  EXPECT_EQ(ordenados, (QStringList{QStringLiteral("30"), QStringLiteral("9")}));
  // The key 000200000011B comes back split into 4, 8 and 1 characters, one part for each text
  // field.
  EXPECT_EQ(v.txtFields(0)->Text(), QStringLiteral("0002"));
  EXPECT_EQ(numero->Text(), QStringLiteral("00000011"));
  EXPECT_EQ(v.txtFields(2)->Text(), QStringLiteral("B"));
}

}  // namespace

namespace {

using forms::testing::AlMostrarse;
using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

// Installs the picker once the base fixture is up and resets the selector before the base is torn
// down, so each test starts with it in place.
class SelectorPorTeclado : public jornada::JornadaTrabajo {
 protected:
  void SetUp() override {
    JornadaTrabajo::SetUp();
    vpick::InstalaSelectorFrmConsComprobantes();
  }
  void TearDown() override {
    vgrid::InstalaSelectorComprobantes(nullptr);
    JornadaTrabajo::TearDown();
  }
  // An issue of one article, typed and saved; its key.
  QString Salida(const char* articulo, const char* cantidad, const char* foto) {
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    Teclea(v, QLatin1String(articulo), QLatin1String(cantidad));
    Graba(v, foto, true);
    // Returned by value, so the first key is still held after a second call.
    return numero_;
  }
};

// F5 on the voucher number of a new voucher: the picker lists the stored vouchers of the
// type chosen in the window, the arrow keys and Enter choose one, and it comes up with its
// lines, ready to be changed.
TEST_F(SelectorPorTeclado, F5OnTheVoucherNumberOpensThePickerAndTheChosenVoucherLoads) {
  const QString primero = Salida("101", "7", "f5-primera");
  const QString segundo = Salida("108", "3", "f5-segunda");
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("VS")));
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(1)")));
  QStringList listados;
  bool mostrado = false;
  // Registered before F5 is pressed, since the keys must be sent while the picker is open. An
  // ASSERT in here leaves only the lambda, and mostrado tells the test body that it ran.
  AlMostrarse<FrmConsComprobantes>(
      [&](FormDriver& p, FrmConsComprobantes& f) {
        mostrado = true;
        for (long i = 1; i < f.ListView1->model().Rows(); ++i)
          listados << f.ListView1->model().TextMatrix(i, 1);
        ASSERT_TRUE(p.Focus(QStringLiteral("ListView1")));
        // indexOf counts from 0 and the grid's data from 1. If primero is listed second, the index
        // 1 gives row 2 and one Down press; if it is missing, -1 gives 0 and the check below
        // fails.
        const long fila = listados.indexOf(primero) + 1;
        ASSERT_GT(fila, 0);
        f.ListView1->model().SetRow(1);
        for (long i = 1; i < fila; ++i) p.Press(grid::vbKeyDown);
        p.Press(grid::vbKeyReturn);
      },
      "the voucher picker");
  d_->Press(grid::vbKeyF5);
  ASSERT_TRUE(mostrado);
  EXPECT_TRUE(listados.contains(primero) && listados.contains(segundo))
      << listados.join(' ').toStdString();
  EXPECT_EQ(v.NumeroComprobante(), primero);
  EXPECT_TRUE(v.Estado().mEsModificacion) << "the chosen voucher was not loaded";
  // Article 101 with quantity 7 belongs to primero; segundo would show 108 and 3.
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Cantidad).trimmed().toDouble(), 7);
  d_->Screenshot(QStringLiteral("f5-cargado"));
}

}  // namespace
