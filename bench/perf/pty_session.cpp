/*
 * Runs a command on a pseudo-terminal of 25 rows and 80 columns and plays the terminal for it: its
 * output goes into a libvterm emulator, and keys and the emulator's replies go back through the
 * same descriptor. Output is read in ReadOnce, which hands it to Feed; NextFrame, Settle and Drain
 * differ in when they stop calling it. Nothing reads in the background, so the screen and the byte
 * counts are only as fresh as the last such call. Free functions take and compare screen snapshots
 * and turn key names into bytes.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "console/cp866.h"

namespace perf {

namespace {

constexpr int kRows = 25, kColumns = 80;
constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";

// Rounds down, so 0.9 ms left gives 0. A deadline already past gives 0 too, because poll takes a
// negative timeout as a wait without end.
int MsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

// The emulator keeps `this` for its callbacks, so a session must stay at the address where it was
// built.
PtySession::PtySession(const SpawnOptions& options) {
  if (options.argv.empty()) throw std::runtime_error("nothing to run");
  vt_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &PtySession::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  callbacks_.settermprop = &PtySession::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);

  std::vector<char*> argv;
  for (const auto& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  struct winsize ws {};
  ws.ws_row = kRows;
  ws.ws_col = kColumns;
  // Taken before the fork, so start-up times include creating the process and its exec.
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    for (const auto& e : options.env) putenv(const_cast<char*>(e.c_str()));
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    execvp(argv[0], argv.data());
    // _exit skips the stdio buffers copied from the parent, which would otherwise be written out a
    // second time.
    _exit(127);
  }
}

PtySession::~PtySession() {
  Kill();
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

// Once the child is reaped its pid may be given to another process; exited_ keeps a later call
// from signalling that one.
void PtySession::Kill() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
  }
}

// Carries on after a short or interrupted write; on another error the remaining bytes are dropped
// without a report.
void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PtySession::OnOutput(const char* s, size_t len, void* user) {
  // The emulator's answers to the program's queries go back as a terminal's would.
  static_cast<PtySession*>(user)->Send(std::string_view(s, len));
}

int PtySession::OnTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<PtySession*>(user);
  if (prop == VTERM_PROP_TITLE && val->string) {
    ++self->titleChanges_;
    self->title_ = val->string;
  }
  return 1;
}

// Offsets count the whole output, not the kept part: one that is older than the kept part gives
// all that is kept.
std::string PtySession::OutputSince(uint64_t offset) const {
  if (offset < recentStart_) offset = recentStart_;
  return recent_.substr(static_cast<size_t>(offset - recentStart_));
}

void PtySession::Feed(const char* data, size_t n) {
  recent_.append(data, n);
  // Past 1 MiB only the newest 512 KiB stay. recentStart_ moves by the amount dropped, so offsets
  // taken earlier still point at the same bytes.
  if (recent_.size() > (1u << 20)) {
    const size_t drop = recent_.size() - (1u << 19);
    recent_.erase(0, drop);
    recentStart_ += drop;
  }
  bytesRead_ += n;
  frameBytes_ += n;
  // A mark may be split between two reads, so the search starts with the end of the previous one.
  // Marks are handled in order, and the last one decides inSync_.
  std::string scan = tail_;
  scan.append(data, n);
  for (size_t at = scan.find("\x1b[?2026"); at != std::string::npos;
       at = scan.find("\x1b[?2026", at + 1)) {
    std::string_view rest(scan.data() + at, scan.size() - at);
    if (rest.starts_with(kSyncBegin)) {
      inSync_ = true;
    } else if (rest.starts_with(kSyncEnd)) {
      inSync_ = false;
      ++syncEnds_;
    }
  }
  // A mark has 8 bytes, so 7 are enough to complete a split one and too few to count a whole one
  // twice.
  tail_ = scan.size() > 7 ? scan.substr(scan.size() - 7) : scan;
  vterm_input_write(vt_, data, n);
}

// Gives the number of bytes read, 0 when none came in time or a signal interrupted, and -1 when
// the program has gone or poll failed.
long PtySession::ReadOnce(int timeoutMs) {
  if (exited_) return -1;
  struct pollfd pfd {
    master_, POLLIN, 0
  };
  int r = poll(&pfd, 1, timeoutMs);
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  char buffer[65536];
  ssize_t n = read(master_, buffer, sizeof buffer);
  lastReadAt_ = Clock::now();  // before the emulator's own work on the bytes
  if (n <= 0) {
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    // EIO: the program has gone and the slave side is closed.
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return -1;
  }
  Feed(buffer, static_cast<size_t>(n));
  return n;
}

// A marked frame ends with the read that leaves the last synchronized update closed; a read that
// also opens a new one goes on collecting. Bytes read by Settle since the last frame count towards
// the next one, unless Drain clears them.
bool PtySession::NextFrame(Clock::time_point deadline, Frame& frame) {
  for (;;) {
    const int endsBefore = syncEnds_;
    const bool wasInSync = inSync_;
    long n = ReadOnce(MsUntil(deadline));
    if (n < 0) return false;
    if (n == 0) {
      // ReadOnce may return 0 early, after a signal or in the last fraction of a millisecond, so
      // the clock decides.
      if (Clock::now() >= deadline) return false;
      continue;
    }
    const auto now = lastReadAt_;
    bool ended = false;
    if (syncEnds_ > endsBefore && !inSync_) {
      ended = true;
    } else if (!inSync_ && !wasInSync) {
      // Output without marks: the frame is what came in one go.
      struct pollfd pfd {
        master_, POLLIN, 0
      };
      ended = poll(&pfd, 1, 0) == 0;
    }
    if (ended) {
      frame.end = now;
      frame.bytes = frameBytes_;
      frameBytes_ = 0;
      return true;
    }
  }
}

// Each read starts the quiet time afresh. With a quietMs longer than the time left, the deadline
// alone sets the wait.
void PtySession::Settle(int quietMs, Clock::time_point deadline) {
  for (;;) {
    int wait = std::min(quietMs, MsUntil(deadline));
    long n = ReadOnce(wait);
    if (n <= 0) return;
    if (Clock::now() >= deadline) return;
  }
}

// Takes only what is already waiting, and resets the count so that old output is not charged to
// the next frame.
void PtySession::Drain() {
  while (ReadOnce(0) > 0) {
  }
  frameBytes_ = 0;
}

ShownScreen ScreenOf(VTermScreen* screen) {
  ShownScreen out(kRows * kColumns);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
      ShownCell& s = out[r * kColumns + c];
      // An erased cell holds no character; as a space it compares equal to a written blank.
      s.ch = cell.chars[0] ? cell.chars[0] : ' ';
      // Palette and default colours become RGB, so two ways of naming the same colour compare
      // equal.
      vterm_screen_convert_color_to_rgb(screen, &cell.fg);
      vterm_screen_convert_color_to_rgb(screen, &cell.bg);
      s.fg = (cell.fg.rgb.red << 16) | (cell.fg.rgb.green << 8) | cell.fg.rgb.blue;
      s.bg = (cell.bg.rgb.red << 16) | (cell.bg.rgb.green << 8) | cell.bg.rgb.blue;
      // Underline is a two-bit style and fills bits 1 and 2, hence italic at bit 3: bold with
      // underline style 2 gives 1 | 4 = 5.
      s.attrs = static_cast<uint16_t>(cell.attrs.bold | (cell.attrs.underline << 1) |
                                      (cell.attrs.italic << 3) | (cell.attrs.blink << 4) |
                                      (cell.attrs.reverse << 5));
    }
  }
  return out;
}

ShownScreen PtySession::Screen() const {
  return ScreenOf(screen_);
}

std::string PtySession::RowText(int row) const {
  std::string out;
  for (int c = 0; c < kColumns; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell);
    tks::AppendUtf8(out, cell.chars[0] ? cell.chars[0] : ' ');
  }
  return out;
}

// Searches row by row, so text that wraps onto the next row is not found.
bool PtySession::ScreenContains(std::string_view utf8) const {
  for (int r = 0; r < kRows; ++r)
    if (RowText(r).find(utf8) != std::string::npos) return true;
  return false;
}

// Counts all threads of the program but not its child processes.
int64_t PtySession::CpuNs() const {
  if (exited_) return -1;
  clockid_t id;
  if (clock_getcpuclockid(pid_, &id) != 0) return -1;
  struct timespec ts;
  if (clock_gettime(id, &ts) != 0) return -1;
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long PtySession::PeakRssKiB() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

std::string KeyBytes(std::string_view name) {
  static const std::map<std::string_view, std::string_view> kKeys = {
      {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},    {"F3", "\x1bOR"},   {"F4", "\x1bOS"},
      {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},  {"F7", "\x1b[18~"}, {"F8", "\x1b[19~"},
      {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"}, {"Up", "\x1b[A"},   {"Down", "\x1b[B"},
      {"Right", "\x1b[C"}, {"Left", "\x1b[D"},  {"Home", "\x1b[H"}, {"End", "\x1b[F"},
      {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"}, {"Enter", "\r"},    {"Esc", "\x1b"},
      {"Space", " "},
  };
  auto it = kKeys.find(name);
  if (it != kKeys.end()) return std::string(it->second);
  return std::string(name);  // a plain character
}

int ChangedCells(const ShownScreen& before, const ShownScreen& after) {
  int n = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i)
    if (!(before[i] == after[i])) ++n;
  return n;
}

// Adds up UTF-8 lengths: a changed cell now showing U+2551 counts 3, a letter 1.
int ChangedGlyphBytes(const ShownScreen& before, const ShownScreen& after) {
  int n = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    const uint32_t c = after[i].ch;
    n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return n;
}

// The clock's corner is columns 71 to 79 of the bottom row, indexes 1991 to 1999. Equal screens
// give true as well, so callers that need a change must also ask ChangedCells.
bool OnlyClockChanged(const ShownScreen& before, const ShownScreen& after) {
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    const int row = static_cast<int>(i) / kColumns, col = static_cast<int>(i) % kColumns;
    if (row != kRows - 1 || col < 71) return false;
  }
  return true;
}

}  // namespace perf
