#include "console/terminal/glyphs.h"

#include <array>

#include "console/cp866.h"

namespace tks {

namespace {

// One ASCII character per CP866 byte, sixteen to a line.
constexpr char kAscii[257] =
    " OOvvo^*o0o<>db*"  // 0x00 the PC pictures of the control codes
    "><|!Ps-|^v><L-^v"  // 0x10
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"  // 0x7F the house
    "ABVGDEZZIIKLMNOP"  // 0x80 capital Cyrillic
    "RSTUFHCCSS'Y'EUY"
    "abvgdezziiklmnop"   // 0xA0 small Cyrillic
    "###|++++++|+++++"   // 0xB0 shades and box lines
    "++++-++++++++-++"   // 0xC0
    "+++++++++++#_||\""  // 0xD0 ... blocks
    "rstufhccss'y'euy"   // 0xE0 small Cyrillic
    "EeEeIiYy*..Vn$# ";  // 0xF0

static_assert(sizeof kAscii == 257, "one ASCII stand-in per CP866 byte");

// What a terminal in IBM866 gets for each byte: the byte itself, but the ASCII stand-in for the
// control codes and for the capitals 0x80-0x9F, which are C1 controls to the terminal (0x9B is
// CSI).
constexpr std::array<char, 256> kIbm866 = [] {
  std::array<char, 256> bytes{};
  for (int b = 0; b < 256; ++b) {
    const bool control = b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F);
    bytes[b] = control ? kAscii[b] : static_cast<char>(b);
  }
  return bytes;
}();

}  // namespace

std::string_view GlyphBytes(Charset charset, uint8_t cp866) {
  switch (charset) {
    case Charset::Utf8:
      return Cp866GlyphUtf8(cp866);
    case Charset::Ibm866:
      return {&kIbm866[cp866], 1};
    case Charset::Ascii:
      break;
  }
  return {&kAscii[cp866], 1};
}

char AsciiFallback(uint8_t cp866) {
  return kAscii[cp866];
}

void UseAsciiPairForms(CellGrid& grid) {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col + 1 < kColumns; ++col) {
      TermCell& left = grid[row * kColumns + col];
      TermCell& right = grid[row * kColumns + col + 1];
      if (left.Glyph() == 0x11 && right.Glyph() == 0x10) {
        left.SetGlyph(static_cast<uint8_t>(kAsciiTrianglePair[0]));
        right.SetGlyph(static_cast<uint8_t>(kAsciiTrianglePair[1]));
        ++col;
      }
    }
  }
}

}  // namespace tks
