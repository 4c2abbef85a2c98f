#include "console/window/window_backend.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/host_clock.h"
#include "console/picture/cell_picture.h"
#include "console/picture/psf_font.h"
#include "console/terminal/capabilities.h"
#include "console/terminal/exit_screen.h"
#include "console/terminal/lights_output.h"
#include "console/terminal/signals.h"
#include "console/window/pc_keyboard.h"
#include "console/window/sdl_library.h"
#include "console/window/window_layout.h"
#include "console/window/window_sound.h"
#include "console/window/x11_connection.h"

namespace tks {

namespace {

// The VGA's blink: characters with bit 7 change every 16 frames of its 60 Hz-ish clock, about
// 1.9 times a second; the cursor blinks twice as fast.
constexpr uint64_t kBlinkHalfMs = 267;
constexpr uint64_t kCursorHalfMs = 133;
constexpr uint64_t kFramesPerSecond = 70;
constexpr int kCellWidth = 9;
constexpr int kDefaultMostScale = 2;

class WindowBackend final : public Backend {
 public:
  ~WindowBackend() override { Close(); }

  bool Open(const WindowOptions& options, std::string& error);
  void Close();
  bool EndedBySignal() const { return endCode_ != 0; }

  ClockReading TimeOfDay() override { return HostTimeOfDay(); }
  uint64_t MonotonicMs() override { return HostSteadyMs(); }
  void PollKeys(std::vector<Keystroke>& keys, bool again) override;
  void AwaitInput(std::vector<Keystroke>& keys) override;
  bool BreakRequested() override { return break_; }
  void Present(const Display& display) override;
  void Sleep(int ms) override;
  void WaitFrame() override;
  void Tone(int hz) override;
  void ShowLights(const LockStates& locks) override { lights_.Show(locks, HostSteadyMs()); }
  void AttachLocks(LockStates* locks) override { locks_ = locks; }

 private:
  // Sleeps until a window event, a signal, or `timeoutUs` microseconds.
  void WaitForEvents(uint64_t timeoutUs);
  void HandleEvents();
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleSignals();
  void CloseRequested();
  void ToggleFullScreen();
  TextPhase PhaseNow(uint64_t nowMs) const;
  bool PhaseMatters() const { return last_.view.cursorVisible || blinking_; }
  void DrawText(TextPhase phase);
  void DrawGraphics();
  // Makes the window surface ready for the mode's picture; true when it was laid out anew (the
  // whole picture must then be drawn).
  bool PrepareSurface(bool graphics);
  // Copies source rows [fromRow, toRow) of the text raster, scaled, to the window.
  void ShowTextRows(int fromRow, int toRow);
  void Redraw();
  void UpdateTitle();
  int BusyWaitMs();
  void CheckEnd();

  SDL_Window* window_ = nullptr;
  bool aspect_ = false;
  int xFd_ = -1;
  int signalFd_ = -1;
  bool signalsInstalled_ = false;

  PsfFont font_;
  CellGlyphs glyphs_;
  Picture picture_;                   // the text raster as last drawn
  std::vector<uint32_t> textPixels_;  // the same in the window surface's pixel format
  std::vector<uint32_t> drawnCells_;  // per cell: what its pixels show; 0: to be drawn
  TextPhase drawnPhase_;
  // The window surface as the picture was last laid out on it.
  SDL_Surface* surface_ = nullptr;
  uint32_t surfaceFormat_ = 0;
  PixelRect placed_;
  bool placedGraphics_ = false;
  std::vector<int> columnOf_, rowOf_;  // per window column and row of the picture: its source
  std::vector<uint32_t> rowPixels_;    // one row of the graphics picture, scaled

  Display last_;
  bool haveLast_ = false;
  bool blinking_ = false;
  bool fullScreen_ = false;
  uint64_t nextFrameUs_ = 0;
  uint64_t frames_ = 0;
  uint64_t framesStartUs_ = 0;

  std::vector<Keystroke> keys_;
  LockStates ownLocks_;  // until the console gives its own
  LockStates* locks_ = &ownLocks_;
  bool break_ = false;
  int endCode_ = 0;  // 143 after SIGTERM, 129 after SIGHUP
  WindowSound sound_;
  LightsOutput lights_;
};

bool WindowBackend::Open(const WindowOptions& options, std::string& error) {
  aspect_ = options.aspect;
  auto font = LoadPsfFont(kVgaFont, error);
  if (!font) {
    error = "the window needs the VGA console font: " + error +
            " (Debian's console-setup-linux has it)";
    return false;
  }
  font_ = std::move(*font);
  std::vector<int> missing;
  glyphs_ = MapCp866Glyphs(font_, missing);

  if (!sdl::Load(error)) return false;
  // Our own signal pipe wakes the wait; SDL's handlers would only turn Ctrl-C into a quit event.
  sdl::Fn().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The pixels are ours, drawn straight into the window's shared-memory image: the picture is
  // small, and a GL context would cost more without a GPU (Mesa's software GL wakes a thread per
  // core for every frame) and buy nothing here. SDL_FRAMEBUFFER_ACCELERATION in the environment
  // still chooses otherwise.
  sdl::Fn().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (sdl::Fn().Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + sdl::Fn().GetError();
    return false;
  }
  int scale = options.scale;
  const PixelRect base = BaseRaster(false, aspect_);
  if (scale <= 0) {
    SDL_Rect usable{};
    scale = sdl::Fn().GetDisplayUsableBounds(0, &usable) == 0
                ? LargestScale(usable.w, usable.h, aspect_, kDefaultMostScale)
                : 1;
  }
  window_ = sdl::Fn().CreateWindow("Tablaturoskope", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   base.w * scale, base.h * scale, SDL_WINDOW_RESIZABLE);
  if (!window_ || !sdl::Fn().GetWindowSurface(window_)) {
    error = std::string("cannot open a window: ") + sdl::Fn().GetError();
    Close();
    return false;
  }
  sdl::Fn().StopTextInput();  // keys are read by their place, not through an input method
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                      SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_KEYUP})
    sdl::Fn().EventState(type, SDL_IGNORE);
  xFd_ = X11ConnectionFd(window_);
  signalFd_ = InstallSignalHandlers();
  signalsInstalled_ = true;
  lights_.Open(nullptr, false);

  picture_.width = kTextRasterWidth;
  picture_.height = kRasterHeight;
  picture_.rgb.assign(static_cast<size_t>(kTextRasterWidth) * kRasterHeight * 3, 0);
  textPixels_.assign(static_cast<size_t>(kTextRasterWidth) * kRasterHeight, 0);
  drawnCells_.assign(kColumns * kRows, 0);
  PrepareSurface(false);
  sdl::Fn().UpdateWindowSurface(window_);
  return true;
}

void WindowBackend::Close() {
  sound_.Close();
  const bool initialised = sdl::Fn().WasInit(SDL_INIT_VIDEO) != 0;
  if (window_) sdl::Fn().DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
  if (initialised) sdl::Fn().Quit();
  if (signalsInstalled_) UninstallSignalHandlers();
  signalsInstalled_ = false;
  signalFd_ = -1;
}

// ---------------------------------------------------------------- events

void WindowBackend::WaitForEvents(uint64_t timeoutUs) {
  if (!window_) return;
  // Whatever Xlib has read already would not wake the poll: it is taken first.
  sdl::Fn().PumpEvents();
  if (sdl::Fn().HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  if (xFd_ >= 0) {
    pollfd fds[2] = {{xFd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
    const timespec ts{static_cast<time_t>(timeoutUs / 1000000),
                      static_cast<long>(timeoutUs % 1000000) * 1000};
    ppoll(fds, signalFd_ >= 0 ? 2 : 1, &ts, nullptr);
  } else {
    // Another video driver: SDL's own wait, which a signal does not cut short.
    sdl::Fn().WaitEventTimeout(nullptr, static_cast<int>((timeoutUs + 999) / 1000));
  }
}

void WindowBackend::HandleEvents() {
  if (!window_) return;
  SDL_Event e;
  bool redraw = false;
  while (sdl::Fn().PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        CloseRequested();
        break;
      case SDL_KEYDOWN:
        HandleKey(e.key);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            CloseRequested();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            sound_.Mute(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            sound_.Mute(false);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
            redraw = true;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  if (redraw && haveLast_ && !break_) Redraw();
}

void WindowBackend::HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode sc = key.keysym.scancode;
  const Uint16 mod = key.keysym.mod;
  KeyModifiers mods;
  mods.shift = mod & KMOD_SHIFT;
  mods.ctrl = mod & KMOD_CTRL;
  mods.alt = mod & KMOD_ALT;
  // The window's own keys never reach the program.
  if (sc == SDL_SCANCODE_F11 ||
      (mods.alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
    if (!key.repeat) ToggleFullScreen();
    return;
  }
  // Ctrl-C is Ctrl-Break, as in the terminal; so is Ctrl with the Pause/Break key.
  if (mods.ctrl && !mods.alt && (sc == SDL_SCANCODE_C || sc == SDL_SCANCODE_PAUSE)) {
    break_ = true;
    return;
  }
  switch (LockKeyOf(sc)) {
    case LockKey::Caps:
      if (!key.repeat) locks_->caps = !locks_->caps;
      return;
    case LockKey::Num:
      if (!key.repeat) locks_->num = !locks_->num;
      return;
    case LockKey::Scroll:
      if (!key.repeat) locks_->scroll = !locks_->scroll;
      return;
    case LockKey::None:
      break;
  }
  if (auto k = PcKeystroke(sc, mods, *locks_)) keys_.push_back(*k);
}

void WindowBackend::CloseRequested() {
  // The window goes at once; the program ends as after Ctrl-Break at its next write or read.
  break_ = true;
  sound_.Close();
  if (window_) sdl::Fn().HideWindow(window_);
}

void WindowBackend::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  sdl::Fn().SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowBackend::HandleSignals() {
  if (signalFd_ < 0) return;
  std::vector<int> signals;
  TakeSignals(signals);
  for (int sig : signals) {
    switch (sig) {
      case SIGINT:
        break_ = true;
        break;
      case SIGTSTP:
        // Stopped from the terminal we were started from: nothing sounds meanwhile.
        sound_.Mute(true);
        SuspendSelf(ContinueCount());
        sound_.Mute(false);
        break;
      case SIGWINCH:
      case SIGCONT:
        break;
      default:
        // SIGTERM, SIGHUP and every other signal that would end the process.
        if (endCode_ == 0) endCode_ = 128 + sig;
        break;
    }
  }
}

void WindowBackend::CheckEnd() {
  if (endCode_ != 0) throw ProgramEnd{endCode_, false};
}

// ---------------------------------------------------------------- drawing

TextPhase WindowBackend::PhaseNow(uint64_t nowMs) const {
  TextPhase p;
  p.blinkVisible = (nowMs / kBlinkHalfMs) % 2 == 0;
  p.cursorOn = (nowMs / kCursorHalfMs) % 2 == 0;
  return p;
}

bool WindowBackend::PrepareSurface(bool graphics) {
  // A resized window has a new surface; the old pointer is not to be used again.
  SDL_Surface* surface = sdl::Fn().GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  const PixelRect r = FitRaster(surface->w, surface->h, graphics, aspect_);
  if (surface == surface_ && surface->format->format == surfaceFormat_ && r == placed_ &&
      graphics == placedGraphics_)
    return false;
  if (surface->format->format != surfaceFormat_)
    std::fill(drawnCells_.begin(), drawnCells_.end(), 0);  // its pixels are in another format
  surface_ = surface;
  surfaceFormat_ = surface->format->format;
  placed_ = r;
  placedGraphics_ = graphics;
  // Nearest source pixel for every pixel of the picture: whole multiples repeat each pixel
  // alike, a stretched height repeats some lines once more than others.
  const int sourceWidth = graphics ? kGraphicsWidth : kTextRasterWidth;
  const int sourceHeight = graphics ? kGraphicsHeight : kRasterHeight;
  columnOf_.resize(r.w);
  rowOf_.resize(r.h);
  for (int x = 0; x < r.w; ++x) columnOf_[x] = static_cast<int>(int64_t{x} * sourceWidth / r.w);
  for (int y = 0; y < r.h; ++y) rowOf_[y] = static_cast<int>(int64_t{y} * sourceHeight / r.h);
  sdl::Fn().FillRect(surface_, nullptr, sdl::Fn().MapRGB(surface_->format, 0, 0, 0));
  return true;
}

void WindowBackend::ShowTextRows(int fromRow, int toRow) {
  if (!surface_ || fromRow >= toRow) return;
  auto* base = static_cast<uint8_t*>(surface_->pixels);
  int first = -1, last = -1, previous = -1;
  for (int y = 0; y < placed_.h; ++y) {
    const int source = rowOf_[y];
    if (source < fromRow || source >= toRow) continue;
    auto* out =
        reinterpret_cast<uint32_t*>(base + static_cast<size_t>(placed_.y + y) * surface_->pitch) +
        placed_.x;
    if (source == previous) {
      std::memcpy(out, reinterpret_cast<uint8_t*>(out) - surface_->pitch, placed_.w * 4u);
    } else {
      const uint32_t* in = &textPixels_[static_cast<size_t>(source) * kTextRasterWidth];
      for (int x = 0; x < placed_.w; ++x) out[x] = in[columnOf_[x]];
    }
    previous = source;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return;
  const SDL_Rect rows{placed_.x, placed_.y + first, placed_.w, last - first + 1};
  sdl::Fn().UpdateWindowSurfaceRects(window_, &rows, 1);
}

void WindowBackend::DrawText(TextPhase phase) {
  const bool laidOut = PrepareSurface(false);
  if (!surface_) return;
  // Each cell is drawn again only when what it shows changed: a ticking clock redraws 8 cells.
  int firstRow = kRows, lastRow = -1;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const int i = row * kColumns + col;
      const uint8_t ch = last_.cells[i * 2], attr = last_.cells[i * 2 + 1];
      const bool hidden = last_.view.blinkEnabled && (attr & 0x80) && !phase.blinkVisible;
      const bool cursor = last_.view.cursorVisible && phase.cursorOn &&
                          col + 1 == last_.view.cursorColumn && row + 1 == last_.view.cursorRow;
      const uint32_t shows = 1u << 31 | uint32_t{ch} | uint32_t{attr} << 8 |
                             uint32_t{hidden} << 16 | uint32_t{cursor} << 17 |
                             uint32_t{last_.view.blinkEnabled} << 18;
      if (drawnCells_[i] == shows) continue;
      drawnCells_[i] = shows;
      DrawCell(last_, glyphs_, kCellWidth, phase, col, row, picture_);
      for (int y = 0; y < font_.height; ++y) {
        const size_t at = static_cast<size_t>(row * font_.height + y) * kTextRasterWidth +
                          static_cast<size_t>(col * kCellWidth);
        for (int x = 0; x < kCellWidth; ++x) {
          const uint8_t* p = &picture_.rgb[(at + x) * 3];
          textPixels_[at + x] = sdl::Fn().MapRGB(surface_->format, p[0], p[1], p[2]);
        }
      }
      firstRow = std::min(firstRow, row);
      lastRow = std::max(lastRow, row);
    }
  }
  drawnPhase_ = phase;
  if (laidOut) {
    ShowTextRows(0, kRasterHeight);
    sdl::Fn().UpdateWindowSurface(window_);
  } else if (lastRow >= 0) {
    ShowTextRows(firstRow * font_.height, (lastRow + 1) * font_.height);
  }
}

void WindowBackend::DrawGraphics() {
  const bool laidOut = PrepareSurface(true);
  if (!surface_) return;
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i)
    lut[i] = sdl::Fn().MapRGB(surface_->format, SixToEight(last_.palette[i * 3]),
                              SixToEight(last_.palette[i * 3 + 1]),
                              SixToEight(last_.palette[i * 3 + 2]));
  if (last_.frame.size() < static_cast<size_t>(kGraphicsWidth) * kGraphicsHeight) return;
  auto* base = static_cast<uint8_t*>(surface_->pixels);
  rowPixels_.resize(placed_.w);
  int previous = -1;
  for (int y = 0; y < placed_.h; ++y) {
    const int source = rowOf_[y];
    if (source != previous) {
      // One window row of the source row, in our own memory, then copied to each window row
      // it fills.
      const uint8_t* in = &last_.frame[static_cast<size_t>(source) * kGraphicsWidth];
      uint32_t* row = rowPixels_.data();
      if (placed_.w == 2 * kGraphicsWidth) {
        // The window's first size: each pixel twice, as one 64-bit store.
        for (int x = 0; x < kGraphicsWidth; ++x) {
          const uint64_t pair = lut[in[x]] * 0x100000001ull;
          std::memcpy(row + 2 * x, &pair, sizeof pair);
        }
      } else if (placed_.w % kGraphicsWidth == 0) {
        const int factor = placed_.w / kGraphicsWidth;
        for (int x = 0; x < kGraphicsWidth; ++x) {
          const uint32_t v = lut[in[x]];
          for (int k = 0; k < factor; ++k) *row++ = v;
        }
      } else {
        for (int x = 0; x < placed_.w; ++x) row[x] = lut[in[columnOf_[x]]];
      }
      previous = source;
    }
    std::memcpy(base + static_cast<size_t>(placed_.y + y) * surface_->pitch +
                    static_cast<size_t>(placed_.x) * 4,
                rowPixels_.data(), static_cast<size_t>(placed_.w) * 4);
  }
  // Once the bars beside the picture are black on the screen, only the picture goes there.
  const SDL_Rect picture{placed_.x, placed_.y, placed_.w, placed_.h};
  if (laidOut)
    sdl::Fn().UpdateWindowSurface(window_);
  else
    sdl::Fn().UpdateWindowSurfaceRects(window_, &picture, 1);
}

void WindowBackend::Redraw() {
  surface_ = nullptr;  // lay out anew: the window may have a new size
  std::fill(drawnCells_.begin(), drawnCells_.end(), 0);
  if (last_.view.videoMode == 0x13) {
    DrawGraphics();
  } else {
    DrawText(PhaseNow(HostSteadyMs()));
  }
}

void WindowBackend::UpdateTitle() {
  std::string title;
  if (lights_.TakeWindowTitle(HostSteadyMs(), title))
    sdl::Fn().SetWindowTitle(window_, title.c_str());
}

void WindowBackend::Present(const Display& display) {
  if (!window_ || break_) return;
  UpdateTitle();
  const uint64_t now = HostSteadyMs();
  if (display.view.videoMode == 0x13) {
    // The palette changes every frame of the saver: it is compared first.
    if (haveLast_ && last_.view.videoMode == 0x13 && last_.palette == display.palette &&
        last_.frame == display.frame)
      return;
    last_.view.videoMode = display.view.videoMode;
    last_.frame = display.frame;
    last_.palette = display.palette;
    haveLast_ = true;
    std::fill(drawnCells_.begin(), drawnCells_.end(), 0);
    DrawGraphics();
    return;
  }
  const TextPhase phase = PhaseNow(now);
  const bool modeChanged = !haveLast_ || last_.view.videoMode == 0x13;
  if (!modeChanged && last_.cells == display.cells &&
      last_.view.blinkEnabled == display.view.blinkEnabled &&
      last_.view.cursorVisible == display.view.cursorVisible &&
      last_.view.cursorColumn == display.view.cursorColumn &&
      last_.view.cursorRow == display.view.cursorRow &&
      (!PhaseMatters() ||
       (phase.blinkVisible == drawnPhase_.blinkVisible && phase.cursorOn == drawnPhase_.cursorOn)))
    return;
  last_.cells = display.cells;
  last_.view.videoMode = display.view.videoMode;
  last_.view.blinkEnabled = display.view.blinkEnabled;
  last_.view.cursorVisible = display.view.cursorVisible;
  last_.view.cursorColumn = display.view.cursorColumn;
  last_.view.cursorRow = display.view.cursorRow;
  last_.frame.clear();
  haveLast_ = true;
  blinking_ = false;
  if (last_.view.blinkEnabled)
    for (int i = 0; i < kColumns * kRows; ++i)
      blinking_ = blinking_ || (last_.cells[i * 2 + 1] & 0x80);
  DrawText(phase);
}

// ---------------------------------------------------------------- waiting

// How long a program waiting for a key may sleep: until just after the clock's next second (a
// waiting screen changes with it alone), or sooner for a blink or cursor phase, the end of the
// lights stage, or the sound device's closing; a window event or a signal wakes it earlier.
int WindowBackend::BusyWaitMs() {
  const uint64_t now = HostSteadyMs();
  int wait = MsToNextSecond();
  if (haveLast_ && last_.view.videoMode == 0x13) {
    wait = std::min(wait, 1000 / static_cast<int>(kFramesPerSecond));
  } else if (haveLast_) {
    if (blinking_) wait = std::min(wait, static_cast<int>(kBlinkHalfMs - now % kBlinkHalfMs));
    if (last_.view.cursorVisible)
      wait = std::min(wait, static_cast<int>(kCursorHalfMs - now % kCursorHalfMs));
  }
  if (const int lights = lights_.MsUntilDue(now); lights >= 0) wait = std::min(wait, lights);
  if (const int sound = sound_.MsUntilDue(now); sound >= 0) wait = std::min(wait, sound + 1);
  return std::max(wait, 1);
}

void WindowBackend::PollKeys(std::vector<Keystroke>& keys, bool /*again*/) {
  HandleEvents();
  HandleSignals();
  sound_.Tick(HostSteadyMs());
  keys.insert(keys.end(), keys_.begin(), keys_.end());
  keys_.clear();
  CheckEnd();
}

void WindowBackend::AwaitInput(std::vector<Keystroke>& keys) {
  HandleEvents();
  HandleSignals();
  if (keys_.empty() && !break_ && endCode_ == 0)
    WaitForEvents(static_cast<uint64_t>(BusyWaitMs()) * 1000);
  PollKeys(keys, true);  // what came while it slept
}

void WindowBackend::Sleep(int ms) {
  const uint64_t until = HostSteadyUs() + static_cast<uint64_t>(std::max(ms, 0)) * 1000;
  for (;;) {
    const uint64_t nowUs = HostSteadyUs();
    if (nowUs >= until || endCode_ != 0 || break_) break;
    uint64_t wait = until - nowUs;
    const bool text = haveLast_ && last_.view.videoMode != 0x13;
    if (text && PhaseMatters()) {
      // The blink and the cursor go on during a pause.
      const uint64_t half = last_.view.cursorVisible ? kCursorHalfMs : kBlinkHalfMs;
      wait = std::min<uint64_t>(wait, (half - (nowUs / 1000) % half) * 1000);
    }
    WaitForEvents(wait);
    HandleEvents();
    HandleSignals();
    if (text && PhaseMatters() && !break_) {
      const TextPhase p = PhaseNow(HostSteadyMs());
      if (p.blinkVisible != drawnPhase_.blinkVisible || p.cursorOn != drawnPhase_.cursorOn)
        DrawText(p);
    }
  }
  UpdateTitle();
  CheckEnd();
}

void WindowBackend::WaitFrame() {
  // Frames on a 70 Hz grid: a late frame is dropped rather than made up for.
  const uint64_t now = HostSteadyUs();
  const uint64_t period = 1000000 / kFramesPerSecond;
  if (nextFrameUs_ == 0 || now > nextFrameUs_ + period) {
    framesStartUs_ = now;
    frames_ = 0;
  }
  ++frames_;
  nextFrameUs_ = framesStartUs_ + frames_ * 1000000 / kFramesPerSecond;
  while (!break_ && endCode_ == 0) {
    const uint64_t t = HostSteadyUs();
    if (t >= nextFrameUs_) break;
    WaitForEvents(nextFrameUs_ - t);
    HandleEvents();
    HandleSignals();
  }
  CheckEnd();
}

void WindowBackend::Tone(int hz) {
  if (!break_) sound_.Set(hz, HostSteadyMs());
}

void WriteExitScreen(const Display& last) {
  if (!isatty(STDOUT_FILENO)) return;
  Capabilities caps;
  std::string error;
  if (!ReadCapabilities(STDOUT_FILENO, caps, error)) return;
  std::string out;
  AppendExitScreen(last, caps.style, out);
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error) {
  auto window = std::make_unique<WindowBackend>();
  if (!window->Open(options, error)) return nullptr;
  return window;
}

void CloseWindow(std::unique_ptr<Backend> window, const Display& last, bool leaveScreen) {
  auto* w = dynamic_cast<WindowBackend*>(window.get());
  if (!w) return;
  const bool report = leaveScreen && !w->EndedBySignal() && last.view.videoMode != 0x13;
  w->Close();
  window.reset();
  if (report) WriteExitScreen(last);
}

}  // namespace tks
