#pragma once
// The fingering board: three rows of five four-fret diagrams on the main screen, and the one-row
// board under the text viewer. Everything is drawn from AppState and the catalogue as they are
// at the call; nothing here changes state but the screen and TextAttribute.

#include <span>
#include <string_view>

#include "theory/fingering.h"

namespace tks {

struct Program;

// Column 1 of six rows from the cursor: the string numbers 1..6 in green; `clear` blanks each
// row to its end first.
void DrawStringNumbers(Program& p, bool clear);
// The six grid lines of a diagram with its top left corner at (x, y), in the current attribute.
void DrawEmptyGrid(Program& p, int x, int y);
// The column of the first cell of fret row `fretRow` of a diagram whose 13 columns start at x:
// counted from the left edge, or for a left-handed player mirrored, from the right edge.
int FretRowColumn(const Program& p, int x, int fretRow);
// The pressed cells of a shape over a diagram at (x, y); x may be 0 (the neck view).
void DrawShapeMarkers(Program& p, int kind, int shape, int x, int y);
// The red base-fret numbers of row y; then, unless the viewer is open, the chord-kind list.
void DrawBaseFrets(Program& p, int y, int root, int kind);
// RootName and the kind's suffix from column x of row y, over a cleared 12-column field.
void DrawChordName(Program& p, int x, int y, int kind);

// The five diagrams of a kind with their tops on row y: each an empty grid in light grey with
// the pressed cells of its shape over it, as DrawEmptyGrid and then DrawShapeMarkers draw them.
// The cursor stays where it was; the attribute is light grey after it.
void DrawDiagramRow(Program& p, int kind, int y);

// The string numbers of the board's three rows.
void DrawBoardFrame(Program& p);
// The fifteen diagrams of the board's rows, TopKind and the two kinds after it.
void DrawBoardDiagrams(Program& p);
// The labels of the board's rows that name the root: their base frets and chord names.
void DrawBoardRootLabels(Program& p);
// The kind list, unless the viewer is open, and the root's labels.
void DrawBoardLabels(Program& p);
void RedrawBoard(Program& p);
// The board's rows again over a board that stands (after a scroll or a change of the markers'
// look): the diagrams and their labels, and the kind list's colours; the string numbers and the
// list's entries, which no such change alters, stay as they stand.
void RedrawBoardRows(Program& p);

// The viewer's one-row board drawn for fingerings of a chord outside the catalogue: the same
// grids and markers, the row's base frets, and the chord's name (root in light green, the rest
// in light cyan) where the row names its chord. A string not played has its line dimmed.
void DrawViewerFingerings(Program& p, std::span<const theory::Fingering> fingerings,
                          std::string_view root, std::string_view rest);

// The viewer's one-row board of TopKind on rows 16 to 22.
void DrawViewerRow(Program& p);
void DrawViewerRowLabels(Program& p);

}  // namespace tks
