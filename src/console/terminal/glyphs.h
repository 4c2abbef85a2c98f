#pragma once
// The bytes that show each CP866 glyph on a terminal of a given character set. Every byte of
// program text reaches the terminal through this table, so no cell can send a control code, C0
// or C1.

#include <cstdint>
#include <string_view>

#include "console/terminal/render_style.h"

namespace tks {

std::string_view GlyphBytes(Charset charset, uint8_t cp866);

// The ASCII stand-in of a CP866 glyph (Cyrillic transliterated, lines as + - |).
char AsciiFallback(uint8_t cp866);

}  // namespace tks
