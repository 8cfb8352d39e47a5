#include <gtest/gtest.h>

#include "platform/imaging/Fit.h"

using namespace imaging;

TEST(AjustaProporcion, FitsIntoTheBoxThroughThePercentageRatio) {
  struct Case {
    float w, h, boxW, boxH, fitW, fitH;
  } cases[] = {
      {640, 480, 20, 24, 20, 15},      // only the width exceeds
      {300, 600, 100, 120, 60, 120},   // both exceed, w < h: the height goes to the box
      {600, 600, 100, 120, 100, 100},  // both exceed, w >= h: the width
      {16, 16, 20, 24, 16, 16},        // never enlarged
      {100, 120, 100, 120, 100, 120},  // exactly the box
      {50, 1000, 300, 360, 18, 360},   // ratio 5%: 360 x 5 / 100
      {640, 480, 0, 24, 0, 0},         // no box
      {0, 480, 20, 24, 0, 0},          // no picture
  };
  for (const auto& c : cases) {
    float w = -1, h = -1;
    AjustaProporcion(c.w, c.h, c.boxW, c.boxH, w, h);
    EXPECT_FLOAT_EQ(w, c.fitW) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
    EXPECT_FLOAT_EQ(h, c.fitH) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
  }
  float side = 0, other = 50;
  ReduceMedidas(side, other, 10);  // no side: no ratio
  EXPECT_FLOAT_EQ(side, -10);
  EXPECT_FLOAT_EQ(other, 0);
}

TEST(FittedPixels, HalvesGoToEvenAndNoSideVanishes) {
  EXPECT_EQ(FittedPixels(QSize(200, 5), QSize(100, 120)), QSize(100, 2));  // 2.5
  EXPECT_EQ(FittedPixels(QSize(200, 7), QSize(100, 120)), QSize(100, 4));  // 3.5
  EXPECT_EQ(FittedPixels(QSize(1000, 25), QSize(20, 24)), QSize(20, 1));   // 0.5 kept visible
  EXPECT_EQ(FittedPixels(QSize(640, 480), QSize(0, 0)), QSize());
}

TEST(PaintFitted, ShrinksAndCentresOnTheBackground) {
  QImage red(200, 100, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QImage big = PaintFitted(red, QSize(100, 100));  // 100 x 50 at (0, 25)
  ASSERT_EQ(big.size(), QSize(100, 100));
  EXPECT_EQ(big.pixelColor(50, 10), QColor(Qt::white));
  EXPECT_EQ(big.pixelColor(50, 50), QColor(Qt::red));
  EXPECT_EQ(big.pixelColor(50, 90), QColor(Qt::white));
  EXPECT_EQ(CentreInBox(QSizeF(100, 50), QSizeF(100, 100)), QPointF(0, 25));

  QImage small(40, 20, QImage::Format_RGB32);  // smaller than the box: its own size, centred
  small.fill(Qt::blue);
  const QImage centred = PaintFitted(small, QSize(100, 100));
  EXPECT_EQ(centred.pixelColor(30, 40), QColor(Qt::blue));
  EXPECT_EQ(centred.pixelColor(69, 59), QColor(Qt::blue));
  EXPECT_EQ(centred.pixelColor(29, 50), QColor(Qt::white));
  EXPECT_EQ(centred.pixelColor(70, 50), QColor(Qt::white));
  EXPECT_EQ(centred.pixelColor(50, 39), QColor(Qt::white));

  EXPECT_TRUE(PaintFitted(QImage(), QSize(10, 10)).isNull());
  EXPECT_TRUE(PaintFitted(small, QSize(0, 10)).isNull());
}
