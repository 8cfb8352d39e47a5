// The voucher window on a real X display (Xvfb and openbox, started here), answered with real
// message boxes and real keys and clicks through the X server (xdotool): after an annulment the
// first header field takes what the operator types; the status bar's panels stand side by side
// with a long database path; the type list opens below its box; the voucher picker's date
// column holds its dates. A picture of the display at each place.

#include "app/tests/VentanaServicios.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/EstiloAplicacion.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/CajasReales.h"
#include "platform/forms/testing/PantallaReal.h"
#include "platform/forms/testing/ServidorX.h"
#include "platform/grid/FlexGridView.h"
#include "platform/grid/KeyCodes.h"
#include "session/BarraEstado.h"
#include "voucher/picker/FrmConsComprobantes.h"
#include "voucher/picker/SelectorFrmConsComprobantes.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

using namespace ventana_servicios;
using namespace forms::testing;

// Events run for a moment: the server has mapped and painted what was shown.
void Asienta() {
  QElapsedTimer t;
  t.start();
  EsperaQue([&] { return t.elapsed() > 500; });
}

// The whole display as the X server has it, into the tests' output folder.
QString Foto(const char* nombre) {
  const QString ruta = testing_support::outputDir(QStringLiteral("app")) +
                       QStringLiteral("/pantalla-%1.png").arg(QLatin1String(nombre));
  Asienta();
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(ruta)) << ruta.toStdString();
  return ruta;
}

class VentanaEnPantalla : public VentanaServicios {
 protected:
  void SetUp() override {
    if (!EnPantallaReal())
      GTEST_SKIP() << "runs only on the real display of VoucherWindowOnARealDisplay";
    forms::InstalaEstiloAplicacion();  // as main() does
    VentanaServicios::SetUp();
  }
  static bool AlFrente(QWidget& v) {
    v.show();
    v.raise();
    v.activateWindow();
    const bool activa = EsperaQue([&] { return QApplication::activeWindow() == &v; });
    Asienta();
    return activa;
  }
};

// An IR saved, typed again by its number and annulled with F10, its three boxes answered: the
// keys the operator types next go to the new voucher's branch box.
TEST_F(VentanaEnPantalla, AfterAnAnnulmentTheFirstHeaderFieldTakesTheKeys) {
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v)) << "the voucher window never became active";
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  const QString numero = v.Campo(QStringLiteral("NUMERO"));
  Celda(1, c::Articulo, QStringLiteral("101"));
  Celda(1, c::Cantidad, QStringLiteral("5"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  {
    CajasReales cajas({dialogs::vbYes, dialogs::vbNo, dialogs::vbNo});
    d_->Press(grid::vbKeyF2);
    ASSERT_FALSE(v.Estado().mHayError) << cajas.vistas.join('\n').toStdString();
  }
  ASSERT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &v; }));
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(1)")));
  d_->Press(35, 1);  // Shift+End over the proposed number
  d_->Type(numero + QStringLiteral("\r\r"));
  ASSERT_TRUE(v.Estado().mEsModificacion) << "the saved voucher was not brought back";
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  {
    CajasReales cajas({dialogs::vbYes, dialogs::vbYes, dialogs::vbOK});
    d_->Press(121);  // F10
    ASSERT_EQ(cajas.vistas.size(), 3) << cajas.vistas.join('\n').toStdString();
    EXPECT_EQ(cajas.vistas.value(2), QStringLiteral("El Comprobante fue anulado con éxito"));
  }
  ASSERT_TRUE(EsperaQue([&] { return QApplication::activeWindow() == &v; }));
  EXPECT_TRUE(EsperaQue([&] { return QApplication::focusWidget() == v.txtFields(0); }, 3000))
      << "focus on: "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                      : std::string("nothing"));
  Foto("anulado");
  const QString antes = v.txtFields(0)->Text();
  // The box is full: its last digit taken back, another typed.
  ASSERT_TRUE(
      TeclasReales({QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("7")}));
  EXPECT_TRUE(EsperaQue([&] { return v.txtFields(0)->Text().endsWith(QLatin1Char('7')); }, 3000))
      << "the typed keys went nowhere: " << antes.toStdString() << " -> "
      << v.txtFields(0)->Text().toStdString();
}

// A long database path: every panel of the status bar beside the next, inside the bar.
TEST_F(VentanaEnPantalla, TheStatusBarsPanelsStandSideBySideWithALongDatabasePath) {
  const QString nombre = gDB().gDBName;
  gDB().gDBName = QStringLiteral("/home/deposito/Documentos/orvolan/empresas/") +
                  QStringLiteral("distribuidora-del-litoral-sucursal-centro/datos/EMPRESA.db");
  FrmZxAlmacen& v = Ventana(QString());
  v.resize(1024, 740);
  ASSERT_TRUE(AlFrente(v));
  auto* barra = v.findChild<BarraEstado*>(QStringLiteral("sbStatusBar"));
  ASSERT_NE(barra, nullptr);
  Foto("barra-de-estado");
  for (int i = 1; i < 7; ++i) {
    const QRect a = barra->Panel(i)->geometry(), b = barra->Panel(i + 1)->geometry();
    EXPECT_LT(a.right(), b.left()) << barra->Panel(i)->objectName().toStdString() << " over "
                                   << barra->Panel(i + 1)->objectName().toStdString();
  }
  EXPECT_LE(barra->Panel(7)->geometry().right(), barra->width());
  gDB().gDBName = nombre;
}

// A click on the type list opens it below the box, its current type unchanged.
TEST_F(VentanaEnPantalla, TheTypeListOpensBelowItsBox) {
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v));
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  const int elegido = v.CmbLista->currentIndex();
  ASSERT_GT(elegido, 0);  // not the first entry: a list laid over the box would move up
  QWidget* lista = v.CmbLista->view()->window();
  ASSERT_TRUE(ClickReal(v.CmbLista->mapToGlobal(v.CmbLista->rect().center())));
  ASSERT_TRUE(EsperaQue([&] { return lista->isVisible(); })) << "the list did not open";
  Foto("lista-de-tipos");
  EXPECT_GE(lista->geometry().top(),
            v.CmbLista->mapToGlobal(QPoint(0, v.CmbLista->height())).y() - 1);
  EXPECT_EQ(v.CmbLista->currentIndex(), elegido);
  TeclasReales({QStringLiteral("Escape")});
  EXPECT_TRUE(EsperaQue([&] { return !lista->isVisible(); }));
  EXPECT_EQ(v.FNTC(), QStringLiteral("IR"));
}

// The picker of a type of the narrow layout, its rows with their recording times: each date
// and time whole in its column (the annulled one is listed like the others: no row carries a
// picture).
TEST_F(VentanaEnPantalla, ThePickersDateColumnHoldsItsDates) {
  ejecuta(QStringLiteral(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, FechaHora_Grabacion, Nombre, IMPORTE, "
      "ANULADA) VALUES "
      "('IR', '000100000010A', '20261231', '20261231 18:45:59', 'Almacén Doña Rosa', 100, 0), "
      "('IR', '000200000011B', '20261230', '20261230 08:00:00', 'Kiosco Central', 9, 1)"));
  vpick::InstalaSelectorFrmConsComprobantes();
  FrmZxAlmacen& v = Ventana(QString());
  ASSERT_TRUE(AlFrente(v));
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  v.txtFields(1)->SetTag(QStringLiteral("COMPROBANTES"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(1)")));
  QStringList fechas;
  int ancho = 0, necesario = 0;
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, &espera, [&] {
    auto* f = qobject_cast<FrmConsComprobantes*>(QApplication::activeModalWidget());
    if (!f || !f->isVisible()) return;
    espera.stop();
    EsperaQue([&] { return QApplication::activeWindow() == f; }, 2000);
    const grid::FlexGrid& g = f->ListView1->model();
    const QFontMetrics fm(f->ListView1->font());
    for (long c = 0; c < g.Cols(); ++c) {
      if (g.TextMatrix(0, c) != QLatin1String("FECHA")) continue;
      ancho = f->ListView1->CellRect(0, c).width();
      for (long r = 1; r < g.Rows(); ++r) {
        fechas << g.TextMatrix(r, c);
        necesario = std::max(necesario, fm.horizontalAdvance(g.TextMatrix(r, c)));
      }
    }
    Foto("selector");
    f->Cancelar();
  });
  espera.start(50);
  v.cmdConsultar();
  vgrid::InstalaSelectorComprobantes(nullptr);
  ASSERT_EQ(fechas.size(), 2);
  EXPECT_GT(ancho, necesario) << fechas.join(' ').toStdString();
}

// Starts Xvfb and openbox, then the tests above in a process of their own on that display.
TEST(VoucherWindowOnARealDisplay, RunsTheWindowOnIt) {
  CorreEnPantallaReal(QStringLiteral("VentanaEnPantalla.*"),
                      {QStringLiteral("[  PASSED  ] 4 tests")});
}

}  // namespace
