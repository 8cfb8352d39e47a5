// The report file of a print: default names and their fallbacks, the missing-file box, the
// configured folders only, and local copies that always hold their source's bytes.

#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "printing/ArchivoReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using impresion::ObtieneArchivoReporte;

namespace {

class ArchivoReporte : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("reportes.db"), false);
    ejecuta(
        QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, SISTEMA) VALUES ('STK9', 'Compras'), "
                       "('FP', 'Compras'), ('XX', 'STOCK')"));
  }
  QString app() const { return dir_.path() + u'/'; }
  void definicion(const QString& ruta, const QByteArray& texto = "TABLA V_MV_CPTE\n") {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
  }
  QString resuelve(const QString& configurado, const QString& reporte) {
    QString archivo = configurado;
    const QString r = ObtieneArchivoReporte(archivo, reporte);
    EXPECT_EQ(archivo, r);
    return r;
  }
  static QByteArray lee(const QString& ruta) {
    QFile f(QString(ruta).replace(QLatin1String(".rpt"), QLatin1String(".informe"),
                                  Qt::CaseInsensitive));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se lee)");
  }
  QString cache() const { return dir_.path() + QStringLiteral("/ZRT_RPT_CACHE/"); }
};

}  // namespace

TEST_F(ArchivoReporte, DefaultFileAndItsFallbacksComeFromTheProgramFolder) {
  definicion(app() + "FC-A.informe", "FC-A\n");
  definicion(app() + "FC.informe", "FC\n");
  definicion(app() + "NCFP.informe", "NCFP\n");
  definicion(app() + "FCE.informe", "FCE\n");
  definicion(app() + "CpteCompras.informe", "COMPRAS\n");
  const struct {
    const char *reporte, *nombre, *contenido;
  } casos[] = {
      {"FC-A", "FC-A.rpt", "FC-A\n"},           {"FC-B", "FC.RPT", "FC\n"},
      {"NCFP-B", "NCFP.RPT", "NCFP\n"},         {"FCE-A", "FCE.RPT", "FCE\n"},
      {"STK9", "CpteCompras.RPT", "COMPRAS\n"}, {"FP-XYZ", "CpteCompras.RPT", "COMPRAS\n"},
  };
  for (const auto& c : casos) {
    const QString r = resuelve(QString(), c.reporte);
    EXPECT_TRUE(r.startsWith(cache())) << c.reporte << " " << r.toStdString();
    EXPECT_EQ(QFileInfo(r).fileName(), c.nombre) << c.reporte;
    EXPECT_EQ(lee(r), c.contenido) << c.reporte;
  }
  // A built-in definition needs no copy.
  EXPECT_EQ(resuelve(QString(), "STK5"), app() + "STK5.rpt");
  // A bare configured name gets the program folder and the ending.
  EXPECT_EQ(QFileInfo(resuelve("FC", "FC-A")).fileName(), "FC.rpt");
}

TEST_F(ArchivoReporte, MissingOrUnconfiguredFileShowsTheBoxAndTakesTheDefault) {
  definicion(app() + "FC-A.informe", "FC-A\n");
  const QString otra = dir_.path() + "/otra/";
  definicion(otra + "Factura.informe", "AJENA\n");
  const struct {
    QString configurado, reporte, mensaje;
    bool copia;
  } casos[] = {
      {"", "XX-ZZZZ", "No se encuentra el Archivo " + app() + ".rpt (XX-ZZZZ)", false},
      {otra + "Falta.rpt", "FC-A", "No se encuentra el Archivo " + otra + "Falta.rpt (FC-A)", true},
      // A folder no setting names is not read, even though the file is there.
      {otra + "Factura.rpt", "FC-A", "No se encuentra el Archivo " + otra + "Factura.rpt (FC-A)",
       true},
  };
  for (const auto& c : casos) {
    cajas_->expectMsgBox(dialogs::vbOK,
                         c.mensaje +
                             QStringLiteral(" por favor verifique la configuracion de "
                                            "Reportes\r\n Se tomara en su lugar el "
                                            "formulario ") +
                             app() + c.reporte + ".rpt",
                         QStringLiteral("Aviso al Operador"));
    const QString r = resuelve(c.configurado, c.reporte);
    EXPECT_EQ(r.startsWith(cache()), c.copia) << r.toStdString();
    EXPECT_EQ(QFileInfo(r).fileName(), c.reporte + ".rpt");
  }
  // Once the electronic-forms setting names the folder, its file is used.
  fijaCfg("RUTA_FORMULARIOS_EFACTURA", otra);
  EXPECT_EQ(lee(resuelve(otra + "Factura.rpt", "FC-A")), "AJENA\n");
}

TEST_F(ArchivoReporte, LocalCopyAlwaysHoldsItsSourcesBytes) {
  const QString unidad = dir_.path() + "/unidad/";
  ejecuta(
      QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, ruta_reporte) VALUES ('   1', '") +
      unidad + "')");
  definicion(app() + "RM-R.informe", "PROGRAMA\n");
  definicion(unidad + "RM-R.informe", "UNIDAD\n");
  // Same name in two folders: two copies, each with its own source's bytes.
  const QString dePrograma = resuelve(app() + "RM-R.rpt", "RM-R");
  const QString deUnidad = resuelve(unidad + "RM-R.rpt", "RM-R");
  EXPECT_NE(dePrograma, deUnidad);
  EXPECT_EQ(lee(dePrograma), "PROGRAMA\n");
  EXPECT_EQ(lee(deUnidad), "UNIDAD\n");
  // An older source of the same size is copied all the same.
  definicion(unidad + "RM-R.informe", "VIEJO \n");
  QFile(unidad + "RM-R.informe")
      .setFileTime(QDateTime(QDate(2001, 1, 1), QTime()), QFileDevice::FileModificationTime);
  EXPECT_EQ(lee(resuelve(unidad + "RM-R.rpt", "RM-R")), "VIEJO \n");
  // Without TEMP the source is used where it is.
  qunsetenv("TEMP");
  EXPECT_EQ(resuelve(unidad + "RM-R.rpt", "RM-R"), unidad + "RM-R.rpt");
}
