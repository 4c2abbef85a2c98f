#pragma once
// A pseudo-terminal test driver for end-to-end tests: runs the built program in a pty, feeds
// everything it writes into libvterm (a real terminal emulator), and lets a test read the cells,
// type, resize, signal, and wait for the exit.
//
//   tks::test::PtyTerminal t;                      // $TKS_BINARY, 80x25, TERM=xterm-256color
//   ASSERT_TRUE(t.WaitForText("Ladogrif"));        // anywhere on the screen, up to 10 s
//   t.Send(tks::test::PtyTerminal::Key("F1"));
//   ASSERT_TRUE(t.WaitFor([&] { return t.Row(3).find("x") != std::string::npos; }));
//   t.Send("\x1b");
//   ASSERT_TRUE(t.WaitExit());
//   EXPECT_EQ(t.ExitCode(), 0);
//   EXPECT_EQ(t.ModeNow(), t.ModeBefore());        // the terminal's mode is given back
//   EXPECT_THAT(t.NormalScreenText(), HasSubstr("...")); // what stays after the program
//
// Every wait pumps the program's output into the emulator; there are no fixed sleeps. The
// defaults of the environment: TERM=xterm-256color, COLORTERM=truecolor, LANG=C.UTF-8, and the
// rest of the test's own environment; `env` entries override them (an empty value unsets).
// The program runs as the leader of a session of its own, so SIGTSTP cannot stop it (an orphaned
// process group); tests of suspension belong under a shell (tmux).

#include <sys/types.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace tks::test {

struct PtyOptions {
  std::string binary;  // empty: $TKS_BINARY
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;
  int columns = 80, rows = 25;
  std::string workingDirectory;  // empty: the test's own
  // Answer the kitty keyboard protocol's query (CSI ? u) as a terminal that takes it would.
  bool kittyKeyboard = false;
  // Answer a palette query (OSC 4 ; n ; ?) as a terminal that takes palette changes would.
  bool answersPaletteQuery = false;
  // An 8-bit terminal instead of a UTF-8 one: bytes 0x80-0x9F are C1 controls (0x9B is CSI).
  bool eightBit = false;
  // Take the window-size request (CSI 8 ; rows ; columns t) as a terminal window that can be
  // resized does: the emulator and the pty take the size, and the program gets SIGWINCH.
  bool resizableWindow = false;
};

struct PtyCell {
  std::string glyph;        // UTF-8; " " for an empty cell
  uint32_t fg = 0, bg = 0;  // 0xRRGGBB as the emulator shows them (defaults resolved)
  bool defaultFg = false, defaultBg = false;
  bool bold = false, reverse = false;
};

class PtyTerminal {
 public:
  explicit PtyTerminal(PtyOptions options = {});
  ~PtyTerminal();  // kills the program if it still runs
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // ---- input ----
  void Send(std::string_view bytes);
  // The bytes xterm sends for a named key: "Escape", "Enter", "Tab", "Backspace", "F1".."F10",
  // "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert", "Delete", "Ctrl-C".
  static std::string Key(std::string_view name);

  // ---- waiting (each pumps the output into the emulator) ----
  // Until `done` holds, the program has ended, or `timeoutMs` passed; gives `done()` at the end.
  bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000);
  bool WaitForText(std::string_view utf8, int timeoutMs = 10000);
  // Reads output for `ms` milliseconds (to let a quiet period pass; never an assertion).
  void Pump(int ms);
  // Until the program has ended; false on timeout.
  bool WaitExit(int timeoutMs = 10000);

  // ---- the screen as the emulator shows it (1-based) ----
  PtyCell Cell(int column, int row) const;
  std::string Row(int row) const;  // UTF-8, trailing blanks kept
  std::string ScreenText() const;  // all rows, '\n' after each
  // The lines that scrolled off the top of the normal screen, oldest first, then the screen.
  std::string NormalScreenText() const;
  bool AltScreen() const { return altScreen_; }
  bool CursorVisible() const { return cursorVisible_; }
  std::string Title() const { return title_; }
  int Bells() const { return bells_; }
  // How many times the program reset the terminal's palette (OSC 104).
  int PaletteResets() const { return paletteResets_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Every byte the program wrote, in order.
  const std::string& Output() const { return output_; }
  // The colour libvterm's palette entry `index` holds (OSC 4 changes are applied).
  uint32_t PaletteColour(int index) const;

  // ---- control ----
  void Resize(int columns, int rows);  // the program gets SIGWINCH
  void Signal(int sig);
  // The process group the terminal has in the foreground, or -1.
  pid_t ForegroundGroup() const;
  // The terminal's mode (the pty's termios) before the program started and now.
  std::string ModeBefore() const { return modeBefore_; }
  std::string ModeNow() const;
  // Sets the terminal's mode back to what it was before the program started, from outside the
  // program's session, as `stty` run from another window would: no signal tells the program.
  void RestoreModeBefore();

  // ---- the end ----
  bool Exited() const { return exited_; }
  int WaitStatus() const { return status_; }
  // The exit code, or 128 + the signal that killed it; -1 while it runs.
  int ExitCode() const;

 private:
  bool ReadOnce(int timeoutMs);
  void Reap(bool block);
  void ResetPalette();
  static std::string ModeText(const termios& t);
  friend struct PtyCallbacks;

  bool kittyKeyboard_ = false;
  bool answersPaletteQuery_ = false;
  bool resizableWindow_ = false;
  size_t sizeRequestsSeen_ = 0;  // how far Output() was searched for size requests
  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  int columns_, rows_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  std::string modeBefore_;
  termios termiosBefore_{};
  bool altScreen_ = false, cursorVisible_ = true;
  std::string title_;
  int bells_ = 0;
  int paletteResets_ = 0;
  std::array<uint32_t, 256> palette_{};
  std::vector<std::string> scrollback_;
};

}  // namespace tks::test
