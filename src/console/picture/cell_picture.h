#pragma once
// The screen as the VGA shows it: the text cells drawn with a console font in the sixteen text
// colours, 8 or 9 pixels wide, with the blink phase and the cursor; and the 320x200 graphics
// frame through its palette. The window and the screenshot tool both draw with these.

#include <array>
#include <cstdint>
#include <vector>

#include "console/backend.h"
#include "console/picture/psf_font.h"
#include "console/vga_palette.h"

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

// The moment of the VGA's two blinking clocks a text picture shows.
struct TextPhase {
  bool blinkVisible = true;  // characters with attribute bit 7 are shown (when blinking is on)
  bool cursorOn = false;     // the cursor, when the display shows it, is drawn
};

// The VGA's text cursor: two scan lines near the bottom of the cell, in the cell's foreground.
inline constexpr int kCursorFirstLine = 13, kCursorLastLine = 14;

// Draws the 80x25 cells. `cellWidth` is the font's width, or 9 for an 8-pixel font: the VGA's
// ninth column is blank, except that the line-drawing bytes 0xC0-0xDF repeat their eighth
// column so that horizontal lines join. With blinking on, attribute bit 7 blinks the character
// instead of brightening the background: in the hidden phase its pixels show the background.
Picture RenderCells(const Display& display, const CellGlyphs& glyphs, int cellWidth,
                    TextPhase phase = {});

// Draws the one cell at 0-based (column, row) into `picture`, a picture of the whole screen as
// RenderCells makes it: for a display that redraws only the cells that changed.
void DrawCell(const Display& display, const CellGlyphs& glyphs, int cellWidth, TextPhase phase,
              int column, int row, Picture& picture);

// The 320x200 frame of mode 13h, each 6-bit palette part widened to 8 bits.
Picture RenderGraphics(const Display& display);

// Every pixel repeated `factor` times across and down.
Picture EnlargePicture(const Picture& picture, int factor);

}  // namespace tks
