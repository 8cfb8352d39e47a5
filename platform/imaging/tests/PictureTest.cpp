/*
 * Exercises reading, saving, shrinking and checking pictures through real files in temporary
 * folders. Most inputs are made in memory by halves and encoded, then written with writeFile and
 * read back with LoadPicture. Colours are compared exactly where the format is lossless and
 * through near where JPEG or smooth scaling may shift them.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include "platform/imaging/Picture.h"
#include "platform/imaging/PictureCheck.h"
#include "platform/imaging/Thumbnail.h"

using namespace imaging;

namespace {

// Left half red, right half blue: a scaled copy must keep both ends.
QImage halves(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::blue);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) img.setPixelColor(x, y, Qt::red);
  return img;
}

// A format whose Qt plugin is missing fails the calling test here, with the writer's own error
// text.
QByteArray encoded(const QImage& img, const char* format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, format);
  EXPECT_TRUE(w.write(img)) << format << w.errorString().toStdString();
  return bytes;
}

// A 1 x 1 GIF whose only pixel is red (Qt reads GIF but does not write it).
const QByteArray kRedGif = QByteArray::fromHex(
    "474946383961010001008000"
    "00ff00000000ff2c00000000010001000002024401003b");

// The size comparison catches a short write, which would otherwise pass for a truncated picture in
// the tests below.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Allows a difference of up to 39 in each channel, enough for compression and scaling but far too
// little to confuse red with blue.
bool near(QColor a, QColor b) {
  return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 &&
         qAbs(a.blue() - b.blue()) < 40;
}

}  // namespace

TEST(LoadPicture, ReadsEachKindByItsContentWhateverTheName) {
  QTemporaryDir dir;
  const QImage img = halves(32, 16);
  struct Case {
    const char* format;
    QByteArray bytes;
  } cases[] = {
      {"bmp", encoded(img, "bmp")},
      {"jpeg", encoded(img, "jpeg")},
      {"png", encoded(img, "png")},
      {"ico", encoded(img, "ico")},
      {"gif", kRedGif},
  };
  for (const auto& c : cases) {
    // Detection works on the bytes alone, before any file name exists.
    EXPECT_EQ(PictureFormatOf(c.bytes), QString::fromLatin1(c.format));
    // Stored under a .jpg name, as the picture store keeps every copy.
    const QString path = dir.filePath(QStringLiteral("foto_%1.jpg").arg(c.format));
    ASSERT_TRUE(writeFile(path, c.bytes));
    const QImage back = LoadPicture(path);
    ASSERT_FALSE(back.isNull()) << c.format;
    // The GIF sample is a single pixel, so the checks on two halves below cannot apply to it.
    if (QByteArray(c.format) == "gif") {
      EXPECT_EQ(back.size(), QSize(1, 1));
      EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::red));
      continue;
    }
    EXPECT_EQ(back.size(), img.size()) << c.format;
    // Columns 2 and 29 of 32 lie well away from the colour change at column 16, where JPEG blends
    // the two halves.
    EXPECT_TRUE(near(back.pixelColor(2, 8), Qt::red)) << c.format;
    EXPECT_TRUE(near(back.pixelColor(29, 8), Qt::blue)) << c.format;
  }
}

TEST(LoadPicture, WhatIsNoPictureOfOurKindsGivesNothing) {
  QTemporaryDir dir;
  // Cut to 40 bytes below: the PNG signature and header chunk take 33, so the size is still
  // readable but the pixel data is not.
  const QByteArray png = encoded(halves(8, 8), "png");
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"pagina.jpg", "<html><body>404</body></html>"},
      {"cortada.png", png.left(40)},
      {"vacia.bmp", QByteArray()},
      {"otra.ppm", encoded(halves(8, 8), "ppm")},  // Qt reads it; the program does not
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_TRUE(writeFile(path, c.bytes));
    EXPECT_TRUE(LoadPicture(path).isNull()) << c.name;
  }
  EXPECT_TRUE(LoadPicture(dir.filePath(QStringLiteral("no-existe.jpg"))).isNull());
}

TEST(SavePictureBmp, WritesABitmapOnWhiteAndNeverAHalfFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.bmp"));
  // One opaque red pixel on a transparent ground shows both that colours survive and that
  // transparency turns white.
  QImage clear(10, 10, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  clear.setPixelColor(0, 0, Qt::red);
  ASSERT_TRUE(SavePictureBmp(clear, path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Bytes 28 and 29 of a BMP hold the bits per pixel, low byte first, so 30 bytes reach just far
  // enough.
  const QByteArray header = f.peek(30);
  EXPECT_TRUE(header.startsWith("BM"));
  EXPECT_EQ(int(uchar(header.at(28))), 24);  // no alpha: 24 bits a pixel
  f.close();
  const QImage back = LoadPicture(path);
  EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::white));

  // The folder "falta" does not exist, and saving must report that instead of creating it.
  EXPECT_FALSE(SavePictureBmp(clear, dir.filePath(QStringLiteral("falta/a.bmp"))));
  EXPECT_FALSE(SavePictureBmp(QImage(), path));
  EXPECT_EQ(LoadPicture(path).pixelColor(0, 0), QColor(Qt::red));  // the old file stays
}

TEST(SavePictureJpeg, WritesAJpegOnWhite) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.jpg"));
  QImage clear(16, 16, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  ASSERT_TRUE(SavePictureJpeg(clear, path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The format is read from the content, so a bitmap saved under a .jpg name would fail here.
  EXPECT_EQ(PictureFormatOf(f.peek(16)), QStringLiteral("jpeg"));
  f.close();
  const QImage back = LoadPicture(path);
  ASSERT_EQ(back.size(), QSize(16, 16));
  // JPEG is lossy, so white is accepted as a lightness above 245 rather than exactly 255.
  EXPECT_GT(back.pixelColor(8, 8).lightness(), 245);  // transparency laid on white
  EXPECT_FALSE(SavePictureJpeg(clear, dir.filePath(QStringLiteral("falta/a.jpg"))));
}

TEST(Thumbnail, FittedIntoItsBoxAndWrittenAsBitmap) {
  QTemporaryDir dir;
  struct Case {
    QSize picture, box, thumb;
  } cases[] = {
      {{640, 480}, {20, 24}, {20, 15}},
      {{300, 600}, {100, 120}, {60, 120}},
      {{16, 16}, {300, 360}, {16, 16}},  // never enlarged
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, so the size check also shows that the earlier thumbnail
    // was replaced.
    const QString path = dir.filePath(QStringLiteral("t.bmp"));
    ASSERT_TRUE(SaveThumbnail(halves(c.picture.width(), c.picture.height()), c.box, path));
    const QImage back = LoadPicture(path);
    ASSERT_EQ(back.size(), c.thumb);
    // The outermost columns at mid-height must keep their colours: a cropped copy would lose one
    // of the halves.
    EXPECT_TRUE(near(back.pixelColor(0, c.thumb.height() / 2), Qt::red));
    EXPECT_TRUE(near(back.pixelColor(c.thumb.width() - 1, c.thumb.height() / 2), Qt::blue));
  }
  EXPECT_FALSE(SaveThumbnail(halves(8, 8), QSize(20, 24), dir.filePath(QStringLiteral("x/t.bmp"))));
  EXPECT_FALSE(SaveThumbnail(QImage(), QSize(20, 24), dir.filePath(QStringLiteral("t.bmp"))));
}

TEST(CheckPicture, ADownloadMustBeARealPictureOfAFairSize) {
  const QByteArray jpeg = encoded(halves(64, 64), "jpeg");
  const QByteArray bmp = encoded(halves(64, 64), "bmp");
  // 30000 x 1 is far below the pixel limit but exceeds kMaxSide, so only the side check can refuse
  // it.
  QImage wide(30000, 1, QImage::Format_Mono);  // a few bytes claiming a huge bitmap
  wide.fill(0);
  // 7000 x 7000 is 49 million pixels, above kMaxPixels although each side is allowed. Format_Mono
  // keeps it near 6 MB in memory.
  QImage vast(7000, 7000, QImage::Format_Mono);
  vast.fill(0);
  struct Case {
    const char* what;
    QByteArray bytes;
    qint64 cap;
    const char* says;  // empty: accepted
  } cases[] = {
      {"jpeg", jpeg, kMaxPictureBytes, ""},
      {"gif", kRedGif, kMaxPictureBytes, ""},
      {"nothing", QByteArray(), kMaxPictureBytes, "No se recibió"},
      {"over the cap", jpeg, jpeg.size() - 1, "supera el tamaño máximo"},
      {"an error page", "<html>Not found</html>", kMaxPictureBytes, "no es una imagen"},
      {"cut short", jpeg.left(jpeg.size() / 3), kMaxPictureBytes, "no es una imagen"},
      {"jpeg cut near its end", jpeg.left(jpeg.size() - 10), kMaxPictureBytes, "incompleta"},
      {"bmp", bmp, kMaxPictureBytes, ""},
      {"bmp cut", bmp.left(bmp.size() - 64), kMaxPictureBytes, "incompleta"},
      {"gif cut", kRedGif.left(kRedGif.size() - 1), kMaxPictureBytes, "incompleta"},
      {"too wide", encoded(wide, "png"), kMaxPictureBytes, "no es una imagen"},
      {"too many pixels", encoded(vast, "png"), kMaxPictureBytes, "no es una imagen"},
  };
  for (const auto& c : cases) {
    const PictureCheck r = CheckPicture(c.bytes, c.cap);
    // An empty says means the case must be accepted. The message check below then passes for any
    // text, since every string contains the empty one.
    EXPECT_EQ(r.ok, !*c.says) << c.what;
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.says)))
        << c.what << ": " << r.message.toStdString();
  }
  EXPECT_EQ(CheckPicture(jpeg).format, QStringLiteral("jpeg"));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bajada.tmp"));
  ASSERT_TRUE(writeFile(path, jpeg));
  EXPECT_TRUE(CheckPictureFile(path).ok);
  // A cap of 10 bytes refuses the same file that has just passed with the default cap.
  EXPECT_FALSE(CheckPictureFile(path, 10).ok);
  EXPECT_FALSE(CheckPictureFile(dir.filePath(QStringLiteral("no-existe"))).ok);
}
