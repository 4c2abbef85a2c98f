#include "console/terminal/terminal_backend.h"

#include <signal.h>
#include <sys/epoll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/host_clock.h"
#include "console/terminal/capabilities.h"
#include "console/terminal/exit_screen.h"
#include "console/terminal/graphics_compose.h"
#include "console/terminal/input_wait.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/lights_output.h"
#include "console/terminal/palette_sync.h"
#include "console/terminal/renderer.h"
#include "console/terminal/signals.h"
#include "console/terminal/text_compose.h"
#include "console/terminal/tone_output.h"
#include "console/terminal/tty.h"

namespace tks {

namespace {

constexpr int kGraphicsWaitMs = 20;  // a key wait in graphics mode, between frames
constexpr int kBlinkPhaseMs = 250;   // a 2 Hz blink
constexpr int kFrameMs = 33;         // about 30 frames a second
constexpr int kFrameMsOverSsh = 66;
// The saver's picture with its colours in the cells: at most this many bytes a second (under
// 100 KB with room for the frame that ends a second), and a frame at most every 100 ms, so a
// waiting program stays cheap on any terminal.
constexpr uint64_t kPictureBytesPerSecond = 90000;
constexpr uint64_t kCellsFrameMs = 100;
// How often a program that no signal has woken checks its terminal: about once a second, as
// often as a program waiting at a screen wakes (a little less than a second, so that each of
// those wake-ups checks).
constexpr uint64_t kTerminalCheckMs = 900;
constexpr int kProbeMs = 200;  // how long we wait for the terminal to answer the probe
constexpr int kProbeMsOverSsh = 500;
constexpr size_t kHeldKeys = 64;  // keys kept while the screen cannot be seen
// A poll this soon after a read that found nothing is answered by that read (PollKeys).
constexpr uint64_t kQuietReadUs = 1000;

uint64_t SteadyUs() {
  return HostSteadyUs();
}

uint64_t SteadyMs() {
  return HostSteadyMs();
}

// Whether blinking cells show at `ms` on the steady clock.
bool BlinkVisibleAt(uint64_t ms) {
  return (ms / kBlinkPhaseMs) % 2 == 0;
}

class TerminalBackend final : public Backend {
 public:
  ~TerminalBackend() override { Close(nullptr); }

  bool Open(std::string& error);
  // Gives the terminal back; with `exitScreen`, prints its used rows to the normal screen.
  void Close(const Display* exitScreen);
  bool EndedBySignal() const { return endCode_ != 0; }

  ClockReading TimeOfDay() override;
  uint64_t MonotonicMs() override { return SteadyMs(); }
  void PollKeys(std::vector<Keystroke>& keys, bool again) override;
  void AwaitInput(std::vector<Keystroke>& keys) override;
  [[gnu::hot]] bool BreakRequested() override { return break_; }
  void Present(const Display& display) override;
  void Sleep(int ms) override;
  void WaitFrame() override;
  void Tone(int hz) override;
  void Strum(std::span<const double> hz) override;
  void ShowLights(const LockStates& locks) override;
  void Bell() override { Write("\a"); }

 private:
  // Appends the start-up probe to `out`.
  void ProbeKeyboard(std::string& out);
  void TakeProbeAnswers();
  void ChoosePalettePath();
  // Enters our screen and modes, writing `first` (the probe, at the start) before them.
  void EnterScreen(std::string first = {});
  std::string LeaveBytes() const;
  void ArmEmergencyRestore();
  // Waits up to `timeoutMs` for input or a signal, then reads and decodes what came.
  void ReadInput(int timeoutMs);
  // `nowMs`: the steady clock's time when the signals were taken.
  void HandleSignals(uint64_t nowMs);
  // True when a SIGCONT came after the signal at `index`, counting those that came since.
  bool ContinuedAfter(size_t index);
  // Gives the terminal back and stops, for the SIGTSTP at `index` of the batch.
  void Suspend(size_t index);
  // The terminal belongs to whichever process group it has in the foreground: ours is taken when
  // we are that group, given back when another job is. A forced check redraws everything.
  void CheckTerminal(bool force);
  int Foreground() const;  // 1 yes, 0 no, -1 cannot tell
  void GiveBack();
  void TakeBack();
  bool RetakeRawMode();
  void WatchTty(bool watch);
  void UpdateSize();
  void AskForFullHeight();
  // `nowMs`: the steady clock's time of the frame (the blink's phase, the lights' title).
  void Render(uint64_t nowMs);
  void Render() { Render(SteadyMs()); }
  void RenderSideBytes(uint64_t nowMs);
  int InputWaitMs();
  // Whether the present after the frame clock's tick at `tickMs` would write nothing.
  bool TickShowsNothing(uint64_t tickMs) const;
  // Sleeps until `untilMs` on the steady clock, or until a key, Ctrl-C or an ending signal.
  void SleepUntilKey(uint64_t untilMs);
  // Hands the decoded keys to the console unless `deliver` is false; ends the program after
  // SIGTERM or a hang-up.
  void TakeKeys(std::vector<Keystroke>& keys, bool deliver);
  void Write(std::string_view bytes);
  void CheckEnd();

  Tty tty_;
  bool open_ = false;
  bool held_ = false;  // the terminal is in our modes and shows our screen
  pid_t group_ = 0;    // our process group
  Capabilities caps_;
  Renderer renderer_;
  KeyDecoder decoder_;
  int signalFd_ = -1;
  int epoll_ = -1;
  std::vector<Keystroke> keys_;
  bool break_ = false;
  int endCode_ = 0;      // 128 + the signal that ends the program (129 after a hang-up), or 2
  std::string failure_;  // what ended it with 2, for standard error once the terminal is back
  bool suspendWanted_ = false;
  std::vector<int> signals_;  // the batch being handled, in the order the signals came
  // When the last read ended finding neither input nor a signal (steady clock, microseconds);
  // 0 after a read that found either.
  uint64_t quietReadUs_ = 0;

  Display last_;
  bool haveLast_ = false;
  int columns_ = kColumns, rows_ = kRows;
  bool tooSmall_ = false;
  int askedColumns_ = 0;  // the width of a window we asked to grow from 24 to 25 rows
  bool noticeShown_ = false;
  uint64_t nextFrameMs_ = 0;
  bool ticksPassed_ = false;  // frame ticks were passed without a sleep (WaitFrame)
  uint64_t nextTerminalCheckMs_ = 0;
  bool frameChanged_ = true;  // graphics: the pixels changed since they were last composed
  // Text mode: grid_ holds last_'s cells composed, but for the cells in changedCells_.
  bool gridHoldsText_ = false;
  CellMasks changedCells_{};
  uint64_t nextCellsFrameMs_ = 0;  // graphics with colours in the cells: the next frame's time
  ToneOutput tones_;
  int toneHz_ = 0;  // what the program sounds; silenced while suspended
  LightsOutput lights_;
  bool kitty_ = false;
  bool paletteIndexed_ = false;
  bool paletteAnswered_ = false;  // the terminal answered the palette query of the probe
  uint64_t probeUntilMs_ = 0;     // while the probe's answers may still come; 0 after
  PaletteSync palette_;
  std::string armedLeave_;        // what the crash path writes
  bool armedStageShown_ = false;  // armedLeave_ was made while a lights stage was shown
  bool blinking_ = false;         // the shown screen has blinking cells
  uint32_t blinkRows_ = 0;  // the rows of last_ with the blink bit in an attribute (bit per row)
  bool renderedBlinkVisible_ = true;
  CellGrid grid_{};
  std::string out_;
};

bool TerminalBackend::Open(std::string& error) {
  if (!OpenTty(tty_, error)) return false;
  if (!ReadCapabilities(tty_.fd, caps_, error)) {
    CloseTty(tty_);
    return false;
  }
  renderer_.SetStyle(caps_.style);
  decoder_.SetEscapeDelay(caps_.escapeDelayMs);
  decoder_.SetCp866Input(caps_.cp866Input);
  for (const KeyString& k : caps_.keys) decoder_.AddKeyString(k.bytes, k.key);
  // Without the self-pipe a signal could not give the terminal back, and without the input
  // wait no key could be read: the program refuses to start rather than run blind.
  // The signals no one sends a starting program get their handlers at the first wait, after
  // the first frame (ReadInput); until then they are held.
  signalFd_ = InstallSignalHandlers(true);
  if (signalFd_ < 0) {
    error = std::string("cannot watch for signals (pipe2: ") + std::strerror(errno) + ")";
    CloseTty(tty_);
    return false;
  }
  // The terminal edge-triggered: every report is read to the end (ReadInput). Left waiting in
  // the ready list, it would be polled once more at the wait after every frame, and a
  // terminal's poll with no input waits for the terminal's own input work.
  epoll_ = WatchForInput({{tty_.fd, true}, signalFd_}, error);
  if (epoll_ < 0) {
    UninstallSignalHandlers();
    CloseTty(tty_);
    return false;
  }
  if (!EnterRawMode(tty_)) {
    error = "the terminal cannot be put into raw mode";
    UninstallSignalHandlers();
    close(epoll_);
    epoll_ = -1;
    CloseTty(tty_);
    return false;
  }
  open_ = true;
  held_ = true;
  group_ = getpgrp();
  CatchTerminalStops();
  ArmEmergencyRestore();  // from here on a crash gives the mode back
  tones_.Open(tty_.fd);
  lights_.Open(tty_.fd, caps_.linuxConsole);
  UpdateSize();
  AskForFullHeight();  // before the probe, whose wait lets the window take the new size
  ChoosePalettePath();
  std::string probe;
  ProbeKeyboard(probe);
  EnterScreen(std::move(probe));  // one write: each write to a terminal costs a wake-up
  UpdateSize();
  return true;
}

// A window of 80x24 is asked for its 25th row (the xterm window operation, CSI 8 ; rows ;
// columns t). Which terminals take it no capability tells, so every one is asked but the Linux
// console, whose size no sequence changes; one that ignores the request keeps its size, and one
// that takes it sends SIGWINCH, after which the size is read again like any other resize. The
// program leaves the window with the rows it had (see LeaveBytes).
void TerminalBackend::AskForFullHeight() {
  if (caps_.linuxConsole || rows_ != kRows - 1 || columns_ < kColumns) return;
  askedColumns_ = columns_;
  Write("\x1b[8;" + std::to_string(kRows) + ";" + std::to_string(columns_) + "t");
}

// Asks whether the terminal takes the kitty keyboard protocol and what colour its palette entry
// 0 holds (a terminal that answers that query takes palette changes too); every terminal
// answers the device-attributes request after both. The answers are not waited for: the first
// frame goes out at once, and the answers are taken as they come (TakeProbeAnswers), within
// the probe's time. Keys typed meanwhile are kept.
void TerminalBackend::ProbeKeyboard(std::string& out) {
  if (caps_.linuxConsole) return;
  out +=
      "\x1b[?u"           // the kitty keyboard flags, if the protocol is there
      "\x1b]4;0;?\x1b\\"  // the colour of palette entry 0
      "\x1b[c";           // the device attributes, which every terminal answers
  probeUntilMs_ = SteadyMs() + (caps_.overSsh ? kProbeMsOverSsh : kProbeMs);
}

[[gnu::hot]] void TerminalBackend::TakeProbeAnswers() {
  if (probeUntilMs_ == 0) return;
  const KeyDecoder::Replies r = decoder_.TakeReplies();
  if (r.kittyFlags && !kitty_) {
    // Disambiguated keys from now on: Escape arrives as a sequence of its own.
    kitty_ = true;
    if (held_) Write("\x1b[>1u");  // push keyboard flags: disambiguate escape codes
    ArmEmergencyRestore();
  }
  if (r.paletteColour && !paletteAnswered_) {
    paletteAnswered_ = true;
    ChoosePalettePath();
  }
  if (r.deviceAttributes || SteadyMs() >= probeUntilMs_) probeUntilMs_ = 0;
}

void TerminalBackend::ChoosePalettePath() {
  paletteIndexed_ =
      caps_.style.tier != ColourTier::Mono && caps_.style.tier != ColourTier::Ansi16 &&
      TerminalTakesPaletteChanges(caps_.insideTmux, caps_.linuxConsole, paletteAnswered_);
}

void TerminalBackend::EnterScreen(std::string first) {
  std::string s = std::move(first);
  if (caps_.alternateScreen) s += "\x1b[?1049h";  // to the alternate screen, saving the cursor
  // Disambiguated keys: Escape arrives as a sequence of its own and needs no timeout.
  if (kitty_) s += "\x1b[>1u";
  if (caps_.consoleUtf8Switch) s += "\x1b%G";  // the Linux console reads UTF-8
  s += "\x1b[?7l";                             // autowrap off: column 80 never scrolls
  s += "\x1b[?25l";                            // cursor hidden
  s += "\x1b[0m";                              // default attributes
  s += "\x1b[2J";                              // the screen cleared
  s += lights_.EnterBytes();
  Write(s);
  renderer_.Invalidate();
  noticeShown_ = false;
  ArmEmergencyRestore();
}

std::string TerminalBackend::LeaveBytes() const {
  std::string s = "\x1b[0m";                // default attributes
  s += "\x1b[?7h";                          // autowrap on
  s += "\x1b[?25h";                         // cursor shown
  if (kitty_) s += "\x1b[<u";               // the keyboard flags we pushed, popped
  if (palette_.Dirty()) s += "\x1b]104\a";  // every palette entry back to the terminal's own
  // Back to the normal screen and its cursor; without an alternate screen, home and clear, as
  // our last frame would stay under the shell's prompt.
  s += caps_.alternateScreen ? "\x1b[?1049l" : "\x1b[H\x1b[2J";
  s += lights_.LeaveBytes();
  // The row we asked for goes back, unless the window has since been given another size.
  if (askedColumns_ > 0 && rows_ == kRows && columns_ == askedColumns_)
    s += "\x1b[8;" + std::to_string(kRows - 1) + ";" + std::to_string(columns_) + "t";
  if (caps_.consoleUtf8Switch) s += "\x1b%@";  // the Linux console back to its 8-bit code page
  return s;
}

void TerminalBackend::ArmEmergencyRestore() {
  armedLeave_ = LeaveBytes();
  armedStageShown_ = lights_.StageShown();
  SetEmergencyRestore(tty_.fd, tty_.saved, armedLeave_);
}

void TerminalBackend::Close(const Display* exitScreen) {
  if (!open_) return;
  open_ = false;
  ClearEmergencyRestore();
  tones_.Close();
  lights_.Close();
  // Given back already when the program ends while suspended or in the background.
  if (held_) {
    std::string s = LeaveBytes();
    if (exitScreen && exitScreen->view.videoMode != 0x13) {
      // After the leave bytes the Linux console reads its 8-bit code page again.
      RenderStyle style = caps_.style;
      if (caps_.consoleUtf8Switch) style.charset = Charset::Ibm866;
      AppendExitScreen(*exitScreen, style, s);
    }
    Write(s);
    if (Foreground() != 0) RestoreMode(tty_);
    held_ = false;
  }
  UninstallSignalHandlers();
  if (epoll_ >= 0) close(epoll_);
  epoll_ = -1;
  CloseTty(tty_);
  if (!failure_.empty()) std::fprintf(stderr, "tablaturoskope: %s\n", failure_.c_str());
}

[[gnu::hot]] ClockReading TerminalBackend::TimeOfDay() {
  return HostTimeOfDay();
}

[[gnu::hot]] void TerminalBackend::Write(std::string_view bytes) {
  if (held_ && tty_.fd >= 0 && !bytes.empty()) WriteAll(tty_.fd, bytes);
}

void TerminalBackend::UpdateSize() {
  int c = kColumns, r = kRows;
  if (!WindowSize(tty_.fd, c, r)) c = kColumns, r = kRows;
  if (c != columns_ || r != rows_) noticeShown_ = false;
  columns_ = c;
  rows_ = r;
  // At 24 rows the screen shows without its last row, the legend and the clock.
  tooSmall_ = c < kColumns || r < kRows - 1;
  renderer_.Place(std::max(0, (c - kColumns) / 2), std::max(0, (r - kRows) / 2), c,
                  std::min(r, kRows));
  renderer_.Invalidate();
  if (open_) ArmEmergencyRestore();  // whether the asked-for row is to be given back
}

void TerminalBackend::Render(uint64_t nowMs) {
  if (!open_ || !held_) return;
  // A bell due for a tone and the title of the lights ride on the frame's write.
  out_.clear();
  tones_.AppendTerminalBytes(out_);
  lights_.AppendTerminalBytes(nowMs, out_);
  // The leave bytes follow the lights' stage: the plain name goes back while one is shown.
  if (lights_.StageShown() != armedStageShown_) ArmEmergencyRestore();
  if (!haveLast_ || (tooSmall_ && noticeShown_)) {
    Write(out_);
    return;
  }
  if (tooSmall_) {
    // The notice is the backend's own ASCII text, centred on whatever room there is.
    const std::string lines[] = {
        "Tablaturoskope needs 80x25",
        "this terminal is " + std::to_string(columns_) + "x" + std::to_string(rows_),
        "enlarge the window, or press Ctrl-C to leave",
    };
    std::string& s = out_;
    s += "\x1b[0m\x1b[2J";  // default attributes, the screen cleared
    auto place = [&](const std::string& text, int row) {
      const int col = std::max(0, (columns_ - static_cast<int>(text.size())) / 2);
      // The cursor to (row, col), 1-based.
      s += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
      s += text.substr(0, static_cast<size_t>(columns_));
    };
    const int top = std::max(0, rows_ / 2 - 1);
    for (int i = 0; i < 3 && top + i < rows_; ++i) place(lines[i], top + i);
    Write(s);
    noticeShown_ = true;
    renderer_.Invalidate();
    return;
  }
  // The cells of the grid that were composed again: the others are as the terminal shows them.
  // Null: all of them.
  const CellMasks* composed = nullptr;
  if (last_.view.videoMode == 0x13) {
    if (paletteIndexed_) {
      const bool wasDirty = palette_.Dirty();
      palette_.Update(last_, out_, frameChanged_ || !renderer_.Valid());
      if (!wasDirty && palette_.Dirty()) ArmEmergencyRestore();
      // The cells name palette entries: while the pixels stay, the palette is all that moves.
      if (!frameChanged_ && renderer_.Valid()) {
        Write(out_);
        return;
      }
    } else if (renderer_.Valid() && !frameChanged_ && nowMs < nextCellsFrameMs_) {
      // With the colours in the cells every palette step is a whole new picture: frames go out
      // only as often as the byte budget allows, and the motion keeps its pace between them.
      Write(out_);
      return;
    }
    frameChanged_ = false;
    gridHoldsText_ = false;
    ComposeGraphics(last_, caps_.style.tier, paletteIndexed_, grid_,
                    caps_.style.charset != Charset::Ascii);
  } else {
    // Entries the graphics mode changed go back to the terminal's own colours.
    palette_.Reset(out_);
    const bool blinkVisible = BlinkVisibleAt(nowMs);
    // Only the rows that changed are composed again, unless the grid holds something else
    // (nothing yet, or the graphics mode) or the blink's phase turned.
    const bool all = !gridHoldsText_ || (blinking_ && blinkVisible != renderedBlinkVisible_);
    renderedBlinkVisible_ = blinkVisible;
    composed = all ? nullptr : &changedCells_;
    ComposeText(last_, caps_.style.tier, blinkVisible, grid_, composed);
    gridHoldsText_ = true;
  }
  CursorState cursor;
  cursor.visible = last_.view.cursorVisible && last_.view.videoMode != 0x13;
  cursor.column = last_.view.cursorColumn;
  cursor.row = last_.view.cursorRow;
  const std::string_view frame = renderer_.Frame(grid_, cursor, composed);
  // The grid holds every cell of the text composed, and the frame has compared them.
  if (last_.view.videoMode != 0x13) changedCells_ = {};
  if (last_.view.videoMode == 0x13 && !paletteIndexed_) {
    const uint64_t bytes = frame.size();
    nextCellsFrameMs_ =
        SteadyMs() + std::max<uint64_t>(kCellsFrameMs, bytes * 1000 / kPictureBytesPerSecond);
  }
  // A key's frame mostly goes alone: then it is written from the renderer's buffer as it is.
  if (out_.empty()) {
    Write(frame);
    return;
  }
  out_ += frame;
  Write(out_);
}

// Two views show the same: a hidden cursor's position does not show. The programs move the
// cursor as they draw and present in between, so most presents differ from the last in nothing
// else.
bool SameLook(const Display::View& a, const Display::View& b) {
  return a.videoMode == b.videoMode && a.blinkEnabled == b.blinkEnabled &&
         a.cursorVisible == b.cursorVisible &&
         (!a.cursorVisible || (a.cursorColumn == b.cursorColumn && a.cursorRow == b.cursorRow));
}

[[gnu::hot]] void TerminalBackend::Present(const Display& display) {
  // A waiting program presents at every poll; an unchanged text screen between two blink phases
  // costs only this comparison.
  const uint64_t nowMs = SteadyMs();
  const bool blinkVisible = BlinkVisibleAt(nowMs);
  if (haveLast_ && open_ && !tooSmall_ && display.view.videoMode != 0x13 &&
      SameLook(last_.view, display.view) && (blinkVisible == renderedBlinkVisible_ || !blinking_) &&
      last_.cells == display.cells) {
    last_.view = display.view;
    RenderSideBytes(nowMs);
    return;
  }
  // Only the rows that changed are copied and looked at for blinking, and only their changed
  // cells are composed again.
  const uint32_t rows = TakeTextChanges(last_, display, changedCells_, blinkRows_);
  // Their cells to compose and to compare, asked for now while the rest is done.
  for (uint32_t left = rows; left != 0; left &= left - 1) {
    const int row = std::countr_zero(left);
    PrefetchRow(grid_, row, true);
    renderer_.Prefetch(row);
  }
  if (last_.view.videoMode != display.view.videoMode ||
      last_.view.blinkEnabled != display.view.blinkEnabled)
    gridHoldsText_ = false;
  last_.view = display.view;
  if (display.view.videoMode == 0x13) {
    // Copied only when the pixels changed: the saver's picture stays and its palette cycles.
    if (last_.frameVersion != display.frameVersion || last_.frame.empty()) {
      last_.frame = display.frame;
      last_.frameVersion = display.frameVersion;
      frameChanged_ = true;
    }
    last_.palette = display.palette;
  } else {
    last_.frame.clear();
    frameChanged_ = true;
  }
  haveLast_ = true;
  blinking_ = BlinkBitBlinks(last_.view) && blinkRows_ != 0;
  Render(nowMs);
}

[[gnu::hot]] void TerminalBackend::RenderSideBytes(uint64_t nowMs) {
  if (!held_) return;
  out_.clear();
  tones_.AppendTerminalBytes(out_);
  lights_.AppendTerminalBytes(nowMs, out_);
  if (lights_.StageShown() != armedStageShown_) ArmEmergencyRestore();
  Write(out_);
}

// The functions marked [[gnu::hot]], here and in the console, the clock, the saver and the
// terminal's helpers, are what each step of the waiting loops runs between two sleeps (the
// lights' steps, a waiting screen's wake-up): the compilers put them in .text.hot, which the
// linker keeps together. After a sleep of 100 ms the caches and the TLB hold none of our code;
// a step so touches five pages of code rather than some twenty-five, which cost more than the
// step's own work.
[[gnu::hot]] void TerminalBackend::ReadInput(int timeoutMs) {
  if (!open_) return;
  InstallLaterSignalHandlers();
  if (decoder_.Waiting()) timeoutMs = std::min(timeoutMs, decoder_.MsUntilExpiry(SteadyMs()));
  // epoll keeps the two descriptors registered, so a poll or a wake-up costs the kernel little.
  epoll_event events[2];
  const int n = epoll_wait(epoll_, events, 2, std::max(timeoutMs, 0));
  // One reading of the clock after the wait serves what follows it: when the bytes came, the
  // Escape delay, when the terminal is next checked.
  const uint64_t nowUs = SteadyUs(), nowMs = nowUs / 1000;
  quietReadUs_ = n == 0 ? nowUs : 0;
  uint32_t ttyEvents = 0, signalEvents = 0;
  for (int i = 0; i < n; ++i)
    (events[i].data.fd == tty_.fd ? ttyEvents : signalEvents) |= events[i].events;
  // Read to the end: the terminal is watched edge-triggered, so bytes left behind would not be
  // reported again until more came.
  for (bool more = (ttyEvents & EPOLLIN) != 0; more;) {
    more = false;
    char buffer[4096];
    const ssize_t got = read(tty_.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      more = true;
    } else if (got > 0) {
      // After a hang-up, on to the read that finds the end.
      more = got == static_cast<ssize_t>(sizeof buffer) || (ttyEvents & EPOLLHUP) != 0;
      const size_t before = keys_.size();
      decoder_.Feed(std::string_view(buffer, static_cast<size_t>(got)), nowMs, keys_);
      // Ctrl-C is Ctrl-Break; Ctrl-Z suspends as it would in a shell.
      auto it = keys_.begin() + static_cast<long>(before);
      while (it != keys_.end()) {
        if (it->ch == 3) {
          break_ = true;
          it = keys_.erase(it);
        } else if (it->ch == 26) {
          suspendWanted_ = true;
          it = keys_.erase(it);
        } else {
          ++it;
        }
      }
    } else if (got == 0 || errno != EAGAIN) {
      if (ttyEvents & EPOLLHUP) endCode_ = 129;
    }
  }
  if (!(ttyEvents & EPOLLIN) && (ttyEvents & (EPOLLHUP | EPOLLERR))) endCode_ = 129;
  decoder_.Expire(nowMs, keys_);
  TakeProbeAnswers();
  signals_.clear();
  if (signalEvents & EPOLLIN) TakeSignals(signals_);
  // Ctrl-Z counts as a SIGTSTP that came after the signals read so far.
  if (suspendWanted_) signals_.push_back(SIGTSTP);
  suspendWanted_ = false;
  HandleSignals(nowMs);
}

[[gnu::hot]] void TerminalBackend::HandleSignals(uint64_t nowMs) {
  bool continued = false;
  for (size_t i = 0; i < signals_.size(); ++i) {
    const int sig = signals_[i];
    switch (sig) {
      case SIGINT:
        break_ = true;
        break;
      case SIGWINCH:
        UpdateSize();
        Render();
        break;
      case SIGTSTP:
        // A stop that a later continue has undone already is not carried out.
        if (!ContinuedAfter(i)) Suspend(i);
        break;
      case SIGCONT:
        // Stopped and continued from outside: our modes and our screen may be gone.
        continued = true;
        break;
      case SIGTTOU:
      case SIGTTIN:
        break;  // the terminal was touched from the background; the check below settles it
      default:
        // SIGTERM, SIGHUP and every other signal that would end the process: the program ends
        // with the code a shell shows for it, the terminal given back on the way out.
        if (endCode_ == 0) endCode_ = 128 + sig;
        break;
    }
  }
  // Whether the terminal is still ours and raw costs two system calls, some 12 us with the
  // caches cold after a sleep: asked after every signal (a stop, a continue, a touch from the
  // background), and otherwise about once a second rather than at every wake-up of the lights'
  // steps or the picture's frames. Another job takes the terminal, or someone sets its mode,
  // without a signal to us only in rare moments; once a second is how soon a program waiting at
  // a screen notices them too.
  // A stop among the signals has let time pass since `nowMs`.
  const uint64_t now = signals_.empty() ? nowMs : SteadyMs();
  if (!signals_.empty() || now >= nextTerminalCheckMs_) {
    nextTerminalCheckMs_ = now + kTerminalCheckMs;
    CheckTerminal(continued);
  }
}

bool TerminalBackend::ContinuedAfter(size_t index) {
  TakeSignals(signals_);
  return std::find(signals_.begin() + static_cast<long>(index) + 1, signals_.end(), SIGCONT) !=
         signals_.end();
}

void TerminalBackend::Suspend(size_t index) {
  GiveBack();
  // A continue that came while the terminal was given back ends the stop before it begins.
  const int continues = ContinueCount();
  if (ContinuedAfter(index)) return;
  SuspendSelf(continues);
  // Continued (or not stopped at all): the SIGCONT is in the batch now; the terminal is taken
  // back after the batch, and only if we are in the foreground.
  TakeSignals(signals_);
}

int TerminalBackend::Foreground() const {
  const pid_t fg = tcgetpgrp(tty_.fd);
  if (fg < 0) return -1;
  return fg == group_ ? 1 : 0;
}

void TerminalBackend::CheckTerminal(bool force) {
  if (!open_) return;
  const int fg = Foreground();
  if (fg < 0) return;
  if (held_ && fg == 0) {
    // Another job has the terminal (we took it back in the moment before the shell took it):
    // our screen goes, its mode is the shell's business.
    GiveBack();
    return;
  }
  if (fg == 0) return;
  if (!held_) {
    // Continued alone while the job is still stopped: the shell is about to take the terminal,
    // or will continue the whole job (and us once more) when it gives it back.
    if (!JobMateStopped()) TakeBack();
    return;
  }
  termios now{};
  const bool cooked = tcgetattr(tty_.fd, &now) == 0 && (now.c_lflag & (ICANON | ECHO)) != 0;
  if (force || cooked) {
    if (!RetakeRawMode()) return;
    EnterScreen();
    UpdateSize();
    Render();
  }
}

void TerminalBackend::GiveBack() {
  if (!held_) return;
  ClearEmergencyRestore();
  tones_.Set(0);     // a tone does not go on while we are stopped
  tones_.Strum({});  // nor a chord; it does not come back
  termios mode{};
  const bool front = Foreground() != 0;
  // From the background the mode is the front job's business, and a write is allowed only
  // without TOSTOP.
  if (front || (tcgetattr(tty_.fd, &mode) == 0 && !(mode.c_lflag & TOSTOP))) Write(LeaveBytes());
  if (front) RestoreMode(tty_);
  held_ = false;
  WatchTty(false);
}

// Raw mode refused while the terminal is ours: keys would arrive a line at a time and echoed,
// so the program ends with 2, as a start would have refused. Refused because another job took
// the terminal in the meantime, it is tried again when the terminal comes back.
bool TerminalBackend::RetakeRawMode() {
  if (EnterRawMode(tty_)) return true;
  if (Foreground() == 1 && endCode_ == 0) {
    failure_ = "the terminal cannot be put back into raw mode";
    endCode_ = 2;
  }
  return false;
}

void TerminalBackend::TakeBack() {
  if (!RetakeRawMode()) return;
  held_ = true;
  WatchTty(true);
  tones_.Set(toneHz_);
  EnterScreen();
  UpdateSize();
  if (askedColumns_ > 0) AskForFullHeight();  // leaving gave the row back
  Render();
}

// Without the terminal we read nothing from it: a read from the background would stop us.
void TerminalBackend::WatchTty(bool watch) {
  epoll_event ev{};
  ev.events = watch ? static_cast<uint32_t>(EPOLLIN | EPOLLET) : 0u;
  ev.data.fd = tty_.fd;
  epoll_ctl(epoll_, EPOLL_CTL_MOD, tty_.fd, &ev);
}

[[gnu::hot]] void TerminalBackend::CheckEnd() {
  if (endCode_ != 0) throw ProgramEnd{endCode_, false};
}

// How long a program that waits for a key may sleep. What the waiting screens show changes
// with the clock's whole seconds only (the corner clock, the idle count of the screen saver),
// so the sleep lasts until just after the next one, or less for a blink phase or the end of
// the lights stage; input, a signal or the Escape delay wakes it sooner. A waiting program so
// wakes about once a second: on a virtual machine each wake-up costs some 25 us of CPU, and
// fifty of them a second would be 0.1 % of a core by themselves.
int TerminalBackend::InputWaitMs() {
  if (!haveLast_ || last_.view.videoMode == 0x13) return kGraphicsWaitMs;
  int wait = MsToNextSecond();
  const uint64_t now = SteadyMs();
  if (blinking_) wait = std::min(wait, kBlinkPhaseMs - static_cast<int>(now % kBlinkPhaseMs));
  if (const int lights = lights_.MsUntilDue(now); lights >= 0) wait = std::min(wait, lights);
  return std::max(wait, 1);
}

[[gnu::hot]] void TerminalBackend::PollKeys(std::vector<Keystroke>& keys, bool /*again*/) {
  const bool deliver = !tooSmall_;
  // The saver's loops poll several times between two sleeps: at the start of a light step, in
  // the keyboard flush that shows its lights, after each frame of the picture. A poll that comes
  // moments after a read found nothing could only learn of input that arrived in those
  // microseconds, and the edge-triggered set goes on reporting such input to the next read, so
  // it is read there, as if it had come a moment later. A pending Escape is read at once, as
  // its delay may be over.
  const uint64_t nowUs = SteadyUs();
  const bool quiet = quietReadUs_ != 0 && nowUs - quietReadUs_ < kQuietReadUs &&
                     decoder_.MsUntilExpiry(nowUs / 1000) < 0;
  if (!quiet) ReadInput(0);
  TakeKeys(keys, deliver);
}

void TerminalBackend::AwaitInput(std::vector<Keystroke>& keys) {
  // Input that is there already ends the wait at once, unless the notice holds it back.
  const bool deliver = !tooSmall_;
  ReadInput((keys_.empty() || !deliver) && !break_ ? InputWaitMs() : 0);
  TakeKeys(keys, deliver);
}

[[gnu::hot]] void TerminalBackend::TakeKeys(std::vector<Keystroke>& keys, bool deliver) {
  // Keys typed while the notice hides the screen would act unseen: they wait until the screen
  // is back.
  if (!deliver) {
    // As a full PC keyboard buffer does, a long burst loses its tail.
    if (keys_.size() > kHeldKeys) keys_.resize(kHeldKeys);
  } else {
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    keys_.clear();
  }
  CheckEnd();
}

[[gnu::hot]] void TerminalBackend::Sleep(int ms) {
  // Counted in microseconds: a Pause of 1 ms lasts at least 1 ms, however late in its
  // millisecond it begins.
  const uint64_t until = SteadyUs() + static_cast<uint64_t>(std::max(ms, 0)) * 1000;
  const bool blinking = haveLast_ && blinking_;
  for (;;) {
    const uint64_t nowUs = SteadyUs();
    if (nowUs >= until || endCode_ != 0) break;
    const uint64_t now = nowUs / 1000;
    int wait = static_cast<int>((until - nowUs + 999) / 1000);
    if (blinking) {
      const int toPhase = kBlinkPhaseMs - static_cast<int>(now % kBlinkPhaseMs);
      wait = std::min(wait, toPhase);
    }
    ReadInput(wait);
    if (blinking) Render();  // the blink goes on during a pause
  }
  CheckEnd();
}

void TerminalBackend::WaitFrame() {
  const uint64_t period = caps_.overSsh ? kFrameMsOverSsh : kFrameMs;
  uint64_t now = SteadyMs();
  // A slow terminal drops frames rather than queue them.
  if (nextFrameMs_ == 0 || now > nextFrameMs_ + period) {
    nextFrameMs_ = now;
    ticksPassed_ = false;
  }
  if (nextFrameMs_ > now) {
    if (TickShowsNothing(nextFrameMs_)) {
      // The tick passes at once, ahead of its time: the process sleeps only to the first tick
      // whose present can show something, rather than waking at each tick for nothing.
      ticksPassed_ = true;
    } else if (ticksPassed_) {
      // The ticks passed did not look for a key at their times; this sleep ends on one, so a
      // key ends the picture no later than at the tick after it.
      SleepUntilKey(nextFrameMs_);
      ticksPassed_ = false;
    } else {
      Sleep(static_cast<int>(nextFrameMs_ - now));
    }
  }
  nextFrameMs_ += period;
  CheckEnd();
}

// With the colours in the cells and the pixels as they were, no frame goes out before
// nextCellsFrameMs_ whatever the palette does (Render), so a present at an earlier tick writes
// nothing, unless something else is due by then: the end of the lights stage. The probe's
// answer could still change the way the palette is shown.
bool TerminalBackend::TickShowsNothing(uint64_t tickMs) const {
  if (!open_ || !held_ || tooSmall_ || !haveLast_ || last_.view.videoMode != 0x13) return false;
  if (paletteIndexed_ || frameChanged_ || !renderer_.Valid() || probeUntilMs_ != 0) return false;
  if (tickMs >= nextCellsFrameMs_) return false;
  const uint64_t now = SteadyMs();
  const int lights = lights_.MsUntilDue(now);
  return lights < 0 || now + static_cast<uint64_t>(lights) > tickMs;
}

void TerminalBackend::SleepUntilKey(uint64_t untilMs) {
  for (;;) {
    const uint64_t now = SteadyMs();
    if (now >= untilMs || endCode_ != 0 || break_ || !keys_.empty()) break;
    ReadInput(static_cast<int>(untilMs - now));
  }
}

void TerminalBackend::Tone(int hz) {
  toneHz_ = hz;
  if (held_) tones_.Set(hz);
}

void TerminalBackend::Strum(std::span<const double> hz) {
  if (held_) tones_.Strum(hz);
}

[[gnu::hot]] void TerminalBackend::ShowLights(const LockStates& locks) {
  lights_.Show(locks, SteadyMs());
}

}  // namespace

std::unique_ptr<Backend> OpenTerminal(std::string& error) {
  auto terminal = std::make_unique<TerminalBackend>();
  if (!terminal->Open(error)) return nullptr;
  return terminal;
}

void CloseTerminal(std::unique_ptr<Backend> terminal, const Display& last, bool leaveScreen) {
  auto* t = dynamic_cast<TerminalBackend*>(terminal.get());
  if (!t) return;
  t->Close(leaveScreen && !t->EndedBySignal() ? &last : nullptr);
}

}  // namespace tks
