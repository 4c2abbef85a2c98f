#pragma once
// Where the picture goes in the window. The VGA draws both modes on 400 lines: text as 720x400
// (80x25 cells of 9x16), the 320x200 graphics frame with every pixel doubled across and down
// (640x400). The window shows that raster at the largest whole multiple that fits, centred on
// black; with aspect correction the 400 lines fill the height a 4:3 monitor gives them
// (text 720x540, graphics 640x480).

namespace tks {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

inline constexpr int kTextRasterWidth = 720, kGraphicsRasterWidth = 640, kRasterHeight = 400;

// The raster's size at scale 1.
PixelRect BaseRaster(bool graphics, bool aspect);
// The picture's place in a window of `width` by `height`. A window smaller than the raster
// gets it shrunk to fit, keeping its shape.
PixelRect FitRaster(int width, int height, bool graphics, bool aspect);
// The largest whole scale, at most `most`, whose text raster fits into `width` by `height`;
// at least 1.
int LargestScale(int width, int height, bool aspect, int most);

}  // namespace tks
