#pragma once
// The two indicators around the board: the note header on rows 23 and 24 with the current root
// in white, and the chord-kind list down the right edge with the three kinds on the board in
// white.

#include <cstdint>

namespace tks {

struct Program;

// Gives every cell of the rectangle the attribute and keeps its character; works on the cell
// memory directly, without the cursor and without TextAttribute. An empty rectangle changes
// nothing.
void SetCellAttributes(Program& p, int firstColumn, int firstRow, int lastColumn, int lastRow,
                       uint8_t attribute);

void HighlightRoot(Program& p);
void DrawNoteHeader(Program& p);
void DrawKindList(Program& p);
// The kind list's colours for TopKind, over entries that stand: its characters stay.
void HighlightKinds(Program& p);

// Columns of the header that name a root (its key stands under the last one).
struct HeaderRange {
  int first, last;
};
HeaderRange NoteHeaderRange(int root);

}  // namespace tks
