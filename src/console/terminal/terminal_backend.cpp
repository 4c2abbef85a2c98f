#include "console/terminal/terminal_backend.h"

#include <signal.h>
#include <sys/epoll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "console/console.h"
#include "console/host_clock.h"
#include "console/terminal/capabilities.h"
#include "console/terminal/exit_screen.h"
#include "console/terminal/graphics_compose.h"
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

constexpr int kBusyTickMs = 20;
constexpr int kBlinkPhaseMs = 250;  // a 2 Hz blink
constexpr int kFrameMs = 33;        // about 30 frames a second
constexpr int kFrameMsOverSsh = 66;
constexpr int kProbeMs = 200;  // how long we wait for the terminal to answer the probe
constexpr int kProbeMsOverSsh = 500;

uint64_t SteadyUs() {
  return HostSteadyUs();
}

uint64_t SteadyMs() {
  return HostSteadyMs();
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
  void PollKeys(std::vector<Keystroke>& keys, PollMode mode) override;
  bool BreakRequested() override { return break_; }
  void Present(const Display& display) override;
  void Sleep(int ms) override;
  void WaitFrame() override;
  void Tone(int hz) override;
  void ShowLights(const LockStates& locks) override;
  void Bell() override { Write("\a"); }

 private:
  void ProbeKeyboard();
  void EnterScreen();
  std::string LeaveBytes() const;
  void ArmEmergencyRestore();
  // Waits up to `timeoutMs` for input or a signal, then reads and decodes what came.
  void ReadInput(int timeoutMs);
  void HandleSignal(int sig);
  void Suspend();
  void Resume();
  void UpdateSize();
  void Render();
  void RenderSideBytes();
  int BusyWaitMs();
  void Write(std::string_view bytes);
  void CheckEnd();

  Tty tty_;
  bool open_ = false;
  Capabilities caps_;
  Renderer renderer_;
  KeyDecoder decoder_;
  int signalFd_ = -1;
  int epoll_ = -1;
  std::vector<Keystroke> keys_;
  bool break_ = false;
  int endCode_ = 0;  // 143 after SIGTERM, 129 after SIGHUP
  bool suspendWanted_ = false;
  bool skipNextContinue_ = false;

  Display last_;
  bool haveLast_ = false;
  int columns_ = kColumns, rows_ = kRows;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  uint64_t nextFrameMs_ = 0;
  ToneOutput tones_;
  int toneHz_ = 0;  // what the program sounds; silenced while suspended
  LightsOutput lights_;
  bool kitty_ = false;
  bool paletteIndexed_ = false;
  PaletteSync palette_;
  std::string armedLeave_;  // what the crash path writes
  bool blinking_ = false;   // the shown screen has blinking cells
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
  decoder_.SetCp866Input(caps_.style.charset == Charset::Ibm866);
  for (const KeyString& k : caps_.keys) decoder_.AddKeyString(k.bytes, k.key);
  signalFd_ = InstallSignalHandlers();
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  for (int fd : {tty_.fd, signalFd_}) {
    if (fd < 0) continue;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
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
  ArmEmergencyRestore();  // from here on a crash gives the mode back
  tones_.Open(tty_.fd);
  lights_.Open(tty_.fd, caps_.linuxConsole);
  paletteIndexed_ = caps_.style.tier != ColourTier::Mono &&
                    caps_.style.tier != ColourTier::Ansi16 &&
                    TerminalTakesPaletteChanges(caps_.insideTmux, caps_.linuxConsole);
  ProbeKeyboard();
  EnterScreen();
  UpdateSize();
  return true;
}

// Asks whether the terminal takes the kitty keyboard protocol; every terminal answers the
// device-attributes request after it, so the wait ends early. Keys typed meanwhile are kept.
void TerminalBackend::ProbeKeyboard() {
  if (caps_.linuxConsole) return;
  Write("\x1b[?u\x1b[c");
  const uint64_t until = SteadyMs() + (caps_.overSsh ? kProbeMsOverSsh : kProbeMs);
  bool kittySeen = false, answered = false;
  while (!answered && SteadyMs() < until && endCode_ == 0) {
    ReadInput(static_cast<int>(until - SteadyMs()));
    const KeyDecoder::Replies r = decoder_.TakeReplies();
    kittySeen = kittySeen || r.kittyFlags;
    answered = r.deviceAttributes;
  }
  kitty_ = kittySeen;
}

void TerminalBackend::EnterScreen() {
  std::string s;
  if (caps_.alternateScreen) s += "\x1b[?1049h";
  // Disambiguated keys: Escape arrives as a sequence of its own and needs no timeout.
  if (kitty_) s += "\x1b[>1u";
  s += "\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
  s += lights_.EnterBytes();
  Write(s);
  renderer_.Invalidate();
  noticeShown_ = false;
  ArmEmergencyRestore();
}

std::string TerminalBackend::LeaveBytes() const {
  std::string s = "\x1b[0m\x1b[?7h\x1b[?25h";
  if (kitty_) s += "\x1b[<u";
  if (palette_.Dirty()) s += "\x1b]104\a";
  // Without an alternate screen our last frame would stay under the shell's prompt.
  s += caps_.alternateScreen ? "\x1b[?1049l" : "\x1b[H\x1b[2J";
  s += lights_.LeaveBytes();
  return s;
}

void TerminalBackend::ArmEmergencyRestore() {
  armedLeave_ = LeaveBytes();
  SetEmergencyRestore(tty_.fd, tty_.saved, armedLeave_);
}

void TerminalBackend::Close(const Display* exitScreen) {
  if (!open_) return;
  open_ = false;
  ClearEmergencyRestore();
  tones_.Close();
  lights_.Close();
  std::string s = LeaveBytes();
  if (exitScreen && exitScreen->videoMode != 0x13) {
    AppendExitScreen(*exitScreen, caps_.style, s);
  }
  Write(s);
  RestoreMode(tty_);
  UninstallSignalHandlers();
  if (epoll_ >= 0) close(epoll_);
  epoll_ = -1;
  CloseTty(tty_);
}

ClockReading TerminalBackend::TimeOfDay() {
  return HostTimeOfDay();
}

void TerminalBackend::Write(std::string_view bytes) {
  if (tty_.fd >= 0 && !bytes.empty()) WriteAll(tty_.fd, bytes);
}

void TerminalBackend::UpdateSize() {
  int c = kColumns, r = kRows;
  if (!WindowSize(tty_.fd, c, r)) c = kColumns, r = kRows;
  if (c != columns_ || r != rows_) noticeShown_ = false;
  columns_ = c;
  rows_ = r;
  tooSmall_ = c < kColumns || r < kRows;
  renderer_.Place(std::max(0, (c - kColumns) / 2), std::max(0, (r - kRows) / 2), c);
  renderer_.Invalidate();
}

void TerminalBackend::Render() {
  if (!open_) return;
  // A bell due for a tone and the title of the lights ride on the frame's write.
  out_.clear();
  tones_.AppendTerminalBytes(out_);
  lights_.AppendTerminalBytes(SteadyMs(), out_);
  if (!out_.empty()) ArmEmergencyRestore();  // the title may have been pushed
  if (!haveLast_ || (tooSmall_ && noticeShown_)) {
    Write(out_);
    return;
  }
  if (tooSmall_) {
    // The notice is the backend's own ASCII text, centred on whatever room there is.
    std::string line1 = "Tablaturoskope needs 80x25";
    std::string line2 =
        "this terminal is " + std::to_string(columns_) + "x" + std::to_string(rows_);
    std::string& s = out_;
    s += "\x1b[0m\x1b[2J";
    auto place = [&](const std::string& text, int row) {
      const int col = std::max(0, (columns_ - static_cast<int>(text.size())) / 2);
      s += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
      s += text.substr(0, static_cast<size_t>(columns_));
    };
    place(line1, std::max(0, rows_ / 2 - 1));
    if (rows_ > 1) place(line2, rows_ / 2);
    Write(s);
    noticeShown_ = true;
    renderer_.Invalidate();
    return;
  }
  if (last_.videoMode == 0x13) {
    if (paletteIndexed_) {
      const bool wasDirty = palette_.Dirty();
      palette_.Update(last_, out_);
      if (!wasDirty && palette_.Dirty()) ArmEmergencyRestore();
    }
    ComposeGraphics(last_, caps_.style.tier, paletteIndexed_, grid_,
                    caps_.style.charset != Charset::Ascii);
  } else {
    // Entries the graphics mode changed go back to the terminal's own colours.
    palette_.Reset(out_);
    const bool blinkVisible = (SteadyMs() / kBlinkPhaseMs) % 2 == 0;
    renderedBlinkVisible_ = blinkVisible;
    ComposeText(last_, caps_.style.tier, blinkVisible, grid_);
  }
  CursorState cursor;
  cursor.visible = last_.cursorVisible && last_.videoMode != 0x13;
  cursor.column = last_.cursorColumn;
  cursor.row = last_.cursorRow;
  renderer_.Frame(grid_, cursor, out_);
  Write(out_);
}

void TerminalBackend::Present(const Display& display) {
  // A waiting program presents fifty times a second; an unchanged text screen between two blink
  // phases costs only this comparison.
  const bool blinkVisible = (SteadyMs() / kBlinkPhaseMs) % 2 == 0;
  if (haveLast_ && open_ && !tooSmall_ && display.videoMode != 0x13 &&
      last_.videoMode == display.videoMode && last_.blinkEnabled == display.blinkEnabled &&
      last_.cursorVisible == display.cursorVisible && last_.cursorColumn == display.cursorColumn &&
      last_.cursorRow == display.cursorRow &&
      (blinkVisible == renderedBlinkVisible_ || !blinking_) && last_.cells == display.cells) {
    RenderSideBytes();
    return;
  }
  last_.cells = display.cells;
  last_.videoMode = display.videoMode;
  last_.blinkEnabled = display.blinkEnabled;
  last_.cursorVisible = display.cursorVisible;
  last_.cursorColumn = display.cursorColumn;
  last_.cursorRow = display.cursorRow;
  if (display.videoMode == 0x13) {
    last_.frame = display.frame;
    last_.palette = display.palette;
  } else {
    last_.frame.clear();
  }
  haveLast_ = true;
  blinking_ = HasBlinkingCells(last_);
  Render();
}

void TerminalBackend::RenderSideBytes() {
  out_.clear();
  tones_.AppendTerminalBytes(out_);
  lights_.AppendTerminalBytes(SteadyMs(), out_);
  if (out_.empty()) return;
  ArmEmergencyRestore();
  Write(out_);
}

void TerminalBackend::ReadInput(int timeoutMs) {
  if (!open_) return;
  const int expiry = decoder_.MsUntilExpiry(SteadyMs());
  if (expiry >= 0) timeoutMs = std::min(timeoutMs, expiry);
  // epoll keeps the two descriptors registered, so an empty tick costs the kernel little: a
  // waiting program wakes fifty times a second.
  epoll_event events[2];
  const int n = epoll_wait(epoll_, events, 2, std::max(timeoutMs, 0));
  uint32_t ttyEvents = 0, signalEvents = 0;
  for (int i = 0; i < n; ++i)
    (events[i].data.fd == tty_.fd ? ttyEvents : signalEvents) |= events[i].events;
  if (signalEvents & EPOLLIN) {
    std::vector<int> signals;
    TakeSignals(signals);
    for (int sig : signals) HandleSignal(sig);
  }
  if (ttyEvents & EPOLLIN) {
    char buffer[4096];
    const ssize_t got = read(tty_.fd, buffer, sizeof buffer);
    if (got > 0) {
      const size_t before = keys_.size();
      decoder_.Feed(std::string_view(buffer, static_cast<size_t>(got)), SteadyMs(), keys_);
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
    } else if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
      if (ttyEvents & EPOLLHUP) endCode_ = 129;
    }
  } else if (ttyEvents & (EPOLLHUP | EPOLLERR)) {
    endCode_ = 129;
  }
  decoder_.Expire(SteadyMs(), keys_);
  if (suspendWanted_) {
    suspendWanted_ = false;
    Suspend();
  }
}

void TerminalBackend::HandleSignal(int sig) {
  switch (sig) {
    case SIGINT:
      break_ = true;
      break;
    case SIGTERM:
      endCode_ = 128 + SIGTERM;
      break;
    case SIGHUP:
      endCode_ = 128 + SIGHUP;
      break;
    case SIGWINCH:
      UpdateSize();
      Render();
      break;
    case SIGTSTP:
      suspendWanted_ = true;
      break;
    case SIGCONT:
      if (skipNextContinue_) {
        skipNextContinue_ = false;
      } else {
        Resume();  // stopped and continued from outside: our modes may be gone
      }
      break;
    default:
      break;
  }
}

void TerminalBackend::Suspend() {
  tones_.Set(0);
  ClearEmergencyRestore();
  tones_.Set(0);  // a tone does not go on while we are stopped
  Write(LeaveBytes());
  RestoreMode(tty_);
  skipNextContinue_ = true;
  SuspendSelf();
  Resume();
}

void TerminalBackend::Resume() {
  tones_.Set(toneHz_);
  EnterRawMode(tty_);
  EnterScreen();
  UpdateSize();
  Render();
}

void TerminalBackend::CheckEnd() {
  if (endCode_ != 0) throw ProgramEnd{endCode_, false};
}

// How long a program that waits for a key may sleep. What the waiting screens show changes
// with the clock's whole seconds only (the corner clock, the idle count of the screen saver),
// so the sleep lasts until just after the next one, or less for a blink phase or the end of
// the lights stage; input, a signal or the Escape delay wakes it sooner. A waiting program so
// wakes about once a second rather than at every tick: on a virtual machine each wake-up costs
// some 25 us of CPU, and fifty of them a second would be 0.1 % of a core by themselves.
int TerminalBackend::BusyWaitMs() {
  if (!haveLast_ || last_.videoMode == 0x13) return kBusyTickMs;
  int wait = MsToNextSecond();
  const uint64_t now = SteadyMs();
  if (blinking_) wait = std::min(wait, kBlinkPhaseMs - static_cast<int>(now % kBlinkPhaseMs));
  if (const int lights = lights_.MsUntilDue(now); lights >= 0) wait = std::min(wait, lights);
  return std::max(wait, 1);
}

void TerminalBackend::PollKeys(std::vector<Keystroke>& keys, PollMode mode) {
  // One poll: in Busy mode it sleeps (see BusyWaitMs) unless input is there already.
  ReadInput(keys_.empty() && !break_ && mode == PollMode::Busy ? BusyWaitMs() : 0);
  keys.insert(keys.end(), keys_.begin(), keys_.end());
  keys_.clear();
  CheckEnd();
}

void TerminalBackend::Sleep(int ms) {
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
  if (nextFrameMs_ == 0 || now > nextFrameMs_ + period) nextFrameMs_ = now;
  if (nextFrameMs_ > now) Sleep(static_cast<int>(nextFrameMs_ - now));
  nextFrameMs_ += period;
  CheckEnd();
}

void TerminalBackend::Tone(int hz) {
  toneHz_ = hz;
  tones_.Set(hz);
}

void TerminalBackend::ShowLights(const LockStates& locks) {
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
