/*
 * Converts text between CP866 bytes and Unicode, with one table of 256 glyphs as the source for
 * both directions. The compiler derives two more tables from it: one sorted by code point for
 * finding a byte, and one holding the finished UTF-8 of each glyph. Incoming UTF-8 is decoded to a
 * code point and then searched for, while outgoing bytes are a plain index into the finished
 * table. The tables are constant, so the functions need no setup and no order of calls.
 */
#include "console/cp866.h"

#include <algorithm>
#include <utility>

namespace tks {

// The position in the list is the byte value. An entry left out would still compile: later glyphs
// would move down one byte and the last would become zero.
constexpr std::array<char32_t, 256> kCp866Glyphs = {
    // 0x00-0x1F: the PC's pictures of the control codes
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20-0x7F: ASCII, with the house at 0x7F
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80-0xAF: А-Я, а-п
    U'А',
    U'Б',
    U'В',
    U'Г',
    U'Д',
    U'Е',
    U'Ж',
    U'З',
    U'И',
    U'Й',
    U'К',
    U'Л',
    U'М',
    U'Н',
    U'О',
    U'П',
    U'Р',
    U'С',
    U'Т',
    U'У',
    U'Ф',
    U'Х',
    U'Ц',
    U'Ч',
    U'Ш',
    U'Щ',
    U'Ъ',
    U'Ы',
    U'Ь',
    U'Э',
    U'Ю',
    U'Я',
    U'а',
    U'б',
    U'в',
    U'г',
    U'д',
    U'е',
    U'ж',
    U'з',
    U'и',
    U'й',
    U'к',
    U'л',
    U'м',
    U'н',
    U'о',
    U'п',
    // 0xB0-0xDF: shades, box drawing and blocks
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0-0xFF: р-я and the rest
    U'р',
    U'с',
    U'т',
    U'у',
    U'ф',
    U'х',
    U'ц',
    U'ч',
    U'ш',
    U'щ',
    U'ъ',
    U'ы',
    U'ь',
    U'э',
    U'ю',
    U'я',
    U'Ё',
    U'ё',
    U'Є',
    U'є',
    U'Ї',
    U'ї',
    U'Ў',
    U'ў',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'№',
    U'¤',
    U'■',
    U'\u00A0',
};

namespace {

// The glyphs in code point order, each with its byte, worked out by the compiler.
constexpr std::array<std::pair<char32_t, uint8_t>, 256> kByCodePoint = [] {
  std::array<std::pair<char32_t, uint8_t>, 256> entries{};
  for (int b = 0; b < 256; ++b) entries[b] = {kCp866Glyphs[b], static_cast<uint8_t>(b)};
  // 0x20 wins for the blank; 0x00 shows a blank too but is never what a text means.
  entries[0].first = 0xFFFFFFFF;
  // The binary search in Cp866FromCodePoint depends on this order; the changed entry of byte 0x00
  // ends up last.
  std::sort(entries.begin(), entries.end());
  return entries;
}();

// Writes the UTF-8 encoding of `cp` to `out` (room for four bytes); gives its length.
constexpr int EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    // For U+0416 the upper bits give 0xC0 | 0x10 = 0xD0 and the lower six give 0x80 | 0x16 = 0x96.
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// The bytes have no terminating zero, so `size` must go with them.
struct Utf8Glyph {
  char bytes[4];
  uint8_t size;
};

// The UTF-8 bytes of every glyph, worked out by the compiler.
constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = [] {
  std::array<Utf8Glyph, 256> glyphs{};
  for (int b = 0; b < 256; ++b)
    glyphs[b].size = static_cast<uint8_t>(EncodeUtf8(kCp866Glyphs[b], glyphs[b].bytes));
  return glyphs;
}();

}  // namespace

int Cp866FromCodePoint(char32_t cp) {
  // The table holds pictures for 0x01-0x1F and 0x7F, so a search for those control codes
  // themselves would find nothing.
  if (cp < 0x80) return static_cast<int>(cp);  // ASCII, control codes included, is itself
  const auto& e = kByCodePoint;
  // Zero is the lowest byte, so the search cannot step past an entry with this code point. U+0416
  // lands on the pair with 0x86.
  auto it = std::lower_bound(e.begin(), e.end(), std::pair<char32_t, uint8_t>{cp, 0});
  if (it != e.end() && it->first == cp) return it->second;
  return -1;
}

int Utf8SequenceLength(unsigned char lead) {
  // Only the bit pattern is tested: 0xC0 counts as 2 and 0xF7 as 4, and DecodeUtf8 turns them down
  // by value.
  return lead < 0x80           ? 1
         : (lead >> 5) == 0x6  ? 2
         : (lead >> 4) == 0xE  ? 3
         : (lead >> 3) == 0x1E ? 4
                               : 0;
}

// `pos` must be below `text.size()`, since the first byte is read unchecked.
long DecodeUtf8(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b0 = byte(pos);
  const int length = Utf8SequenceLength(b0);
  // Skipping just one byte keeps callers' loops moving without swallowing a good character: 0xE2
  // followed by "A" fails once, then gives "A".
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return -1;
  }
  // The mask drops the length marker: for two bytes 0x7F >> 2 is 0x1F, so 0xD0 leaves 0x10, and
  // 0x96 then makes it 0x416.
  long cp = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest value for each length rejects overlong forms, such as 0xC0 0x80 for zero.
  static constexpr long kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return -1;
  }
  pos += length;
  return cp;
}

std::string Cp866(std::string_view utf8, char unmappable) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    long cp = DecodeUtf8(utf8, pos);
    // A broken sequence can give several `unmappable` characters: 0xE2 0x82 at the end of the text
    // gives two.
    int b = cp < 0 ? -1 : Cp866FromCodePoint(static_cast<char32_t>(cp));
    out.push_back(b < 0 ? unmappable : static_cast<char>(b));
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  // The encoder fills `bytes` while the arguments are evaluated, before append reads them.
  out.append(bytes, static_cast<size_t>(EncodeUtf8(cp, bytes)));
}

// The view points into a constant table, so it stays valid after the call.
std::string_view Cp866GlyphUtf8(uint8_t cp866) {
  const Utf8Glyph& g = kUtf8Glyphs[cp866];
  return {g.bytes, g.size};
}

// Control codes become pictures, not controls: 0x0A comes out as ◙, not as a line break.
std::string Utf8FromCp866(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (char ch : cp866) out += Cp866GlyphUtf8(static_cast<uint8_t>(ch));
  return out;
}

}  // namespace tks
