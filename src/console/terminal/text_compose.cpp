#include "console/terminal/text_compose.h"

#include "console/vga_palette.h"

namespace tks {

const std::array<uint8_t, 16> kNearest256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                             240, 63, 83, 87, 203, 207, 227, 231};

uint32_t TextColourToken(int pcColour, ColourTier tier) {
  const int c = pcColour & 0x0F;
  switch (tier) {
    case ColourTier::TrueColour: {
      const Rgb8 rgb = kTextColours[c];
      return colour::Rgb(rgb.r, rgb.g, rgb.b);
    }
    case ColourTier::Indexed256:
      return colour::kIndexed | kNearest256[c];
    case ColourTier::Ansi16:
      return colour::kAnsi | static_cast<uint32_t>(c);
    case ColourTier::Mono:
      break;
  }
  return colour::kDefault;
}

void ComposeText(const Display& display, ColourTier tier, bool blinkVisible, CellGrid& out) {
  for (int i = 0; i < kColumns * kRows; ++i) {
    uint8_t ch = display.cells[i * 2];
    const uint8_t a = display.cells[i * 2 + 1];
    const int fg = a & 0x0F;
    const int bg = display.blinkEnabled ? (a >> 4) & 0x07 : a >> 4;
    const bool blinks = display.blinkEnabled && (a & 0x80) != 0;
    if (blinks && !blinkVisible) ch = ' ';
    TermCell& cell = out[i];
    if (tier == ColourTier::Mono) {
      // Without colour a highlight keeps its weight: bright text is bold, a coloured ground is
      // reverse video, and text in its own ground colour stays hidden.
      if (fg == bg) ch = ' ';
      uint32_t flags = 0;
      if (fg & 0x08) flags |= colour::kBold;
      if (bg != 0) flags |= colour::kReverse;
      cell = {ch, colour::kMono | flags, colour::kDefault};
    } else {
      cell = {ch, TextColourToken(fg, tier), TextColourToken(bg, tier)};
    }
  }
}

bool HasBlinkingCells(const Display& display) {
  if (!display.blinkEnabled || display.videoMode == 0x13) return false;
  for (int i = 0; i < kColumns * kRows; ++i)
    if (display.cells[i * 2 + 1] & 0x80) return true;
  return false;
}

}  // namespace tks
