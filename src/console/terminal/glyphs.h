#pragma once
// The bytes that show each CP866 glyph on a terminal of a given character set. Every byte of
// program text reaches the terminal through this table, so no cell can send a control code, C0
// or C1.

#include <cstdint>
#include <string_view>

#include "console/terminal/cell_grid.h"
#include "console/terminal/render_style.h"

namespace tks {

std::string_view GlyphBytes(Charset charset, uint8_t cp866);

// The ASCII stand-in of a CP866 glyph (Cyrillic transliterated, lines as + - |).
char AsciiFallback(uint8_t cp866);

// Glyph pairs whose stand-ins would read as another pair: the two triangles pointing apart
// (0x11 0x10, a marker style of the board) would show as "<>", which is a marker style of its
// own, so the pair is shown as `kAsciiTrianglePair`. Replaces such pairs in a row of `grid`.
inline constexpr char kAsciiTrianglePair[3] = "##";
void UseAsciiPairForms(CellGrid& grid);

}  // namespace tks
