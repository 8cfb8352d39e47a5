#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include "platform/imaging/PyQR.h"
#include "platform/imaging/QrImage.h"
#include "platform/imaging/QrPng.h"

using imaging::QrPngCache;

namespace {

// The PNG made straight from the symbol, as a run without any kept picture writes it.
QByteArray freshPng(const QString& text, int scale, int margin) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(QImageWriter(&buffer, "png").write(imaging::QrImage(text, scale, margin)));
  return bytes;
}

}  // namespace

// Each ask after the first of the same picture is given again; a change in any of what
// decides the bytes makes that picture, never the one kept.
TEST(QrPngCache, APictureIsGivenAgainOnlyForTheSameTextScaleAndMargin) {
  QrPngCache cache;
  const QString a = QStringLiteral("https://example.test/?p=uno");
  const QString b = QStringLiteral("https://example.test/?p=dos");
  ASSERT_EQ(cache.png(a, 4, 4), freshPng(a, 4, 4));
  EXPECT_EQ(cache.encoded(), 1);
  EXPECT_EQ(cache.png(a, 4, 4), freshPng(a, 4, 4));
  EXPECT_EQ(cache.encoded(), 1);

  const struct {
    QString text;
    int scale, margin;
  } changed[] = {{b, 4, 4}, {a, 2, 4}, {a, 4, 1}};
  for (const auto& c : changed) {
    const int before = cache.encoded();
    EXPECT_EQ(cache.png(c.text, c.scale, c.margin), freshPng(c.text, c.scale, c.margin))
        << c.scale << ' ' << c.margin;
    EXPECT_EQ(cache.encoded(), before + 1);
  }
  // All of them are still kept.
  const int before = cache.encoded();
  for (const auto& c : changed) cache.png(c.text, c.scale, c.margin);
  EXPECT_EQ(cache.png(a, 4, 4), freshPng(a, 4, 4));
  EXPECT_EQ(cache.encoded(), before);
}

TEST(QrPngCache, OnlyTheLastPicturesAreKept) {
  QrPngCache cache(2);
  const QString t[] = {QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")};
  for (const QString& s : t) cache.png(s, 4, 4);
  cache.png(t[1], 4, 4);
  cache.png(t[2], 4, 4);
  EXPECT_EQ(cache.encoded(), 3);
  EXPECT_EQ(cache.png(t[0], 4, 4), freshPng(t[0], 4, 4));
  EXPECT_EQ(cache.encoded(), 4);
  // A text without a symbol gives nothing, each time.
  EXPECT_TRUE(cache.png(QString(), 4, 4).isEmpty());
  EXPECT_TRUE(cache.png(QString(), 4, 4).isEmpty());
  EXPECT_EQ(cache.encoded(), 6);
}

// The print reads the run's own file: a picture given again is written into it whole, and a
// voucher whose data changed gets its own picture.
TEST(QrPngCache, EveryRunOfTheGeneratorWritesItsOwnFileWhole) {
  QTemporaryDir dir;
  imaging::PyQR qr(dir.path());
  auto run = [&](const QVariant& importe, QString& file) {
    file = qr.crearArchivo();
    return qr.GenerarImagen(1, QStringLiteral("2024-12-01"), QStringLiteral("30712345678"), 1, 0,
                            45, importe, QStringLiteral("PES"), 1, 0, QStringLiteral("20123456789"),
                            QStringLiteral("A"), QString());
  };
  auto bytes = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  QString first, second, other;
  const QString text = run(QStringLiteral("000000000001250"), first);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(run(QStringLiteral("000000000001250"), second), text);
  EXPECT_NE(first, second);
  const QByteArray expected =
      freshPng(text, imaging::PyQR::kPixelesModulo, imaging::PyQR::kMargenModulos);
  EXPECT_EQ(bytes(first), expected);
  EXPECT_EQ(bytes(second), expected);

  const QString otherText = run(QStringLiteral("000000000009999"), other);
  ASSERT_NE(otherText, text);
  EXPECT_EQ(bytes(other),
            freshPng(otherText, imaging::PyQR::kPixelesModulo, imaging::PyQR::kMargenModulos));
  EXPECT_EQ(bytes(second), expected);
}
