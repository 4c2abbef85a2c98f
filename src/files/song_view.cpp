/*
 * Lets the viewer walk, transpose, play and re-finger the chords of a loaded text.
 * FindChordsOfStore must run first, once each line's text is in its heap block, because the key
 * functions work from the marks it leaves in v.chords. Those marks stay in the written key;
 * v.transposition is applied afresh whenever a chord is shown or sounded, while Retranspose keeps
 * the matching text and mark positions for drawing. Cursor moves and transpositions redraw the
 * text first and then the board row, and v.engineRow records which kind of board row is showing.
 */
#include "files/song_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chords/board.h"
#include "chords/board_commands.h"
#include "chords/catalogue.h"
#include "chords/note_header.h"
#include "chords/sounding.h"
#include "files/text_viewer.h"
#include "program/program.h"
#include "song/capo.h"
#include "song/transpose.h"
#include "theory/generator.h"
#include "theory/naming.h"

namespace tks {

namespace {

constexpr int kTextRows = 13;
// The text fills rows 2 to 14, and row 15 below it holds the status.
constexpr int kFirstTextRow = 2;
constexpr uint8_t kTextColours = 0x1F, kChordHighlight = 0x4F;

void RedrawPage(Program& p, TextViewer& v) {
  p.con.TextAttribute(kTextColours);
  p.con.WaitForRetrace();
  DrawViewerPage(p, v);
}

// The current chord's line shown: the page scrolls just enough.
bool BringIntoView(TextViewer& v, int line) {
  if (line < v.TopLine) {
    v.TopLine = static_cast<int16_t>(line);
    return true;
  }
  if (line > v.TopLine + kTextRows - 1) {
    v.TopLine = static_cast<int16_t>(line - kTextRows + 1);
    return true;
  }
  return false;
}

// An index outside the marks is ignored, so callers may pass one step past either end, or -1 for a
// song without chords, and the cursor stays put.
void MoveCursorTo(Program& p, TextViewer& v, int index) {
  if (index < 0 || index >= static_cast<int>(v.chords.marks.size()) || index == v.currentChord)
    return;
  // The old highlight is wiped while currentChord still names it. After a scroll RedrawPage paints
  // the new one itself, through DrawViewerPage.
  DrawChordHighlight(p, v, false);
  v.currentChord = index;
  if (BringIntoView(v, v.chords.marks[index].line))
    RedrawPage(p, v);
  else
    DrawChordHighlight(p, v, true);
  ShowCurrentChordOnBoard(p, v);
}

// The last line of the page.
int PageEnd(const TextViewer& v) {
  return v.TopLine + kTextRows - 1;
}

std::string SignedNumber(int n) {
  std::string text = std::to_string(n);
  if (n > 0) text.insert(text.begin(), '+');
  return text;
}

// Rebuilds the shown text and mark positions from the stored lines, so repeated steps never build
// on already transposed text. Marks of one line must stand next to each other, as each run is
// handed to TransposeLine together.
void Retranspose(Program& p, TextViewer& v) {
  const int count = v.store.LineCount;
  // Lines count from 1, hence the extra slot. At transposition 0 the list is empty, and ShownLine
  // falls back to the stored text.
  v.transposedLines.assign(v.transposition == 0 ? 0 : count + 1, std::string());
  const auto& marks = v.chords.marks;
  v.shownMarks.resize(marks.size());
  const theory::Spelling spelling = song::SongSpelling(v.chords, v.transposition);
  for (size_t i = 0; i < marks.size();) {
    size_t end = i;
    while (end < marks.size() && marks[end].line == marks[i].line) ++end;
    if (v.transposition == 0) {
      for (size_t k = i; k < end; ++k) v.shownMarks[k] = {marks[k].column, marks[k].length};
    } else {
      const int line = marks[i].line;
      song::ShownLine shown =
          song::TransposeLine(StoredLine(p, v.store, line), std::span(marks).subspan(i, end - i),
                              v.transposition, spelling, kMaxLineLength);
      for (size_t k = i; k < end; ++k) v.shownMarks[k] = shown.marks[k - i];
      v.transposedLines[line] = std::move(shown.text);
    }
    i = end;
  }
}

void Transpose(Program& p, TextViewer& v, int step) {
  if (v.chords.marks.empty()) return;
  // -11..+11: twelve semitones up is the key the song was written in.
  v.transposition = (v.transposition + step) % 12;
  if (v.transposition == 0) {
    // Back in the written key: the mark on row 1 goes.
    p.con.TextAttribute(0x70);
    // DrawTransposition returns at once for 0, so the page redraw would leave the old mark
    // standing here.
    p.con.MoveCursor(76, 1);
    p.con.WriteText(std::string_view("     "));
  }
  // The page draws from transposedLines and shownMarks, so both must be rebuilt before it.
  Retranspose(p, v);
  RedrawPage(p, v);
  if (v.currentChord >= 0) ShowCurrentChordOnBoard(p, v);
}

void ShowCapoAdvice(Program& p, TextViewer& v) {
  // The advice is for the song as shown, in the key it is transposed to.
  song::SongChords shown = v.chords;
  // Only the copy is transposed; v.chords must stay in the written key for later steps.
  for (song::ChordMark& m : shown.marks) m.chord = theory::Transpose(m.chord, v.transposition);
  const auto ranked = song::RankCapoFrets(shown);
  // Repeated presses go round the ranking: with three entries, choice 3 shows the first again.
  const song::CapoAdvice& a = ranked[static_cast<size_t>(v.capoChoice) % ranked.size()];
  std::string text = a.fret == 0 ? " No capo:" : " Capo " + std::to_string(a.fret) + ":";
  for (const std::string& shape : a.shapes) text += " " + shape;
  text += "  (" + std::to_string(a.open) + " open, " + std::to_string(a.barres) + " barre)";
  text.resize(80, ' ');
  Console& c = p.con;
  c.TextAttribute(0x70);
  c.MoveCursor(1, 15);
  c.WriteText(text.substr(0, 79));
  c.ClearToLineEnd();
}

}  // namespace

void FindChordsOfStore(Program& p, TextViewer& v) {
  // The lines are read where they are stored, in the heap.
  v.chords = song::FindSongChords(
      static_cast<size_t>(v.store.LineCount),
      [&](size_t i) { return StoredLine(p, v.store, static_cast<int>(i + 1)); }, v.rowKinds);
  v.currentChord = -1;
  v.transposition = 0;
  // With transposition 0 this drops any earlier transposed lines and fills shownMarks, which
  // DrawChordHighlight indexes by chord.
  Retranspose(p, v);
}

// The view points into transposedLines or the line's heap block, so it must not be kept across a
// Retranspose or the release of the lines.
std::string_view ShownLine(Program& p, TextViewer& v, int n) {
  if (static_cast<size_t>(n) < v.transposedLines.size() && !v.transposedLines[n].empty())
    return v.transposedLines[n];
  return StoredLine(p, v.store, n);
}

void NextChord(Program& p, TextViewer& v) {
  const auto& marks = v.chords.marks;
  if (v.currentChord >= 0) {
    MoveCursorTo(p, v, v.currentChord + 1);
    return;
  }
  // The first chord on the page, or the first after it.
  const auto it = std::find_if(marks.begin(), marks.end(),
                               [&](const song::ChordMark& m) { return m.line >= v.TopLine; });
  MoveCursorTo(p, v,
               it == marks.end() ? static_cast<int>(marks.size()) - 1
                                 : static_cast<int>(it - marks.begin()));
}

void PreviousChord(Program& p, TextViewer& v) {
  const auto& marks = v.chords.marks;
  if (v.currentChord >= 0) {
    MoveCursorTo(p, v, v.currentChord - 1);
    return;
  }
  // The last chord on the page, or the last before it.
  int index = -1;
  // Stopping at the first mark below the page relies on the marks being in line order.
  for (size_t i = 0; i < marks.size() && marks[i].line <= PageEnd(v); ++i)
    index = static_cast<int>(i);
  MoveCursorTo(p, v, index < 0 ? 0 : index);
}

void TransposeUp(Program& p, TextViewer& v) {
  Transpose(p, v, +1);
}
void TransposeDown(Program& p, TextViewer& v) {
  Transpose(p, v, -1);
}

void CapoAdvice(Program& p, TextViewer& v) {
  if (v.chords.marks.empty()) return;
  // The first press takes capoChoice from -1 to 0, the top-ranked advice; each further press moves
  // to the next.
  ++v.capoChoice;
  ShowCapoAdvice(p, v);
}

bool LeaveCapoAdvice(Program& p, TextViewer& v) {
  if (v.capoChoice < 0) return false;
  // Cleared before the redraw, since DrawTransposition leaves row 15 alone while an advice is
  // showing.
  v.capoChoice = -1;
  RedrawPage(p, v);
  return true;
}

void DrawChordHighlight(Program& p, TextViewer& v, bool on) {
  if (v.currentChord < 0) return;
  const int line = v.chords.marks[v.currentChord].line;
  if (line < v.TopLine || line > PageEnd(v)) return;
  const auto [column, length] = v.shownMarks[v.currentChord];
  if (length <= 0) return;
  Console& c = p.con;
  const uint8_t before = c.TextAttribute();
  c.TextAttribute(on ? kChordHighlight : kTextColours);
  c.MoveCursor(column + 1, kFirstTextRow + line - v.TopLine);
  c.WriteText(ShownLine(p, v, line).substr(column, length));
  c.TextAttribute(before);
}

void ShowCurrentChordOnBoard(Program& p, TextViewer& v) {
  if (v.currentChord < 0) return;
  const theory::Chord chord =
      theory::Transpose(v.chords.marks[v.currentChord].chord, v.transposition);
  AppState& s = p.state;
  if (const auto known = theory::ToProgramChord(chord)) {
    // As if chosen with the root keys and Left and Right: the main screen keeps them.
    const bool redraw = v.engineRow || known->kind != s.TopKind;
    // Both comparisons need the old kind and root, so they come before the state is overwritten. A
    // new root alone redraws just the labels.
    const bool rootChange = known->rootNote != s.RootNote;
    s.TopKind = known->kind;
    SelectRoot(s, known->rootNote);
    v.engineRow = false;
    if (redraw) {
      DrawViewerRow(p);
    } else if (rootChange) {
      DrawViewerRowLabels(p);
    }
    if (rootChange) HighlightRoot(p);
    return;
  }
  // A chord the catalogue lacks gets computed fingerings instead. TopKind and RootNote are left
  // alone, so the catalogue row can return as it was.
  const auto fingerings = theory::FirstFingerings(chord, 5);
  const theory::Spelling spelling = song::SongSpelling(v.chords, v.transposition);
  const std::string name = theory::ChordName(chord, spelling);
  size_t rootLength = 1;
  // Splits off the root with its accidental: "F#m7" becomes "F#" and "m7", "Am" becomes "A" and
  // "m".
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) rootLength = 2;
  v.engineRow = true;
  DrawViewerFingerings(p, fingerings, std::string_view(name).substr(0, rootLength),
                       std::string_view(name).substr(rootLength));
}

void PlayFirstShape(Program& p, TextViewer& v) {
  if (v.engineRow && v.currentChord >= 0) {
    const theory::Chord chord =
        theory::Transpose(v.chords.marks[v.currentChord].chord, v.transposition);
    const auto first = theory::FirstFingerings(chord, 1);
    // A chord without any fingering stays silent rather than sounding the catalogue's diagram,
    // which is not on the row.
    if (!first.empty()) p.con.PlayChord(FingeringFrequencies(first.front()));
    return;
  }
  const int kind = p.state.TopKind;
  p.con.PlayChord(
      DiagramFrequencies(p.catalogue.Grid(kind, 1), BaseFret(kind, p.state.RootNote, 1)));
}

void DrawTransposition(Program& p, TextViewer& v) {
  if (v.transposition == 0 || v.capoChoice >= 0) return;
  Console& c = p.con;
  const uint8_t before = c.TextAttribute();
  c.TextAttribute(0x70);
  const std::string mark = SignedNumber(v.transposition);
  // Row 1: after the credit text, in its last five columns.
  c.MoveCursor(76, 1);
  // The mark has at most three characters, as in "+11", so the padding count stays positive; "+3"
  // gets three blanks.
  c.WriteText(std::string(5 - mark.size(), ' ') + mark);
  // Row 15: in place of the line and memory counts, which stay as they were.
  std::string status = " File: " + v.shownName + ", transposed " + mark + " semitones";
  // Cut or padded to columns 1 to 62, so the "Lines: " range that starts in column 63 survives
  // even a long file name.
  status.resize(62, ' ');
  c.MoveCursor(1, 15);
  c.WriteText(status);
  c.TextAttribute(before);
}

}  // namespace tks
