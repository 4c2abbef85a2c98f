#pragma once
// The shapes of the chord catalogue as the program context holds them: five four-fret grids for
// every chord kind. The tables that fill them, and what they mean, are the chords' own.

#include <array>

namespace tks {

inline constexpr int kRoots = 12, kKinds = 17, kShapes = 5, kFretRows = 4, kStrings = 6;

// Four fret rows by six strings; true where the cell is pressed.
using ShapeGrid = std::array<std::array<bool, kStrings>, kFretRows>;

// All indexes are 1-based, as the screens count them.
struct ChordCatalogue {
  std::array<std::array<ShapeGrid, kShapes>, kKinds> grids{};
  const ShapeGrid& Grid(int kind, int shape) const { return grids[kind - 1][shape - 1]; }
  bool Pressed(int kind, int shape, int fretRow, int string) const {
    return grids[kind - 1][shape - 1][fretRow - 1][string - 1];
  }
};

}  // namespace tks
