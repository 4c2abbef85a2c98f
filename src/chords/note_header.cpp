#include "chords/note_header.h"

#include <array>
#include <string_view>

#include "chords/catalogue.h"
#include "program/program.h"

namespace tks {

namespace {

constexpr std::string_view kHeaderNames = "A Ab/G# G Gb/F# F E Eb/D# D Db/C# C H Hb/A#";
constexpr std::string_view kHeaderKeys = "1     2 3     4 5 6     7 8     9 0 -     =";

constexpr HeaderRange kHighlightRanges[kRoots] = {
    /*  1 A     */ {1, 1},
    /*  2 Ab/G# */ {3, 7},
    /*  3 G     */ {9, 9},
    /*  4 Gb/F# */ {11, 15},
    /*  5 F     */ {17, 17},
    /*  6 E     */ {19, 19},
    /*  7 Eb/D# */ {21, 25},
    /*  8 D     */ {27, 27},
    /*  9 Db/C# */ {29, 33},
    /* 10 C     */ {35, 35},
    /* 11 H     */ {37, 37},
    /* 12 Hb/A# */ {39, 43},
};

// The list entry of a kind: the major triad's blank suffix would show nothing, so it is marked
// by an underscore; every other suffix is cut to four characters and right-aligned.
using KindListEntry = std::array<char, 4>;
KindListEntry MakeKindListEntry(int kind) {
  KindListEntry entry = {' ', ' ', ' ', ' '};
  const std::string_view suffix = kind == 1 ? "_" : ChordSuffix(kind).substr(0, entry.size());
  suffix.copy(entry.data() + entry.size() - suffix.size(), suffix.size());
  return entry;
}

}  // namespace

HeaderRange NoteHeaderRange(int root) {
  return kHighlightRanges[root - 1];
}

void SetCellAttributes(Program& p, int firstColumn, int firstRow, int lastColumn, int lastRow,
                       uint8_t attribute) {
  auto& cells = p.con.Cells();
  // Cells off the screen do not exist; the part of the rectangle on it is coloured.
  if (firstColumn < 1) firstColumn = 1;
  if (firstRow < 1) firstRow = 1;
  if (lastColumn > kColumns) lastColumn = kColumns;
  if (lastRow > kRows) lastRow = kRows;
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c) cells[(r - 1) * 160 + 2 * c - 1] = attribute;
}

void HighlightRoot(Program& p) {
  p.con.WaitForRetrace();
  SetCellAttributes(p, 1, 23, 43, 24, 0x0A);
  HeaderRange range = NoteHeaderRange(p.state.RootNote);
  SetCellAttributes(p, range.first, 23, range.last, 24, 0x0F);
}

void DrawNoteHeader(Program& p) {
  Console& c = p.con;
  c.TextAttribute(0x0F);
  c.MoveCursor(1, 23);
  c.WriteText(kHeaderNames);
  c.MoveCursor(1, 24);
  c.WriteText(kHeaderKeys);
  HighlightRoot(p);
}

namespace {

// The three kinds on the board stand in white in the kind list, the others in green.
uint8_t KindListAttribute(int top, int kind) {
  return top <= kind && kind < top + 3 ? 0x0F : 0x0A;
}

}  // namespace

void HighlightKinds(Program& p) {
  for (int k = 1; k <= kKinds; ++k)
    SetCellAttributes(p, 76, k + 2, 79, k + 2, KindListAttribute(p.state.TopKind, k));
}

void DrawKindList(Program& p) {
  // The seventeen entries side by side, drawn at every scroll.
  static const auto kEntries = [] {
    std::array<KindListEntry, kKinds> entries;
    for (int k = 1; k <= kKinds; ++k) entries[k - 1] = MakeKindListEntry(k);
    return entries;
  }();
  Console& c = p.con;
  const int top = p.state.TopKind;
  for (int k = 1; k <= kKinds; ++k) {
    c.TextAttribute(KindListAttribute(top, k));
    c.MoveCursor(76, k + 2);
    c.WriteText(std::string_view(kEntries[k - 1].data(), kEntries[k - 1].size()));
  }
}

}  // namespace tks
