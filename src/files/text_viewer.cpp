#include "files/text_viewer.h"

#include <algorithm>
#include <cstring>

#include "chords/board.h"
#include "chords/board_commands.h"
#include "chords/catalogue.h"
#include "chords/note_header.h"
#include "console/cp866.h"
#include "console/dos_names.h"
#include "console/host_disk.h"
#include "console/scan_codes.h"
#include "files/file_selector.h"
#include "files/song_view.h"
#include "program/clock.h"
#include "program/key_table.h"
#include "program/program.h"
#include "saver/wait_for_key.h"
#include "screens/chord_names.h"
#include "screens/credit_text.h"
#include "screens/help_screen.h"
#include "screens/title_block.h"
#include "song/chordpro.h"

namespace tks {

namespace {

constexpr int kTextRows = 13;
constexpr int kReadLimit = 255;
// Lines skimmed in one call to the disk, at the most.
constexpr size_t kSkimmedAtOnce = 256;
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
// put back without drawing. While the row shows a chord's own fingerings, a change of colour or
// style redraws them, and a change of kind brings the catalogue row back.
void BoardStep(Program& p, TextViewer& v, bool kindChange) {
  if (v.engineRow && !kindChange) {
    ShowCurrentChordOnBoard(p, v);
    return;
  }
  const bool inside = ClampKind(p.state, kLastViewerKind) == KindBound::Inside;
  if (inside || v.engineRow) DrawViewerRow(p);
  v.engineRow = false;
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
  c.WriteText(v.shownName.empty() ? ShownName(name) : DosUpper(v.shownName));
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

void ChooseRoot(Program& p, TextViewer& v, int root) {
  SelectRoot(p.state, root);
  if (v.engineRow) {
    v.engineRow = false;
    DrawViewerRow(p);
  } else {
    DrawViewerRowLabels(p);
  }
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

void NextKind(Program& p, TextViewer& v) {
  ++p.state.TopKind;
  BoardStep(p, v, true);
}
void PreviousKind(Program& p, TextViewer& v) {
  --p.state.TopKind;
  BoardStep(p, v, true);
}
void NextColour(Program& p, TextViewer& v) {
  StepColour(p.state, +1);
  BoardStep(p, v, false);
}
void PreviousColour(Program& p, TextViewer& v) {
  StepColour(p.state, -1);
  BoardStep(p, v, false);
}
void ChangeMarkerStyle(Program& p, TextViewer& v) {
  NextMarkerStyle(p.state);
  BoardStep(p, v, false);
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
    {kCharTab,   NextChord},
    {kScanTab,   PreviousChord},
    {']',        TransposeUp},
    {'[',        TransposeDown},
    {'c',        CapoAdvice},
    {kCharSpace, PlayFirstShape},
};
// clang-format on

}  // namespace

std::string_view StoredLine(Program& p, const LineStore& store, int n) {
  const uint8_t* block = p.con.BlockData(store.Line[n]);
  return std::string_view(reinterpret_cast<const char*>(block + 1), block[0]);
}

namespace {

// The main screen saved in slot 1 is put back under the viewer's rows, and the file is shown.
void ViewOverMainScreen(Program& p, const ViewedFile& file) {
  Console& c = p.con;
  c.RestoreScreen(ScreenSlot::One);
  c.TextAttribute(0x07);
  c.MoveCursor(1, 16);
  c.ClearToLineEnd();
  c.MoveCursor(1, 17);
  DrawStringNumbers(p, true);
  if (p.state.ColourIndex == 1) p.state.ColourIndex = 11;
  ViewTextFile(p, file);
}

// Back to the main screen with the root and kind the viewer left.
void CloseToMainScreen(Program& p) {
  p.con.RestoreScreen(ScreenSlot::One);
  HighlightRoot(p);
  MarkActivity(p);
  ClampKind(p.state, kLastTopKind);
  p.state.ViewerOpen = 0;
  RedrawBoard(p);
}

}  // namespace

void BrowseAndView(Program& p) {
  p.con.SaveScreen(ScreenSlot::One);
  if (auto name = SelectFile(p)) ViewOverMainScreen(p, {*name, false, {}});
  CloseToMainScreen(p);
}

void ViewFileAtStart(Program& p, const std::string& hostPath, std::string_view shortName) {
  p.state.ViewerOpen = 1;
  p.con.SaveScreen(ScreenSlot::One);
  ViewOverMainScreen(p, {hostPath, true, std::string(shortName)});
  CloseToMainScreen(p);
}

void ViewTextFile(Program& p, std::string_view name) {
  ViewTextFile(p, ViewedFile{std::string(name), false, {}});
}

namespace {
void LoadLines(Program& p, LineStore& store, const ViewedFile& file, std::vector<uint8_t>* rowKinds,
               WaitingLines* waiting);
}  // namespace

void ViewTextFile(Program& p, const ViewedFile& file) {
  TextViewer v;
  v.file = file;
  LoadLines(p, v.store, file, &v.rowKinds, &v.waiting);
  v.chordsPending = true;
  v.shownName = file.shownName;
  DrawViewerRow(p);
  RunViewer(p, v, file.name);
  FreeLineStore(p, v.store);
  MarkActivity(p);
}

void LoadTextFile(Program& p, LineStore& store, std::string_view name) {
  LoadTextFile(p, store, ViewedFile{std::string(name), false, {}});
}

namespace {

int OpenViewedFile(Console& c, const ViewedFile& file) {
  return file.hostPath ? c.OpenHostTextFile(file.name) : c.OpenTextFile(file.name);
}

std::string_view CutLine(std::string_view line) {
  return line.size() > kMaxLineLength ? line.substr(0, kMaxLineLength) : line;
}

void WriteLineBlock(Console& c, BlockRef block, std::string_view line) {
  uint8_t* data = c.BlockData(block);
  data[0] = static_cast<uint8_t>(line.size());
  std::memcpy(data + 1, line.data(), line.size());
}

// Whether line `n`'s block is only reserved, its text still to come.
bool Waits(const WaitingLines* waiting, int n) {
  return waiting && waiting->first != 0 && n >= waiting->first;
}

// Stores one line in a heap block of its own, cut to the 80 characters a line may show; false
// when the heap has no room for it.
bool StoreLine(Console& c, LineStore& store, int n, std::string_view line) {
  line = CutLine(line);
  const BlockRef block = c.ReserveBlock(line.size() + 1);
  if (block == kNoBlock) return false;
  store.Line[n] = block;
  WriteLineBlock(c, block, line);
  return true;
}

// Reserves the block of a line whose text waits, by the length read of it, cut as StoreLine
// cuts it; false when the heap has no room for it.
bool ReserveWaitingLine(Console& c, LineStore& store, int n, size_t length, WaitingLines& waiting) {
  length = std::min<size_t>(length, kMaxLineLength);
  const BlockRef block = c.ReserveBlock(length + 1);
  if (block == kNoBlock) return false;
  store.Line[n] = block;
  waiting.lengths[n] = static_cast<uint8_t>(length);
  return true;
}

// Whether another line may be stored: 255 bytes and more always hold the largest line block
// (81 bytes).
bool RoomForALine(const Console& c) {
  return c.LargestFreeBlock() > 255;
}

// Gives back the blocks of the lines stored so far, the last first; none waits afterwards.
void ReleaseLines(Console& c, LineStore& store, int count, WaitingLines* waiting = nullptr) {
  for (int n = count; n >= 1; --n) {
    const size_t length = Waits(waiting, n) ? waiting->lengths[n] : c.BlockData(store.Line[n])[0];
    c.ReleaseBlock(store.Line[n], length + 1);
    store.Line[n] = kNoBlock;
  }
  if (waiting) waiting->first = 0;
}

// A plain text: each line goes into the heap as it is read, so the file is never held whole.
// The lines are watched for ChordPro's marks meanwhile, as far as a plain text is read (one line
// past the 3500 kept); false when they carry them, with nothing stored. Only a line that holds
// a mark's brace or bracket is looked at: the disk finds those a piece at a time. Of a line
// whose text waits only the length is taken, and its text only where it holds such a byte.
bool LoadPlainText(Console& c, LineStore& store, WaitingLines* waiting) {
  song::ChordProMarks marks;
  bool chordPro = false;
  std::string line;
  int n = 0, read = 0;
  HostDisk& disk = c.Disk();
  disk.WatchTextBytes(song::kChordProMarkBytes);
  // The length kept of the line read.
  auto readLine = [&](bool skim) {
    size_t length = 0;
    if (skim) {
      length = disk.SkimTextLine(kReadLimit, line);
    } else {
      disk.ReadTextLine(kReadLimit, line);
      length = line.size();
    }
    ++read;
    if (!chordPro && disk.LineHeldWatchedByte()) chordPro = marks.Take(line);
    return length;
  };
  for (;;) {
    if (c.TextFileEnded() || !RoomForALine(c)) {
      store.WholeFile = 1;
      break;
    }
    if (n == kMaxLines) {
      store.WholeFile = 0;
      break;
    }
    const bool waits = Waits(waiting, n + 1);
    if (waits) {
      // Most lines that wait are whole in the piece read and hold no watched byte: their
      // lengths come from the disk many at a time. Those read past a lack of memory count as
      // read, as they would be by the search for marks below.
      size_t lengths[kSkimmedAtOnce];
      const size_t got =
          disk.SkimWholeLines(kReadLimit, std::min<size_t>(kSkimmedAtOnce, kMaxLines - n), lengths);
      read += static_cast<int>(got);
      size_t i = 0;
      while (i < got && RoomForALine(c) &&
             ReserveWaitingLine(c, store, n + 1, lengths[i], *waiting)) {
        ++i;
        ++n;
      }
      if (i < got) {
        store.WholeFile = 1;
        break;
      }
      if (got > 0) continue;
    }
    const size_t length = readLine(waits);
    const bool stored = waits ? ReserveWaitingLine(c, store, n + 1, length, *waiting)
                              : StoreLine(c, store, n + 1, line);
    if (!stored) {  // cannot happen after the check above
      store.WholeFile = 1;
      break;
    }
    ++n;
  }
  while (!chordPro && read <= kMaxLines && !c.TextFileEnded()) readLine(true);
  if (chordPro) {
    ReleaseLines(c, store, n, waiting);
    return false;
  }
  store.LineCount = static_cast<int16_t>(n);
  if (waiting && n < waiting->first) waiting->first = 0;
  return true;
}

// A ChordPro text is read whole, since the limits hold for its lines as shown.
void LoadChordProText(Console& c, LineStore& store, std::vector<uint8_t>* rowKinds) {
  std::vector<std::string> lines;
  while (!c.TextFileEnded()) lines.push_back(c.ReadTextLine(kReadLimit));
  const bool failed = c.TextFileFailed();
  c.CloseTextFile();
  if (failed) return;  // shows as a file that cannot be opened, as a plain text does
  song::ShownSong shown = song::ChordProAsShown(lines);
  lines = std::move(shown.lines);
  int n = 0;
  for (;;) {
    if (static_cast<size_t>(n) == lines.size() || !RoomForALine(c)) {
      store.WholeFile = 1;
      break;
    }
    if (n == kMaxLines) {
      store.WholeFile = 0;
      break;
    }
    if (!StoreLine(c, store, n + 1, lines[n])) {
      store.WholeFile = 1;
      break;
    }
    ++n;
  }
  store.LineCount = static_cast<int16_t>(n);
  if (rowKinds) rowKinds->assign(shown.rowKinds.begin(), shown.rowKinds.begin() + n);
}

// Reads the file again into the blocks of the lines that wait for their text. False when it no
// longer reads as it did the first time (it changed, went away, or a read failed): the blocks
// then hold no text that can be trusted.
bool FillWaitingLines(Console& c, LineStore& store, const WaitingLines& waiting,
                      const ViewedFile& file) {
  if (OpenViewedFile(c, file) != 0) return false;
  std::string line;
  bool same = true;
  for (int n = 1; same && n <= store.LineCount; ++n) {
    if (c.TextFileEnded()) {
      same = false;
      break;
    }
    c.ReadTextLine(kReadLimit, line);
    const std::string_view cut = CutLine(line);
    if (n < waiting.first) {
      const uint8_t* block = c.BlockData(store.Line[n]);
      same = std::string_view(reinterpret_cast<const char*>(block + 1), block[0]) == cut;
    } else if (cut.size() != waiting.lengths[n]) {
      same = false;
    } else {
      WriteLineBlock(c, store.Line[n], cut);
    }
  }
  same = same && !c.TextFileFailed() && waiting.stamp.valid && c.TextFileStamp() == waiting.stamp;
  c.CloseTextFile();
  return same;
}

// Fills the lines that wait for their text; where the file no longer reads as it did, it is
// read again whole and the viewer's status row and page are drawn anew from it.
void FillOrReload(Program& p, TextViewer& v, std::string_view name) {
  Console& c = p.con;
  if (v.waiting.first == 0) return;
  if (FillWaitingLines(c, v.store, v.waiting, v.file)) {
    v.waiting.first = 0;
    return;
  }
  ReleaseLines(c, v.store, v.store.LineCount, &v.waiting);
  LoadTextFile(p, v.store, v.file, &v.rowKinds);
  c.TextAttribute(0x70);
  WriteStatusRow(p, v, name);
  DrawPage(p, v);
  c.WaitForRetrace();
}

void LoadLines(Program& p, LineStore& store, const ViewedFile& file, std::vector<uint8_t>* rowKinds,
               WaitingLines* waiting) {
  Console& c = p.con;
  store.Line.fill(kNoBlock);
  store.LineCount = 0;
  if (rowKinds) rowKinds->clear();
  if (waiting) waiting->first = 0;
  // A file that cannot be opened shows as a whole file of no lines.
  store.WholeFile = 1;
  if (OpenViewedFile(c, file) != 0) return;
  // Each line is read cut to the 255 characters a line may keep.
  const bool chordProName =
      song::IsChordProName(file.shownName.empty() ? file.name : file.shownName) ||
      (file.hostPath && song::IsChordProName(file.name));
  if (!chordProName) {
    if (waiting) {
      // The lines past the first page wait for their text.
      waiting->first = kTextRows + 1;
      waiting->lengths.assign(kMaxLines + 1, 0);
      waiting->stamp = c.TextFileStamp();
    }
    const bool plain = LoadPlainText(c, store, waiting);
    const bool failed = c.TextFileFailed();
    c.CloseTextFile();
    // A read that failed part-way shows as a file that cannot be opened: the part read, shown
    // as if it were the whole song, would hide that the rest is missing.
    if (failed) {
      if (plain) ReleaseLines(c, store, store.LineCount, waiting);
      store.LineCount = 0;
      store.WholeFile = 1;
      return;
    }
    if (plain) return;
    // Marked as ChordPro inside: read again, as one.
    store.WholeFile = 1;
    if (OpenViewedFile(c, file) != 0) return;
  }
  LoadChordProText(c, store, rowKinds);
}

}  // namespace

void LoadTextFile(Program& p, LineStore& store, const ViewedFile& file,
                  std::vector<uint8_t>* rowKinds) {
  LoadLines(p, store, file, rowKinds, nullptr);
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
  if (v.shownName.empty()) v.shownName = ShownName(name);
  v.TopLine = 1;
  DrawPage(p, v);
  if (v.chordsPending) {
    // Nothing on the first page depends on the song's chords, and finding them takes longer
    // than drawing it: the page is shown as the wait for a key would show it, clock and all,
    // and the chords are found before the first key is read.
    ShowClock(p);
    c.WaitForRetrace();
    FillOrReload(p, v, name);
    FindChordsOfStore(p, v);
    v.chordsPending = false;
  }

  for (;;) {
    MarkActivity(p);
    WaitForKey(p);
    MarkActivity(p);
    uint8_t key = c.ReadKeyCode();
    if (key == 0) key = c.ReadKeyCode();
    // One table for characters and scan codes alike: "H" scrolls like Up, and F3 is "=".
    if (const int root = NoteIndexOfKey(key); root != 0) {
      LeaveCapoAdvice(p, v);
      ChooseRoot(p, v, root);
      continue;
    }
    if (key == kCharEscape) {
      // Escape first leaves the capo advice; the next one closes the viewer.
      if (LeaveCapoAdvice(p, v)) continue;
      return;
    }
    if (key != 'c') LeaveCapoAdvice(p, v);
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
    if (n <= count) c.WriteText(ShownLine(p, v, n));
  }
  DrawChordHighlight(p, v, true);
  c.TextAttribute(0x70);
  c.MoveCursor(1, 15);
  c.WriteText(v.ViewerStatusText);
  c.WriteText(static_cast<int>(v.TopLine));
  c.WriteText(std::string_view(".."));
  c.WriteText(v.TopLine + 13 > count ? count : v.TopLine + 12);
  c.ClearToLineEnd();
  DrawTransposition(p, v);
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
