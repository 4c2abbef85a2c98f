#include "files/text_viewer.h"

#include <cstring>

#include "chords/board.h"
#include "chords/board_commands.h"
#include "chords/catalogue.h"
#include "chords/note_header.h"
#include "console/cp866.h"
#include "console/scan_codes.h"
#include "files/file_selector.h"
#include "program/clock.h"
#include "program/key_table.h"
#include "program/program.h"
#include "saver/wait_for_key.h"
#include "screens/chord_names.h"
#include "screens/credit_text.h"
#include "screens/help_screen.h"
#include "screens/title_block.h"

namespace tks {

namespace {

constexpr int kTextRows = 13;
constexpr int kReadLimit = 255;
constexpr size_t kStatusWidth = 69;

// The name as the status row shows it: no folder part, "a" to "z" in capitals.
std::string ShownName(std::string_view name) {
  const size_t sep = name.rfind('\\');
  std::string out(sep == std::string_view::npos ? name : name.substr(sep + 1));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void DrawPage(Program& p, TextViewer& v) {
  p.con.TextAttribute(0x1F);
  p.con.WaitForRetrace();
  DrawViewerPage(p, v);
}

// The board row follows a change of kind, colour or style; a kind pushed past either end is
// put back without drawing.
void BoardStep(Program& p) {
  if (ClampKind(p.state, kLastViewerKind) == KindBound::Inside) DrawViewerRow(p);
}

void WriteTitleRow(Program& p) {
  Console& c = p.con;
  c.MoveCursor(1, 1);
  c.WriteText(ProductTitle());
  c.WriteText(' ');
  WriteCreditText(p, 1, 37);
  c.ClearToLineEnd();
}

void WriteStatusRow(Program& p, TextViewer& v, std::string_view name) {
  Console& c = p.con;
  const LineStore& s = v.store;
  c.MoveCursor(1, 15);
  c.WriteText(std::string_view(" File: "));
  c.WriteText(ShownName(name));
  c.WriteText(std::string_view(", "));
  if (s.WholeFile == 1) {
    c.WriteText(static_cast<int>(s.LineCount));
    c.WriteText(std::string_view(" Lines,  "));
  } else {
    c.WriteText(std::string_view("Only First "));
    c.WriteText(static_cast<int>(s.LineCount));
    c.WriteText(std::string_view(" Lines, "));
  }
  c.WriteText(static_cast<long long>(c.FreeMemory()));
  c.WriteText(std::string_view(" Bytes free."));
  c.ClearToLineEnd();
  c.MoveCursor(63, 15);
  c.WriteText(std::string_view("Lines: "));
  v.ViewerStatusText.clear();
  for (int col = 1; col <= static_cast<int>(kStatusWidth); ++col)
    v.ViewerStatusText.push_back(static_cast<char>(c.Cells()[CellOffset(col, 15)]));
}

void ChooseRoot(Program& p, int root) {
  SelectRoot(p.state, root);
  DrawViewerRowLabels(p);
  HighlightRoot(p);
}

void ScrollTo(Program& p, TextViewer& v, int topLine) {
  v.TopLine = static_cast<int16_t>(topLine);
  DrawPage(p, v);
}
void LineUp(Program& p, TextViewer& v) {
  ScrollTo(p, v, v.TopLine - 1);
}
void LineDown(Program& p, TextViewer& v) {
  ScrollTo(p, v, v.TopLine + 1);
}
void PageUp(Program& p, TextViewer& v) {
  ScrollTo(p, v, v.TopLine - 12);
}
void PageDown(Program& p, TextViewer& v) {
  ScrollTo(p, v, v.TopLine + 12);
}
void FirstPage(Program& p, TextViewer& v) {
  ScrollTo(p, v, 1);
}
void LastPage(Program& p, TextViewer& v) {
  ScrollTo(p, v, v.store.LineCount - 12);
}

void NextKind(Program& p, TextViewer&) {
  ++p.state.TopKind;
  BoardStep(p);
}
void PreviousKind(Program& p, TextViewer&) {
  --p.state.TopKind;
  BoardStep(p);
}
void NextColour(Program& p, TextViewer&) {
  StepColour(p.state, +1);
  BoardStep(p);
}
void PreviousColour(Program& p, TextViewer&) {
  StepColour(p.state, -1);
  BoardStep(p);
}
void ChangeMarkerStyle(Program& p, TextViewer&) {
  NextMarkerStyle(p.state);
  BoardStep(p);
}

void Help(Program& p, TextViewer&) {
  p.con.SaveScreen(ScreenSlot::Two);
  ShowHelpScreen(p);
  p.con.RestoreScreen(ScreenSlot::Two);
}

// The saver is switched with a short tone, as the viewer has no status line to say so.
void ToggleSaver(Program& p, TextViewer&) {
  p.state.SaverEnabled = 1 - p.state.SaverEnabled;
  p.con.StartTone(300);
  p.con.Pause(50);
  p.con.StopTone();
}

void ChordNames(Program& p, TextViewer&) {
  ShowChordNames(p);
}

// clang-format off
constexpr KeyRow<Program&, TextViewer&> kViewerKeys[] = {
    {kScanUp,    LineUp},
    {kScanDown,  LineDown},
    {kScanPgDn,  PageDown},
    {kScanPgUp,  PageUp},
    {kScanHome,  FirstPage},
    {kScanEnd,   LastPage},
    {kScanRight, NextKind},
    {kScanLeft,  PreviousKind},
    {kScanF1,    Help},
    {kScanF4,    ToggleSaver},
    {kScanF5,    NextColour},
    {kScanF6,    PreviousColour},
    {kScanF7,    ChangeMarkerStyle},
    {kScanF8,    ChordNames},
};
// clang-format on

}  // namespace

std::string_view StoredLine(Program& p, const LineStore& store, int n) {
  const uint8_t* block = p.con.BlockData(store.Line[n]);
  return std::string_view(reinterpret_cast<const char*>(block + 1), block[0]);
}

void BrowseAndView(Program& p) {
  Console& c = p.con;
  c.SaveScreen(ScreenSlot::One);
  if (auto name = SelectFile(p)) {
    c.RestoreScreen(ScreenSlot::One);
    c.TextAttribute(0x07);
    c.MoveCursor(1, 16);
    c.ClearToLineEnd();
    c.MoveCursor(1, 17);
    DrawStringNumbers(p, true);
    if (p.state.ColourIndex == 1) p.state.ColourIndex = 11;
    ViewTextFile(p, *name);
  }
  c.RestoreScreen(ScreenSlot::One);
  HighlightRoot(p);
  MarkActivity(p);
  ClampKind(p.state, kLastTopKind);
  p.state.ViewerOpen = 0;
  RedrawBoard(p);
}

void ViewTextFile(Program& p, std::string_view name) {
  TextViewer v;
  LoadTextFile(p, v.store, name);
  DrawViewerRow(p);
  RunViewer(p, v, name);
  FreeLineStore(p, v.store);
  MarkActivity(p);
}

void LoadTextFile(Program& p, LineStore& store, std::string_view name) {
  Console& c = p.con;
  store.Line.fill(kNoBlock);
  store.LineCount = 0;
  // A file that cannot be opened shows as a whole file of no lines.
  store.WholeFile = 1;
  if (c.OpenTextFile(name) != 0) return;
  int n = 0;
  for (;;) {
    if (c.TextFileEnded()) {
      store.WholeFile = 1;
      break;
    }
    // 255 bytes and more always hold the largest line block (81 bytes).
    if (c.LargestFreeBlock() <= 255) {
      store.WholeFile = 1;
      break;
    }
    if (++n > kMaxLines) {
      n = kMaxLines;
      store.WholeFile = 0;
      break;
    }
    std::string line = c.ReadTextLine(kReadLimit);
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    const BlockRef block = c.ReserveBlock(line.size() + 1);
    if (block == kNoBlock) {  // cannot happen after the check above; stop as for low memory
      --n;
      store.WholeFile = 1;
      break;
    }
    uint8_t* data = c.BlockData(block);
    data[0] = static_cast<uint8_t>(line.size());
    std::memcpy(data + 1, line.data(), line.size());
    store.Line[n] = block;
  }
  store.LineCount = static_cast<int16_t>(n);
  c.CloseTextFile();
}

void RunViewer(Program& p, TextViewer& v, std::string_view name) {
  static const std::string kLegend =
      "   Keys: 0..9 - = Left Right;   Viewer: Up Down PgUp PgDown Home End   ";
  Console& c = p.con;
  c.TextAttribute(0x70);
  c.MoveCursor(1, 25);
  c.WriteText(kLegend);
  WriteTitleRow(p);
  WriteStatusRow(p, v, name);
  v.TopLine = 1;
  DrawPage(p, v);

  for (;;) {
    MarkActivity(p);
    WaitForKey(p);
    MarkActivity(p);
    uint8_t key = c.ReadKeyCode();
    if (key == 0) key = c.ReadKeyCode();
    // One table for characters and scan codes alike: "H" scrolls like Up, and F3 is "=".
    if (const int root = NoteIndexOfKey(key); root != 0) {
      ChooseRoot(p, root);
      continue;
    }
    if (key == kCharEscape) return;
    if (const auto* k = FindKeyRow(kViewerKeys, key)) k->action(p, v);
  }
}

void DrawViewerPage(Program& p, TextViewer& v) {
  Console& c = p.con;
  const int count = v.store.LineCount;
  if (count - 12 < v.TopLine) v.TopLine = static_cast<int16_t>(count - 12);
  if (v.TopLine < 1) v.TopLine = 1;
  for (int i = 0; i < kTextRows; ++i) {
    const int n = v.TopLine + i;
    c.MoveCursor(1, 2 + i);
    c.ClearToLineEnd();
    if (n <= count) c.WriteText(StoredLine(p, v.store, n));
  }
  c.TextAttribute(0x70);
  c.MoveCursor(1, 15);
  c.WriteText(v.ViewerStatusText);
  c.WriteText(static_cast<int>(v.TopLine));
  c.WriteText(std::string_view(".."));
  c.WriteText(v.TopLine + 13 > count ? count : v.TopLine + 12);
  c.ClearToLineEnd();
}

void FreeLineStore(Program& p, LineStore& store) {
  Console& c = p.con;
  for (int n = store.LineCount; n >= 1; --n) {
    const BlockRef block = store.Line[n];
    c.ReleaseBlock(block, static_cast<size_t>(c.BlockData(block)[0]) + 1);
    store.Line[n] = kNoBlock;
  }
  store.LineCount = 0;
  c.TextAttribute(0x07);
  c.ClearScreen();
}

}  // namespace tks
