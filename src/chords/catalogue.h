#pragma once
// The musical data: roots, chord kinds, the five shapes of every kind, where each shape starts on
// the neck, and how pressed cells are drawn. All indexes are 1-based, as the screens count them.

#include <array>
#include <cstdint>
#include <string_view>

namespace tks {

inline constexpr int kRoots = 12, kKinds = 17, kShapes = 5, kFretRows = 4, kStrings = 6;

// Four fret rows by six strings; true where the cell is pressed.
using ShapeGrid = std::array<std::array<bool, kStrings>, kFretRows>;

struct ChordCatalogue {
  std::array<std::array<ShapeGrid, kShapes>, kKinds> grids{};
  const ShapeGrid& Grid(int kind, int shape) const { return grids[kind - 1][shape - 1]; }
  bool Pressed(int kind, int shape, int fretRow, int string) const {
    return grids[kind - 1][shape - 1][fretRow - 1][string - 1];
  }
};

void FillChordCatalogue(ChordCatalogue& catalogue);

std::string_view NoteName(int root);      // "A" .. "Hb/A#"
char NoteKey(int root);                   // '1' .. '='
int NoteIndexOfKey(uint8_t key);          // 1..12, or 0 when the key selects no root
std::string_view ChordSuffix(int kind);   // ChordSuffixes
std::string_view MarkerStyle(int style);  // MarkerStyles, two CP866 characters
uint8_t MarkerColour(int index);          // MarkerColours
int KindFretOffset(int kind, int shape);  // KindFretOffsets
int BaseFretTableEntry(int root, int shape);
int RawBaseFret(int kind, int root, int shape);  // 0..14
int BaseFret(int kind, int root, int shape);     // 0..12

}  // namespace tks
