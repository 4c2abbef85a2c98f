#pragma once
// The command line's pictures of fingerings: rows of up to five diagrams in the board's look
// (the base fret above, string 1 at the top, the fingers as markers), with x and o before each
// diagram for a string not played and an open one; and the one-line tab form for scripts.
// Pure text building: the caller writes it.

#include <span>
#include <string>
#include <string_view>

#include "theory/fingering.h"

namespace tks {

inline constexpr int kDiagramsPerRow = 5;

// The chord's name, then its fingerings in rows of five, a blank line after each row. Colours
// (ANSI escapes in the board's colours) only when `colour` is set. `leftHanded` mirrors each
// diagram across the frets, the nut and the x and o on the right, as on the board.
std::string FingeringSheet(std::string_view chordName,
                           std::span<const theory::Fingering> fingerings, bool colour,
                           bool leftHanded = false);
// "x-0-2-2-1-0  Am", one line per fingering.
std::string TabLines(std::string_view chordName, std::span<const theory::Fingering> fingerings);

}  // namespace tks
