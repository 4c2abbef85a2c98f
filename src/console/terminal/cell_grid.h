#pragma once
// What the terminal is to show, cell by cell, in the terminal's own terms: a CP866 glyph byte
// and two colour tokens. Text mode and graphics mode are both composed into this form, so one
// diffing renderer serves both.

#include <array>
#include <bit>
#include <cstdint>

#include "console/backend.h"

namespace tks {

// A colour token: the kind in the top byte, the value below.
namespace colour {
inline constexpr uint32_t kRgb = 1u << 24;      // | 0xRRGGBB: truecolor
inline constexpr uint32_t kIndexed = 2u << 24;  // | 0..255: the terminal's 256-colour palette
inline constexpr uint32_t kAnsi = 3u << 24;     // | 0..15 in PC order: the sixteen ANSI colours
inline constexpr uint32_t kDefault = 4u << 24;  // the terminal's default colour
inline constexpr uint32_t kMono = 5u << 24;     // | kBold | kReverse | kUnderline, foreground only
inline constexpr uint32_t kBold = 1, kReverse = 2, kUnderline = 4;
inline constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return kRgb | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}
}  // namespace colour

// A cell in one 64-bit word: the CP866 glyph byte in the low eight bits, then the foreground's
// token and the background's in 28 bits each. Eight bytes a cell keep the grids the key path
// walks small, and two cells compare in one instruction.
class TermCell {
 public:
  static constexpr int kTokenBits = 28;
  static constexpr uint64_t kTokenMask = (uint64_t{1} << kTokenBits) - 1;
  constexpr TermCell() : TermCell(' ', colour::kDefault, colour::kDefault) {}
  constexpr TermCell(uint8_t glyph, uint32_t fg, uint32_t bg)
      : bits_(glyph | (uint64_t{fg} << 8) | (uint64_t{bg} << (8 + kTokenBits))) {}
  // A cell of `glyph` in the two tokens of `colours` (from Colours), already in their places.
  static constexpr TermCell WithColours(uint64_t colours, uint8_t glyph) {
    TermCell c;
    c.bits_ = colours | glyph;
    return c;
  }
  static constexpr uint64_t Colours(uint32_t fg, uint32_t bg) { return TermCell(0, fg, bg).bits_; }
  constexpr uint8_t Glyph() const { return static_cast<uint8_t>(bits_); }
  constexpr uint32_t Fg() const { return static_cast<uint32_t>((bits_ >> 8) & kTokenMask); }
  constexpr uint32_t Bg() const { return static_cast<uint32_t>(bits_ >> (8 + kTokenBits)); }
  constexpr void SetGlyph(uint8_t glyph) { bits_ = (bits_ & ~uint64_t{0xFF}) | glyph; }
  constexpr bool operator==(const TermCell&) const = default;

 private:
  uint64_t bits_;
};
static_assert(sizeof(TermCell) == 8, "a cell is one word");
// Every token fits its field: the kinds go up to kMono, whose value is three bits.
static_assert(((colour::kMono | 0x00FFFFFFu) >> TermCell::kTokenBits) == 0);

using CellGrid = std::array<TermCell, kColumns * kRows>;

// Cells of one row, a bit for each column (0-based).
struct CellMask {
  uint64_t bits[2] = {0, 0};
  static constexpr CellMask All() { return {{~0ull, (1ull << (kColumns - 64)) - 1}}; }
  bool Any() const { return (bits[0] | bits[1]) != 0; }
  void Set(int column) { bits[column >> 6] |= 1ull << (column & 63); }
  void Clear(int column) { bits[column >> 6] &= ~(1ull << (column & 63)); }
  bool Has(int column) const { return (bits[column >> 6] >> (column & 63)) & 1; }
  // The first column in the mask from `column` on; kColumns when none is left.
  int From(int column) const {
    if (column < 64) {
      const uint64_t left = bits[0] & (~0ull << column);
      if (left != 0) return std::countr_zero(left);
      column = 64;
    }
    if (column >= kColumns) return kColumns;
    const uint64_t left = bits[1] & (~0ull << (column - 64));
    return left != 0 ? 64 + std::countr_zero(left) : kColumns;
  }
  // Calls f(column) for each column in the mask, in order.
  template <typename F>
  void ForEach(F f) const {
    for (uint64_t left = bits[0]; left != 0; left &= left - 1) f(std::countr_zero(left));
    for (uint64_t left = bits[1] & All().bits[1]; left != 0; left &= left - 1)
      f(64 + std::countr_zero(left));
  }
  CellMask& operator|=(const CellMask& o) {
    bits[0] |= o.bits[0];
    bits[1] |= o.bits[1];
    return *this;
  }
};
static_assert(kColumns > 64 && kColumns <= 128, "a row's mask is two words");
using CellMasks = std::array<CellMask, kRows>;  // a mask for each row of the screen

// Asks the processor to bring in the cache lines of `row` of `grid`, to be read (or written)
// soon; it changes nothing. A key's changed rows are mostly out of the cache when the key comes:
// fetched together while other work goes on, they cost the frame less than one line at a time.
inline void PrefetchRow(const CellGrid& grid, int row, bool write) {
  const char* p = reinterpret_cast<const char*>(&grid[row * kColumns]);
  for (size_t at = 0; at < kColumns * sizeof(TermCell); at += 64)
    write ? __builtin_prefetch(p + at, 1) : __builtin_prefetch(p + at, 0);
}

struct CursorState {
  bool visible = false;
  int column = 1, row = 1;  // 1-based on the 80x25 canvas
  bool operator==(const CursorState&) const = default;
};

}  // namespace tks
