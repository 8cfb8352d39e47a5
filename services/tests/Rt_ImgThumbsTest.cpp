/*
 * Draws pictures into a temporary folder, has GeneraMiniaturas file them under an article code,
 * and checks the copy and its five thumbnails on disk. ORVOLAN_DIR makes that folder the program
 * folder, so relative paths resolve inside it. Folder and target names go in and come out through
 * reference arguments, and later calls reuse the values that earlier ones left. Failures are
 * checked both by the result and by what must not have been written or changed.
 */
#include "services/Rt_ImgThumbs.h"

#include "data/testing/BaseDatosPrueba.h"
#include "platform/imaging/Picture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Rt_ImgThumbsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("ORVOLAN_DIR", dir.path().toUtf8());
    // Ends in a slash because the tests join it directly to relative names.
    app = dir.path() + QLatin1Char('/');
  }
  void TearDown() override { qunsetenv("ORVOLAN_DIR"); }
  // The format is passed to the save explicitly, so the ending of the name does not choose it. The
  // full path is returned, ready to serve as the source of a copy.
  QString imagen(const QString& nombre, int w, int h, const char* formato = "PNG") {
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(Qt::red);
    const QString ruta = app + nombre;
    EXPECT_TRUE(i.save(ruta, formato));
    return ruta;
  }
  QTemporaryDir dir;
  QString app;
};

TEST_F(Rt_ImgThumbsTest, PathsResolveUnderTheProgramFolder) {
  // Two characters are too short to be taken as a path and give an empty result.
  EXPECT_EQ(CompletaRutaAplicacion(QStringLiteral("ab")), QString());
  // A name without an ending is taken as a folder and gets a closing slash; "fotos/a.jpg" below is
  // a file and gets none.
  EXPECT_EQ(CompletaRutaAplicacion(QStringLiteral("Imagenes")), app + QStringLiteral("Imagenes/"));
  EXPECT_EQ(CompletaRutaAplicacion(QStringLiteral("Imagenes\\ImagenesWeb\\")),
            app + QStringLiteral("Imagenes/ImagenesWeb/"));
  // Network, drive and rooted paths are already absolute: their backslashes are turned, but the
  // program folder is not put in front.
  EXPECT_EQ(CompletaRutaAplicacion(QStringLiteral("\\\\srv\\fotos")),
            QStringLiteral("//srv/fotos/"));
  EXPECT_EQ(CompletaRutaAplicacion(QStringLiteral("C:\\fotos\\a.jpg")),
            QStringLiteral("C:/fotos/a.jpg"));
  EXPECT_EQ(CompletaRutaAplicacion(QStringLiteral("/srv/fotos/a.jpg")),
            QStringLiteral("/srv/fotos/a.jpg"));
  EXPECT_EQ(CompletaRutaAplicacion(QStringLiteral("fotos/a.jpg")),
            app + QStringLiteral("fotos/a.jpg"));
}

TEST_F(Rt_ImgThumbsTest, PictureIsFiledUnderTheCodeWithFiveThumbnails) {
  const QString origen = imagen(QStringLiteral("foto.png"), 640, 480);
  QString carpeta = QStringLiteral("Imagenes\\ImagenesWeb"), destino;
  // The blanks around the code are trimmed for the copy, A1_3.jpg, but kept in the thumbnail
  // names, " A1 _3.bmp". The 3 is the picture number and becomes the suffix.
  ASSERT_TRUE(GeneraMiniaturas(carpeta, origen, QStringLiteral(" A1 "), 3, destino, true));
  // The folder argument is rewritten too, with forward slashes and a closing one.
  EXPECT_EQ(carpeta, QStringLiteral("Imagenes/ImagenesWeb/"));
  EXPECT_EQ(destino, QStringLiteral("Imagenes/ImagenesWeb/A1_3.jpg"));
  EXPECT_TRUE(QFile::exists(app + destino));
  // Each thumbnail keeps the 4:3 shape of the 640 x 480 source: for a width of 300, 480 x 300 /
  // 640 = 225.
  const QSize esperados[] = {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}};
  for (int i = 0; i < 5; ++i) {
    const QImage t(app + QStringLiteral("Imagenes/ImagenesWeb/thumbs%1/ A1 _3.bmp").arg(i));
    EXPECT_EQ(t.size(), esperados[i]) << i;
  }
  // Picture 0 of the same article keeps thumbnails of its own.
  QString cero = carpeta, d0;
  ASSERT_TRUE(GeneraMiniaturas(cero, imagen(QStringLiteral("otra.png"), 30, 60),
                               QStringLiteral(" A1 "), 0, d0, true));
  // Number 0 adds no suffix, so this file stands beside the one ending in _3. At 30 x 60 the
  // source already fits the largest size and stays as it is.
  EXPECT_EQ(QImage(app + QStringLiteral("Imagenes/ImagenesWeb/thumbs4/ A1 .bmp")).size(),
            QSize(30, 60));
  EXPECT_EQ(QImage(app + QStringLiteral("Imagenes/ImagenesWeb/thumbs4/ A1 _3.bmp")).size(),
            QSize(300, 225));
  // The same file again: no copy, the thumbnails made anew.
  QString otra = carpeta, d2;
  // Source and target are the same file here, so the call must not destroy the picture while
  // filing it.
  EXPECT_TRUE(GeneraMiniaturas(otra, app + destino, QStringLiteral(" A1 "), 3, d2, true));

  BorraImagenesArticulo(carpeta, QStringLiteral("A1"), 3);
  EXPECT_FALSE(QFile::exists(app + destino));
  BorraImagenesArticulo(carpeta, QStringLiteral("nada"), 0);  // nothing there: nothing said
}

TEST_F(Rt_ImgThumbsTest, ASmallPictureIsNeverEnlargedAndANonPictureFails) {
  QString carpeta = QStringLiteral("img"), destino;
  // Without the last argument the copy keeps the source's ending, .bmp; the calls that pass true
  // get a .jpg name.
  ASSERT_TRUE(GeneraMiniaturas(carpeta, imagen(QStringLiteral("p.bmp"), 16, 16, "BMP"),
                               QStringLiteral("P"), 0, destino));
  EXPECT_EQ(destino, QStringLiteral("img/P.bmp"));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(QImage(app + QStringLiteral("img/thumbs%1/P.bmp").arg(i)).size(), QSize(16, 16));
  // Named like a picture but holding text, so the failure has to come from reading the contents.
  QFile falsa(app + QStringLiteral("falsa.jpg"));
  ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
  falsa.write("esto no es una imagen");
  falsa.close();
  EXPECT_FALSE(GeneraMiniaturas(carpeta, falsa.fileName(), QStringLiteral("F"), 0, destino, true));
  EXPECT_FALSE(QFile::exists(app + QStringLiteral("img/thumbs3/F.bmp")));
}

TEST_F(Rt_ImgThumbsTest, ACopyThatFailsIsToldAndWritesNoThumbnail) {
  dialogs::ScriptedDialogs cajas;
  cajas.expectMsgBox(1, QStringLiteral("No se pudo cargar la imagen "));
  QString carpeta = QStringLiteral("img"), destino;
  EXPECT_FALSE(GeneraMiniaturas(carpeta, app + QStringLiteral("no-existe.png"), QStringLiteral("N"),
                                0, destino, true));
  // The target name is filled in even though the copy failed, so callers must go by the result and
  // not by the name.
  EXPECT_EQ(destino, QStringLiteral("img/N.jpg"));
  EXPECT_FALSE(QFile::exists(app + QStringLiteral("img/thumbs0/N.bmp")));
}

TEST_F(Rt_ImgThumbsTest, AFailedCopyKeepsTheArticlesEarlierPicture) {
  dialogs::ScriptedDialogs cajas;
  cajas.expectMsgBox(1, QStringLiteral("No se pudo cargar la imagen "));
  QString carpeta = QStringLiteral("img"), destino;
  // This first call succeeds and files the picture that the second must leave alone; the one
  // scripted message belongs to the second.
  ASSERT_TRUE(GeneraMiniaturas(carpeta, imagen(QStringLiteral("p.jpg"), 40, 30, "JPG"),
                               QStringLiteral("N"), 0, destino, true));
  QFile anterior(app + destino);
  ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
  // Read before the failing call, so the comparison covers the contents and not just the file's
  // presence.
  const QByteArray bytes = anterior.readAll();
  anterior.close();
  EXPECT_FALSE(GeneraMiniaturas(carpeta, app + QStringLiteral("no-existe.png"), QStringLiteral("N"),
                                0, destino, true));
  ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
  EXPECT_EQ(anterior.readAll(), bytes);
}

TEST_F(Rt_ImgThumbsTest, PictureNamesLoseTheirDotsButKeepTheirEnding) {
  EXPECT_EQ(NormalizaNombreImagen(QStringLiteral("art.1.png")), QStringLiteral("art_1.png"));
  // ".1" is no known picture ending, so its dot is replaced as well. The match is case-sensitive:
  // "x.JPG" becomes "x_JPG".
  EXPECT_EQ(NormalizaNombreImagen(QStringLiteral("art.1")), QStringLiteral("art_1"));
  EXPECT_EQ(NormalizaNombreImagen(QStringLiteral("x.jpeg")), QStringLiteral("x.jpeg"));
  EXPECT_EQ(NormalizaNombreImagen(QStringLiteral("x.JPG")), QStringLiteral("x_JPG"));
}

}  // namespace
