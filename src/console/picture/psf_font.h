#pragma once
// A Linux console font (PSF version 1 or 2, plain or gzip-compressed) with its Unicode table,
// as the Debian console fonts ship them under /usr/share/consolefonts.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tks {

// The font of the window and of the screenshots: Debian's console-setup-linux VGA font, which
// has a glyph for every CP866 byte, box drawing and the control-code pictures included.
inline constexpr const char* kVgaFont = "/usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz";

struct PsfFont {
  int width = 0;   // pixels
  int height = 0;  // pixels
  int bytesPerRow = 0;
  int glyphCount = 0;
  std::vector<uint8_t> bitmaps;               // glyphCount * height * bytesPerRow, top row first
  std::unordered_map<char32_t, int> glyphOf;  // code point -> glyph number

  // Pixel (x, y) of glyph g, x from the left; the leftmost pixel is the top bit of a row's byte.
  bool Pixel(int g, int x, int y) const {
    const uint8_t row = bitmaps[(static_cast<size_t>(g) * height + y) * bytesPerRow + x / 8];
    return (row >> (7 - x % 8)) & 1;
  }
  // The glyph that shows code point cp, or -1 when the font has none.
  int Find(char32_t cp) const {
    auto it = glyphOf.find(cp);
    return it == glyphOf.end() ? -1 : it->second;
  }
};

// Reads a font file; on failure returns nothing and says why in `error`.
std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error);
// Decodes a font from the bytes of an uncompressed PSF file.
std::optional<PsfFont> ParsePsfFont(const std::vector<uint8_t>& data, std::string& error);

}  // namespace tks
