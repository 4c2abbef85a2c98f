/*
 * Runs a program on a pseudo-terminal with libvterm as the terminal, so a test can type at it and
 * look at its screen. The constructor sets up the emulator and starts the child. The child's
 * output reaches the emulator only through ReadOnce, so the screen follows the program only while
 * a wait, a pump or a blocked Send is reading. Replies to the program's queries go back through
 * the master side, like typed keys. The slave side stays open here as well, so the terminal modes
 * can still be read after the child has gone.
 */
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/cp866.h"

extern char** environ;

namespace tks::test {

namespace {

uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// An empty cell gives one blank, which keeps columns aligned when a row is joined. Combining marks
// follow their base character up to the first 0.
std::string CellGlyph(const VTermScreenCell& c) {
  if (c.chars[0] == 0) return " ";
  std::string s;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) AppendUtf8(s, c.chars[i]);
  return s;
}

// Gives 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000. The colour must already be in RGB form; an
// indexed one has to be converted first.
uint32_t Packed(const VTermColor& c) {
  return (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
}

}  // namespace

// What libvterm calls back into; `user` is the PtyTerminal given when the callbacks were set. A
// result of 1 means handled, 0 not handled.
struct PtyCallbacks {
  static PtyTerminal& Of(void* user) { return *static_cast<PtyTerminal*>(user); }
  static int Settermprop(VTermProp prop, VTermValue* val, void* user) {
    PtyTerminal& t = Of(user);
    if (prop == VTERM_PROP_ALTSCREEN) t.altScreen_ = val->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) t.cursorVisible_ = val->boolean;
    if (prop == VTERM_PROP_TITLE) t.title_ = val->string ? val->string : "";
    return 1;
  }
  static int Bell(void* user) {
    ++Of(user).bells_;
    return 1;
  }
  // Keeps a line that scrolls off the top, without the blanks that pad it to full width.
  static int PushLine(int cols, const VTermScreenCell* cells, void* user) {
    std::string line;
    for (int i = 0; i < cols; ++i) line += CellGlyph(cells[i]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    Of(user).scrollback_.push_back(line);
    return 1;
  }
  // OSC 4 ; index ; rgb:RR/GG/BB ... and OSC 104 (reset), which this libvterm leaves alone.
  static int Osc(const char* command, size_t length, void* user) {
    PtyTerminal& t = Of(user);
    // The command comes with a length, while sscanf needs a closing zero, so it is copied.
    std::string s(command, length);
    if (s.rfind("4;", 0) == 0) {
      size_t pos = 2;
      while (pos < s.size()) {
        int index = 0;
        unsigned r = 0, g = 0, b = 0;
        int used = 0;
        // %n is not counted in the result, hence 4. "4;1;rgb:ff/80/00" sets entry 1 to 0xFF8000. A
        // part of another form ends the loop, and entries set before it stay.
        if (std::sscanf(s.c_str() + pos, "%d;rgb:%x/%x/%x%n", &index, &r, &g, &b, &used) != 4)
          break;
        if (index >= 0 && index < 256) t.palette_[index] = (r << 16) | (g << 8) | b;
        pos += static_cast<size_t>(used);
        if (pos < s.size() && s[pos] == ';') ++pos;
      }
      return 1;
    }
    if (s == "104" || s.rfind("104;", 0) == 0) {
      t.ResetPalette();
      ++t.paletteResets_;
      return 1;
    }
    return 0;
  }
  static void Output(const char* s, size_t len, void* user) {
    PtyTerminal& t = Of(user);
    if (t.master_ >= 0 && !t.exited_) {
      ssize_t ignored = write(t.master_, s, len);
      (void)ignored;
    }
  }
};

namespace {
// Filled by position in the library's order, null where an event is not wanted. The library keeps
// the pointer, so the table must outlive the terminals.
const VTermScreenCallbacks kScreenCallbacks = {nullptr,
                                               nullptr,
                                               nullptr,
                                               PtyCallbacks::Settermprop,
                                               PtyCallbacks::Bell,
                                               nullptr,
                                               PtyCallbacks::PushLine,
                                               nullptr};
const VTermParserCallbacks kFallbacks = {nullptr,           nullptr, nullptr, nullptr,
                                         PtyCallbacks::Osc, nullptr, nullptr};
}  // namespace

PtyTerminal::PtyTerminal(PtyOptions options)
    : kittyKeyboard_(options.kittyKeyboard),
      answersPaletteQuery_(options.answersPaletteQuery),
      resizableWindow_(options.resizableWindow),
      columns_(options.columns),
      rows_(options.rows) {
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, options.eightBit ? 0 : 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &kFallbacks, this);
  vterm_output_set_callback(vt_, PtyCallbacks::Output, this);
  // Comes after the callbacks are set, so the properties the reset announces, such as a visible
  // cursor, reach the members.
  vterm_screen_reset(screen_, 1);
  ResetPalette();

  std::string binary = options.binary;
  if (binary.empty()) {
    const char* b = std::getenv("TKS_BINARY");
    binary = b ? b : "";
  }
  // Without a binary the object is an emulator alone, with no pty and no child.
  if (binary.empty()) return;

  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns_);
  ws.ws_row = static_cast<unsigned short>(rows_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
  // Keeps the master out of other programs the test process starts; a copy held there would keep
  // the pty open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  termios mode{};
  tcgetattr(slave_, &mode);
  modeBefore_ = ModeText(mode);
  termiosBefore_ = mode;

  // Environment: ours, then the defaults, then the test's own entries.
  std::vector<std::pair<std::string, std::string>> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    if (eq != std::string::npos) env.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  // Replaces an entry in place so no name appears twice. An empty value means unset, because such
  // entries are left out of envStrings; a test can remove a variable the same way.
  auto set = [&](const std::string& k, const std::string& v) {
    for (auto& kv : env)
      if (kv.first == k) {
        kv.second = v;
        return;
      }
    env.emplace_back(k, v);
  };
  set("TERM", "xterm-256color");
  set("COLORTERM", "truecolor");
  set("LANG", "C.UTF-8");
  set("LC_ALL", "");
  for (const auto& kv : {"TMUX", "NO_COLOR", "ESCDELAY", "SSH_CONNECTION", "SSH_TTY", "SSH_CLIENT"})
    set(kv, "");
  for (const auto& [k, v] : options.env) set(k, v);
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : env)
    if (!v.empty()) envStrings.push_back(k + "=" + v);

  std::vector<std::string> argStrings{binary};
  for (const auto& a : options.args) argStrings.push_back(a);

  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    // Starts a new session with the slave as controlling terminal and as standard input, output
    // and error, so a typed Ctrl-C can become SIGINT.
    login_tty(slave_);
    // The directory changes before execve, so a relative binary path is looked up from the new
    // one.
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
      _exit(126);
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Ignored signals and the signal mask survive execve, so both are reset lest the program
    // inherit the test runner's.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // ReadOnce reads until nothing is left, and a blocking master would hang it there.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    // Waits for the killed child so that no zombie remains.
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (vt_) vterm_free(vt_);
}

// Puts the flags and every control character into one string, so two modes can be compared and a
// difference printed.
std::string PtyTerminal::ModeText(const termios& t) {
  std::string s;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%x:%x:%x:%x", t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag);
  s = buffer;
  for (int i = 0; i < NCCS; ++i) {
    std::snprintf(buffer, sizeof buffer, ":%x", t.c_cc[i]);
    s += buffer;
  }
  return s;
}

std::string PtyTerminal::ModeNow() const {
  termios mode{};
  if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) return "";
  return ModeText(mode);
}

void PtyTerminal::RestoreModeBefore() {
  if (slave_ >= 0) tcsetattr(slave_, TCSANOW, &termiosBefore_);
}

pid_t PtyTerminal::ForegroundGroup() const {
  return master_ >= 0 ? tcgetpgrp(master_) : -1;
}

// A full pty gives EAGAIN. Reading in between matters because the program may itself be stuck
// writing output nobody has taken.
void PtyTerminal::Send(std::string_view bytes) {
  size_t done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      ReadOnce(10);  // let the program read so the pty has room
    } else {
      break;
    }
  }
}

// A name not in the table is returned as it is, so "q" types q.
std::string PtyTerminal::Key(std::string_view name) {
  static const std::pair<const char*, const char*> kKeys[] = {
      {"Escape", "\x1b"},  {"Enter", "\r"},       {"Tab", "\t"},         {"Backspace", "\x7f"},
      {"Ctrl-C", "\x03"},  {"Up", "\x1b[A"},      {"Down", "\x1b[B"},    {"Right", "\x1b[C"},
      {"Left", "\x1b[D"},  {"Home", "\x1b[H"},    {"End", "\x1b[F"},     {"PgUp", "\x1b[5~"},
      {"PgDn", "\x1b[6~"}, {"Insert", "\x1b[2~"}, {"Delete", "\x1b[3~"}, {"F1", "\x1bOP"},
      {"F2", "\x1bOQ"},    {"F3", "\x1bOR"},      {"F4", "\x1bOS"},      {"F5", "\x1b[15~"},
      {"F6", "\x1b[17~"},  {"F7", "\x1b[18~"},    {"F8", "\x1b[19~"},    {"F9", "\x1b[20~"},
      {"F10", "\x1b[21~"},
  };
  for (const auto& [n, bytes] : kKeys)
    if (name == n) return bytes;
  return std::string(name);
}

// The exit status can be collected only once, so it is kept here and later calls return at once.
void PtyTerminal::Reap(bool block) {
  if (pid_ <= 0 || exited_) return;
  int status = 0;
  if (waitpid(pid_, &status, block ? 0 : WNOHANG) == pid_) {
    exited_ = true;
    status_ = status;
  }
}

// Waits up to the timeout for output, then takes all there is. False means nothing was read, which
// callers use to drain the pty in a loop.
bool PtyTerminal::ReadOnce(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  bool any = false;
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    any = true;
    // The kitty query is answered before the emulator answers what follows it.
    if (kittyKeyboard_ && std::string_view(buffer, static_cast<size_t>(n)).find("\x1b[?u") !=
                              std::string_view::npos) {
      ssize_t ignored = write(master_, "\x1b[?0u", 6);
      (void)ignored;
    }
    if (answersPaletteQuery_ &&
        std::string_view(buffer, static_cast<size_t>(n)).find("\x1b]4;0;?") !=
            std::string_view::npos) {
      const std::string_view answer = "\x1b]4;0;rgb:0000/0000/0000\x1b\\";
      ssize_t ignored = write(master_, answer.data(), answer.size());
      (void)ignored;
    }
    output_.append(buffer, static_cast<size_t>(n));
    vterm_input_write(vt_, buffer, static_cast<size_t>(n));
  }
  while (resizableWindow_) {
    // sizeRequestsSeen_ is the offset in output_ behind the last request handled. A request whose
    // closing t has not arrived leaves it unmoved, so the next call tries again. Rows come first:
    // "\x1b[8;30;100t" asks for 100 columns by 30 rows.
    const size_t at = output_.find("\x1b[8;", sizeRequestsSeen_);
    const size_t end = at == std::string::npos ? at : output_.find('t', at);
    if (end == std::string::npos) break;
    int rows = 0, columns = 0;
    if (std::sscanf(output_.c_str() + at, "\x1b[8;%d;%dt", &rows, &columns) == 2 && rows > 0 &&
        columns > 0)
      Resize(columns, rows);
    sizeRequestsSeen_ = end + 1;
  }
  return any;
}

bool PtyTerminal::WaitFor(const std::function<bool()>& done, int timeoutMs) {
  const uint64_t until = NowMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    if (done()) return true;
    Reap(false);
    if (exited_) {
      // The child can exit with output still in the pty, so that is read before the condition is
      // judged a last time.
      while (ReadOnce(0)) {
      }
      return done();
    }
    const uint64_t now = NowMs();
    if (now >= until) return done();
    // Waits in slices of at most 20 ms, so an exit that brings no output is noticed soon.
    ReadOnce(static_cast<int>(std::min<uint64_t>(until - now, 20)));
  }
}

bool PtyTerminal::WaitForText(std::string_view utf8, int timeoutMs) {
  return WaitFor([&] { return ScreenText().find(utf8) != std::string::npos; }, timeoutMs);
}

// Reads for the whole time whatever arrives. It does not reap, so exited_ stays as it was.
void PtyTerminal::Pump(int ms) {
  const uint64_t until = NowMs() + static_cast<uint64_t>(ms);
  for (uint64_t now = NowMs(); now < until; now = NowMs()) ReadOnce(static_cast<int>(until - now));
}

bool PtyTerminal::WaitExit(int timeoutMs) {
  WaitFor([&] { return exited_; }, timeoutMs);
  while (ReadOnce(0)) {
  }
  return exited_;
}

// Follows the shell's convention for signals: a child ended by SIGKILL gives 128 + 9 = 137. While
// it has not been reaped the result is -1.
int PtyTerminal::ExitCode() const {
  if (!exited_) return -1;
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

PtyCell PtyTerminal::Cell(int column, int row) const {
  PtyCell out;
  VTermScreenCell c{};
  // libvterm counts from 0 and takes the row first. A position off the screen returns the cell as
  // first built.
  VTermPos pos{row - 1, column - 1};
  if (!vterm_screen_get_cell(screen_, pos, &c)) return out;
  out.glyph = CellGlyph(c);
  out.defaultFg = VTERM_COLOR_IS_DEFAULT_FG(&c.fg);
  out.defaultBg = VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  // Palette indexes through our own copy of the palette, which takes OSC 4 for all 256
  // entries (this libvterm keeps only the first sixteen settable).
  auto resolve = [&](VTermColor col) {
    if (VTERM_COLOR_IS_INDEXED(&col) && !VTERM_COLOR_IS_DEFAULT_FG(&col) &&
        !VTERM_COLOR_IS_DEFAULT_BG(&col))
      return palette_[col.indexed.idx];
    vterm_screen_convert_color_to_rgb(screen_, &col);
    return Packed(col);
  };
  out.fg = resolve(c.fg);
  out.bg = resolve(c.bg);
  // Reverse is only reported; fg and bg are not swapped for it.
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  return out;
}

uint32_t PtyTerminal::PaletteColour(int index) const {
  return palette_[static_cast<size_t>(index) & 0xFF];
}

void PtyTerminal::ResetPalette() {
  for (int i = 0; i < 256; ++i) {
    VTermColor c;
    vterm_state_get_palette_color(vterm_obtain_state(vt_), i, &c);
    palette_[i] = Packed(c);
  }
}

std::string PtyTerminal::Row(int row) const {
  std::string s;
  for (int col = 1; col <= columns_; ++col) s += Cell(col, row).glyph;
  return s;
}

std::string PtyTerminal::ScreenText() const {
  std::string s;
  for (int row = 1; row <= rows_; ++row) s += Row(row) + "\n";
  return s;
}

// Scrolled-off lines, then the screen now showing, which is the alternate one while the program
// uses it.
std::string PtyTerminal::NormalScreenText() const {
  std::string s;
  for (const std::string& line : scrollback_) s += line + "\n";
  return s + ScreenText();
}

void PtyTerminal::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // The emulator changes before the pty, whose new size sends SIGWINCH, so the redraw meets a
  // screen that already fits.
  vterm_set_size(vt_, rows, columns);
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyTerminal::Signal(int sig) {
  // Until it is reaped the child keeps its pid, so the signal cannot reach another process that
  // was given the same number.
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

}  // namespace tks::test
