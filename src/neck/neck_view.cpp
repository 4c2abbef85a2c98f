#include "neck/neck_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "chords/board.h"
#include "chords/catalogue.h"
#include "chords/sounding.h"
#include "console/cp866.h"
#include "console/scan_codes.h"
#include "program/clock.h"
#include "program/key_table.h"
#include "program/program.h"
#include "saver/wait_for_key.h"
#include "screens/title_block.h"

namespace tks {

namespace {

// The frame's corner for shape s and board row r: column 1 + 15 (s - 1), row 1 + 7 (r - 1).
constexpr int kFrameColumnStep = 15, kFrameRowStep = 7;
constexpr int kFrameFirst = 1, kFrameLastColumn = 61, kFrameLastRow = 15;

constexpr Phrase kPickerLegend = {
    "            Выберите схему-рисунок аппликатуры и нажмите Enter         ",
    "          Pick a fingering diagram and press Enter, or Space to hear it"};
// The chord line of the neck picture: chord, root and suffix, the fret, the word after it.
constexpr Phrase kChord = {"Аккорд ", "Chord: "};
constexpr Phrase kBuiltFrom = {" построенный от ", " played at fret "};
constexpr Phrase kFret = {" лада.", "."};
constexpr Phrase kPhrases[] = {kPickerLegend, kChord, kBuiltFrom, kFret};
constexpr std::string_view kPictureLegend =
    "        Press any key to continue...                                   ";
constexpr std::string_view kFretRuler = "  0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15";
constexpr std::array<std::string_view, 6> kStringLines = {
    "  ╓──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬─",
    "  ╟──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼─",
    "  ╟──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼─",
    "  ╟──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼─",
    "  ╟──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼─",
    "  ╙──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴─",
};
constexpr std::array<std::string_view, 6> kStringNumbers = {"1 ", "2 ", "3 ", "4 ", "5 ", "6 "};

// Left-handed, the neck's 49 columns are mirrored: the nut in column 47, fret f's wire in column
// 47 - 3f, and each fret number ending on its wire; the string numbers stand right of the nut.
constexpr std::string_view kMirroredRuler = "15 14 13 12 11 10  9  8  7  6  5  4  3  2  1  0  ";
constexpr std::array<std::string_view, 6> kMirroredStringLines = {
    "─┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──┬──╖  ",
    "─┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──╢  ",
    "─┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──╢  ",
    "─┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──╢  ",
    "─┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──┼──╢  ",
    "─┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──┴──╜  ",
};
constexpr std::array<std::string_view, 6> kMirroredStringNumbers = {" 1", " 2", " 3",
                                                                    " 4", " 5", " 6"};
constexpr int kNeckWidth = 49;
constexpr int kMirroredStringNumberColumn = kNeckWidth - 1;

struct Texts {
  std::string pictureLegend, ruler, mirroredRuler;
  std::array<std::string, 6> stringLines, mirroredStringLines;
  std::string frameTop, frameSide, frameBottom;
};

const Texts& NeckTexts() {
  static const Texts kTexts = [] {
    Texts t;
    t.pictureLegend = Cp866(kPictureLegend);
    t.ruler = Cp866(kFretRuler);
    t.mirroredRuler = Cp866(kMirroredRuler);
    for (size_t i = 0; i < kStringLines.size(); ++i) {
      t.stringLines[i] = Cp866(kStringLines[i]);
      t.mirroredStringLines[i] = Cp866(kMirroredStringLines[i]);
    }
    t.frameTop = Cp866("╔══════════════╗");
    t.frameSide = Cp866("║");
    t.frameBottom = Cp866("╚══════════════╝");
    return t;
  }();
  return kTexts;
}

void ShowNeckPicture(Program& p, int frameColumn, int frameRow) {
  const Texts& t = NeckTexts();
  Console& c = p.con;
  AppState& s = p.state;
  c.TextAttribute(0x07);
  c.ClearScreen();
  c.MoveCursor(1, 10);
  const bool left = p.options.leftHanded;
  c.TextAttribute(0x0C);
  c.WriteText(left ? t.mirroredRuler : t.ruler);
  c.NewLine();
  c.TextAttribute(0x07);
  for (const std::string& line : left ? t.mirroredStringLines : t.stringLines) {
    c.WriteText(line);
    c.NewLine();
  }

  const int shape = (frameColumn + 14) / 15;
  const int boardRow = (frameRow + 6) / 7;
  const int kind = s.TopKind + boardRow - 1;
  int fret = RawBaseFret(kind, s.RootNote, shape);

  c.MoveCursor(9, 9);
  c.TextAttribute(0x03);
  c.WriteText(InLanguage(kChord, p.options.language));
  c.TextAttribute(0x0A);
  c.WriteText(s.RootName);
  c.TextAttribute(0x0B);
  c.WriteText(ChordSuffix(kind));
  c.TextAttribute(0x03);
  c.WriteText(InLanguage(kBuiltFrom, p.options.language));
  c.WriteText(fret);
  // Above fret 11 the shape is drawn an octave lower, from the nut; the line says so.
  if (fret > 11) {
    fret -= 12;
    c.WriteText('(');
    c.WriteText(fret);
    c.WriteText(')');
  }
  c.WriteText(InLanguage(kFret, p.options.language));
  c.NewLine();

  c.TextAttribute(0x02);
  for (int i = 0; i < kStrings; ++i) {
    c.MoveCursor(left ? kMirroredStringNumberColumn : 1, 11 + i);
    c.WriteText(left ? kMirroredStringNumbers[i] : kStringNumbers[i]);
  }
  // Colour 1 would not show on the neck; the board keeps the change.
  if (s.ColourIndex == 1) s.ColourIndex = 11;
  // Drawn after the string numbers: a shape from the nut marks its open strings left of the
  // nut, in the columns of those numbers, and they must not be covered.
  // Right-handed, the diagram's 13 columns start at 3n, so that fret row i lands on fret n + i - 1;
  // mirrored across the neck's 49 columns they start at 38 - 3n.
  DrawShapeMarkers(p, kind, shape, left ? kNeckWidth - 11 - 3 * fret : 3 * fret, 11);
  DrawTitleAndCredit(p);
  c.MoveCursor(1, 25);
  c.TextAttribute(0x70);
  c.WriteText(t.pictureLegend);

  MarkActivity(p);
  WaitForKey(p);
  p.con.DropWaitingKeys();
}

}  // namespace

std::span<const Phrase> NeckViewPhrases() {
  return kPhrases;
}

void DrawSelectionFrame(Program& p, int column, int row) {
  const Texts& t = NeckTexts();
  Console& c = p.con;
  c.TextAttribute(0x0A);
  c.MoveCursor(column, row);
  c.WriteText(t.frameTop);
  c.NewLine();
  for (int i = 1; i <= 6; ++i) {
    c.MoveCursor(column, row + i);
    c.WriteText(t.frameSide);
    c.MoveCursor(column + 15, row + i);
    c.WriteText(t.frameSide);
  }
  c.MoveCursor(column, row + 7);
  c.WriteText(t.frameBottom);
  c.NewLine();
}

namespace {

// Where the picker's frame stands: its top left corner.
struct Frame {
  int column = kFrameFirst, row = kFrameFirst;
};

void FrameUp(Frame& f) {
  f.row = std::max(f.row - kFrameRowStep, kFrameFirst);
}
void FrameDown(Frame& f) {
  f.row = std::min(f.row + kFrameRowStep, kFrameLastRow);
}
void FrameLeft(Frame& f) {
  f.column = std::max(f.column - kFrameColumnStep, kFrameFirst);
}
void FrameRight(Frame& f) {
  f.column = std::min(f.column + kFrameColumnStep, kFrameLastColumn);
}

// Picker keys, compared by their code alone: the scan code of an extended key or the character
// of an ordinary one, so H, P, K and M move the frame too. Any other key is ignored (the
// keystroke the saver leaves among them).
// clang-format off
constexpr KeyRow<Frame&> kPickerKeys[] = {
    {kScanUp,    FrameUp},
    {kScanDown,  FrameDown},
    {kScanLeft,  FrameLeft},
    {kScanRight, FrameRight},
};
// clang-format on

// Space sounds the framed diagram as a strum; the picker goes on at once while it rings.
void PlayFramedShape(Program& p, const Frame& frame) {
  const int shape = (frame.column + 14) / 15;
  const int kind = p.state.TopKind + (frame.row + 6) / 7 - 1;
  const std::vector<double> hz =
      DiagramFrequencies(p.catalogue.Grid(kind, shape), BaseFret(kind, p.state.RootNote, shape));
  p.con.PlayChord(hz);
}

}  // namespace

void ShowNeckView(Program& p) {
  Console& c = p.con;
  c.SaveScreen(ScreenSlot::One);
  Frame frame;
  for (;;) {
    c.RestoreScreen(ScreenSlot::One);  // wipes the frame of the last pass
    c.MoveCursor(1, 25);
    c.TextAttribute(0x70);
    c.WriteText(InLanguage(kPickerLegend, p.options.language));
    DrawSelectionFrame(p, frame.column, frame.row);
    MarkActivity(p);
    WaitForKey(p);
    uint8_t code = c.ReadKeyCode();
    if (code == 0) code = c.ReadKeyCode();
    p.state.LastKey = code;
    if (code == kCharEnter) {
      ShowNeckPicture(p, frame.column, frame.row);
      break;
    }
    if (code == kCharEscape) break;
    if (code == kCharSpace) PlayFramedShape(p, frame);
    if (const auto* k = FindKeyRow(kPickerKeys, code)) k->action(frame);
  }
  c.RestoreScreen(ScreenSlot::One);
  MarkActivity(p);
}

}  // namespace tks
