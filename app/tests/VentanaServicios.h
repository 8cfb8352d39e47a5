#pragma once
// The stock voucher window on a fresh demo database with the program's services installed, as
// main() installs them: the print engine's printer sends its pages to a PDF file and its preview
// is shown, photographed and saved as PDF instead of waiting for the operator.

#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "app/Servicios.h"
#include "data/ServiciosDatos.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/testing/AlMostrarse.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/printing/MotorInformes.h"
#include "platform/printing/VistaPrevia.h"
#include "platform/printing/testing/LecturaPdf.h"
#include "platform/testing/TestSupport.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/common/EntornoComun.h"
#include "voucher/grid/FrmDespacho.h"
#include "voucher/window/ImpresionComprobantes.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <functional>

namespace ventana_servicios {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

class VentanaServicios : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    gCaja = QStringLiteral("1");
    InstalaServiciosPrograma();
    // The test's data services again: the end of the program is an exception here.
    InstalaServiciosDatos(servicios_);
    gEntornoComun().ejecutaArchivo = [](const QString&, bool) { return true; };
    motor_ = dynamic_cast<printing::MotorInformes*>(&printing::gMotorImpresion());
    ASSERT_NE(motor_, nullptr);
    ImpresionAPdf(
        *motor_, pdf_,
        [this] {
          return foto_ = testing_support::outputDir(QStringLiteral("app")) +
                         QStringLiteral("/vista-previa-ventana.png");
        },
        [this](bool visible) { vistaVisible_ = visible; });
  }
  void TearDown() override {
    d_.reset();
    gEntornoComun().ejecutaArchivo = nullptr;
    vwin::InstalaImpresionComprobantes(nullptr);
    printing::InstalaMotorImpresion(nullptr);
    VentanaAlmacenPrueba::TearDown();
  }

  // The print settings of a report: where its prints go.
  void Destino(const char* reporte, const char* destino) {
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, impresora, CantCopias, "
                           "DestinoDefault) VALUES ('%1', 'X', '', 1, '%2')")
                .arg(QLatin1String(reporte), QLatin1String(destino)));
  }

  FrmZxAlmacen& Ventana(const QString& modo) {
    d_.reset();
    FrmZxAlmacen& v = Abre(modo);
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    d_ = std::make_unique<FormDriver>(&v);
    return v;
  }
  void Celda(long fila, int col, const QString& texto) {
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, col);
    d_->Type(texto + '\r');
  }
  // A receipt of 3 cans of paint of a new lot and 20 screws, typed.
  void Ingreso(FrmZxAlmacen& v) {
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    Celda(1, c::Articulo, QStringLiteral("103"));
    EnElDialogoDeLote([](FormDriver& d) {
      d.Type(QStringLiteral("TxtFields(1)"), QStringLiteral("L-2026-09"));
      d.Type(QStringLiteral("TxtFields(0)"), QStringLiteral("1"));
      d.Type(QStringLiteral("TxtFields(2)"), QStringLiteral("Buenos Aires"));
      d.Click(QStringLiteral("CmdAceptar"));
    });
    Celda(1, c::Cantidad, QStringLiteral("3"));
    ASSERT_FALSE(v.Grilla().TextMatrix(1, c::NroLote).trimmed().isEmpty());
    Celda(2, c::Articulo, QStringLiteral("101"));
    Celda(2, c::Cantidad, QStringLiteral("20"));
    // The modal dialog leaves no control focused offscreen: the grid gets it back for F2.
    v.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  }
  // F2 with the test print asked for (or not), the boxes of the print after it; the boxes of
  // the save itself (the mail) before the question.
  void Graba(FrmZxAlmacen& v, const QStringList& despues = {}, bool posiciones = false,
             bool imprime = true,
             const std::function<void(dialogs::ScriptedDialogs&)>& enLaGrabacion = {}) {
    dialogs::ScriptedDialogs& cajas = d_->Boxes();
    cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
    if (enLaGrabacion) enLaGrabacion(cajas);
    cajas.expectMsgBox(imprime ? dialogs::vbYes : dialogs::vbNo,
                       QStringLiteral("Desea Imprimir un Testigo de Cargas??"));
    for (const QString& caja : despues) cajas.expectMsgBox(dialogs::vbOK, caja);
    if (posiciones) cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
    numero_ = v.NumeroComprobante();
    d_->Press(113);
    cajas.verify();
    EXPECT_FALSE(v.Estado().mHayError);
  }
  int Filas(const char* tc) {
    return valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = '%1' AND "
                                "IdComprobante = '%2'")
                     .arg(QLatin1String(tc), numero_))
        .toInt();
  }
  void Contiene(const QString& texto, std::initializer_list<const char*> esperados) {
    for (const char* e : esperados)
      EXPECT_TRUE(texto.contains(QString::fromUtf8(e))) << e << "\n" << texto.toStdString();
  }

  std::unique_ptr<FormDriver> d_;
  printing::MotorInformes* motor_ = nullptr;
  QString pdf_ = dir_.filePath(QStringLiteral("impreso.pdf"));
  QString foto_, numero_;
  bool vistaVisible_ = false;
};

}  // namespace ventana_servicios
