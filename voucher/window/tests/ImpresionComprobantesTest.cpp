// The window's test print through the real print engine, on the demo database.

#include "voucher/window/tests/ComandosPrueba.h"

#include "platform/dialogs/MsgBox.h"

#include "platform/printing/MotorImpresion.h"
#include "platform/printing/MotorInformes.h"
#include "platform/printing/VistaPrevia.h"
#include "platform/printing/testing/LecturaPdf.h"
#include "session/ModSesion.h"
#include "session/ServiciosSesion.h"

#include <QFile>
#include <QProcess>

using namespace comandos_prueba;
using namespace dialogs;

namespace {

// Swaps in the real engine for the commands fixture and turns its preview into a PDF, whose text
// the tests then read.
class TestigoReal : public Comandos {
 protected:
  void SetUp() override {
    Comandos::SetUp();
    vwin::InstalaImpresion(sesion_);
    // The cast reaches members that only the real engine has; the assertion stops the test if
    // another kind is installed.
    motor_ = dynamic_cast<printing::MotorInformes*>(&printing::gMotorImpresion());
    ASSERT_NE(motor_, nullptr);
    // Replaces showing the preview, so no window waits for an operator. The handler captures the
    // fixture, which is why TearDown takes the engine out first.
    motor_->muestraVista = [this](printing::VistaPrevia& vista) {
      QString error;
      EXPECT_TRUE(vista.GuardaPdf(pdf_, error)) << error.toStdString();
    };
  }
  void TearDown() override {
    printing::InstalaMotorImpresion(nullptr);
    Comandos::TearDown();
  }
  void Lineas(const char* tc, int cuantas) {
    // The counter serves as sequence, article suffix and quantity, so the totals can be foreseen:
    // three lines give 1 + 2 + 3 = 6.
    for (int i = 1; i <= cuantas; ++i)
      ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia,"
                             " IdDeposito, IDDEPOSITO_DESTINO, IdArticulo, Descripcion, IdUnidad,"
                             " Cantidad) VALUES ('%1', '000100001234A', 0, %2, '   1', '   2',"
                             " 'ART%2', 'Línea de prueba %2', 'UN', %2)")
                  .arg(QString::fromLatin1(tc))
                  .arg(i));
  }
  QString Texto() const { return TextoPdf(pdf_); }

  ServiciosSesion sesion_;
  printing::MotorInformes* motor_ = nullptr;
  QString pdf_ = dir_.filePath(QStringLiteral("testigo.pdf"));
};

TEST_F(TestigoReal, TheSavedVoucherPrintsItsLinesOnTheScreen) {
  fijaCfg(QStringLiteral("NOMBRE"), QStringLiteral("Orvolan D'Or"));
  Lineas("IR", 3);
  // It shares the voucher number with the IR lines, so only the type keeps it out. If it slipped
  // in, the total would read 4 lines and 7,00.
  Lineas("VS", 1);  // another voucher type, not selected
  // The same stored lines are printed both times; the transfer flag changes the expected title and
  // nothing else that is checked.
  for (bool transferencia : {false, true}) {
    v.estado.pEsTransferencia = transferencia;
    cajas_->expectMsgBox(vbYes, "Confirma la Grabación?")
        .expectMsgBox(vbYes, "Desea Imprimir un Testigo de Cargas??");
    Ejecuta(QStringLiteral("GRABAR"));
    cajas_->verify();
    const QString texto = Texto();
    EXPECT_TRUE(texto.contains(transferencia ? QStringLiteral("TESTIGO DE TRANSFERENCIA")
                                             : QStringLiteral("TESTIGO DE CARGA")))
        << texto.toStdString();
    for (const char* esperado :
         {"Orvolan D'Or", "Comprobante IR 000100001234A", "Línea de prueba 3",
          "Total del comprobante (3 líneas) 6,00", "Página 1 de 1"})
      EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                               << texto.toStdString();
    EXPECT_EQ(motor_->ultimoCierre(), 30);
  }
}

TEST_F(TestigoReal, TheSessionsProgramFolderHoldsTheReportsThatReplaceTheShippedOnes) {
  Lineas("IR", 1);
  QFile f(dir_.filePath(QStringLiteral("STK5.informe")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A minimal layout whose fixed words cannot come from the shipped report; the field in braces is
  // replaced by the line's description, giving "a medida Línea de prueba 1".
  f.write("TABLA ZX_ALMACEN\nDETALLE 5\nTEXTO 0 0 100 5 \"a medida {ZX_ALMACEN.Descripcion}\"\n");
  f.close();
  // The folder must be set before the save, since the report is looked up when it prints.
  sesion_.impresion->RutaAplicacion(dir_.path() + QStringLiteral("/"));
  cajas_->expectMsgBox(vbYes, "Confirma la Grabación?").expectMsgBox(vbYes, "Desea Imprimir");
  Ejecuta(QStringLiteral("GRABAR"));
  cajas_->verify();
  EXPECT_TRUE(Texto().contains(QStringLiteral("a medida Línea de prueba 1")))
      << Texto().toStdString();
}

TEST_F(TestigoReal, AReportThatCannotPrintIsToldInABoxAndWritesNothing) {
  Lineas("IR", 1);
  QStringList formulas, encabezado;
  // The operator "like" is what makes the engine refuse this formula; the same selection written
  // with = is used by the password test below.
  QString seleccion = QStringLiteral("{ZX_ALMACEN.TC} like 'IR'");
  cajas_->expectMsgBox(vbOK, "No se puede imprimir el reporte STK5: la fórmula de selección",
                       QStringLiteral("Aviso al Operador"));
  vwin::gImpresionComprobantes().ImprimirComprobante(
      "STK5", "000100001234A", "0", "STK5", formulas, seleccion, encabezado, true, false, {}, {},
      false, false, vwin::DestinoImpresion::Pantalla);
  cajas_->verify();
  // The preview handler would have created this file, so its absence shows that no preview was
  // reached.
  EXPECT_FALSE(QFile::exists(pdf_));
}

}  // namespace

namespace {

// The session's connection text carries the database password: the engine never gets it.
TEST_F(TestigoReal, ThePrintHandsTheEngineNoPassword) {
  auto grabador = std::make_unique<printing::MotorImpresionGrabador>();
  // The pointer is taken before ownership moves to the installed engine, and is valid only while
  // that engine stays installed. From here on motor_ no longer refers to the engine in use.
  printing::MotorImpresionGrabador* motor = grabador.get();
  printing::InstalaMotorImpresion(std::move(grabador));
  const QString antes = gConexionODBC;
  gConexionODBC = QStringLiteral("DSN=demo;UID=ana;PWD=secreta;");
  QStringList formulas, encabezado;
  QString seleccion = QStringLiteral("{ZX_ALMACEN.TC} = 'IR'");
  vwin::gImpresionComprobantes().ImprimirComprobante(
      "IR", "000100001234A", "0", "STK5", formulas, seleccion, encabezado, true, false, {}, {},
      false, false, vwin::DestinoImpresion::Pantalla);
  // The global is restored before the assertions, because a failed ASSERT returns at once and
  // would leave the test's text in place for later tests.
  gConexionODBC = antes;
  // Exactly one report must be recorded; this also guards the access to the first element below.
  ASSERT_EQ(motor->reportes.size(), 1);
  EXPECT_FALSE(motor->reportes[0].conexion.contains(QStringLiteral("PWD="), Qt::CaseInsensitive))
      << motor->reportes[0].conexion.toStdString();
}

}  // namespace
