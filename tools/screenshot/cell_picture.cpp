/*
 * Turns a text display into RGB pixels in two steps. MapCp866Glyphs resolves each byte to a glyph
 * number once per font, and RenderCells then only indexes that table for each cell. The table
 * keeps a pointer to the font, so the font must outlive it.
 */
#include "screenshot/cell_picture.h"

#include "console/cp866.h"

namespace tks {

namespace {
// Pictures that console fonts often hold under a sister code point only.
struct Alternate {
  char32_t wanted, alternate;
};
constexpr Alternate kAlternates[] = {
    {U'►', U'▶'}, {U'◄', U'◀'}, {U'•', U'∙'}, {U'▬', U'■'}, {U'∟', U'└'},
};
}  // namespace

CellGlyphs MapCp866Glyphs(const PsfFont& font, std::vector<int>& missing) {
  CellGlyphs g;
  g.font = &font;
  int fallback = font.Find(U'\uFFFD');
  if (fallback < 0) fallback = font.Find(U'?');
  if (fallback < 0) fallback = 0;
  for (int b = 0; b < 256; ++b) {
    g.glyph[b] = font.Find(kCp866Glyphs[b]);
    // Tried only while the glyph is still negative, so the font's own picture wins over the
    // alternate.
    for (const Alternate& a : kAlternates)
      if (g.glyph[b] < 0 && a.wanted == kCp866Glyphs[b]) g.glyph[b] = font.Find(a.alternate);
    if (g.glyph[b] < 0) {
      // Appends without clearing, so entries the caller already had stay.
      missing.push_back(b);
      g.glyph[b] = fallback;
    }
  }
  return g;
}

Picture RenderCells(const Display& display, const CellGlyphs& glyphs, int cellWidth) {
  const PsfFont& font = *glyphs.font;
  // A narrower cell would cut off the glyph's right-hand columns.
  if (cellWidth < font.width) cellWidth = font.width;
  Picture pic;
  pic.width = kColumns * cellWidth;
  pic.height = kRows * font.height;
  pic.rgb.assign(static_cast<size_t>(pic.width) * pic.height * 3, 0);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const uint8_t ch = display.cells[CellOffset(col + 1, row + 1)];
      const uint8_t attr = display.cells[CellOffset(col + 1, row + 1) + 1];
      const Rgb8 fg = kTextColours[attr & 0x0F];
      // With blinking on, bit 7 is masked off: attribute 0x9E gives foreground 14 and background
      // 1, but background 9 with blinking off.
      const Rgb8 bg = kTextColours[display.view.blinkEnabled ? (attr >> 4) & 0x07 : attr >> 4];
      const int g = glyphs.glyph[ch];
      const bool lineGraphics = ch >= 0xC0 && ch <= 0xDF;
      for (int y = 0; y < font.height; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
          bool on;
          if (x < font.width)
            on = font.Pixel(g, x, y);
          else
            on = lineGraphics && x == font.width && font.Pixel(g, font.width - 1, y);
          const Rgb8 c = on ? fg : bg;
          // Pixels run across the whole picture width, so one cell's scan lines lie pic.width
          // pixels apart.
          const size_t i =
              (static_cast<size_t>(row * font.height + y) * pic.width + col * cellWidth + x) * 3;
          pic.rgb[i] = c.r;
          pic.rgb[i + 1] = c.g;
          pic.rgb[i + 2] = c.b;
        }
      }
    }
  }
  return pic;
}

}  // namespace tks
