#include "console/terminal/glyphs.h"

#include <array>
#include <string>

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

struct Tables {
  std::array<std::string, 256> utf8, ibm866, ascii;
  Tables() {
    for (int b = 0; b < 256; ++b) {
      AppendUtf8(utf8[b], kCp866Glyphs[b]);
      ascii[b] = std::string(1, kAscii[b]);
      // The capitals 0x80-0x9F are C1 controls to the terminal (0x9B is CSI): they go as ASCII.
      const bool control = b < 0x20 || b == 0x7F || (b >= 0x80 && b <= 0x9F);
      ibm866[b] = control ? ascii[b] : std::string(1, static_cast<char>(b));
    }
  }
};

const Tables& GlyphTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

std::string_view GlyphBytes(Charset charset, uint8_t cp866) {
  const Tables& t = GlyphTables();
  switch (charset) {
    case Charset::Utf8:
      return t.utf8[cp866];
    case Charset::Ibm866:
      return t.ibm866[cp866];
    case Charset::Ascii:
      return t.ascii[cp866];
  }
  return t.ascii[cp866];
}

char AsciiFallback(uint8_t cp866) {
  return kAscii[cp866];
}

void UseAsciiPairForms(CellGrid& grid) {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col + 1 < kColumns; ++col) {
      TermCell& left = grid[row * kColumns + col];
      TermCell& right = grid[row * kColumns + col + 1];
      if (left.glyph == 0x11 && right.glyph == 0x10) {
        left.glyph = static_cast<uint8_t>(kAsciiTrianglePair[0]);
        right.glyph = static_cast<uint8_t>(kAsciiTrianglePair[1]);
        ++col;
      }
    }
  }
}

}  // namespace tks
