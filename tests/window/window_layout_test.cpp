// Where the picture goes in windows of every shape.

#include "console/window/window_layout.h"

#include <gtest/gtest.h>

namespace tks {

void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}

namespace {

TEST(WindowLayout, LargestWholeMultipleCentredOnBlack) {
  struct Case {
    int width, height;
    bool graphics, aspect;
    PixelRect expected;
  };
  const Case cases[] = {
      {720, 400, false, false, {0, 0, 720, 400}},         // the text raster itself
      {720, 400, true, false, {40, 0, 640, 400}},         // 320x200 doubled, between black bars
      {1440, 800, false, false, {0, 0, 1440, 800}},       // twice
      {1920, 1080, false, false, {240, 140, 1440, 800}},  // full HD: twice, centred
      {1920, 1080, true, false, {320, 140, 1280, 800}},
      {1439, 800, false, false, {359, 200, 720, 400}},  // one pixel short of twice
      {720, 540, false, true, {0, 0, 720, 540}},        // 4:3
      {1920, 1080, false, true, {240, 0, 1440, 1080}},  // 4:3 twice fills the height
      {1920, 1080, true, true, {320, 60, 1280, 960}},
      {1439, 1080, false, true, {359, 270, 720, 540}},  // a column short of 4:3 twice
      {360, 400, false, false, {0, 100, 360, 200}},     // smaller than the raster: shrunk
      {720, 100, false, false, {270, 0, 180, 100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitRaster(c.width, c.height, c.graphics, c.aspect), c.expected)
        << c.width << "x" << c.height << (c.graphics ? " graphics" : " text")
        << (c.aspect ? " 4:3" : "");
  }
}

TEST(WindowLayout, FirstSizeIsTheLargestScaleThatFits) {
  EXPECT_EQ(LargestScale(1280, 1024, false, 2), 1);
  EXPECT_EQ(LargestScale(1920, 1050, false, 2), 2);
  EXPECT_EQ(LargestScale(3840, 2100, false, 2), 2);  // capped
  EXPECT_EQ(LargestScale(1920, 1050, true, 2), 1);   // 1080 lines do not fit
  EXPECT_EQ(LargestScale(640, 480, false, 2), 1);    // at least 1
}

}  // namespace
}  // namespace tks
