/*
 * Turns the state of a display into RGB pictures, three bytes a pixel, row by row from the top.
 * Text needs the glyph map of MapCp866Glyphs first; RenderCells then sizes the picture and has
 * DrawCell paint each cell into it. Graphics frames skip the glyphs and go through the palette.
 * Either picture can be enlarged afterwards.
 */
#include "console/picture/cell_picture.h"

#include <algorithm>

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

// The result keeps a pointer to `font`, which must outlive it. `missing` is added to, not cleared,
// and gets the bytes that have neither their own picture nor an alternate.
CellGlyphs MapCp866Glyphs(const PsfFont& font, std::vector<int>& missing) {
  CellGlyphs g;
  g.font = &font;
  // The chain ends at glyph 0, so no entry stays negative and DrawCell can use each one unchecked.
  int fallback = font.Find(U'\uFFFD');
  if (fallback < 0) fallback = font.Find(U'?');
  if (fallback < 0) fallback = 0;
  for (int b = 0; b < 256; ++b) {
    g.glyph[b] = font.Find(kCp866Glyphs[b]);
    for (const Alternate& a : kAlternates)
      if (g.glyph[b] < 0 && a.wanted == kCp866Glyphs[b]) g.glyph[b] = font.Find(a.alternate);
    if (g.glyph[b] < 0) {
      missing.push_back(b);
      g.glyph[b] = fallback;
    }
  }
  return g;
}

// `col` and `row` count from 0, while the cell offsets and the cursor position count from 1. `pic`
// must already have its full size.
void DrawCell(const Display& display, const CellGlyphs& glyphs, int cellWidth, TextPhase phase,
              int col, int row, Picture& pic) {
  const PsfFont& font = *glyphs.font;
  const uint8_t ch = display.cells[CellOffset(col + 1, row + 1)];
  const uint8_t attr = display.cells[CellOffset(col + 1, row + 1) + 1];
  const Rgb8 fg = kTextColours[attr & 0x0F];
  // With blinking on, bit 7 is the blink flag and leaves 3 bits of background: 0x9E is colour 14
  // on 1, blinking. With it off, the same byte is 14 on 9.
  const Rgb8 bg = kTextColours[display.view.blinkEnabled ? (attr >> 4) & 0x07 : attr >> 4];
  const bool hidden = display.view.blinkEnabled && (attr & 0x80) && !phase.blinkVisible;
  const bool cursorHere = display.view.cursorVisible && phase.cursorOn &&
                          col + 1 == display.view.cursorColumn && row + 1 == display.view.cursorRow;
  const int g = glyphs.glyph[ch];
  const bool lineGraphics = ch >= 0xC0 && ch <= 0xDF;
  for (int y = 0; y < font.height; ++y) {
    const bool cursorLine = cursorHere && y >= kCursorFirstLine && y <= kCursorLastLine;
    uint8_t* out = &pic.rgb[(static_cast<size_t>(row * font.height + y) * pic.width +
                             static_cast<size_t>(col * cellWidth)) *
                            3];
    for (int x = 0; x < cellWidth; ++x, out += 3) {
      bool on;
      if (x < font.width)
        on = font.Pixel(g, x, y);
      else
        on = lineGraphics && x == font.width && font.Pixel(g, font.width - 1, y);
      // The cursor fills its lines across the whole cell, even while a blinking character is
      // hidden.
      const Rgb8 c = cursorLine || (on && !hidden) ? fg : bg;
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  }
}

Picture RenderCells(const Display& display, const CellGlyphs& glyphs, int cellWidth,
                    TextPhase phase) {
  // A narrower cell would cut the glyphs off.
  if (cellWidth < glyphs.font->width) cellWidth = glyphs.font->width;
  Picture pic;
  pic.width = kColumns * cellWidth;
  pic.height = kRows * glyphs.font->height;
  pic.rgb.assign(static_cast<size_t>(pic.width) * pic.height * 3, 0);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col)
      DrawCell(display, glyphs, cellWidth, phase, col, row, pic);
  return pic;
}

Picture RenderGraphics(const Display& display) {
  Picture pic;
  pic.width = kGraphicsWidth;
  pic.height = kGraphicsHeight;
  pic.rgb.assign(static_cast<size_t>(pic.width) * pic.height * 3, 0);
  // A short frame leaves the remaining pixels black; a longer one is cut at the picture's size.
  const size_t pixels = std::min(display.frame.size(), static_cast<size_t>(pic.width) * pic.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* entry = &display.palette[display.frame[i] * 3];
    for (int part = 0; part < 3; ++part) pic.rgb[i * 3 + part] = SixToEight(entry[part]);
  }
  return pic;
}

Picture EnlargePicture(const Picture& picture, int factor) {
  if (factor <= 1) return picture;
  Picture big;
  big.width = picture.width * factor;
  big.height = picture.height * factor;
  big.rgb.resize(static_cast<size_t>(big.width) * big.height * 3);
  // Each pixel becomes a square of `factor` by `factor`: at factor 3, columns 3 to 5 all copy
  // source column 1.
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x)
      std::copy_n(&picture.rgb[(static_cast<size_t>(y / factor) * picture.width + x / factor) * 3],
                  3, &big.rgb[(static_cast<size_t>(y) * big.width + x) * 3]);
  return big;
}

}  // namespace tks
