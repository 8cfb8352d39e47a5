// The report files of a voucher's copies from the report table, the unit's RM-R form and the
// electronic forms; names compared by the file each copy prints from.

#include "data/Dll_Entorno.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "printing/NombreReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using impresion::NombreReporte;

namespace {

class NombreReporteTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("nombres.db"), false);
    for (const char* d : {"FC-A", "FC-B", "FACTURA", "DUPLICADO", "PROPIO", "OP", "OP2", "RM-R",
                          "LiqOPG", "FC-E", "RM-A"})
      definicion(dir_.path() + "/" + d + ".informe");
  }
  void definicion(const QString& ruta) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TABLA V_MV_CPTE\n");
  }
  static QString Nombre(const QString& ruta) { return QFileInfo(ruta).fileName(); }
  // Result and the four copies' files, "|" between them.
  QString elige(const QString& reporte, const QString& omite = QString(),
                const QString& suc = QString()) {
    QStringList archivos;
    const QString r = NombreReporte(reporte, omite, &archivos, suc);
    QStringList nombres{Nombre(r)};
    for (const QString& a : archivos) nombres << Nombre(a);
    return nombres.join(u'|');
  }
  QString puesto() const {
    return gEntorno().ObtieneNombreEquipo() + '|' + gEntorno().ObtieneUsuarioSistema();
  }
};

}  // namespace

TEST_F(NombreReporteTest, ReportTableRowsAndTheirEmptyCopies) {
  ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2) VALUES ('" + puesto() +
          "|FC-A', 'PROPIO', NULL), ('FC-A', 'FACTURA', 'DUPLICADO'), ('PG-X', 'OP', 'OP2'), "
          "('FC-C', 'FACTURA', NULL)");
  const struct {
    const char *reporte, *omite, *esperado;
  } casos[] = {
      // The workstation's row; its empty copies are unconfigured files.
      {"FC-A", "", "PROPIO.rpt|PROPIO.rpt|FC-A.rpt|FC-A.rpt|FC-A.rpt"},
      // Skipping the workstation, the name's row is the first lookup: empty copies unconfigured.
      {"FC-A", "PC|X", "FACTURA.rpt|FACTURA.rpt|DUPLICADO.rpt|FC-A.rpt|FC-A.rpt"},
      // The general row after the workstation's: an empty copy repeats the previous one.
      {"FC-C", "", "FACTURA.rpt|FACTURA.rpt|FACTURA.rpt|FACTURA.rpt|FACTURA.rpt"},
      {"LiqOPG", "", "OP.rpt|OP.rpt|OP2.rpt|LiqOPG.rpt|LiqOPG.rpt"},
      {"FC-B", "", "FC-B.rpt|FC-B.rpt|FC-B.rpt|FC-B.rpt|FC-B.rpt"},
  };
  for (const auto& c : casos) EXPECT_EQ(elige(c.reporte, c.omite), c.esperado) << c.reporte;
}

TEST_F(NombreReporteTest, UnitFormOfRmRAndElectronicFormsByQrDate) {
  const QString unidad = dir_.path() + "/unidad/", efac = dir_.path() + "/efac/";
  definicion(unidad + "RM-R.informe");
  for (const char* d : {"eFC-E.informe", "eFC-E_SINQR.informe"}) definicion(efac + d);
  ejecuta(
      "INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, PDV, ruta_reporte, usaefc) VALUES ('   1', "
      "'   3', '" +
      unidad + "', 0)");
  ejecuta(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO) VALUES ('RM', '   100000001R', "
      "'1')");
  ejecuta(
      "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES "
      "('EEFC', '   300000001E', '2021-02-28 00:00:00'), "
      "('EEFC', '   300000002E', '2021-03-01 00:00:00')");
  fijaCfg("RUTA_FORMULARIOS_EFACTURA", efac);

  QStringList archivos;
  const QString r = NombreReporte("RM-R", "", &archivos, "   100000001R");
  EXPECT_EQ(Nombre(r), "RM-R.rpt");
  EXPECT_TRUE(r.startsWith(dir_.path() + "/ZRT_RPT_CACHE")) << r.toStdString();
  EXPECT_EQ(archivos, QStringList(4, unidad + "RM-R.rpt"));
  // Letter A is not the RM-R road.
  EXPECT_EQ(elige("RM-A", "", "   100000001A"), "RM-A.rpt|RM-A.rpt|RM-A.rpt|RM-A.rpt|RM-A.rpt");

  // Unit 3 does not issue electronic vouchers: the settings' folder; before the QR date the
  // form without QR. A number that lost its branch's blanks finds its record all the same.
  EXPECT_EQ(elige("EEFC-E", "", "   300000001E"),
            "eFC-E_SINQR.RPT|eFC-E_SINQR.RPT|eFC-E_SINQR.RPT|eFC-E_SINQR.RPT|eFC-E_SINQR.RPT");
  EXPECT_EQ(elige("EEFC-E", "", "300000002E"), "eFC-E.RPT|eFC-E.RPT|eFC-E.RPT|eFC-E.RPT|eFC-E.RPT");
  // No electronic record: the report table's choice stays.
  EXPECT_EQ(elige("EEFC-E", "", "   300000009E"), "FC-E.rpt|FC-E.rpt|FC-E.rpt|FC-E.rpt|FC-E.rpt");
}
