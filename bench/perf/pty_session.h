#pragma once
// One program running in a pseudo-terminal of 80x25, with a terminal emulator (libvterm) on the
// other side that keeps the screen the program has drawn and answers its queries. The measuring
// tools drive it: write key bytes, wait for frames, read the screen and the byte counts.
//
// A frame ends where the program's output says so: at the end mark of synchronized output
// (ESC[?2026l), or, for output without those marks, when a read leaves nothing more waiting.

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace perf {

using Clock = std::chrono::steady_clock;

struct SpawnOptions {
  std::vector<std::string> argv;
  std::vector<std::string> env;  // NAME=value entries set on top of the driver's environment
  std::string cwd;               // empty: the driver's
};

// One cell as the emulator shows it: what a user would see.
struct ShownCell {
  uint32_t ch = 0;
  uint32_t fg = 0, bg = 0;
  uint16_t attrs = 0;
  bool operator==(const ShownCell&) const = default;
};
using ShownScreen = std::vector<ShownCell>;  // 25 rows of 80, row by row

struct Frame {
  Clock::time_point end;  // when the read that completed the frame returned
  size_t bytes = 0;       // bytes of output that made it
};

class PtySession {
 public:
  explicit PtySession(const SpawnOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  bool Exited() const { return exited_; }

  // Writes key bytes to the program, as a terminal does when a key is pressed.
  void Send(std::string_view bytes);
  // Reads output until a frame ends or the deadline passes; false on timeout or exit.
  bool NextFrame(Clock::time_point deadline, Frame& frame);
  // Reads output until none has come for `quietMs`, or the deadline passes.
  void Settle(int quietMs, Clock::time_point deadline);
  // Reads whatever output is waiting, without blocking.
  void Drain();

  ShownScreen Screen() const;
  VTerm* Emulator() const { return vt_; }
  std::string RowText(int row) const;  // 0-based row, UTF-8, trailing blanks kept
  bool ScreenContains(std::string_view utf8) const;
  uint64_t BytesRead() const { return bytesRead_; }
  // The output from byte `offset` (a BytesRead() figure) on, while it is still kept.
  std::string OutputSince(uint64_t offset) const;
  int TitleChanges() const { return titleChanges_; }
  const std::string& Title() const { return title_; }

  // Total CPU time the process has used so far (all threads), in nanoseconds; -1 once gone.
  int64_t CpuNs() const;
  // Peak resident set (VmHWM) in KiB, -1 once gone.
  long PeakRssKiB() const;

  // Ends the program (SIGKILL) and reaps it.
  void Kill();

 private:
  // One read of what is waiting (blocking up to `timeoutMs`); returns bytes read, 0 on timeout,
  // -1 when the program has gone.
  long ReadOnce(int timeoutMs);
  void Feed(const char* data, size_t n);
  static int OnTermProp(VTermProp prop, VTermValue* val, void* user);
  static void OnOutput(const char* s, size_t len, void* user);

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  Clock::time_point started_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  uint64_t bytesRead_ = 0;
  int titleChanges_ = 0;
  std::string title_;
  // Synchronized-output marks seen in the stream so far, and the tail of the last read so a
  // mark split across two reads is still found.
  bool inSync_ = false;
  int syncEnds_ = 0;
  std::string tail_;
  size_t frameBytes_ = 0;
  Clock::time_point lastReadAt_;
  std::string recent_;  // the latest output, for OutputSince
  uint64_t recentStart_ = 0;
};

// What an emulator's screen shows, cell by cell.
ShownScreen ScreenOf(VTermScreen* screen);

// The bytes a terminal of the xterm family sends for a key name ("F7", "Down", "3", "Esc").
std::string KeyBytes(std::string_view name);

// Cells that differ between two screens.
int ChangedCells(const ShownScreen& before, const ShownScreen& after);
// The UTF-8 bytes the glyphs of those cells take: what any terminal output must at least carry.
int ChangedGlyphBytes(const ShownScreen& before, const ShownScreen& after);
// True when every difference lies in the clock's corner (row 25, columns 72 to 80).
bool OnlyClockChanged(const ShownScreen& before, const ShownScreen& after);

}  // namespace perf
