// The stock vouchers' report definitions over the print rows: a fixture receipt rendered to
// PDF through the report engine and read back with pdftotext, and its preview.

#include "printing/tests/BaseImpresion.h"

#include "printing/InformesImpresion.h"

#include "platform/printing/FuenteDatos.h"
#include "platform/printing/MotorInformes.h"
#include "platform/printing/VistaPrevia.h"
#include "platform/printing/testing/LecturaPdf.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

namespace {

using Informes = BaseImpresion;

// Drives the report engine directly, without installing it or passing through the voucher print.
// For that reason it registers the report definitions and supplies the company header and copy
// label itself.
struct Motor {
  Motor() : motor(std::make_shared<printing::FuenteAdo>([] { return gDB().gCnn; })) {
    impresion::InstalaInformesImpresion();
    motor.AsignaFormulas({"NombreEmpresa = 'Orvolan S.A.'", "Direccion = 'Av. Pellegrini 1'",
                          "Localidad = 'Rosario'", "Encabezado = 'ORIGINAL'"},
                         0);
  }
  // Renders rows that already exist: the fixture's own imprime, which shares this name, must have
  // written them first. The selection takes only those of the workstation "PC1|juan".
  void imprime(const QString& reporte, const QString& tc, const QString& id) {
    motor.ImprimeReporte(reporte, {"", ""},
                         QStringLiteral("{AUX_MV_CPTE.TC} = '%1' AND {AUX_MV_CPTE.IDCOMPROBANTE} "
                                        "= '%2' AND {AUX_MV_CPTE.USUARIO} = 'PC1|juan'")
                             .arg(tc, id),
                         QString(), {""}, {"", "", ""});
  }
  printing::MotorInformes motor;
};

TEST_F(Informes, AReceiptPrintsToPdfWithItsNumberLinesLotsAndTotals) {
  ejecuta(QStringLiteral(
      "UPDATE V_MV_CPTE SET IdDeposito = '   1' WHERE IDCOMPROBANTE = '   100000045A'"));
  // Writes the print rows that m.imprime reads further down; in the other order the report would
  // have nothing to show.
  imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"));
  const QString pdf = dir_.filePath(QStringLiteral("ingreso.pdf"));
  Motor m;
  m.motor.SetDestinoSalida(m.motor.DestinoArchivo());
  m.motor.AsignaOpcion(QStringLiteral("PrintFileName"), pdf);
  m.motor.AsignaOpcion(QStringLiteral("PrintFileType"), QString::number(printing::kArchivoPdf));
  m.imprime(QStringLiteral("IR-X"), QStringLiteral("IR"), QStringLiteral("   100000045A"));
  const QString texto = TextoPdf(pdf);
  // The expected texts are passed through simplified(), so runs of blanks in them count as one.
  // Amounts appear with a point for thousands and a comma for decimals, as in 1.234,50.
  for (const char* esperado :
       {"Orvolan S.A.", "INGRESO A DEPÓSITO", "N° IR 100000045A", "ORIGINAL", "Fecha 10/03/2025",
        "Proveedor: 2.1.01.001 Bulonera del Plata", "Tornillo autoperforante 8 x 1\"", "L1 L2",
        "64", "L9 - A2 Orig.C2", "L7 /A1/Orig.C1", "L1 L2 L7", "Total 1.234,50", "Observaciones",
        "Flete de LAvenir", "100,00", "Firma: D'Angelo", "Página 1 de 1"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado).simplified())) << esperado << "\n"
                                                                          << texto.toStdString();
}

TEST_F(Informes, ThePreviewShowsTheReceipt) {
  imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"));
  Motor m;
  // The checks depend on a callback, so this flag proves that it ran; otherwise the test would
  // pass without any preview.
  bool mostrada = false;
  m.motor.muestraVista = [&](printing::VistaPrevia& vista) {
    vista.resize(900, 1000);
    vista.show();
    // Lets the window lay itself out and paint before it can be captured. The picture is saved
    // only when the environment variable names a file.
    QApplication::processEvents();
    const QString ruta = qEnvironmentVariable("ORV_CAPTURA_VISTA");
    if (!ruta.isEmpty()) vista.grab().save(ruta);
    mostrada = true;
  };
  m.motor.SetDestinoSalida(m.motor.DestinoPantalla());
  m.imprime(QStringLiteral("IR-X"), QStringLiteral("IR"), QStringLiteral("   100000045A"));
  EXPECT_TRUE(mostrada);
}

TEST_F(Informes, EveryFamilyAndSubreportDefinitionPrints) {
  for (const char* id : {"   100000045A", "   100000046A"})
    imprime(QStringLiteral("IR"), QString::fromLatin1(id), estacion_, {}, true);
  // The definitions are all rendered over the same "IR" rows, whatever their family, so the test
  // asks that they load and produce a file and leaves their text aside.
  for (const char* reporte :
       {"IR-X", "VS-X", "TR-X", "AJP-X", "AJN-X", "RMC-X", "RP_CPTESER", "RP_CpteObs"}) {
    SCOPED_TRACE(reporte);
    // A file per definition, so that one left by an earlier turn cannot satisfy the existence
    // check.
    const QString pdf = dir_.filePath(QString::fromLatin1(reporte) + QStringLiteral(".pdf"));
    // A new engine each time keeps options and formulas from passing to the next definition.
    Motor m;
    m.motor.SetDestinoSalida(m.motor.DestinoArchivo());
    m.motor.AsignaOpcion(QStringLiteral("PrintFileName"), pdf);
    m.motor.AsignaOpcion(QStringLiteral("PrintFileType"), QString::number(printing::kArchivoPdf));
    EXPECT_NO_THROW(m.imprime(QString::fromLatin1(reporte), QStringLiteral("IR"),
                              QStringLiteral("   100000045A")));
    EXPECT_TRUE(QFileInfo::exists(pdf));
  }
}

}  // namespace
