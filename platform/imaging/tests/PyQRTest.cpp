/*
 * Checks the QR generator from both ends: the returned text is decoded back to JSON, and the
 * written picture is compared module by module with a symbol encoded afresh. generate fills in the
 * values that stay the same, so each test varies only the amount, currency, rate and authorisation
 * code. A last test hands the picture to an external reader when one is installed.
 */
#include <gtest/gtest.h>
#include <qrencode.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "platform/imaging/Picture.h"
#include "platform/imaging/PyQR.h"

using imaging::PyQR;

namespace {

const QString kPrefijo = QString::fromLatin1(PyQR::kPrefijoPorOmision);

QString generate(PyQR& qr, const QVariant& importe, const QVariant& moneda, const QVariant& ctz,
                 const QVariant& cae) {
  // Whole numbers and digit texts are mixed on purpose of coverage: both kinds must come out as
  // JSON numbers.
  return qr.GenerarImagen(1, QStringLiteral("2024-12-01"), QStringLiteral("30712345678"), 1, 0, 45,
                          importe, moneda, ctz, 0, QStringLiteral("20123456789"),
                          QStringLiteral("A"), cae);
}

// Undoes the encoding: drops the prefix, decodes the Base64 and parses the JSON. Text that does
// not parse gives an empty object, so the value checks fail.
QJsonObject payloadOf(const QString& text) {
  return QJsonDocument::fromJson(QByteArray::fromBase64(text.mid(kPrefijo.size()).toLatin1()))
      .object();
}

// Samples the centre pixel of a module. Module 0 is read at (4 + 0) * 4 + 2 = 18, and -1 at 14,
// which lies in the blank border.
bool dark(const QImage& img, int moduleX, int moduleY) {
  const int s = PyQR::kPixelesModulo, m = PyQR::kMargenModulos;
  return qGray(img.pixel((m + moduleX) * s + s / 2, (m + moduleY) * s + s / 2)) < 128;
}

}  // namespace

TEST(PyQR, EachFileIsNewAndTheImageHoldsTheEncodedText) {
  QTemporaryDir dir;
  PyQR qr(dir.path());
  const QString archivo = qr.crearArchivo();
  EXPECT_TRUE(archivo.startsWith(dir.path()));
  EXPECT_TRUE(QFileInfo::exists(archivo));
  // This call also moves the generator on to a second file, so the picture will not go to archivo.
  EXPECT_NE(qr.crearArchivo(), archivo);  // one voucher's file is never the next one's

  // The image is expected in the file of the latest call, which is why otro is the one loaded
  // below.
  const QString otro = qr.crearArchivo();
  const QString texto = generate(qr, QStringLiteral("000000000001250"), QStringLiteral("PES"), 1,
                                 QStringLiteral("74123456789012"));
  ASSERT_TRUE(texto.startsWith(kPrefijo));
  const QImage img = imaging::LoadPicture(otro);
  ASSERT_FALSE(img.isNull());

  // The module pattern read back from the picture is the symbol of the text.
  const QByteArray utf8 = texto.toUtf8();
  // Must use the same version and correction level as QrImage, or the patterns would differ for
  // the same text.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
  ASSERT_TRUE(code);
  const int w = code->width;
  EXPECT_EQ(img.width(), (w + 2 * PyQR::kMargenModulos) * PyQR::kPixelesModulo);
  // Mismatches are counted so that a bad picture gives one failure instead of one for each module.
  int wrong = 0;
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) wrong += dark(img, x, y) != bool(code->data[y * w + x] & 1);
  EXPECT_EQ(wrong, 0);
  // The finder pattern in the corner, and the blank border around it.
  for (int i = 0; i < 7; ++i) {
    // The outer ring of the 7 x 7 finder pattern: its top, left, bottom and right edges.
    EXPECT_TRUE(dark(img, i, 0) && dark(img, 0, i) && dark(img, i, 6) && dark(img, 6, i));
    EXPECT_FALSE(dark(img, -1, i) || dark(img, i, -1));
  }
  EXPECT_TRUE(dark(img, 3, 3));
  // These two modules belong to the light ring between the dark frame and the dark centre.
  EXPECT_FALSE(dark(img, 1, 1) || dark(img, 5, 5));
}

TEST(PyQR, TheThirteenItemsAsTheAuthorityReadsThem) {
  QTemporaryDir dir;
  PyQR qr(dir.path());
  // The second case scales both texts: 12345678 / 100 = 123456.78 and 1234500000 / 1000000 =
  // 1234.5. The first passes the rate as the int 1, which is not scaled.
  struct Case {
    QVariant importe, moneda, ctz, cae;
    double importeLeido, ctzLeida;
  } cases[] = {
      {QStringLiteral("000000000001250"), QStringLiteral("PES"), 1,
       QStringLiteral("74123456789012"), 12.5, 1},
      {QStringLiteral("000000012345678"), QStringLiteral("DOL"),
       QStringLiteral("0000000001234500000"), QString(), 123456.78, 1234.5},
  };
  for (const auto& c : cases) {
    // Needed in each round, because GenerarImagen returns an empty text while no file is set.
    qr.crearArchivo();
    const QJsonObject o = payloadOf(generate(qr, c.importe, c.moneda, c.ctz, c.cae));
    EXPECT_EQ(o.value(QStringLiteral("ver")).toInt(), 1);
    EXPECT_EQ(o.value(QStringLiteral("fecha")).toString(), QStringLiteral("2024-12-01"));
    // toInteger, because eleven digits do not fit the 32 bits of toInt.
    EXPECT_EQ(o.value(QStringLiteral("cuit")).toInteger(), 30712345678LL);
    EXPECT_EQ(o.value(QStringLiteral("ptoVta")).toInt(), 1);
    EXPECT_EQ(o.value(QStringLiteral("nroCmp")).toInt(), 45);
    EXPECT_DOUBLE_EQ(o.value(QStringLiteral("importe")).toDouble(), c.importeLeido);
    EXPECT_EQ(o.value(QStringLiteral("moneda")).toString(), c.moneda.toString());
    EXPECT_DOUBLE_EQ(o.value(QStringLiteral("ctz")).toDouble(), c.ctzLeida);
    EXPECT_EQ(o.value(QStringLiteral("nroDocRec")).toInteger(), 20123456789LL);
    EXPECT_EQ(o.value(QStringLiteral("tipoCodAut")).toString(), QStringLiteral("A"));
    // An empty code stays an empty text in the JSON; it does not become 0.
    EXPECT_EQ(o.value(QStringLiteral("codAut")).toVariant(),
              c.cae.toString().isEmpty() ? QVariant(QString()) : QVariant(74123456789012LL));
  }
}

TEST(PyQR, NoFileNoImage) {
  QTemporaryDir dir;
  // crearArchivo is never called on this one, so there is no path to write to.
  PyQR sinArchivo(dir.path());
  EXPECT_TRUE(
      generate(sinArchivo, QStringLiteral("0"), QStringLiteral("PES"), 1, QString()).isEmpty());
  // Here it is called but fails for lack of the folder, which must leave the generator just as
  // unable to write.
  PyQR carpetaFaltante(dir.filePath(QStringLiteral("no-existe")));
  EXPECT_TRUE(carpetaFaltante.crearArchivo().isEmpty());
  EXPECT_TRUE(generate(carpetaFaltante, QStringLiteral("0"), QStringLiteral("PES"), 1, QString())
                  .isEmpty());
}

TEST(PyQR, ARealReaderDecodesTheImage) {
  const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  if (zbarimg.isEmpty()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
  QTemporaryDir dir;
  PyQR qr(dir.path());
  const QString archivo = qr.crearArchivo();
  const QString texto = generate(qr, QStringLiteral("000000000001250"), QStringLiteral("PES"), 1,
                                 QStringLiteral("74123456789012"));
  ASSERT_FALSE(texto.isEmpty());
  QProcess p;
  // --raw leaves out the symbol type that zbarimg puts before the data, and -q its summary.
  p.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), archivo});
  ASSERT_TRUE(p.waitForFinished(30000));
  // The reader ends its output with a line break, which trimmed removes before the comparison.
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), texto);
}
