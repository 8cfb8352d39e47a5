// The voucher picker opened from the window's voucher-number lookup.
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "voucher/picker/FrmConsComprobantes.h"
#include "voucher/picker/SelectorFrmConsComprobantes.h"

#include <QApplication>
#include <QTimer>

namespace {

class SelectorVentana : public VentanaAlmacenPrueba {};

TEST_F(SelectorVentana, TheNumberLookupPicksAStoredVoucherThroughThePicker) {
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, Nombre, IMPORTE) VALUES "
                     "('RM', '000100000010A', '20260110', 'Almacén Doña Rosa', 100), "
                     "('RM', '000200000011B', '20260111', 'Kiosco Central', 9), "
                     "('RM', '000100000012A', '20260112', 'Kiosco Norte', 30)"));
  vpick::InstalaSelectorFrmConsComprobantes();
  vwin::FrmZxAlmacen& v = Abre(QString());
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("RM")));
  forms::TextBox* numero = v.txtFields(1);
  numero->SetTag(QStringLiteral("COMPROBANTES"));
  forms::testing::FormDriver d(&v);
  ASSERT_TRUE(d.Focus(QStringLiteral("txtFields(1)")));

  QStringList listados, buscados, ordenados;
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, &espera, [&] {
    auto* f = qobject_cast<FrmConsComprobantes*>(QApplication::activeModalWidget());
    if (!f) return;
    espera.stop();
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
    p.ClickCell(QStringLiteral("ListView1"), 2, 1);
    p.Click(QStringLiteral("CmdAceptar"));
  });
  espera.start(0);
  v.cmdConsultar();
  vgrid::InstalaSelectorComprobantes(nullptr);

  EXPECT_EQ(listados, (QStringList{QStringLiteral("000100000012A"), QStringLiteral("000200000011B"),
                                   QStringLiteral("000100000010A")}));
  EXPECT_EQ(buscados,
            (QStringList{QStringLiteral("000100000012A"), QStringLiteral("000200000011B")}));
  EXPECT_EQ(ordenados, (QStringList{QStringLiteral("30"), QStringLiteral("9")}));
  EXPECT_EQ(v.txtFields(0)->Text(), QStringLiteral("0002"));
  EXPECT_EQ(numero->Text(), QStringLiteral("00000011"));
  EXPECT_EQ(v.txtFields(2)->Text(), QStringLiteral("B"));
}

}  // namespace
