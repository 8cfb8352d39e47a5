// What a fresh demo database carries for the features the README names, and the pictures the
// demo's first start files for its articles.

#include "app/ImagenesDemo.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/imaging/Picture.h"
#include "services/Rt_ImgThumbs.h"
#include "session/ModConfiguracion.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

class Demo : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
  }
};

TEST_F(Demo, CarriesWhatEachFeatureOfTheReadmeNeeds) {
  // Quick creation: the setting, and a counted-stock type where an unknown code opens it.
  EXPECT_EQ(Cfg(QStringLiteral("ArticulosPermitealtaAutomatica")).trimmed(), QStringLiteral("SI"));
  EXPECT_EQ(valor(QStringLiteral("SELECT Sistema + '|' + ES + '|' + CAST(Signo AS VARCHAR(4)) FROM "
                                 "V_TA_CPTE WHERE CODIGO = 'SI'"))
                .toString(),
            QStringLiteral("STOCK|E|1"));
  // The picture folder is set: opening the article query writes no setting of its own.
  EXPECT_EQ(Cfg(QStringLiteral("RutaImagenes")).trimmed(),
            QStringLiteral("Imagenes\\ImagenesWeb\\"));
  QStringList conImagen;
  ado::Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT LTRIM(IdArticulo), RutaImagen FROM V_MA_ARTICULOS "
                                     "WHERE COALESCE(RutaImagen, '') <> '' ORDER BY IdArticulo"),
                      gDB().gCnn));
  for (; !rs.EOF(); rs.MoveNext()) {
    conImagen << rs.Fields(0).Value().toString();
    EXPECT_EQ(rs.Fields(1).Value().toString(),
              QStringLiteral("Imagenes\\ImagenesWeb\\") + conImagen.last() + ".jpg");
  }
  EXPECT_EQ(conImagen, ArticulosConImagenDemo());
  // The automatic mail of an issue, off until an account is set.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_EMAIL WHERE codigoactivador = 'VS' "
                                 "AND baja = 1 AND SinConfirmacion = 0"))
                .toInt(),
            1);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_EMAIL WHERE baja = 0")).toInt(), 0);
}

TEST_F(Demo, TheFirstStartFilesEachPictureWithItsThumbnailsAndKeepsThemAfter) {
  qputenv("ORVOLAN_DIR", dir_.path().toUtf8());
  const QString carpeta = QStringLiteral("Imagenes/ImagenesWeb/");
  ASSERT_TRUE(PreparaImagenesDemo(carpeta));
  const QString base = CompletaRutaAplicacion(carpeta);
  EXPECT_TRUE(base.startsWith(dir_.path()));
  QList<QDateTime> fechas;
  for (const QString& codigo : ArticulosConImagenDemo()) {
    SCOPED_TRACE(codigo.toStdString());
    EXPECT_FALSE(imaging::LoadPicture(base + codigo + ".jpg").isNull());
    for (const CajaMiniatura& c : kCajasMiniatura) {
      const QString m = base + QLatin1String(c.carpeta) + '/' + codigo + ".bmp";
      const QImage img = imaging::LoadPicture(m);
      ASSERT_FALSE(img.isNull()) << m.toStdString();
      EXPECT_LE(img.width(), c.ancho);
      EXPECT_LE(img.height(), c.alto);
      fechas << QFileInfo(m).lastModified();
    }
  }
  // A picture the user replaced is not drawn over.
  ASSERT_TRUE(PreparaImagenesDemo(carpeta));
  QList<QDateTime> despues;
  for (const QString& codigo : ArticulosConImagenDemo())
    for (const CajaMiniatura& c : kCajasMiniatura)
      despues << QFileInfo(base + QLatin1String(c.carpeta) + '/' + codigo + ".bmp").lastModified();
  EXPECT_EQ(despues, fechas);
  qunsetenv("ORVOLAN_DIR");
}

}  // namespace
