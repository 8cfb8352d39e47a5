/*
 * Drives the article query window against the demo database and real files to see how article
 * pictures are fetched, re-encoded, filed and shown. The fixture opens the window with an empty
 * hand-over callback and clears the stored picture paths, so a path found later was written by the
 * action under test. One test downloads from local peers, first over plain http and then over
 * https, another runs the bulk loader behind its key prompt, and the last loads the list with
 * thumbnails. They share the picture folder under ORVOLAN_DIR, and an expected box is queued
 * before the click that raises it.
 */
#include "articles/query/ConsultaArticulosVentana.h"
#include "articles/query/FrmConsArticulos.h"

#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/imaging/Picture.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

using forms::testing::FormDriver;

namespace {

class ImagenesConsultaTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    // The demo's own pictures are filed by the program's first start, not here.
    ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET RutaImagen = NULL"));
    // The slash is added only when it is missing, because the paths below are joined by plain
    // concatenation.
    app = QString::fromUtf8(qgetenv("ORVOLAN_DIR"));
    if (!app.endsWith(QLatin1Char('/'))) app += QLatin1Char('/');
    fotos = app + QStringLiteral("Imagenes/ImagenesWeb/");
    InstalaConsultaArticulos();
    // The window exists only once AbreBorrador has run, so f is read after it. The callback does
    // nothing because no selection is handed over here.
    ConsultaArticulosInstalada().AbreBorrador([](stock::Grilla&) {});
    f = ConsultaArticulosAbierta();
    d = std::make_unique<FormDriver>(f);
  }
  void TearDown() override {
    // The driver goes before the window it was built on. The CA file and the key are set outside
    // the fixture, so they are taken back here and cannot leak into the next test.
    d.reset();
    net::SetInstallationCaFile(QString());
    delete ConsultaArticulosAbierta();
    InstalaConsultaArticulosBorrador(nullptr);
    qunsetenv("ORVOLAN_CLAVE_CARGA_IMAGENES");
    BaseDatosPrueba::TearDown();
  }
  // The format argument decides the bytes whatever the suffix says, which lets a test store a JPEG
  // under a .png name. The folder is made first because QImage::save does not create it. The
  // assertion returns from this helper only, not from the calling test.
  static void imagen(const QString& ruta, int w, int h, const char* formato) {
    QDir().mkpath(QFileInfo(ruta).path());
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(Qt::blue);
    ASSERT_TRUE(i.save(ruta, formato)) << ruta.toStdString();
  }
  // What the file's bytes are, whatever its name says.
  static QString formatoDe(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? imaging::PictureFormatOf(f.peek(16)) : QString();
  }
  // Codes are stored right-aligned in 25 characters, so "101" is searched with 22 spaces before
  // it. A NULL path reads as an empty string.
  QString ruta(const char* codigo) {
    return valor(QStringLiteral("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'")
                     .arg(QString::fromUtf8(codigo).rightJustified(25, QLatin1Char(' '))))
        .toString();
  }

  QString app, fotos;
  FrmConsArticulos* f = nullptr;
  std::unique_ptr<FormDriver> d;
};

TEST_F(ImagenesConsultaTest, PicturesAreDownloadedByBarcodeCheckedAndFiledWithTheirThumbnails) {
  QTemporaryDir servidor;
  // The server names its files by barcode, the program by article code. The three cover a true
  // PNG, a JPEG under a .png name and a text that only its name calls a picture.
  imagen(servidor.filePath(QStringLiteral("UPC/7790001000101.png")), 400, 200, "PNG");
  imagen(servidor.filePath(QStringLiteral("UPC/7790001000102.png")), 50, 50, "JPEG");
  QFile texto(servidor.filePath(QStringLiteral("UPC/7790001000103.png")));
  ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
  texto.write("<html>no es una imagen</html>");
  texto.close();
  // Pictures come only over https: the plain server is refused before any download.
  net_testing::HttpPeer plano(QString(), QString(), servidor.path());
  ASSERT_TRUE(plano.ready()) << plano.log().toStdString();
  fijaCfg(QStringLiteral("URL_IMAGENES_CODIGO_BARRA"), plano.url(QStringLiteral("/files/")));
  d->Boxes().expectMsgBox(
      1, QStringLiteral("Las imágenes solo se descargan de una dirección https:// (") +
             plano.url(QStringLiteral("/files/")) + QLatin1Char(')'));
  d->Click(QStringLiteral("cmdDescargar"));
  EXPECT_FALSE(QFile::exists(fotos + QStringLiteral("101.jpg")));
  EXPECT_TRUE(ruta("101").isEmpty());

  const net_testing::TestCertificates& certs = net_testing::Certificates();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  // The https peer shows a test certificate, so its CA file has to be registered before the
  // download starts.
  net::SetInstallationCaFile(certs.caFile);
  net_testing::HttpPeer peer(certs.serverCert, certs.serverKey, servidor.path());
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  fijaCfg(QStringLiteral("URL_IMAGENES_CODIGO_BARRA"), peer.url(QStringLiteral("/files/")));

  d->Click(QStringLiteral("cmdDescargar"));

  // The source was a PNG, so "jpeg" shows that the picture was encoded again and not just renamed.
  // The thumbnail halves 400 x 200 to 200 x 100 and keeps the proportions.
  EXPECT_EQ(formatoDe(fotos + QStringLiteral("101.jpg")), QStringLiteral("jpeg"));
  EXPECT_EQ(QImage(fotos + QStringLiteral("thumbs3/101.bmp")).size(), QSize(200, 100));
  EXPECT_TRUE(QFile::exists(fotos + QStringLiteral("thumbs0/102.bmp")));
  EXPECT_EQ(ruta("101"), QStringLiteral("Imagenes/ImagenesWeb/101.jpg"));
  EXPECT_EQ(valor(QStringLiteral("SELECT desdetrigger FROM V_MA_ARTICULOS WHERE IDARTICULO = "
                                 "'                      101'"))
                .toInt(),
            1);
  // A page of text is no picture; a barcode the server does not know gives none.
  EXPECT_FALSE(QFile::exists(fotos + QStringLiteral("103.jpg")));
  EXPECT_TRUE(ruta("103").isEmpty());
  EXPECT_TRUE(ruta("104").isEmpty());
  // No temporary file may stay behind, not even after the refused text.
  EXPECT_TRUE(QDir(fotos).entryList({QStringLiteral("TMP_*")}).isEmpty());

  // The detail shows the thumbnail of an article that has one.
  f->MuestraDatosArticulo(QStringLiteral("101"));
  EXPECT_EQ(f->PctImagen->Picture().size(), QSize(200, 100));
  f->MuestraDatosArticulo(QStringLiteral("104"));
  EXPECT_TRUE(f->PctImagen->Picture().isNull());
}

TEST_F(ImagenesConsultaTest, BulkLoaderRunsOnlyWithTheInstallationKeyAndKeepsUnprocessedSources) {
  imagen(fotos + QStringLiteral("105.bmp"), 90, 120, "BMP");
  // No key set up: whatever is typed, nothing happens.
  d->Boxes().expectInputBox(QStringLiteral("vunt@"), QStringLiteral("Ingrese la clave"));
  d->Click(QStringLiteral("cmdAsignarImagenes"));
  EXPECT_TRUE(QFile::exists(fotos + QStringLiteral("105.bmp")));

  qputenv("ORVOLAN_CLAVE_CARGA_IMAGENES", "vunt@");
  d->Boxes().expectInputBox(QStringLiteral("otra"), QStringLiteral("Ingrese la clave"));
  d->Click(QStringLiteral("cmdAsignarImagenes"));
  EXPECT_TRUE(QFile::exists(fotos + QStringLiteral("105.bmp")));

  // Blanks around the key and its case do not matter. Once the key is accepted the bitmap is
  // consumed: 105.bmp is gone, and the JPEG and the thumbnails take its place.
  d->Boxes().expectInputBox(QStringLiteral("  VUNT@ "), QStringLiteral("Ingrese la clave"));
  d->Boxes().expectMsgBox(1, QStringLiteral("Finalizado"));
  d->Click(QStringLiteral("cmdAsignarImagenes"));
  EXPECT_FALSE(QFile::exists(fotos + QStringLiteral("105.bmp")));
  // The ".jpg" holds a JPEG, not the bitmap it came from.
  EXPECT_EQ(formatoDe(fotos + QStringLiteral("105.jpg")), QStringLiteral("jpeg"));
  EXPECT_EQ(imaging::LoadPicture(fotos + QStringLiteral("105.jpg")).size(), QSize(90, 120));
  EXPECT_EQ(QImage(fotos + QStringLiteral("thumbs4/105.bmp")).size(), QSize(90, 120));
  EXPECT_EQ(ruta("105"), QStringLiteral("Imagenes/ImagenesWeb/105.jpg"));
  EXPECT_TRUE(ruta("106").isEmpty());
}

}  // namespace

// The catalogue's list shows the thumbnail of each article that has one: the rows go into the
// list whole, icons included.
TEST_F(ImagenesConsultaTest, CatalogueListShowsTheThumbnailsOfTheArticlesThatHaveThem) {
  // The thumbnail is put straight into thumbs3 while RutaImagen stays NULL, so the icon comes from
  // the file and not from the stored path.
  imagen(fotos + QStringLiteral("thumbs3/101.bmp"), 32, 16, "BMP");
  // The box is ticked before the load, because the rows receive their icons while the list is
  // filled.
  d->Click(QStringLiteral("chkImagenes"));
  f->cargarArticulos(QStringLiteral("1"), QString(), QString(), QString(), {}, false, false);
  QStringList conIcono;
  for (int i = 0; i < f->ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = f->ListView1->topLevelItem(i);
    if (!item->icon(0).pixmap(QSize(32, 16)).isNull()) conIcono << item->text(0);
  }
  EXPECT_EQ(f->ListView1->topLevelItemCount(), 4);
  EXPECT_EQ(conIcono, QStringList{QStringLiteral("101")});
}
