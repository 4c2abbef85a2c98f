#include "console/terminal/text_compose.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/vga_palette.h"

namespace tks {

const std::array<uint8_t, 16> kNearest256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                             240, 63, 83, 87, 203, 207, 227, 231};

uint32_t TextColourToken(int pcColour, ColourTier tier) {
  const int c = pcColour & 0x0F;
  switch (tier) {
    case ColourTier::TrueColour: {
      const Rgb8 rgb = kTextColours[c];
      return colour::Rgb(rgb.r, rgb.g, rgb.b);
    }
    case ColourTier::Indexed256:
      return colour::kIndexed | kNearest256[c];
    case ColourTier::Ansi16:
      return colour::kAnsi | static_cast<uint32_t>(c);
    case ColourTier::Mono:
      break;
  }
  return colour::kDefault;
}

// Without colour the screens tell things apart by three attributes, each standing for one
// property of the colours:
// - reverse video is a light ground (green, cyan, brown, light grey, and the bright grounds
//   when blink is off): a highlight bar or the legend; the dark grounds (black, blue, red,
//   magenta) are the terminal's own, so a window stays plain and its highlight stands out;
// - bold is the brightest text (white, yellow), the colour a screen picks out among light
//   green or light cyan ones (the chosen root, the kinds on the board);
// - underline is red or magenta text, the colour of warnings (files that cannot be opened).
// Text in its own ground colour is hidden; on a ground other than black it is a solid block.
uint32_t MonoLook(int fg, int bg) {
  if (fg == bg) return colour::kMono | (bg != 0 ? colour::kReverse : 0);
  uint32_t flags = 0;
  if (bg >= 8 || bg == 2 || bg == 3 || bg == 6 || bg == 7) flags |= colour::kReverse;
  if (fg == 14 || fg == 15) flags |= colour::kBold;
  if ((fg & 7) == 4 || (fg & 7) == 5) flags |= colour::kUnderline;
  return colour::kMono | flags;
}

namespace {

// What one attribute byte turns a cell into, worked out once per tier and blink setting: a
// frame then costs a table look-up per cell. A look is the cell's two tokens in their places
// (TermCell::Colours), with these flags in the glyph's byte: a word a look keeps the table to
// 2 KB, which a key's few changed cells find mostly out of the cache.
using AttributeLooks = std::array<uint64_t, 256>;
constexpr uint64_t kHidden = 1;  // the glyph does not show (monochrome text in its own ground)
constexpr uint64_t kBlinks = 2;
constexpr uint64_t kFlags = 0xFF;

AttributeLooks MakeLooks(ColourTier tier, bool blinkEnabled) {
  AttributeLooks looks;
  for (int a = 0; a < 256; ++a) {
    const int fg = a & 0x0F;
    const int bg = blinkEnabled ? (a >> 4) & 0x07 : a >> 4;
    uint64_t& l = looks[a];
    if (tier == ColourTier::Mono) {
      l = TermCell::Colours(MonoLook(fg, bg), colour::kDefault) | (fg == bg ? kHidden : 0);
    } else {
      l = TermCell::Colours(TextColourToken(fg, tier), TextColourToken(bg, tier));
    }
    if (blinkEnabled && (a & 0x80) != 0) l |= kBlinks;
  }
  return looks;
}

template <ColourTier Tier, bool Blink>
const AttributeLooks& LooksOf() {
  static const AttributeLooks looks = MakeLooks(Tier, Blink);
  return looks;
}

// Each table is worked out when it is first asked for: a terminal needs one or two of them.
const AttributeLooks& LooksFor(ColourTier tier, bool blinkEnabled) {
  switch (tier) {
    case ColourTier::TrueColour:
      return blinkEnabled ? LooksOf<ColourTier::TrueColour, true>()
                          : LooksOf<ColourTier::TrueColour, false>();
    case ColourTier::Indexed256:
      return blinkEnabled ? LooksOf<ColourTier::Indexed256, true>()
                          : LooksOf<ColourTier::Indexed256, false>();
    case ColourTier::Ansi16:
      return blinkEnabled ? LooksOf<ColourTier::Ansi16, true>()
                          : LooksOf<ColourTier::Ansi16, false>();
    case ColourTier::Mono:
      break;
  }
  return blinkEnabled ? LooksOf<ColourTier::Mono, true>() : LooksOf<ColourTier::Mono, false>();
}

}  // namespace

void ComposeText(const Display& display, ColourTier tier, bool blinkVisible, CellGrid& out,
                 const CellMasks* cells) {
  const AttributeLooks& looks = LooksFor(tier, display.view.blinkEnabled);
  const uint64_t blankWhen = blinkVisible ? kHidden : kHidden | kBlinks;
  // The cell at `at` (its glyph, then its attribute) as the terminal shows it.
  auto compose = [&](const uint8_t* at) {
    const uint64_t l = looks[at[1]];
    const uint8_t glyph = (l & blankWhen) != 0 ? uint8_t{' '} : at[0];
    return TermCell::WithColours(l & ~kFlags, glyph);
  };
  if (!cells) {
    for (int i = 0; i < kColumns * kRows; ++i) out[i] = compose(&display.cells[i * 2]);
    return;
  }
  for (int row = 0; row < kRows; ++row) {
    const uint8_t* from = &display.cells[static_cast<size_t>(row) * kColumns * 2];
    TermCell* to = &out[static_cast<size_t>(row) * kColumns];
    (*cells)[row].ForEach([&](int col) { to[col] = compose(from + col * 2); });
  }
}

namespace {

// The cells whose bytes differ between the rows of cells at `a` and `b`.
inline CellMask RowDifference(const uint8_t* a, const uint8_t* b) {
  CellMask changed;
#if defined(__SSE2__)
  // Sixteen cells at a time: their 16-bit lanes compared in two halves, the halves packed to a
  // byte a cell (0xFF where the cell is as it was), and those bytes' top bits taken in order.
  static_assert(kColumns % 16 == 0);
  const auto at = [](const uint8_t* row, int col) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + col * 2));
  };
  uint64_t same[2] = {0, 0};
  for (int col = 0; col < kColumns; col += 16) {
    const __m128i sixteen = _mm_packs_epi16(_mm_cmpeq_epi16(at(a, col), at(b, col)),
                                            _mm_cmpeq_epi16(at(a, col + 8), at(b, col + 8)));
    same[col >> 6] |= static_cast<uint64_t>(_mm_movemask_epi8(sixteen)) << (col & 63);
  }
  changed.bits[0] = ~same[0];
  changed.bits[1] = ~same[1] & CellMask::All().bits[1];
#else
  // Four cells to a word, their differences found together: a changed row of the screens here
  // has most of its cells as they were.
  constexpr uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFull, kTops = 0x8000800080008000ull;
  // Moves the top bits of the four 16-bit lanes (bits 15, 31, 47, 63, shifted down by 15) to
  // bits 48 to 51, with no other product landing there.
  constexpr uint64_t kGather = (1ull << 48) | (1ull << 33) | (1ull << 18) | (1ull << 3);
  for (int col = 0; col < kColumns; col += 4) {
    uint64_t x, y;
    std::memcpy(&x, a + col * 2, 8);
    std::memcpy(&y, b + col * 2, 8);
    const uint64_t d = x ^ y;
    if (d == 0) continue;
    // A lane's top bit set when any of its 16 bits is; the lanes are the cells in order on a
    // little-endian machine, and in reverse on a big-endian one.
    const uint64_t tops = (((d & kLow15) + kLow15) | d) & kTops;
    uint64_t four = (((tops >> 15) * kGather) >> 48) & 0xF;
    if constexpr (std::endian::native != std::endian::little)
      four = ((four & 1) << 3) | ((four & 2) << 1) | ((four & 4) >> 1) | ((four & 8) >> 3);
    changed.bits[col >> 6] |= four << (col & 63);
  }
#endif
  return changed;
}

const uint8_t* RowOf(const Display& display, int row) {
  return &display.cells[static_cast<size_t>(row) * kColumns * 2];
}

}  // namespace

CellMask ChangedTextCells(const Display& a, const Display& b, int row) {
  return RowDifference(RowOf(a, row), RowOf(b, row));
}

namespace {

// Whether any attribute byte (the odd ones) among `size` bytes of cells from `cells` has its blink
// bit set, eight bytes at a time.
bool BlinkBitAmong(const uint8_t* cells, size_t size) {
  uint64_t bits = 0;
  for (size_t i = 0; i < size; i += 8) {
    uint64_t word;
    std::memcpy(&word, cells + i, 8);
    bits |= word;
  }
  // The top bits of the word's odd bytes, wherever the machine puts them.
  constexpr uint64_t kAttributeTops =
      std::endian::native == std::endian::little ? 0x8000800080008000ull : 0x0080008000800080ull;
  return (bits & kAttributeTops) != 0;
}

}  // namespace

bool RowHasBlinkBits(const Display& display, int row) {
  return BlinkBitAmong(RowOf(display, row), kColumns * 2);
}

uint32_t TakeTextChanges(Display& kept, const Display& now, CellMasks& changed,
                         uint32_t& blinkRows) {
  uint32_t rows = 0;
  for (int row = 0; row < kRows; ++row) {
    uint8_t* to = &kept.cells[static_cast<size_t>(row) * kColumns * 2];
    const uint8_t* from = RowOf(now, row);
    const CellMask cells = RowDifference(to, from);
    if (!cells.Any()) continue;
    std::memcpy(to, from, kColumns * 2);
    changed[row] |= cells;
    const uint32_t bit = 1u << row;
    rows |= bit;
    blinkRows = BlinkBitAmong(from, kColumns * 2) ? blinkRows | bit : blinkRows & ~bit;
  }
  return rows;
}

bool HasBlinkingCells(const Display& display) {
  if (!BlinkBitBlinks(display.view)) return false;
  return BlinkBitAmong(display.cells.data(), display.cells.size());
}

}  // namespace tks
