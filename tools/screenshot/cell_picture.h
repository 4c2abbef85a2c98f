#pragma once
// The text screen as the VGA shows it: every cell's CP866 byte drawn with a console font in the
// sixteen text colours, 8 or 9 pixels wide.

#include <array>
#include <cstdint>
#include <vector>

#include "console/backend.h"
#include "console/vga_palette.h"
#include "screenshot/psf_font.h"

namespace tks {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height pixels of red, green, blue, top row first

  Rgb8 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// The font's glyph for each of the 256 CP866 bytes.
struct CellGlyphs {
  const PsfFont* font = nullptr;
  std::array<int, 256> glyph{};
};

// Looks up the glyph of every CP866 byte; bytes whose picture the font lacks get its
// replacement glyph (or "?") and are listed in `missing`.
CellGlyphs MapCp866Glyphs(const PsfFont& font, std::vector<int>& missing);

// Draws the 80x25 cells. `cellWidth` is the font's width, or 9 for an 8-pixel font: the VGA's
// ninth column is blank, except that the line-drawing bytes 0xC0-0xDF repeat their eighth
// column so that horizontal lines join. With blinking on, attribute bit 7 blinks the character
// instead of brightening the background; the picture shows the phase in which it is visible.
Picture RenderCells(const Display& display, const CellGlyphs& glyphs, int cellWidth);

}  // namespace tks
