#pragma once
// The text screen's cell memory as terminal cells: attribute bytes to colour tokens of a tier,
// blink done in software.

#include "console/backend.h"
#include "console/terminal/cell_grid.h"
#include "console/terminal/render_style.h"

namespace tks {

// The fixed entries of the 256-colour palette nearest the sixteen VGA text colours.
extern const std::array<uint8_t, 16> kNearest256;

// The token of PC text colour 0..15 in `tier` (not Mono).
uint32_t TextColourToken(int pcColour, ColourTier tier);

// The attributes (kMono | kBold, kReverse, kUnderline) that stand for PC text colour `fg` on
// ground `bg` (0..15) on a terminal without colours.
uint32_t MonoLook(int fg, int bg);

// `blinkVisible`: the phase of the blink; in the hidden phase a blinking cell shows blank.
// `cells`: the cells to compose; the others of `out` are left as they are. Null: all of them.
void ComposeText(const Display& display, ColourTier tier, bool blinkVisible, CellGrid& out,
                 const CellMasks* cells = nullptr);

// The cells of `row` (0-based) whose bytes differ between `a` and `b`.
CellMask ChangedTextCells(const Display& a, const Display& b, int row);

// Whether attribute bit 7 makes a cell blink: with blinking on, in a text mode.
inline bool BlinkBitBlinks(const Display::View& view) {
  return view.blinkEnabled && view.videoMode != 0x13;
}
// True when some cell blinks (attribute bit 7 with blinking on).
bool HasBlinkingCells(const Display& display);
// True when an attribute of row `row` (0-based) has its blink bit, whatever the mode.
bool RowHasBlinkBits(const Display& display, int row);

// Brings the cells of `kept` up to those of `now`, row by row: each row that differs is copied,
// its changed cells are added to `changed`, and its bit in `blinkRows` (a bit for each row) is set
// when an attribute of it now has its blink bit, cleared when none has. Returns the rows that
// differed, a bit for each.
uint32_t TakeTextChanges(Display& kept, const Display& now, CellMasks& changed,
                         uint32_t& blinkRows);

}  // namespace tks
