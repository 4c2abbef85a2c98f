#include "chords/board.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "chords/catalogue.h"
#include "chords/note_header.h"
#include "console/cp866.h"
#include "program/program.h"

namespace tks {

namespace {

constexpr int kDiagramColumns[kShapes] = {2, 17, 32, 47, 62};
constexpr int kBoardRowTops[3] = {2, 9, 16};
constexpr int kViewerRowTop = 17;

using GridLineSet = std::array<std::string, kStrings>;

const GridLineSet& GridLines(bool leftHanded) {
  static const GridLineSet kRightHanded = {
      Cp866("┌──┬──┬──┬──┬"),  // string 1
      Cp866("├──┼──┼──┼──┼"),  // string 2
      Cp866("├──┼──┼──┼──┼"),  // string 3
      Cp866("├──┼──┼──┼──┼"),  // string 4
      Cp866("├──┼──┼──┼──┼"),  // string 5
      Cp866("└──┴──┴──┴──┴"),  // string 6
  };
  // The same mirrored across the frets: the nut edge on the right.
  static const GridLineSet kLeftHanded = {
      Cp866("┬──┬──┬──┬──┐"),  // string 1
      Cp866("┼──┼──┼──┼──┤"),  // string 2
      Cp866("┼──┼──┼──┼──┤"),  // string 3
      Cp866("┼──┼──┼──┼──┤"),  // string 4
      Cp866("┼──┼──┼──┼──┤"),  // string 5
      Cp866("┴──┴──┴──┴──┘"),  // string 6
  };
  return leftHanded ? kLeftHanded : kRightHanded;
}

// A diagram's six lines as cells, glyph then attribute: what DrawEmptyGrid writes in the
// board's attribute, ready to be copied whole.
constexpr uint8_t kGridAttribute = 0x07;
constexpr int kRowBytes = 2 * kDiagramWidth;
using GridCellLines = std::array<std::array<uint8_t, kRowBytes>, kStrings>;

const GridCellLines& GridCells(bool leftHanded) {
  static const auto make = [](bool left) {
    GridCellLines rows{};
    const GridLineSet& lines = GridLines(left);
    for (int s = 0; s < kStrings; ++s)
      for (int k = 0; k < kDiagramWidth; ++k) {
        rows[s][2 * k] = static_cast<uint8_t>(lines[s][k]);
        rows[s][2 * k + 1] = kGridAttribute;
      }
    return rows;
  };
  static const GridCellLines kRightHanded = make(false), kLeftHanded = make(true);
  return leftHanded ? kLeftHanded : kRightHanded;
}

}  // namespace

void DrawStringNumbers(Program& p, bool clear) {
  Console& c = p.con;
  c.TextAttribute(0x02);
  for (int n = 1; n <= kStrings; ++n) {
    if (clear) c.ClearToLineEnd();
    c.WriteText(static_cast<char>('0' + n));  // one digit
    c.NewLine();
  }
}

void DrawEmptyGrid(Program& p, int x, int y) {
  const auto& lines = GridLines(p.options.leftHanded);
  for (int s = 0; s < kStrings; ++s) {
    p.con.MoveCursor(x, y + s);
    p.con.WriteText(lines[s]);
  }
}

int FretRowColumn(const Program& p, int x, int fretRow) {
  // Right-handed the cells of fret row f are columns x + 3f - 2 and x + 3f - 1; mirrored within
  // the diagram's 13 columns they are x + 13 - 3f and x + 14 - 3f.
  return p.options.leftHanded ? x + kDiagramWidth - 3 * fretRow : x + 3 * fretRow - 2;
}

void DrawShapeMarkers(Program& p, int kind, int shape, int x, int y) {
  Console& c = p.con;
  const uint8_t colour = MarkerColour(p.state.ColourIndex);
  const std::string_view marker = MarkerStyle(p.state.MarkerStyle);
  for (int f = 1; f <= kFretRows; ++f) {
    for (int s = 1; s <= kStrings; ++s) {
      if (!p.catalogue.Pressed(kind, shape, f, s)) continue;
      c.TextAttribute(colour);
      c.MoveCursor(FretRowColumn(p, x, f), y + s - 1);
      c.WriteText(marker);
      c.TextAttribute(0x07);
    }
  }
}

namespace {

// The lines of the board's look as the program holds it. A scroll draws ninety lines; they are
// copied whole from the program's lines, which are worked out again only when the look changed.
const DiagramLines& LinesFor(Program& p) {
  DiagramLines& lines = p.diagramLines;
  const std::string_view marker = MarkerStyle(p.state.MarkerStyle);
  const DiagramLines::Look look = {
      p.options.leftHanded, MarkerColour(p.state.ColourIndex), {marker[0], marker[1]}};
  if (lines.filled && lines.look == look) return lines;
  lines.filled = true;
  lines.look = look;
  const GridCellLines& grid = GridCells(look.leftHanded);
  for (int s = 0; s < kStrings; ++s)
    for (int pattern = 0; pattern < 1 << kFretRows; ++pattern) {
      uint8_t* const line = lines.cells[s][pattern].data();
      std::memcpy(line, grid[s].data(), kRowBytes);
      for (int f = 1; f <= kFretRows; ++f) {
        if ((pattern >> (f - 1) & 1) == 0) continue;
        const int at = 2 * FretRowColumn(p, 0, f);
        line[at] = static_cast<uint8_t>(marker[0]);
        line[at + 2] = static_cast<uint8_t>(marker[1]);
        line[at + 1] = line[at + 3] = look.colour;
      }
    }
  return lines;
}

}  // namespace

void DrawDiagramRow(Program& p, int kind, int y) {
  // Each line of a diagram goes into the cells whole, the line its string shows in the shape;
  // the lines go in the order of the screen's memory, row by row across the five diagrams.
  const DiagramLines& lines = LinesFor(p);
  uint8_t* const top = p.con.Cells().data() + CellOffset(1, y);
  for (int s = 0; s < kStrings; ++s) {
    const auto& stringLines = lines.cells[s];
    for (int shape = 0; shape < kShapes; ++shape) {
      const ShapeGrid& pressed = p.catalogue.Grid(kind, shape + 1);
      const int pattern =
          pressed[0][s] | pressed[1][s] << 1 | pressed[2][s] << 2 | pressed[3][s] << 3;
      std::memcpy(top + CellOffset(kDiagramColumns[shape], 1 + s), stringLines[pattern].data(),
                  kRowBytes);
    }
  }
  p.con.TextAttribute(kGridAttribute);
}

namespace {

// A base fret (0..12) as the board shows it: its number and a blank, which covers the second
// digit of a longer number that stood here. Fifteen are drawn at every key.
constexpr std::string_view kBaseFretLabels[] = {"0 ", "1 ", "2 ", "3 ",  "4 ",  "5 ", "6 ",
                                                "7 ", "8 ", "9 ", "10 ", "11 ", "12 "};

void DrawBaseFretNumbers(Program& p, int y, int root, int kind) {
  Console& c = p.con;
  c.TextAttribute(0x0C);
  for (int shape = 1; shape <= kShapes; ++shape) {
    // The same place for either hand: the row above the board belongs to the status line from
    // column 65, which leaves no room over the right end of the last diagram.
    c.MoveCursor(2 + 15 * (shape - 1), y);
    c.WriteText(kBaseFretLabels[BaseFret(kind, root, shape)]);
  }
  c.TextAttribute(0x07);
}

}  // namespace

void DrawBaseFrets(Program& p, int y, int root, int kind) {
  DrawBaseFretNumbers(p, y, root, kind);
  if (p.state.ViewerOpen == 0) DrawKindList(p);
}

void DrawChordName(Program& p, int x, int y, int kind) {
  Console& c = p.con;
  c.MoveCursor(x + 1, y);
  c.TextAttribute(0x0A);
  // Eleven blanks from x + 1 cover the longest name (5 + 7 characters); the root name's first
  // character always covers column x.
  c.WriteText(std::string_view("           "));
  c.MoveCursor(x, y);
  c.WriteText(p.state.RootName);
  c.TextAttribute(0x0B);
  c.WriteText(ChordSuffix(kind));
  c.TextAttribute(0x07);
}

void DrawBoardFrame(Program& p) {
  Console& c = p.con;
  c.MoveCursor(1, 2);
  DrawStringNumbers(p, false);
  c.NewLine();
  DrawStringNumbers(p, false);
  c.NewLine();
  DrawStringNumbers(p, false);
  c.TextAttribute(0x07);
}

void DrawBoardDiagrams(Program& p) {
  for (int r = 0; r < 3; ++r) DrawDiagramRow(p, p.state.TopKind + r, kBoardRowTops[r]);
}

void DrawBoardRootLabels(Program& p) {
  for (int r = 0; r < 3; ++r) {
    DrawBaseFretNumbers(p, kBoardRowTops[r] - 1, p.state.RootNote, p.state.TopKind + r);
    DrawChordName(p, 35, kBoardRowTops[r] - 1, p.state.TopKind + r);
  }
}

void DrawBoardLabels(Program& p) {
  // The kind list beside the board is the same for its three rows: drawn once, ahead of them.
  if (p.state.ViewerOpen == 0) DrawKindList(p);
  DrawBoardRootLabels(p);
}

void RedrawBoard(Program& p) {
  DrawBoardFrame(p);
  DrawBoardDiagrams(p);
  DrawBoardLabels(p);
}

void RedrawBoardRows(Program& p) {
  DrawBoardDiagrams(p);
  if (p.state.ViewerOpen == 0) HighlightKinds(p);
  DrawBoardRootLabels(p);
}

void DrawViewerRow(Program& p) {
  Console& c = p.con;
  c.MoveCursor(1, kViewerRowTop);
  c.WaitForRetrace();
  DrawStringNumbers(p, true);
  c.TextAttribute(0x07);
  DrawDiagramRow(p, p.state.TopKind, kViewerRowTop);
  DrawViewerRowLabels(p);
}

void DrawViewerFingerings(Program& p, std::span<const theory::Fingering> fingerings,
                          std::string_view root, std::string_view rest) {
  Console& c = p.con;
  c.MoveCursor(1, kViewerRowTop);
  c.WaitForRetrace();
  DrawStringNumbers(p, true);
  c.TextAttribute(0x07);
  const auto& lines = GridLines(p.options.leftHanded);
  for (size_t i = 0; i < kShapes; ++i) {
    const int x = kDiagramColumns[i];
    DrawEmptyGrid(p, x, kViewerRowTop);
    if (i >= fingerings.size()) continue;
    const theory::Fingering& f = fingerings[i];
    // Fret row 1 is the first fret while the hand stays within the first four, else the lowest
    // fretted fret; the number above the diagram is the fret before it, as on the board.
    int lowest = 99, highest = 0;
    for (int fret : f.frets)
      if (fret > 0) lowest = std::min(lowest, fret), highest = std::max(highest, fret);
    const int rowOne = highest <= kFretRows ? 1 : lowest;
    for (int s = 1; s <= kStrings; ++s) {
      const int fret = f.Fret(s);
      if (fret == theory::kUnplayed) {
        c.TextAttribute(0x08);
        c.MoveCursor(x, kViewerRowTop + s - 1);
        c.WriteText(lines[s - 1]);
        c.TextAttribute(0x07);
      } else if (fret > 0) {
        c.TextAttribute(MarkerColour(p.state.ColourIndex));
        c.MoveCursor(FretRowColumn(p, x, fret - rowOne + 1), kViewerRowTop + s - 1);
        c.WriteText(MarkerStyle(p.state.MarkerStyle));
        c.TextAttribute(0x07);
      }
    }
    c.TextAttribute(0x0C);
    c.MoveCursor(x, kViewerRowTop - 1);
    c.WriteText(rowOne - 1);
    c.WriteText(' ');
  }
  // The name may be longer than the catalogue's twelve columns: it then starts further left,
  // over the blanks after the last base fret.
  constexpr int kNameColumn = 68, kNameFirst = 66, kNameEnd = 80;
  const int length = static_cast<int>(std::min<size_t>(root.size() + rest.size(), 15));
  const int column = std::min(kNameColumn, kNameEnd + 1 - length);
  c.MoveCursor(kNameFirst, kViewerRowTop - 1);
  c.TextAttribute(0x0A);
  c.WriteText(std::string(kNameEnd + 1 - kNameFirst, ' '));
  c.MoveCursor(column, kViewerRowTop - 1);
  c.WriteText(root.substr(0, length));
  c.TextAttribute(0x0B);
  c.WriteText(rest.substr(0, length - std::min<int>(length, root.size())));
  c.TextAttribute(0x07);
}

void DrawViewerRowLabels(Program& p) {
  DrawBaseFrets(p, kViewerRowTop - 1, p.state.RootNote, p.state.TopKind);
  DrawChordName(p, 68, kViewerRowTop - 1, p.state.TopKind);
}

}  // namespace tks
