#pragma once
// The viewer as a song companion: the chords of the loaded text, a cursor that walks them with
// Tab and Shift-Tab while the board row shows each one, transposition with ] and [, and capo
// advice with c. Each key function has the viewer key table's form.

#include <string_view>

namespace tks {

struct Program;
struct TextViewer;

// Finds the chords of the loaded lines; run once after loading.
void FindChordsOfStore(Program& p, TextViewer& v);

// Line n as shown: transposed where a transposition changed it, else as stored.
std::string_view ShownLine(Program& p, TextViewer& v, int n);

void NextChord(Program& p, TextViewer& v);
void PreviousChord(Program& p, TextViewer& v);
void TransposeUp(Program& p, TextViewer& v);
void TransposeDown(Program& p, TextViewer& v);
void CapoAdvice(Program& p, TextViewer& v);
// Takes the capo advice off row 15; false when none was shown.
bool LeaveCapoAdvice(Program& p, TextViewer& v);

// The current chord's symbol in the text, highlighted (or back in the text's colours), when
// its line is on the page.
void DrawChordHighlight(Program& p, TextViewer& v, bool on);
// The board row for the current chord.
void ShowCurrentChordOnBoard(Program& p, TextViewer& v);
// Space: sounds shape 1 of the board row, the engine's first fingering or the kind's first
// diagram, as a strum; the viewer goes on at once while it rings.
void PlayFirstShape(Program& p, TextViewer& v);
// Rows 1 and 15 say the transposition while it is not 0.
void DrawTransposition(Program& p, TextViewer& v);

}  // namespace tks
