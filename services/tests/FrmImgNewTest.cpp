// The picture viewer offscreen: fitted and centred, never enlarged, refitted on resize; a
// missing file asks the operator and leaves an empty surface named after the path.

#include "services/FrmImgNew.h"

#include "platform/dialogs/DialogScript.h"
#include "platform/forms/StaticControls.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FrmImgNewTest : public ::testing::Test {
 protected:
  void SetUp() override { qputenv("ORVOLAN_DIR", dir.path().toUtf8()); }
  void TearDown() override { qunsetenv("ORVOLAN_DIR"); }
  // The bounding box of the non-white pixels.
  static QRect Pintado(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) != QColor(Qt::white)) r |= QRect(x, y, 1, 1);
    return r;
  }
  QTemporaryDir dir;
};

TEST_F(FrmImgNewTest, FitsCentresAndRefits) {
  QImage foto(100, 50, QImage::Format_RGB32);
  foto.fill(Qt::red);
  ASSERT_TRUE(foto.save(dir.filePath(QStringLiteral("foto.png"))));
  FrmImgNew f;
  f.pImagen = QStringLiteral("foto.png");
  f.resize(300, 200);
  f.show();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("foto.png"));
  EXPECT_EQ(Pintado(f.Picture1->Picture()), QRect(100, 75, 100, 50));  // its own size
  f.resize(60, 200);
  QApplication::processEvents();
  const QRect r = Pintado(f.Picture1->Picture());
  EXPECT_EQ(r.width(), 60);
  EXPECT_EQ(r.height(), 30);
  EXPECT_EQ(r.top(), 85);
}

TEST_F(FrmImgNewTest, MissingPictureAsksAndShowsNothing) {
  dialogs::DialogScript guion([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  guion.expectMsgBox(5, QStringLiteral("no-existe.jpg"));
  FrmImgNew f;
  f.pImagen = QStringLiteral("no-existe.jpg");
  f.show();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("no-existe.jpg"));
  EXPECT_TRUE(f.Picture1->Picture().isNull());
  EXPECT_EQ(guion.pending(), 0);
}

}  // namespace
