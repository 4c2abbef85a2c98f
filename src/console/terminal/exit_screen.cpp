/*
 * Finds how far down and how far right the last screen has content, composes it into a cell grid,
 * and appends those rows as text with colour sequences. Trailing blanks are left off each row.
 */
#include "console/terminal/exit_screen.h"

#include <algorithm>

#include "console/terminal/glyphs.h"
#include "console/terminal/renderer.h"
#include "console/terminal/text_compose.h"

namespace tks {

namespace {

bool Blank(const Display& d, int row, int col) {
  const uint8_t ch = d.cells[CellOffset(col + 1, row + 1)];
  const uint8_t a = d.cells[CellOffset(col + 1, row + 1) + 1];
  // Only the background bits count: a space on a coloured background is content, one with just a
  // foreground colour is not.
  return (ch == ' ' || ch == 0 || ch == 0xFF) && (a & 0x70) == 0;
}

}  // namespace

void AppendExitScreen(const Display& display, const RenderStyle& style, std::string& out) {
  int lastRow = -1;
  int lastColumn[kRows];
  for (int row = 0; row < kRows; ++row) {
    lastColumn[row] = -1;
    for (int col = 0; col < kColumns; ++col)
      if (!Blank(display, row, col)) lastColumn[row] = col;
    if (lastColumn[row] >= 0) lastRow = row;
  }
  // The cursor's row, when blank, is where the shell prompt goes.
  lastRow = std::max(lastRow, display.view.cursorRow - 2);

  CellGrid grid{};
  ComposeText(display, style.tier, true, grid);
  if (style.charset == Charset::Ascii) UseAsciiPairForms(grid);
  for (int row = 0; row <= lastRow; ++row) {
    // No token has this value, so the first cell of each row always sends its colours, which the
    // reset ending the previous row makes necessary.
    uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;
    for (int col = 0; col <= lastColumn[row]; ++col) {
      const TermCell& cell = grid[row * kColumns + col];
      if (cell.Fg() != fg || cell.Bg() != bg) {
        // A mono token carries all its attributes in the foreground, so the background is not
        // sent.
        if ((cell.Fg() & 0xFF000000u) == colour::kMono) {
          AppendMonoPen(cell.Fg(), out);
        } else {
          out += "\x1b[0;";
          AppendColourParameters(cell.Fg(), true, out);
          out += ';';
          AppendColourParameters(cell.Bg(), false, out);
          out += 'm';
        }
        fg = cell.Fg();
        bg = cell.Bg();
      }
      out += GlyphBytes(style.charset, cell.Glyph());
    }
    out += "\x1b[0m\r\n";
  }
}

}  // namespace tks
