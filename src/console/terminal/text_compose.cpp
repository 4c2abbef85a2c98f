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

// Without colour the screens tell things apart by three attributes, each standing for one
// property of the colours:
// - reverse video is a light ground (green, cyan, brown, light grey, and the bright grounds
//   when blink is off): a highlight bar or the legend; the dark grounds (black, blue, red,
//   magenta) are the terminal's own, so a window stays plain and its highlight stands out;
// - bold is the brightest text (white, yellow), the colour a screen picks out among light
//   green or light cyan ones (the chosen root, the kinds on the board);
// - underline is red or magenta text, the colour of warnings (files that cannot be opened).
// Text in its own ground colour is hidden; on a ground other than black it is a solid block.
uint32_t MonoLook(int fg, int bg) {
  if (fg == bg) return colour::kMono | (bg != 0 ? colour::kReverse : 0);
  uint32_t flags = 0;
  if (bg >= 8 || bg == 2 || bg == 3 || bg == 6 || bg == 7) flags |= colour::kReverse;
  if (fg == 14 || fg == 15) flags |= colour::kBold;
  if ((fg & 7) == 4 || (fg & 7) == 5) flags |= colour::kUnderline;
  return colour::kMono | flags;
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
      cell = {ch, MonoLook(fg, bg), colour::kDefault};
      if (fg == bg) cell.glyph = ' ';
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
