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

struct TermCell {
  // A CP866 byte, held in a whole word so that a cell has no padding and a row of cells can be
  // compared as bytes.
  uint32_t glyph = ' ';
  uint32_t fg = colour::kDefault;
  uint32_t bg = colour::kDefault;
  bool operator==(const TermCell&) const = default;
};
static_assert(sizeof(TermCell) == 12, "no padding in a cell");

using CellGrid = std::array<TermCell, kColumns * kRows>;

// Cells of one row, a bit for each column (0-based).
struct CellMask {
  uint64_t bits[2] = {0, 0};
  static constexpr CellMask All() { return {{~0ull, (1ull << (kColumns - 64)) - 1}}; }
  bool Any() const { return (bits[0] | bits[1]) != 0; }
  void Set(int column) { bits[column >> 6] |= 1ull << (column & 63); }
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

struct CursorState {
  bool visible = false;
  int column = 1, row = 1;  // 1-based on the 80x25 canvas
  bool operator==(const CursorState&) const = default;
};

}  // namespace tks
