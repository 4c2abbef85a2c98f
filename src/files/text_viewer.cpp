#include "files/text_viewer.h"

#include <algorithm>
#include <cstring>

#include "app/command_loop.h"
#include "chords/board.h"
#include "chords/catalogue.h"
#include "chords/note_header.h"
#include "console/cp866.h"
#include "files/file_selector.h"
#include "program/clock.h"
#include "program/program.h"
#include "screens/chord_names.h"
#include "screens/credit_text.h"
#include "screens/help_screen.h"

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
  int& kind = p.state.TopKind;
  if (kind < 1) {
    kind = 1;
  } else if (kind > 17) {
    kind = 17;
  } else {
    DrawViewerRow(p);
  }
}

void WriteTitleRow(Program& p) {
  Console& c = p.con;
  c.MoveCursor(1, 1);
  c.WriteText(std::string_view("Ladogrif-Tablaturoskope V3.6 07.01.97"));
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
  p.state.TopKind = std::clamp(p.state.TopKind, 1, 15);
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
  AppState& s = p.state;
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
    // One table for characters and scan codes alike: "H" scrolls like Up, and F3 (0x3D) is "=".
    if (const int root = NoteIndexOfKey(key); root != 0) {
      s.RootNote = root;
      AssignText(s.RootName, NoteName(root), kRootNameMax);
      DrawViewerRowLabels(p);
      HighlightRoot(p);
      continue;
    }
    switch (key) {
      case 0x48:  // Up
        --v.TopLine;
        DrawPage(p, v);
        break;
      case 0x50:  // Down
        ++v.TopLine;
        DrawPage(p, v);
        break;
      case 0x51:  // PgDown
        v.TopLine += 12;
        DrawPage(p, v);
        break;
      case 0x49:  // PgUp
        v.TopLine -= 12;
        DrawPage(p, v);
        break;
      case 0x47:  // Home
        v.TopLine = 1;
        DrawPage(p, v);
        break;
      case 0x4F:  // End
        v.TopLine = static_cast<int16_t>(v.store.LineCount - 12);
        DrawPage(p, v);
        break;
      case 0x4D:  // Right
        ++s.TopKind;
        BoardStep(p);
        break;
      case 0x4B:  // Left
        --s.TopKind;
        BoardStep(p);
        break;
      case 0x3B:  // F1
        c.SaveScreen(ScreenSlot::Two);
        ShowHelpScreen(p);
        c.RestoreScreen(ScreenSlot::Two);
        break;
      case 0x3E:  // F4
        s.SaverEnabled = 1 - s.SaverEnabled;
        c.StartTone(300);
        c.Pause(50);
        c.StopTone();
        break;
      case 0x3F:  // F5
        s.ColourIndex = s.ColourIndex == 12 ? 1 : s.ColourIndex + 1;
        BoardStep(p);
        break;
      case 0x40:  // F6
        s.ColourIndex = s.ColourIndex == 1 ? 12 : s.ColourIndex - 1;
        BoardStep(p);
        break;
      case 0x41:  // F7
        s.MarkerStyle = s.MarkerStyle == 6 ? 1 : s.MarkerStyle + 1;
        BoardStep(p);
        break;
      case 0x42:  // F8
        ShowChordNames(p);
        break;
      case 0x1B:  // Escape
        return;
      default:
        break;
    }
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
