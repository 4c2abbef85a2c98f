/*
 * Places the picture in the window with whole-number arithmetic. FitRaster starts from the raster
 * at scale 1 and takes the smaller of the two whole quotients, so neither side outgrows the
 * window.
 */
#include "console/window/window_layout.h"

#include <algorithm>

namespace tks {

PixelRect BaseRaster(bool graphics, bool aspect) {
  const int w = graphics ? kGraphicsRasterWidth : kTextRasterWidth;
  // 4:3 of the text raster's 720 columns is 540 lines; the graphics' 640 give 480.
  return {0, 0, w, aspect ? w * 3 / 4 : kRasterHeight};
}

PixelRect FitRaster(int width, int height, bool graphics, bool aspect) {
  const PixelRect base = BaseRaster(graphics, aspect);
  PixelRect r;
  const int scale = std::min(width / base.w, height / base.h);
  if (scale >= 1) {
    r.w = base.w * scale;
    r.h = base.h * scale;
  } else if (width * base.h < height * base.w) {
    // Width is the tighter side here: text in a 360x400 window becomes 360x200 at y 100. The max
    // keeps a side from reaching 0.
    r.w = std::max(width, 1);
    r.h = std::max(width * base.h / base.w, 1);
  } else {
    r.h = std::max(height, 1);
    r.w = std::max(height * base.w / base.h, 1);
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

int LargestScale(int width, int height, bool aspect, int most) {
  const PixelRect base = BaseRaster(false, aspect);
  return std::clamp(std::min(width / base.w, height / base.h), 1, std::max(most, 1));
}

}  // namespace tks
