#pragma once
// The floor under the bytes of a key: the cheapest byte sequence we can find that turns the
// screen a terminal shows into the next one, for a program that knows exactly what the terminal
// shows, where its cursor stands and which pen it holds. It writes only the glyphs of changed
// cells (or of a few unchanged ones where rewriting them is cheaper than moving), takes the
// shortest cursor move between runs (absolute, relative, CR, LF, backspace, row or column
// only), sends only the part of the pen that changes (with the reset form where that is
// shorter), gives blanks no foreground, and erases blank runs (ECH, EL). A search over every
// changed cell in order, keeping the cheapest way to stand at each (cursor, pen), finds it.
//
// A frame of more than one run pays the synchronized-output marks too: showing a frame whole is
// part of the job, so the best program spends them as well.

#include <cstdint>
#include <string>

#include "pty_session.h"

namespace perf {

enum class FloorTier { TrueColour, Indexed256, Ansi16 };

struct ShownPen {
  uint32_t fg = 0, bg = 0;  // RGB as the emulator shows them
  uint16_t attrs = 0;       // ShownCell's attribute bits
  bool operator==(const ShownPen&) const = default;
};

struct FloorStart {
  int column = 0, row = 0;  // 0-based cursor position
  ShownPen pen;
};

// The colours an emulator gives each way of naming a colour (palette entries, defaults), so a
// colour can be written in its shortest form.
struct ColourNames {
  uint32_t palette[256] = {};
  uint32_t defaultFg = 0, defaultBg = 0;
};
ColourNames ColourNamesOf(VTerm* vt);
// Where the emulator's cursor stands and which pen it holds now.
FloorStart StartOf(VTerm* vt);

struct FloorResult {
  std::string bytes;  // the sequence itself, marks included
  int runs = 0;       // cursor moves and erases in it
};

FloorResult CheapestUpdate(const ShownScreen& before, const ShownScreen& after,
                           const FloorStart& start, FloorTier tier, const ColourNames& names);

// What a user sees of a cell: a blank (space, no underline or reverse) shows no foreground.
bool SameToTheEye(const ShownCell& a, const ShownCell& b);

// Paints `before` into a fresh emulator, puts the cursor and pen where `start` says, feeds
// `bytes`, and tells whether the emulator then shows `after` (to the eye).
bool ReplayShows(const ShownScreen& before, const FloorStart& start, const std::string& bytes,
                 const ShownScreen& after);

}  // namespace perf
