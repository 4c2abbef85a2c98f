#pragma once
// F10: the file selector, then the chosen text file in the viewer, 13 lines at a time, with a
// one-row fingering board under it that follows the root, kind, colour and marker keys. Each
// loaded line lives in a heap block of its own, all given back before the viewer returns.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/heap.h"
#include "song/song_chords.h"
#include "theory/fingering.h"

namespace tks {

struct Program;

inline constexpr int kMaxLines = 3500;
inline constexpr int kMaxLineLength = 80;

struct LineStore {
  int16_t LineCount = 0;
  // Slot n holds line n: a block of its length + 1 bytes, a length byte and the characters.
  std::array<BlockRef, kMaxLines + 1> Line{};
  uint8_t WholeFile = 0;  // 1: the whole file, or as much as memory held; 0: cut at 3500 lines
};

// A file to view: a name relative to the current directory, or a host path given on the
// command line, with the name the status row shows for it.
struct ViewedFile {
  std::string name;
  bool hostPath = false;
  std::string shownName;  // empty: made from `name`
};

// Lines whose blocks are reserved but hold no text yet. The status row needs only the count of
// the lines and the memory they take, so the viewer stores the first page's lines, shows it, and
// then reads the file again into the other blocks; the fresh memory they fill is then touched
// after the page is on the screen rather than before.
struct WaitingLines {
  int first = 0;                 // lines first..LineCount wait for their text; 0: none waits
  std::vector<uint8_t> lengths;  // the length of each waiting line, by its number
  FileStamp stamp;               // the file as it stood when it was first read
};

struct TextViewer {
  LineStore store;
  ViewedFile file;
  WaitingLines waiting;
  int16_t TopLine = 1;
  std::string ViewerStatusText;  // row 15 as composed on opening, 69 characters
  std::string shownName;
  // The song companion: the chords found at load, the one the cursor is on (-1: none), the
  // transposition of the shown text in semitones and the lines it changed (empty: as stored).
  std::vector<uint8_t> rowKinds;  // how each shown line is read for chords (song::RowKind)
  song::SongChords chords;
  int currentChord = -1;
  int transposition = 0;
  std::vector<std::string> transposedLines;
  // Where each chord stands in the shown text (column, length) after a transposition.
  std::vector<std::pair<int, int>> shownMarks;
  // The chords are still to be found: RunViewer finds them once the first page is shown.
  bool chordsPending = false;
  // The board row shows the engine's fingerings of the current chord rather than a kind.
  bool engineRow = false;
  int capoChoice = -1;  // which capo advice is shown (-1: none)
};

// Run by the command loop for F10 with ViewerOpen set; ends with the main board redrawn.
void BrowseAndView(Program& p);
void ViewTextFile(Program& p, std::string_view name);
void ViewTextFile(Program& p, const ViewedFile& file);
// The viewer opened straight from start-up on a file of the host, over the main screen.
void ViewFileAtStart(Program& p, const std::string& hostPath, std::string_view shortName);
void LoadTextFile(Program& p, LineStore& store, std::string_view name);
// A ChordPro file is stored as shown (chords over lyrics); `rowKinds` then says which lines
// are its lifted chord rows and which are titles and comments.
void LoadTextFile(Program& p, LineStore& store, const ViewedFile& file,
                  std::vector<uint8_t>* rowKinds = nullptr);
void RunViewer(Program& p, TextViewer& v, std::string_view name);
void DrawViewerPage(Program& p, TextViewer& v);
void FreeLineStore(Program& p, LineStore& store);

// The text of a stored line.
std::string_view StoredLine(Program& p, const LineStore& store, int n);

}  // namespace tks
