#pragma once
// The neck view (F9): a picker over the fifteen diagrams of the board, then the chosen shape on a
// picture of the whole neck, frets 0 to 15, at the frets where it is played. It keeps the board
// in slot 1 and puts it back when it closes; the command loop then goes on without a redraw.

#include <span>

#include "program/player_options.h"

namespace tks {

struct Program;

void ShowNeckView(Program& p);
// The texts of the view in every language.
std::span<const Phrase> NeckViewPhrases();

// The picker's frame, 16 columns by 8 rows in light green, with its top left corner at
// (column, row): one column left of a diagram's grid, two right of it, and one row above and
// below.
void DrawSelectionFrame(Program& p, int column, int row);

}  // namespace tks
