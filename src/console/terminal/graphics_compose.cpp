/*
 * Turns a 256-colour frame into terminal cells. ComposeGraphics first resolves all 256 palette
 * entries to colour tokens, either by index or through PaletteColourToken's nearest-colour search,
 * and then only looks sampled pixels up in that table. The search thus runs at most once per
 * palette entry and not once per pixel. Two sampled rows feed each row of cells.
 */
#include "console/terminal/graphics_compose.h"

#include <cstddef>

#include "console/terminal/text_compose.h"
#include "console/vga_palette.h"

namespace tks {

namespace {

int Distance(const Rgb8& a, int r, int g, int b) {
  return (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
}

// The 256-colour palette's cube and grey ramp, as 8-bit parts.
Rgb8 Xterm256(int i) {
  if (i < 16) return kTextColours[i];
  if (i < 232) {
    static constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    const int c = i - 16;
    // The base-6 digits of c pick the levels, red highest: i = 110 gives c = 94, digits 2, 3, 4
    // and so {135, 175, 215}.
    return {kLevels[c / 36], kLevels[c / 6 % 6], kLevels[c % 6]};
  }
  const uint8_t v = static_cast<uint8_t>(8 + 10 * (i - 232));
  return {v, v, v};
}

}  // namespace

uint8_t SampledPixel(const Display& display, int x, int y) {
  // A frame shorter than a full picture reads as index 0 everywhere, which keeps the lookup below
  // in bounds.
  if (display.frame.size() < static_cast<size_t>(kGraphicsWidth * kGraphicsHeight)) return 0;
  // The added half step takes a pixel from the middle of each 4x4 block: (79, 49) reads frame
  // pixel (318, 198).
  const int fx = x * kGraphicsWidth / kColumns + kGraphicsWidth / kColumns / 2;
  const int fy = y * kGraphicsHeight / (kRows * 2) + kGraphicsHeight / (kRows * 2) / 2;
  return display.frame[static_cast<size_t>(fy) * kGraphicsWidth + fx];
}

uint32_t PaletteColourToken(const uint8_t* rgb6, ColourTier tier) {
  const int r = SixToEight(rgb6[0]), g = SixToEight(rgb6[1]), b = SixToEight(rgb6[2]);
  switch (tier) {
    case ColourTier::TrueColour:
      return colour::Rgb(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    case ColourTier::Indexed256: {
      int best = 16, bestD = 1 << 30;
      // Entries 0 to 15 are left out because terminals often let users recolour them.
      for (int i = 16; i < 256; ++i) {
        const int d = Distance(Xterm256(i), r, g, b);
        if (d < bestD) best = i, bestD = d;
      }
      return colour::kIndexed | static_cast<uint32_t>(best);
    }
    case ColourTier::Ansi16:
    case ColourTier::Mono: {
      int best = 0, bestD = 1 << 30;
      for (int i = 0; i < 16; ++i) {
        const int d = Distance(kTextColours[i], r, g, b);
        if (d < bestD) best = i, bestD = d;
      }
      // A nearest text colour of index 7 or more becomes reverse video, which shows a blank cell
      // as filled.
      if (tier == ColourTier::Mono)
        return best >= 7 ? (colour::kMono | colour::kReverse) : colour::kMono;
      return colour::kAnsi | static_cast<uint32_t>(best);
    }
  }
  return colour::kDefault;
}

void ComposeGraphics(const Display& display, ColourTier tier, bool paletteIndexed, CellGrid& out,
                     bool halfBlocks) {
  uint32_t tokens[256];
  for (int i = 0; i < 256; ++i)
    tokens[i] = paletteIndexed ? (colour::kIndexed | static_cast<uint32_t>(i))
                               : PaletteColourToken(&display.palette[i * 3], tier);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      TermCell& cell = out[row * kColumns + col];
      const uint32_t top = tokens[SampledPixel(display, col, row * 2)];
      const uint32_t bottom = tokens[SampledPixel(display, col, row * 2 + 1)];
      if (tier == ColourTier::Mono) {
        // Without colour: a full or empty cell by the upper pixel's brightness.
        cell = {' ', top, colour::kDefault};
      } else if (!halfBlocks) {
        cell = {' ', top, top};
      } else {
        cell = {static_cast<uint8_t>(kHalfBlock), top, bottom};
      }
    }
  }
}

}  // namespace tks
