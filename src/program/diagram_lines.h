#pragma once
// The cells of every line a string of a board diagram can show, kept with the look they were
// worked out for: the board copies its lines from here and works them out again when the hand,
// the marker's colour or the marker changed.

#include <array>
#include <cstdint>

#include "program/chord_grids.h"

namespace tks {

inline constexpr int kDiagramWidth = 13;  // columns of a diagram: four frets and the nut edge

struct DiagramLines {
  struct Look {
    bool leftHanded = false;
    uint8_t colour = 0;
    char marker[2] = {};
    bool operator==(const Look&) const = default;
  };
  bool filled = false;
  Look look;
  // By string and pattern (bit f - 1 set where fret row f is pressed): glyph, attribute.
  std::array<std::array<std::array<uint8_t, 2 * kDiagramWidth>, 1 << kFretRows>, kStrings> cells{};
};

}  // namespace tks
