// The product-information clients against a real HTTP server on 127.0.0.1.

#include "services/ClienteMaestro.h"
#include "services/ClienteProducto.h"
#include "services/DescargasProducto.h"
#include "services/tests/ServicioPeer.h"

#include "platform/net/testing/Files.h"
#include "platform/vb/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The two prices differ on purpose: one date carries a time and the other does not, one amount is
// fractional and the other whole, one url is empty. KeyTravelsInTheHeaderOnly serves this body
// too, so a changed value must be followed in the checks of ProductJsonIsReadWithItsPrices.
const char* const kProducto = R"({"data":{"description":"Yerba Mate 1kg","imageLinkToDownload":
"http://x/y.png","imageName":"../../fuera.png","descriptionBrand":null,
"descriptionUnitOfMeasurement":"Unidad","prices":[{"commerce":"Super Uno",
"priceDate":"2025-03-14T10:22:00","isAvailable":true,"availableQuantity":7,
"currentPrice":1234.5,"url":"https://super.uno/yerba"},{"commerce":"Dos","priceDate":
"2025-01-02","isAvailable":false,"availableQuantity":0,"currentPrice":10,"url":""}]}})";

// googletest builds a new fixture for each test, so no planted file or download passes from one
// test to another. The peer's destructor also withdraws the certificate authority that its
// constructor installed.
class ClientesWeb : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a peer that did not start shows
  // up here and not as a row of network errors.
  void SetUp() override { ASSERT_TRUE(peer.ready()); }
  ServicioPeer peer;
  QTemporaryDir carpeta;
  QString archivo(const QString& n) const { return carpeta.path() + QLatin1Char('/') + n; }
};

TEST_F(ClientesWeb, ProductJsonIsReadWithItsPrices) {
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("7791234567890"), kProducto);
  ProductInfo info;
  QString err;
  ASSERT_TRUE(GetProductInfo(peer.servicio(), QStringLiteral("7791234567890"), info, err))
      << err.toStdString();
  EXPECT_EQ(info.Description, QStringLiteral("Yerba Mate 1kg"));
  // QString treats null and empty as equal, so this accepts either form for the JSON null.
  EXPECT_EQ(info.DescriptionBrand, QString());
  EXPECT_EQ(info.DescriptionUnitOfMeasurement, QStringLiteral("Unidad"));
  ASSERT_EQ(info.Prices.size(), 2);
  // The text was "2025-03-14T10:22:00"; the time of day is dropped and only the date is kept.
  EXPECT_EQ(info.Prices[0].priceDate, QDate(2025, 3, 14));
  // Currency is a scaled integer with four decimals: 1234.5 x 10000 = 12345000. Comparing scaled
  // values avoids floating-point rounding.
  EXPECT_EQ(info.Prices[0].currentPrice, vb::Currency::fromScaled(12345000));
  EXPECT_TRUE(info.Prices[0].isAvailable);
  EXPECT_EQ(info.Prices[0].availableQuantity, 7);
  EXPECT_EQ(info.Prices[1].commerce, QStringLiteral("Dos"));
}

// The key goes in the header: a client that put it in the address, or forgot it, is refused.
TEST_F(ClientesWeb, KeyTravelsInTheHeaderOnly) {
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("1"), kProducto);
  // A copy, so that only the key changes between the two calls; address and timeouts stay equal
  // and the 401 can come from nothing else.
  ServicioProducto s = peer.servicio();
  ProductInfo info;
  QString err;
  EXPECT_TRUE(GetProductInfo(s, QStringLiteral("1"), info, err)) << err.toStdString();
  s.apiKey = QStringLiteral("otra");
  EXPECT_FALSE(GetProductInfo(s, QStringLiteral("1"), info, err));
  EXPECT_EQ(err, QStringLiteral("HTTP Status = 401"));
}

// Each row asks for one code and checks the result, the exact message where one is given, and that
// a failure is never silent. The codes noesta, cortado, lento and ../x have no file planted here.
TEST_F(ClientesWeb, FailuresOfTheLookup) {
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("nf"),
           R"({"error":{"message":"Barcode Not Found"}})");
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("otro"),
           R"({"error":{"message":"Cuota agotada"}})");
  // A message of blanks alone says nothing to the operator, so the expected error is the whole
  // body as received.
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("blanco"),
           R"({"error":{"message":"  "}})");
  // The blank after the brace matters: this body is expected back word for word as the error, and
  // not read as a product.
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("espacios"), R"({ "data":{}})");
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("sinprecios"),
           R"({"data":{"description":"x"}})");
  // Same empty price list as "vacio" below, which is accepted; the null description is what makes
  // this one fail.
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("nulo"),
           R"({"data":{"description":null,"prices":[]}})");
  // A product without prices is still a product, as long as the list itself is present;
  // "sinprecios" lacks the list and fails.
  peer.pon(QStringLiteral("ProductInfo"), QStringLiteral("vacio"),
           R"({"data":{"description":"Vacio","prices":[]}})");
  struct Caso {
    const char* codigo;
    bool ok;
    QString mensaje;  // empty: any message
  } casos[] = {
      {"noesta", false, QStringLiteral("HTTP Status = 404")},
      {"nf", false,
       QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service")},
      {"otro", false, QStringLiteral("Cuota agotada")},
      {"blanco", false, QStringLiteral(R"({"error":{"message":"  "}})")},
      {"espacios", false, QStringLiteral(R"({ "data":{}})")},
      {"sinprecios", false, {}},
      {"nulo", false, {}},
      {"vacio", true, {}},
      {"cortado", false, {}},
      {"lento", false, {}},
      {"../x", false, QString::fromUtf8(kCodigoNoValido)},
  };
  for (const Caso& c : casos) {
    // Fresh objects on each turn, so that neither data nor a message left by an earlier row can
    // satisfy the checks.
    ProductInfo info;
    QString err;
    EXPECT_EQ(GetProductInfo(peer.servicio(), QString::fromLatin1(c.codigo), info, err), c.ok)
        << c.codigo;
    if (!c.mensaje.isEmpty()) {
      EXPECT_EQ(err, c.mensaje) << c.codigo;
    }
    // Covers the rows without an exact message: the wording is free there, but there must be one.
    if (!c.ok) {
      EXPECT_FALSE(err.isEmpty()) << c.codigo;
    }
    // Checked for successes and failures alike: the service key must not appear in text that may
    // be shown or logged.
    EXPECT_FALSE(err.contains(QString::fromLatin1(kClavePrueba))) << c.codigo;
  }
}

TEST_F(ClientesWeb, PicturesAreKeptOnlyWhenRealAndWhole) {
  peer.pon(QStringLiteral("ProductImage"), QStringLiteral("1"), ServicioPeer::imagen("JPG"));
  peer.pon(QStringLiteral("ProductImage"), QStringLiteral("2"), ServicioPeer::imagen("PNG"));
  peer.pon(QStringLiteral("ProductImage"), QStringLiteral("3"), ServicioPeer::imagen("BMP"));
  // The peer serves this as readily as a picture, so only a look at the contents can tell that it
  // is none.
  peer.pon(QStringLiteral("ProductImage"), QStringLiteral("falsa"), "<html>no soy</html>");
  for (const char* c : {"1", "2", "3"}) {
    QString err;
    // The target ends in .jpg for the PNG and BMP bodies too, so the format must be known from the
    // bytes and not from the name.
    const QString f = archivo(QString::fromLatin1(c) + QStringLiteral(".jpg"));
    EXPECT_TRUE(DownloadProductImage(peer.servicio(), QString::fromLatin1(c), f, err))
        << err.toStdString();
    EXPECT_TRUE(QFile::exists(f)) << c;
  }
  // A failure leaves what was there untouched.
  const QString f = archivo(QStringLiteral("viejo.jpg"));
  // The old contents are planted first, so a download that emptied or replaced the target before
  // knowing the outcome would be caught by the byte comparison.
  net_testing::WriteBytes(f, "viejo");
  for (const char* c : {"falsa", "noesta", "cortado", "lento"}) {
    QString err;
    EXPECT_FALSE(DownloadProductImage(peer.servicio(), QString::fromLatin1(c), f, err)) << c;
    EXPECT_FALSE(err.isEmpty()) << c;
    EXPECT_EQ(net_testing::ReadBytes(f), QByteArray("viejo")) << c;
  }
  QString err;
  DownloadProductImage(peer.servicio(), QStringLiteral("noesta"), f, err);
  // The picture clients write "HTTP Status: 404", with a colon, where the product lookup writes
  // "HTTP Status = 404". Both wordings are fixed by tests.
  EXPECT_EQ(err, QStringLiteral("HTTP Status: 404"));
}

TEST_F(ClientesWeb, ShopIconAddressIsEscaped) {
  // The file is stored under the raw name. The request finds it only if both the blank and the
  // plus survive the trip; a plus sent bare could be read back as a blank.
  peer.pon(QStringLiteral("CommerceFavIcon"), QStringLiteral("Super Uno+"),
           ServicioPeer::imagen("BMP"));
  QString err;
  const QString f = archivo(QStringLiteral("icono.ico"));
  EXPECT_TRUE(DownloadCommerceFavIcon(peer.servicio(), QStringLiteral("Super Uno+"), f, err))
      << err.toStdString();
  // No icon is planted for this shop. The call succeeds because the download above already left a
  // file at f, so the two calls must keep this order.
  EXPECT_TRUE(TryGetFavIconCommerce(peer.servicio(), QStringLiteral("no importa"), f));
  // The rule changes at the question mark: a blank becomes %20 before it and + after it. A literal
  // plus becomes %2B, so it cannot be taken for a blank when decoded.
  EXPECT_EQ(URLEncode(QStringLiteral("http://h/a b+c?x=1 2"), true),
            QStringLiteral("http://h/a%20b%2Bc?x=1+2"));
  EXPECT_EQ(URLDecode(QStringLiteral("a+b%2Bc"), true), QStringLiteral("a b+c"));
  // An overlong text of 2049 characters raises a runtime error instead of being cut.
  EXPECT_THROW(URLEncode(QString(2049, QLatin1Char('a')), false), vb::RuntimeError);
}

TEST_F(ClientesWeb, PictureByBarcode) {
  // Stored with its ending, while the call below passes only "779": the client adds ".png" to the
  // barcode itself.
  peer.pon(QStringLiteral("UPC"), QStringLiteral("779.png"), ServicioPeer::imagen("PNG"));
  peer.pon(QStringLiteral("UPC"), QStringLiteral("falsa.png"), "GIF89a pero no");
  QString err;
  const QString base = peer.baseImagenes();
  ASSERT_TRUE(base.startsWith(QStringLiteral("https://"))) << base.toStdString();
  const QImage i = DescargaImagenCodigo(base, QStringLiteral("779"), {}, err);
  // ServicioPeer::imagen draws 40 x 30, so this size proves that the picture was decoded whole and
  // not scaled.
  EXPECT_EQ(i.size(), QSize(40, 30)) << err.toStdString();
  // Three ways to get no picture: a body with a GIF signature but no image behind it, a file that
  // does not exist, and a code with a blank in it.
  for (const char* c : {"falsa", "nada", "a b"}) {
    EXPECT_TRUE(DescargaImagenCodigo(base, QString::fromLatin1(c), {}, err).isNull());
    EXPECT_FALSE(err.isEmpty()) << c;
  }
}

TEST_F(ClientesWeb, PicturesComeOnlyFromAnHttpsAddress) {
  // The plain peer holds the picture: it is refused before any request, in our words.
  peer.pon(QStringLiteral("UPC"), QStringLiteral("779.png"), ServicioPeer::imagen("PNG"));
  QString err;
  EXPECT_TRUE(
      DescargaImagenCodigo(peer.base() + QStringLiteral("/files"), QStringLiteral("779"), {}, err)
          .isNull());
  EXPECT_TRUE(
      err.startsWith(QStringLiteral("Las imágenes solo se descargan de una dirección "
                                    "https://")))
      << err.toStdString();
  const struct {
    const char* url;
    bool segura;
  } casos[] = {{"https://img.example/base", true},
               {"HTTPS://img.example", true},
               {"http://img.example", false},
               {"ftp://img.example", false},
               {"file:///etc", false},
               {"https://", false},
               {"img.example/UPC", false},
               {"", false}};
  for (const auto& c : casos)
    EXPECT_EQ(DireccionImagenSegura(QString::fromLatin1(c.url), err), c.segura) << c.url;
  // The product service's pictures too: the plain peer has them, the file is never made.
  peer.pon(QStringLiteral("ProductImage"), QStringLiteral("1"), ServicioPeer::imagen("JPG"));
  peer.pon(QStringLiteral("CommerceFavIcon"), QStringLiteral("Uno"), ServicioPeer::imagen("BMP"));
  ServicioProducto plano = peer.servicio();
  // Only the address changes; key and timeouts remain valid, so a refusal can only be due to the
  // plain scheme.
  plano.url = peer.base() + QStringLiteral("/api/v1");
  const QString f = archivo(QStringLiteral("1.jpg"));
  // Both downloads share the target f, which neither may create. The message is cleared on each
  // turn so that the second cannot pass on the text of the first.
  for (bool icono : {false, true}) {
    err.clear();
    EXPECT_FALSE(icono ? DownloadCommerceFavIcon(plano, QStringLiteral("Uno"), f, err)
                       : DownloadProductImage(plano, QStringLiteral("1"), f, err));
    EXPECT_TRUE(
        err.startsWith(QStringLiteral("Las imágenes solo se descargan de una dirección "
                                      "https://")))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(f)) << icono;
  }
  // No key or query of the address reaches the message.
  DireccionImagenSegura(QStringLiteral("http://h/x?clave=123"), err);
  // 123 occurs only in the query of the refused address, so finding it in the message would mean
  // that the query was copied there.
  EXPECT_FALSE(err.contains(QStringLiteral("123"))) << err.toStdString();
}

TEST_F(ClientesWeb, DownloadFolderIsMadeUnderTheProgramWithoutTemp) {
  // Environment names are case-sensitive on Unix, so Temp and TEMP are two variables there. Both
  // are saved because the changes below last for the whole process and would reach later tests.
  const QByteArray temp = qgetenv("Temp"), TEMP = qgetenv("TEMP");
  qunsetenv("Temp");
  qunsetenv("TEMP");
  qputenv("ORVOLAN_DIR", carpeta.path().toUtf8());
  EXPECT_EQ(ObtieneCarpetaDescarga(), carpeta.path() + QStringLiteral("/.temp"));
  // The second call finds the folder already made and must return the same path rather than fail.
  EXPECT_EQ(ObtieneCarpetaDescarga(), carpeta.path() + QStringLiteral("/.temp"));
  EXPECT_TRUE(QDir(carpeta.path() + QStringLiteral("/.temp")).exists());
  // Once Temp has a value it wins over the program folder, even though .temp exists by now.
  qputenv("Temp", "/tmp/otra");
  EXPECT_EQ(ObtieneCarpetaDescarga(), QStringLiteral("/tmp/otra"));
  qunsetenv("ORVOLAN_DIR");
  // A null array means that the variable was not set, and then it is removed again instead of
  // being left with the test's path.
  if (!temp.isNull())
    qputenv("Temp", temp);
  else
    qunsetenv("Temp");
  if (!TEMP.isNull()) qputenv("TEMP", TEMP);
}

TEST_F(ClientesWeb, MasterDataAnswers) {
  // This answer is an array holding one object, while the others with JSON are bare objects.
  peer.pon(QStringLiteral("maestro"), QStringLiteral("A1"),
           R"([{"descripcion":"Tornillo 3mm ","descRubro":"Ferreteria","descMarca":"Acme",
"descFamilia":"F","descUnidad":"Caja"}])");
  peer.pon(QStringLiteral("maestro"), QStringLiteral("vacio"), "");
  peer.pon(QStringLiteral("maestro"), QStringLiteral("html"), "<html>error</html>");
  peer.pon(QStringLiteral("maestro"), QStringLiteral("nulo"), R"({"descripcion":null})");
  // An error page that carries JSON is still an error page.
  peer.pon(QStringLiteral("maestro"), QStringLiteral("roto"),
           R"({"descripcion":"Error interno","descRubro":"Excepciones","descMarca":"",
"descFamilia":"","descUnidad":""})");
  // The companion file gives the status that the peer answers with for "roto". The body stays
  // well-formed JSON, so only the status can reveal the failure.
  peer.pon(QStringLiteral("maestro"), QStringLiteral("roto.status"), "500");
  const QString dir = peer.base() + QStringLiteral("/maestro/");
  DatosMaestro d;
  QString err;
  ASSERT_EQ(ConsultaMaestro(dir, QStringLiteral("A1"), {}, d, err), ResultadoMaestro::Leido)
      << err.toStdString();
  // The trailing blank is kept: the client hands over the text as received, and any trimming is
  // left to its caller.
  EXPECT_EQ(d.descripcion, QStringLiteral("Tornillo 3mm "));
  EXPECT_EQ(d.descMarca, QStringLiteral("Acme"));
  EXPECT_EQ(d.descUnidad, QStringLiteral("Caja"));
  EXPECT_EQ(ConsultaMaestro(dir, QStringLiteral("vacio"), {}, d, err), ResultadoMaestro::Leido);
  // An empty body counts as an answer without data. As d still held the values of A1, this also
  // shows that the call clears the earlier ones.
  EXPECT_TRUE(d.descripcion.isEmpty());
  EXPECT_EQ(ConsultaMaestro(dir, QStringLiteral("html"), {}, d, err), ResultadoMaestro::Fallo);
  EXPECT_EQ(ConsultaMaestro(dir, QStringLiteral("nulo"), {}, d, err), ResultadoMaestro::Fallo);
  EXPECT_EQ(ConsultaMaestro(dir, QStringLiteral("roto"), {}, d, err), ResultadoMaestro::Fallo);
  EXPECT_EQ(err, QStringLiteral("HTTP Status = 500"));
  // The 500 body had a description and a category; neither may reach the caller's data.
  EXPECT_TRUE(d.descripcion.isEmpty());
  EXPECT_TRUE(d.descRubro.isEmpty());
  // Nothing is expected to listen on port 1, so the connection is refused. That result is kept
  // apart from Fallo, which means that an answer came but was no use.
  EXPECT_EQ(ConsultaMaestro(QStringLiteral("http://127.0.0.1:1/maestro/"), QStringLiteral("A1"), {},
                            d, err),
            ResultadoMaestro::SinConexion);
}

TEST(SinConsulta, CutsQueryAndFragmentOfEveryAddress) {
  // The cut runs from the question mark to the next blank, so the host, the port, the path and the
  // words after the address all stay.
  EXPECT_EQ(SinConsulta(QStringLiteral("Fallo en http://h:1/a/b?ApiKey=SECRETO&x=1 al leer")),
            QStringLiteral("Fallo en http://h:1/a/b al leer"));
  EXPECT_EQ(SinConsulta(QStringLiteral("https://h/p#k=1")), QStringLiteral("https://h/p"));
}

}  // namespace
